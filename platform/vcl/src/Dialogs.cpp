// Message dialogs and the common dialogs: each builds its request and hands it to the
// application's dialog driver.
#include "vcl/Dialogs.h"

#include <array>

#include "rtl/Files.h"
#include "vcl/Forms.h"

namespace {

// The tables below are indexed by enum value, so each count is one past the last value, mbHelp and
// mtCustom.
constexpr int buttonCount = mbHelp + 1;
constexpr int typeCount = mtCustom + 1;

// Captions in TMsgDlgBtn order, one per button; only ResetMsgDlgCaptions reads them.
const std::array<const char*, buttonCount> defaultButtonCaptions = {
    "&Yes", "&No", "OK", "Cancel", "&Abort", "&Retry", "&Ignore", "&All", "N&o to All", "Yes to &All", "&Help"};
const std::array<const char*, typeCount> defaultTitles = {"Warning", "Error", "Information", "Confirm", ""};

// The captions and titles in use, empty until ensureCaptions first fills them; every getter and
// setter here calls ensureCaptions before touching them, so a caption set early is not overwritten
// by a later first fill.
std::array<std::string, buttonCount> buttonCaptions;
std::array<std::string, typeCount> titles;
bool captionsSet = false;

void ensureCaptions()
{
    if (!captionsSet) {
        ResetMsgDlgCaptions();
    }
}

}  // namespace

// Maps in TMsgDlgBtn order; mbHelp gives mrNone, and a value past the table makes at() throw
// std::out_of_range.
TModalResult ModalResultOf(TMsgDlgBtn button)
{
    static const std::array<TModalResult, buttonCount> results = {
        mrYes, mrNo, mrOk, mrCancel, mrAbort, mrRetry, mrIgnore, mrAll, mrNoToAll, mrYesToAll, mrNone};
    return results.at(static_cast<size_t>(button));
}

std::string MsgDlgButtonCaption(TMsgDlgBtn button)
{
    ensureCaptions();
    return buttonCaptions.at(static_cast<size_t>(button));
}

void SetMsgDlgButtonCaption(TMsgDlgBtn button, const std::string& caption)
{
    ensureCaptions();
    buttonCaptions.at(static_cast<size_t>(button)) = caption;
}

// mtCustom reads the application's title at each call, so its table entry is never returned here.
std::string MsgDlgTitle(TMsgDlgType type)
{
    ensureCaptions();
    if (type == mtCustom) {
        return Application->Title();
    }
    return titles.at(static_cast<size_t>(type));
}

void SetMsgDlgTitle(TMsgDlgType type, const std::string& title)
{
    ensureCaptions();
    titles.at(static_cast<size_t>(type)) = title;
}

// Also undoes any SetMsgDlgButtonCaption or SetMsgDlgTitle; marking the tables filled makes
// ensureCaptions call it only once.
void ResetMsgDlgCaptions()
{
    for (size_t i = 0; i < buttonCaptions.size(); ++i) {
        buttonCaptions[i] = defaultButtonCaptions[i];
    }
    for (size_t i = 0; i < titles.size(); ++i) {
        titles[i] = defaultTitles[i];
    }
    captionsSet = true;
}

TDialogDriver::~TDialogDriver() = default;

TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int)
{
    TDialogRequest r;
    r.Kind = dkMessageDlg;
    r.Type = type;
    r.Text = text;
    r.Caption = MsgDlgTitle(type);
    r.Buttons = buttons;
    // Captions go in enum order whatever order the caller named the buttons, and the first present
    // button is the fallback default: {mbNo, mbCancel} gives "&No", "Cancel" with mbNo as default,
    // while {mbYes, mbNo, mbOK} ends with mbOK.
    bool haveDefault = false;
    for (int b = 0; b < buttonCount; ++b) {
        const auto button = static_cast<TMsgDlgBtn>(b);
        if (buttons.Contains(button)) {
            r.ButtonCaptions.push_back(MsgDlgButtonCaption(button));
            if (!haveDefault) {
                r.DefaultButton = button;
                haveDefault = true;
            }
        }
    }
    // As the original: OK, else Yes, is the default button when present.
    if (buttons.Contains(mbOK)) {
        r.DefaultButton = mbOK;
    } else if (buttons.Contains(mbYes)) {
        r.DefaultButton = mbYes;
    }
    return Application->ShowDialog(r);
}

