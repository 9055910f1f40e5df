// A test acting on a form as its user would, by component name: type, press keys, click, pick,
// switch pages, close. An action the user could not do (hidden, disabled, under a modal form)
// fails the test and does nothing. ModalScripts runs a script per modal form, nested as deep as
// the screens go; a form its script leaves open fails the test.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "vcl/Forms.h"
#include "vcl/UserInput.h"

class FormDriver {
public:
    explicit FormDriver(TCustomForm& form) : form_(form) {}

    [[nodiscard]] TCustomForm& Form() const { return form_; }
    // The component of that name (without case) owned by the form or by one of its components;
    // throws, failing the test, when there is none or it is of another class.
    template <class T = TComponent>
    T& Find(const std::string& name) const
    {
        TComponent* c = lookup(name);
        auto* typed = dynamic_cast<T*>(c);
        if (typed == nullptr) {
            wrongClass(name, *c);
        }
        return *typed;
    }

    FormDriver& Type(const std::string& name, const std::string& text);   // focus, select all, type
    FormDriver& TypeKeys(const std::string& text);                        // at the focused control
    FormDriver& Paste(const std::string& name, const std::string& text);  // focus, select all, Ctrl+V
    FormDriver& Key(Word key, TShiftState shift = {});
    FormDriver& Key(const std::string& shortCutText);  // "Enter", "Ctrl+S", "F3", "Shift+Tab"
    FormDriver& Click(const std::string& name);
    FormDriver& DblClick(const std::string& name);
    FormDriver& Focus(const std::string& name);
    FormDriver& Menu(const std::string& itemName);
    FormDriver& Pick(const std::string& name, int index);  // combo box, list box, radio group
    FormDriver& Pick(const std::string& name, const std::string& itemText);
    FormDriver& Page(const std::string& pageControlName, const std::string& sheetName);
    FormDriver& PickDate(const std::string& name, TDateTime value);
    FormDriver& Close();  // the window's close box

    [[nodiscard]] std::string Text(const std::string& name) const;
    // The name of the focused control ("" when none).
    [[nodiscard]] std::string FocusedName() const;

private:
    [[nodiscard]] TComponent* lookup(const std::string& name) const;  // never nullptr: throws instead
    [[noreturn]] void wrongClass(const std::string& name, const TComponent& found) const;
    FormDriver& done(const TUserRefusal& refusal, const std::string& action);

    TCustomForm& form_;
};

using FormScript = std::function<void(FormDriver&)>;

class ModalScripts : public TModalDriver {
public:
    ModalScripts();            // becomes the application's modal driver
    ~ModalScripts() override;  // gives the previous driver back; unused scripts fail the test

    // The next time a form of this class, name or caption opens modally, `script` acts on it.
    ModalScripts& On(const std::string& formClassNameOrCaption, FormScript script);
    // Every time such a form opens and no `On` script is waiting for it, `script` acts on it; it may
    // never run.
    ModalScripts& Always(const std::string& formClassNameOrCaption, FormScript script);
    void RunModal(TCustomForm& form) override;

    // The class names of the forms shown modally, in the order they opened.
    [[nodiscard]] const std::vector<std::string>& Opened() const { return opened_; }

private:
    struct Entry {
        std::string key;
        FormScript script;
    };
    TModalDriver* previous_;
    std::deque<Entry> scripts_;
    std::vector<Entry> standing_;
    std::vector<std::string> opened_;
};
