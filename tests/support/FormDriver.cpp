// The user's actions by component name, and the modal scripts.
#include "support/FormDriver.h"

#include "rtl/SysUtils.h"
#include "vcl/Clipbrd.h"
#include "vcl/Menus.h"

namespace {

// Searches depth-first: first the owner's direct components, then each owned component's own tree
// in order, so the first match found wins.
TComponent* findDeep(const TComponent& owner, const std::string& name)
{
    if (TComponent* c = owner.FindComponent(name)) {
        return c;
    }
    for (int i = 0; i < owner.ComponentCount(); ++i) {
        if (TComponent* c = findDeep(*owner.Components(i), name)) {
            return c;
        }
    }
    return nullptr;
}

std::string describeForm(const TCustomForm& f)
{
    // E.g. class TF_X, name F_X and caption Orders give TF_X F_X "Orders"; an empty name is left
    // out.
    return f.ClassName() + (f.Name().empty() ? "" : " " + f.Name()) + " \"" + f.Caption() + "\"";
}

}  // namespace

void FormDriver::wrongClass(const std::string& name, const TComponent& found) const
{
    // A logic_error, not a refusal: the component exists but is of another class.
    throw std::logic_error(name + " on " + form_.ClassName() + " is a " + found.ClassName() +
                           ", not the class asked for");
}

TComponent* FormDriver::lookup(const std::string& name) const
{
    TComponent* c = findDeep(form_, name);
    if (c == nullptr) {
        throw std::logic_error("no component " + name + " on " + describeForm(form_));
    }
    return c;
}

FormDriver& FormDriver::done(const TUserRefusal& refusal, const std::string& action)
{
    if (!refusal.empty()) {
        ADD_FAILURE() << action << " on " << describeForm(form_) << ": " << refusal;
    }
    return *this;
}

FormDriver& FormDriver::Type(const std::string& name, const std::string& text)
{
    return done(UserType(Find<TWinControl>(name), text), "typing \"" + text + "\" into " + name);
}

FormDriver& FormDriver::Paste(const std::string& name, const std::string& text)
{
    // Overwrites the clipboard. Selecting all first makes Ctrl+V replace the control's text
    // instead of inserting into it.
    Clipboard()->SetAsText(text);
    Focus(name);
    Find<TCustomEdit>(name).SelectAll();
    return done(UserKey(form_, 'V', TShiftState{ssCtrl}), "pasting \"" + text + "\" into " + name);
}

FormDriver& FormDriver::TypeKeys(const std::string& text)
{
    return done(UserTypeKeys(form_, text), "typing \"" + text + "\"");
}

FormDriver& FormDriver::Key(Word key, TShiftState shift)
{
    return done(UserKey(form_, key, shift), "pressing " + ShortCutToText(ShortCut(key, shift)));
}

FormDriver& FormDriver::Key(const std::string& shortCutText)
{
    const TShortCut sc = TextToShortCut(shortCutText);
    // TextToShortCut yields 0 for text it doesn't know, which is thrown as an error instead of
    // pressing nothing.
    if (sc == 0) {
        throw std::logic_error("no such key: " + shortCutText);
    }
    Word key = 0;
    TShiftState shift;
    ShortCutToKey(sc, key, shift);
    return Key(key, shift);
}

FormDriver& FormDriver::Click(const std::string& name)
{
    return done(UserClick(Find<TControl>(name)), "clicking " + name);
}

FormDriver& FormDriver::DblClick(const std::string& name)
{
    return done(UserDblClick(Find<TControl>(name)), "double-clicking " + name);
}

FormDriver& FormDriver::Focus(const std::string& name)
{
    return done(UserFocus(Find<TWinControl>(name)), "focusing " + name);
}

FormDriver& FormDriver::Menu(const std::string& itemName)
{
    return done(UserMenu(Find<TMenuItem>(itemName)), "choosing the menu item " + itemName);
}

FormDriver& FormDriver::Pick(const std::string& name, int index)
{
    TComponent& c = Find(name);
    // Tried in this order: combo box, list box, radio group.
    if (auto* combo = dynamic_cast<TComboBox*>(&c)) {
        return done(UserPickItem(*combo, index), "picking item " + std::to_string(index) + " of " + name);
    }
    if (auto* list = dynamic_cast<TListBox*>(&c)) {
        return done(UserPickItem(*list, index), "picking item " + std::to_string(index) + " of " + name);
    }
    if (auto* group = dynamic_cast<TCustomRadioGroup*>(&c)) {
        return done(UserPickItem(*group, index), "picking item " + std::to_string(index) + " of " + name);
    }
    throw std::logic_error(name + " is a " + c.ClassName() + ", which has no items to pick");
}

