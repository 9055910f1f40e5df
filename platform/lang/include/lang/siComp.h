// Translation of forms between the three languages: the dispatcher holds the languages and the
// active one (1-based); each form owns a translator that follows it and holds, per language, the
// captions and hints of the form's components by name, the form's caption, the messages by
// identifier ("IDS_0" ...) and the captions of the standard dialogs. Changing the dispatcher's
// language retranslates every translator that follows it, at once.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "rtl/Component.h"
#include "vcl/Dialogs.h"

#define LANG_API __attribute__((visibility("default")))

class TsiLang;

class LANG_API TsiLangDispatcher : public TComponent {
public:
    // The three languages "Portuguese", "Spanish" and "English", the first one active.
    explicit TsiLangDispatcher(TComponent* owner);
    ~TsiLangDispatcher() override;

    [[nodiscard]] const std::vector<std::string>& LangNames() const { return langNames_; }
    void SetLangNames(std::vector<std::string> names);
    [[nodiscard]] int NumOfLanguages() const { return static_cast<int>(langNames_.size()); }
    [[nodiscard]] int ActiveLanguage() const { return activeLanguage_; }
    // A language outside 1 to NumOfLanguages is ignored: the active one stays.
    void SetActiveLanguage(int language);

    TNotifyEvent OnChangeLanguage;

private:
    friend class TsiLang;
    void follow(TsiLang* translator);
    void unfollow(TsiLang* translator);

    std::vector<std::string> langNames_;
    int activeLanguage_ = 1;
    std::vector<TsiLang*> translators_;
};

using TsiTexts = std::vector<std::string>;  // one text per language, in the dispatcher's order

// A form's translator, owned by the form. A descendant form adds its entries to the translator
// it inherits from its base; an entry added again replaces the earlier one. Entries are applied
// as they are added (so add them once the component they name exists) and again whenever the
// language changes. A text missing for a language falls back to the first language's.
class LANG_API TsiLang : public TComponent {
public:
    explicit TsiLang(TComponent* owner);
    ~TsiLang() override;

    [[nodiscard]] TsiLangDispatcher* LangDispatcher() const;
    void SetLangDispatcher(TsiLangDispatcher* dispatcher);
    // The dispatcher named "Module.Component": the component of that name in the module (a data
    // module or form) of that name owned by this translator's owner or by an owner above it (the
    // application). Looked up now and, until found, whenever the translator is used.
    [[nodiscard]] const std::string& LangDispatcherName() const { return dispatcherName_; }
    void SetLangDispatcherName(const std::string& name);

    // The language in force: the dispatcher's, or the translator's own without one.
    [[nodiscard]] int ActiveLanguage() const;
    void SetActiveLanguage(int language);

    void AddCaption(const std::string& componentName, const TsiTexts& texts);
    void AddHint(const std::string& componentName, const TsiTexts& texts);
    void AddFormCaption(const TsiTexts& texts);
    void AddString(const std::string& id, const TsiTexts& texts);
    // The message of that identifier in the language in force ("" for an unknown identifier).
    [[nodiscard]] std::string GetTextOrDefault(const std::string& id) const;
    [[nodiscard]] std::string GetText(const std::string& id) const { return GetTextOrDefault(id); }
    // The standard dialogs' button captions and titles; every translator starts with those of
    // the three languages.
    void SetDialogButtonCaption(TMsgDlgBtn button, const TsiTexts& texts);
    void SetDialogTitle(TMsgDlgType type, const TsiTexts& texts);
    [[nodiscard]] std::string DialogButtonCaption(TMsgDlgBtn button) const;

    // Applies every entry in the language in force.
    void Translate();

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    friend class TsiLangDispatcher;
    enum class Kind { Caption, Hint };
    struct Entry {
        Kind kind;
        std::string name;
        TsiTexts texts;
    };

    void resolveDispatcher() const;
    [[nodiscard]] std::string pick(const TsiTexts& texts) const;
    void apply(const Entry& entry) const;
    void applyFormCaption() const;
    void applyDialogs() const;
    void addEntry(Kind kind, const std::string& name, const TsiTexts& texts);

    mutable TsiLangDispatcher* dispatcher_ = nullptr;
    std::string dispatcherName_;
    int ownLanguage_ = 1;
    std::vector<Entry> entries_;
    TsiTexts formCaption_;
    std::map<std::string, TsiTexts> strings_;
    std::map<TMsgDlgBtn, TsiTexts> buttons_;
    std::map<TMsgDlgType, TsiTexts> titles_;
};
