// The dispatcher and the translators. A translator and its dispatcher tell each other when they go
// away, so neither holds a dangling pointer; the dialog captions are global, so the translator
// applied last decides them (all carry the same standard ones unless a form sets its own).
#include "lang/siComp.h"

#include <algorithm>
#include <array>

#include "rtl/SysUtils.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"

namespace {

// Each table below is indexed by the enum value, so its rows must keep the TMsgDlgBtn order from 0
// through mbHelp.
constexpr int buttonCount = mbHelp + 1;

// Each row's columns follow the order of the dispatcher's default langNames_, and pick reads
// column ActiveLanguage() - 1.
const std::array<TsiTexts, buttonCount> standardButtons = {{
    {"&Sim", "&Sí", "&Yes"},
    {"&Não", "&No", "&No"},
    {"OK", "OK", "OK"},
    {"Cancelar", "Cancelar", "Cancel"},
    {"&Abortar", "&Abortar", "&Abort"},
    {"&Repetir", "&Reintente", "&Retry"},
    {"&Ignorar", "&Pasar por alto", "&Ignore"},
    {"&Todos", "&Todo", "&All"},
    {"N&ão para todos", "N&o a todo", "N&o to All"},
    {"Sim para &todos", "Sí &a todo", "Yes to &All"},
    {"&Ajuda", "&Ayudar", "&Help"},
}};

// Warning, error, information, confirmation; the custom dialog keeps the application's title.
const std::array<TsiTexts, mtCustom> standardTitles = {{
    {"Aviso", "Advertencia", "Warning"},
    {"Erro", "Error", "Error"},
    {"Informação", "Información", "Information"},
    {"Confirmação", "Confirmar", "Confirm"},
}};

}  // namespace

// ---------------------------------------------------------------------------------------------
// TsiLangDispatcher

TsiLangDispatcher::TsiLangDispatcher(TComponent* owner)
    : TComponent(owner), langNames_{"Portuguese", "Spanish", "English"}
{}

// Each loop here walks a copy of translators_, so a translator that follows or unfollows during
// the loop cannot invalidate it.
TsiLangDispatcher::~TsiLangDispatcher()
{
    // The translators keep the language they were in.
    for (TsiLang* t : std::vector<TsiLang*>(translators_)) {
        t->ownLanguage_ = activeLanguage_;
        // With dispatcher_ cleared, TsiLang::Notification no longer matches this dispatcher, so it
        // never reads ActiveLanguage from a dispatcher that is being destroyed.
        t->dispatcher_ = nullptr;
        RemoveFreeNotification(t);
        t->RemoveFreeNotification(this);
    }
}

void TsiLangDispatcher::SetLangNames(std::vector<std::string> names)
{
    langNames_ = std::move(names);
    // Passing max(1, count) keeps the upper bound from falling below the lower one when the list
    // is empty. Example: active language 3, new list of 2 names, so it becomes 2. Translators are
    // not retranslated here.
    activeLanguage_ = std::clamp(activeLanguage_, 1, std::max(1, NumOfLanguages()));
}

void TsiLangDispatcher::SetActiveLanguage(int language)
{
    // A language out of range, or the current one, changes nothing: no Translate and no
    // OnChangeLanguage.
    if (language < 1 || language > NumOfLanguages() || language == activeLanguage_) {
        return;
    }
    activeLanguage_ = language;
    for (TsiLang* t : std::vector<TsiLang*>(translators_)) {
        t->Translate();
    }
    if (OnChangeLanguage) {
        OnChangeLanguage(this);
    }
}

void TsiLangDispatcher::follow(TsiLang* translator)
{
    // A duplicate follow is ignored, so each translator is translated once per change.
    if (std::find(translators_.begin(), translators_.end(), translator) == translators_.end()) {
        translators_.push_back(translator);
    }
}

void TsiLangDispatcher::unfollow(TsiLang* translator)
{
    std::erase(translators_, translator);
}

// ---------------------------------------------------------------------------------------------
// TsiLang

TsiLang::TsiLang(TComponent* owner) : TComponent(owner)
{
    // Each translator starts with its own copy of the standard captions, so SetDialogButtonCaption
    // changes only this translator's copy; applyDialogs later pushes these copies to the global
    // dialog captions.
    for (int b = 0; b < buttonCount; ++b) {
        buttons_[static_cast<TMsgDlgBtn>(b)] = standardButtons[static_cast<size_t>(b)];
    }
    for (int t = 0; t < mtCustom; ++t) {
        titles_[static_cast<TMsgDlgType>(t)] = standardTitles[static_cast<size_t>(t)];
    }
}