FormDriver& FormDriver::Pick(const std::string& name, const std::string& itemText)
{
    TComponent& c = Find(name);
    const TStringList* items = nullptr;
    if (auto* combo = dynamic_cast<TComboBox*>(&c)) {
        items = &combo->Items();
    } else if (auto* list = dynamic_cast<TListBox*>(&c)) {
        items = &list->Items();
    } else if (auto* group = dynamic_cast<TCustomRadioGroup*>(&c)) {
        items = &group->Items();
    } else {
        throw std::logic_error(name + " is a " + c.ClassName() + ", which has no items to pick");
    }
    const int index = items->IndexOf(itemText);
    // A missing item fails the test without throwing, and nothing is picked. A found item goes
    // through the index overload, which checks the class again.
    if (index < 0) {
        ADD_FAILURE() << name << " has no item \"" << itemText << "\"";
        return *this;
    }
    return Pick(name, index);
}

FormDriver& FormDriver::Page(const std::string& pageControlName, const std::string& sheetName)
{
    return done(UserSelectPage(Find<TPageControl>(pageControlName), Find<TTabSheet>(sheetName)),
                "choosing the tab " + sheetName);
}

FormDriver& FormDriver::PickDate(const std::string& name, TDateTime value)
{
    return done(UserPickDateTime(Find<TDateTimePicker>(name), value), "picking a date in " + name);
}

FormDriver& FormDriver::Close()
{
    return done(UserClose(form_), "closing");
}

std::string FormDriver::Text(const std::string& name) const
{
    return Find<TControl>(name).Text();
}

std::string FormDriver::FocusedName() const
{
    TWinControl* c = form_.ActiveControl();
    return c != nullptr ? c->Name() : std::string();
}

// Installs itself as the application's modal driver and keeps the one it replaced, so ModalScripts
// nest and must be destroyed in the reverse order of their creation.
ModalScripts::ModalScripts() : previous_(Application->SetModalDriver(this)) {}

ModalScripts::~ModalScripts()
{
    // The previous driver is back before failures are reported. Each one-shot script left unused
    // counts as one failure; standing scripts never do.
    Application->SetModalDriver(previous_);
    for (const Entry& e : scripts_) {
        ADD_FAILURE() << "the script for the modal form " << e.key << " never ran";
    }
}

ModalScripts& ModalScripts::On(const std::string& formClassNameOrCaption, FormScript script)
{
    // A one-shot entry; two entries for the same key serve two successive openings, in the order
    // they were added.
    scripts_.push_back({formClassNameOrCaption, std::move(script)});
    return *this;
}

ModalScripts& ModalScripts::Always(const std::string& formClassNameOrCaption, FormScript script)
{
    // Used every time, but only when no one-shot entry matches.
    standing_.push_back({formClassNameOrCaption, std::move(script)});
    return *this;
}

void ModalScripts::RunModal(TCustomForm& form)
{
    opened_.push_back(form.ClassName());
    auto matches = [&form](const std::string& key) {
        // A key matches the class name exactly, the component name ignoring case (unless the name
        // is empty), or the caption exactly.
        return key == form.ClassName() || (!form.Name().empty() && SameText(key, form.Name())) || key == form.Caption();
    };
    auto it = std::find_if(scripts_.begin(), scripts_.end(), [&](const Entry& e) { return matches(e.key); });
    FormScript script;
    if (it != scripts_.end()) {
        // Taken out of the list before it runs, so the script can add entries of its own and a
        // form it opens again doesn't reuse it.
        script = std::move(it->script);
        scripts_.erase(it);
    } else {
        auto standing =
            std::find_if(standing_.begin(), standing_.end(), [&](const Entry& e) { return matches(e.key); });
        if (standing == standing_.end()) {
            // A form with no script fails the test only while its ModalResult is still mrNone; one
            // whose result was already set is let through undriven.
            if (form.ModalResult() == mrNone) {
                ADD_FAILURE() << "unexpected modal form " << describeForm(form);
            }
            return;
        }
        // Copied, not moved, so the standing entry stays for the next opening.
        script = standing->script;
    }
    FormDriver driver(form);
    // An exception from the script, such as a logic_error for an unknown component, is reported as
    // a failure and does not leave RunModal.
    try {
        script(driver);
    } catch (const std::exception& e) {
        ADD_FAILURE() << "the script of the modal form " << describeForm(form) << " failed: " << e.what();
    }
    // The script has to end the form by getting its ModalResult set; a form still at mrNone is
    // reported.
    if (form.ModalResult() == mrNone) {
        ADD_FAILURE() << "the modal form " << describeForm(form) << " was left open by its script";
    }
}