void ShowMessage(const std::string& text)
{
    // The caption comes straight from the application title, and the driver's answer is dropped.
    TDialogRequest r;
    r.Kind = dkShowMessage;
    r.Type = mtCustom;
    r.Text = text;
    r.Caption = Application->Title();
    r.Buttons = {mbOK};
    r.ButtonCaptions = {MsgDlgButtonCaption(mbOK)};
    r.DefaultButton = mbOK;
    Application->ShowDialog(r);
}

TCommonDialog::~TCommonDialog() = default;
TOpenDialog::~TOpenDialog() = default;
TSaveDialog::~TSaveDialog() = default;
TPrintDialog::~TPrintDialog() = default;

// Shared by open and save; the driver edits the request in place, and only an mrOk answer copies
// FileName and FilterIndex back, so a cancelled dialog leaves both as they were.
bool TOpenDialog::run(TDialogKind kind)
{
    TDialogRequest r;
    r.Kind = kind;
    r.Caption = title_;
    r.FileName = fileName_;
    r.Filter = filter_;
    r.DefaultExt = defaultExt_;
    r.FilterIndex = filterIndex_;
    r.InitialDir = initialDir_;
    r.Buttons = {mbOK, mbCancel};
    r.ButtonCaptions = {MsgDlgButtonCaption(mbOK), MsgDlgButtonCaption(mbCancel)};
    if (Application->ShowDialog(r) != mrOk) {
        return false;
    }
    fileName_ = r.FileName;
    filterIndex_ = r.FilterIndex;
    return true;
}

bool TOpenDialog::Execute()
{
    return run(dkOpenFile);
}

bool TSaveDialog::Execute()
{
    if (!run(dkSaveFile)) {
        return false;
    }
    // No extension is added without a default, without a name, or when the name already has one.
    if (DefaultExt().empty() || FileName().empty() || !ExtractFileExt(FileName()).empty()) {
        return true;
    }
    // The filter is "description|patterns|description|patterns..."; the chosen one's first pattern.
    std::vector<std::string> parts;
    for (size_t start = 0;;) {
        const size_t bar = Filter().find('|', start);
        parts.push_back(Filter().substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) {
            break;
        }
        start = bar + 1;
    }
    std::string ext = DefaultExt();
    // FilterIndex counts from 1, and 0 is taken as 1; with "Text|*.txt|All|*.*", index 1 gives
    // parts[1] "*.txt" and so "txt", while index 2 gives parts[3] "*.*", whose "*" keeps
    // DefaultExt.
    const size_t at = static_cast<size_t>(FilterIndex() > 0 ? FilterIndex() : 1) * 2 - 1;
    if (at < parts.size()) {
        // Only the first of several ;-separated patterns counts: "*.htm;*.html" yields "htm".
        const std::string pattern = parts[at].substr(0, parts[at].find(';'));
        const size_t dot = pattern.rfind('.');
        const std::string own = dot == std::string::npos ? std::string() : pattern.substr(dot + 1);
        if (!own.empty() && own.find_first_of("*?") == std::string::npos) {
            ext = own;
        }
    }
    SetFileName(FileName() + "." + ext);
    return true;
}

bool TPrintDialog::Execute()
{
    TDialogRequest r;
    r.Kind = dkPrint;
    r.FromPage = fromPage_;
    r.ToPage = toPage_;
    r.Buttons = {mbOK, mbCancel};
    r.ButtonCaptions = {MsgDlgButtonCaption(mbOK), MsgDlgButtonCaption(mbCancel)};
    if (Application->ShowDialog(r) != mrOk) {
        return false;
    }
    // A page range the driver changed switches printRange_ to prPageNums; an unchanged one leaves
    // the range as it was.
    if (r.FromPage != fromPage_ || r.ToPage != toPage_) {
        fromPage_ = r.FromPage;
        toPage_ = r.ToPage;
        printRange_ = prPageNums;
    }
    return true;
}