TsiLang::~TsiLang()
{
    if (dispatcher_ != nullptr) {
        // Leaving the list keeps a later SetActiveLanguage from calling Translate on this
        // translator after it is freed.
        dispatcher_->unfollow(this);
        dispatcher_->RemoveFreeNotification(this);
    }
}

void TsiLang::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == TOperation::opRemove && component == dispatcher_) {
        // Keeping the dispatcher's language as ownLanguage_ means the texts shown do not change
        // when the dispatcher disappears.
        ownLanguage_ = dispatcher_->ActiveLanguage();
        dispatcher_ = nullptr;
    }
}

TsiLangDispatcher* TsiLang::LangDispatcher() const
{
    // Even a read can bind the dispatcher, by name, the first time one is found.
    resolveDispatcher();
    return dispatcher_;
}

void TsiLang::SetLangDispatcher(TsiLangDispatcher* dispatcher)
{
    if (dispatcher_ != nullptr) {
        dispatcher_->unfollow(this);
        dispatcher_->RemoveFreeNotification(this);
        RemoveFreeNotification(dispatcher_);
    }
    // Setting the same dispatcher again unfollows, refollows and retranslates it.
    dispatcher_ = dispatcher;
    if (dispatcher_ != nullptr) {
        dispatcher_->follow(this);
        dispatcher_->FreeNotification(this);
        Translate();
    }
}

void TsiLang::SetLangDispatcherName(const std::string& name)
{
    dispatcherName_ = name;
    // This unbinds without copying the dispatcher's language into ownLanguage_. If the new name
    // finds nothing, the translator falls back to its own language.
    SetLangDispatcher(nullptr);
    resolveDispatcher();
    if (dispatcher_ != nullptr) {
        Translate();
    }
}

void TsiLang::resolveDispatcher() const
{
    if (dispatcher_ != nullptr || dispatcherName_.empty()) {
        return;
    }
    // Pos is 1-based and gives 0 when there is no dot. Example: "Mod.Disp" gives dot 4, module
    // "Mod" and component "Disp". Without a dot, the component is searched directly in each scope.
    const int dot = Pos(".", dispatcherName_);
    const std::string moduleName = dot > 0 ? Copy(dispatcherName_, 1, dot - 1) : std::string();
    const std::string componentName =
        dot > 0 ? Copy(dispatcherName_, dot + 1, Length(dispatcherName_)) : dispatcherName_;
    std::vector<const TComponent*> scopes;
    // Scopes run from the nearest owner outward and then Application, and the first match wins.
    for (const TComponent* o = Owner(); o != nullptr; o = o->Owner()) {
        scopes.push_back(o);
    }
    if (Application != nullptr) {
        scopes.push_back(Application);
    }
    for (const TComponent* scope : scopes) {
        TComponent* module = moduleName.empty() ? const_cast<TComponent*>(scope) : scope->FindComponent(moduleName);
        if (module == nullptr) {
            continue;
        }
        // A component of that name but another type is passed over, and the search goes on in
        // outer scopes.
        if (auto* d = dynamic_cast<TsiLangDispatcher*>(module->FindComponent(componentName))) {
            auto* self = const_cast<TsiLang*>(this);
            self->dispatcher_ = d;
            // Binding here registers the link both ways, as SetLangDispatcher does, but does not
            // translate; the callers decide that.
            d->follow(self);
            d->FreeNotification(self);
            return;
        }
    }
}

int TsiLang::ActiveLanguage() const
{
    resolveDispatcher();
    return dispatcher_ != nullptr ? dispatcher_->ActiveLanguage() : ownLanguage_;
}

void TsiLang::SetActiveLanguage(int language)
{
    resolveDispatcher();
    if (dispatcher_ != nullptr) {
        dispatcher_->SetActiveLanguage(language);
        return;
    }
    // Without a dispatcher there is no language count, so only values below 1 are refused. A
    // language beyond a row's texts falls back to the row's first text in pick.
    if (language >= 1 && language != ownLanguage_) {
        ownLanguage_ = language;
        Translate();
    }
}

std::string TsiLang::pick(const TsiTexts& texts) const
{
    if (texts.empty()) {
        return {};
    }
    // Example: language 3 with two texts gives index 2, which is not below 2, so the first text is
    // used. A language below 1 wraps to a huge index and falls back the same way.
    const auto at = static_cast<size_t>(ActiveLanguage() - 1);
    return at < texts.size() ? texts[at] : texts.front();
}

void TsiLang::apply(const Entry& entry) const
{
    TComponent* owner = Owner();
    // A component not yet found is skipped silently. Its entry still takes effect on a later
    // Translate.
    TComponent* c = owner != nullptr ? owner->FindComponent(entry.name) : nullptr;
    if (c == nullptr) {
        return;
    }
    const std::string text = pick(entry.texts);
    // Only controls and menu items take texts, and any other component is left as it is.
    if (auto* control = dynamic_cast<TControl*>(c)) {
        if (entry.kind == Kind::Caption) {
            control->SetCaption(text);
        } else {
            control->SetHint(text);
        }
    } else if (auto* item = dynamic_cast<TMenuItem*>(c)) {
        if (entry.kind == Kind::Caption) {
            item->SetCaption(text);
        } else {
            item->SetHint(text);
        }
    }
}

void TsiLang::applyFormCaption() const
{
    if (auto* control = dynamic_cast<TControl*>(Owner()); control != nullptr && !formCaption_.empty()) {
        control->SetCaption(pick(formCaption_));
    }
}

void TsiLang::applyDialogs() const
{
    // Every call sets all button captions and titles, including ones this translator never
    // customized.
    for (const auto& [button, texts] : buttons_) {
        SetMsgDlgButtonCaption(button, pick(texts));
    }
    for (const auto& [type, texts] : titles_) {
        SetMsgDlgTitle(type, pick(texts));
    }
}

void TsiLang::addEntry(Kind kind, const std::string& name, const TsiTexts& texts)
{
    // Names match case-insensitively within one kind, so a caption and a hint for the same
    // component coexist. Adding a name again replaces its texts.
    auto same = [&](const Entry& e) { return e.kind == kind && SameText(e.name, name); };
    auto it = std::find_if(entries_.begin(), entries_.end(), same);
    if (it != entries_.end()) {
        it->texts = texts;
    } else {
        entries_.push_back({kind, name, texts});
        it = entries_.end() - 1;
    }
    // The entry is shown in the current language at once.
    apply(*it);
}

void TsiLang::AddCaption(const std::string& componentName, const TsiTexts& texts)
{
    addEntry(Kind::Caption, componentName, texts);
}

void TsiLang::AddHint(const std::string& componentName, const TsiTexts& texts)
{
    addEntry(Kind::Hint, componentName, texts);
}

void TsiLang::AddFormCaption(const TsiTexts& texts)
{
    formCaption_ = texts;
    applyFormCaption();
}

void TsiLang::AddString(const std::string& id, const TsiTexts& texts)
{
    // Ids are uppercased, so lookups ignore case. A repeated id replaces the earlier texts.
    strings_[UpperCase(id)] = texts;
}

std::string TsiLang::GetTextOrDefault(const std::string& id) const
{
    auto it = strings_.find(UpperCase(id));
    // An unknown id gives an empty string.
    return it == strings_.end() ? std::string() : pick(it->second);
}

void TsiLang::SetDialogButtonCaption(TMsgDlgBtn button, const TsiTexts& texts)
{
    // The new texts show only at the next Translate.
    buttons_[button] = texts;
}

void TsiLang::SetDialogTitle(TMsgDlgType type, const TsiTexts& texts)
{
    // titles_ never gets an mtCustom key, so applyDialogs never sets that title.
    if (type != mtCustom) {
        titles_[type] = texts;
    }
}

std::string TsiLang::DialogButtonCaption(TMsgDlgBtn button) const
{
    auto it = buttons_.find(button);
    return it == buttons_.end() ? std::string() : pick(it->second);
}

void TsiLang::Translate()
{
    // Resolving first binds a dispatcher named before it existed, so the texts below use its
    // language.
    resolveDispatcher();
    for (const Entry& e : entries_) {
        apply(e);
    }
    applyFormCaption();
    applyDialogs();
}
