// Message dialogs, message boxes and the file and print dialogs. Every one of them goes through the
// application's one replaceable dialog driver (the console for the host, a script in tests), which
// sees the request (kind, type, text, caption, buttons with their captions) and gives the answer.
// The button captions and titles of the standard dialogs are replaceable (the translations set them).
#pragma once

#include <string>
#include <vector>

#include "rtl/Component.h"
#include "rtl/Set.h"
#include "vcl/Export.h"

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp };
using TMsgDlgButtons = Set<TMsgDlgBtn>;

using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;
inline constexpr TModalResult mrAll = 8;
inline constexpr TModalResult mrNoToAll = 9;
inline constexpr TModalResult mrYesToAll = 10;

[[nodiscard]] VCL_API TModalResult ModalResultOf(TMsgDlgBtn button);
[[nodiscard]] VCL_API std::string MsgDlgButtonCaption(TMsgDlgBtn button);
VCL_API void SetMsgDlgButtonCaption(TMsgDlgBtn button, const std::string& caption);
[[nodiscard]] VCL_API std::string MsgDlgTitle(TMsgDlgType type);  // mtCustom: the application title
VCL_API void SetMsgDlgTitle(TMsgDlgType type, const std::string& title);
VCL_API void ResetMsgDlgCaptions();  // back to "&Yes", "&No", "OK", "Cancel" ... and "Warning" ...

enum TDialogKind { dkMessageDlg, dkMessageBox, dkShowMessage, dkOpenFile, dkSaveFile, dkPrint };

struct TDialogRequest {
    TDialogKind Kind = dkMessageDlg;
    TMsgDlgType Type = mtCustom;  // for a message box: from its icon
    std::string Text;
    std::string Caption;
    TMsgDlgButtons Buttons;
    std::vector<std::string> ButtonCaptions;  // in the order the dialog shows them
    TMsgDlgBtn DefaultButton = mbOK;
    unsigned Flags = 0;  // a message box's own flags
    bool Owned = true;   // false: a box of the windowing system that no window of ours owns
    // File dialogs: in and out. Print dialog: the page range in and out.
    std::string FileName;
    std::string Filter;
    std::string DefaultExt;
    int FilterIndex = 1;  // 1-based, in and out
    std::string InitialDir;
    int FromPage = 0;
    int ToPage = 0;
};

class VCL_API TDialogDriver {
public:
    virtual ~TDialogDriver();
    // Shows the dialog and returns the modal result of the button chosen (mrCancel when the dialog
    // is closed without a button; a file or print dialog: mrOk with its fields filled, or mrCancel).
    virtual TModalResult Show(TDialogRequest& request) = 0;
};

// Shows a message dialog; returns the button's modal result.
VCL_API TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext = 0);
VCL_API void ShowMessage(const std::string& text);

class VCL_API TCommonDialog : public TComponent {
public:
    using TComponent::TComponent;
    ~TCommonDialog() override;
    [[nodiscard]] virtual bool Execute() = 0;
};

enum TOpenOption { ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofPathMustExist, ofFileMustExist, ofNoChangeDir };
using TOpenOptions = Set<TOpenOption>;

class VCL_API TOpenDialog : public TCommonDialog {
public:
    using TCommonDialog::TCommonDialog;
    ~TOpenDialog() override;

    [[nodiscard]] bool Execute() override;

    [[nodiscard]] const std::string& Title() const { return title_; }
    void SetTitle(const std::string& t) { title_ = t; }
    [[nodiscard]] const std::string& Filter() const { return filter_; }
    void SetFilter(const std::string& f) { filter_ = f; }
    [[nodiscard]] int FilterIndex() const { return filterIndex_; }
    void SetFilterIndex(int i) { filterIndex_ = i; }
    [[nodiscard]] const std::string& DefaultExt() const { return defaultExt_; }
    void SetDefaultExt(const std::string& e) { defaultExt_ = e; }
    [[nodiscard]] const std::string& FileName() const { return fileName_; }
    void SetFileName(const std::string& f) { fileName_ = f; }
    [[nodiscard]] const std::string& InitialDir() const { return initialDir_; }
    void SetInitialDir(const std::string& d) { initialDir_ = d; }
    [[nodiscard]] TOpenOptions Options() const { return options_; }
    void SetOptions(TOpenOptions o) { options_ = o; }

protected:
    [[nodiscard]] bool run(TDialogKind kind);

private:
    std::string title_;
    std::string filter_;
    int filterIndex_ = 1;
    std::string defaultExt_;
    std::string fileName_;
    std::string initialDir_;
    TOpenOptions options_;
};

// With a non-empty DefaultExt, a name chosen without an extension gets the extension of the chosen
// filter's first pattern ("*.XLSX" gives ".XLSX"), or DefaultExt when that pattern names none.
class VCL_API TSaveDialog : public TOpenDialog {
public:
    using TOpenDialog::TOpenDialog;
    ~TSaveDialog() override;
    [[nodiscard]] bool Execute() override;
};

enum TPrintRange { prAllPages, prSelection, prPageNums };
enum TPrintDialogOption { poPrintToFile, poPageNums, poSelection, poWarning, poHelp, poDisablePrintToFile };
using TPrintDialogOptions = Set<TPrintDialogOption>;

class VCL_API TPrintDialog : public TCommonDialog {
public:
    using TCommonDialog::TCommonDialog;
    ~TPrintDialog() override;

    // An answer with a page range sets PrintRange to prPageNums.
    [[nodiscard]] bool Execute() override;

    [[nodiscard]] TPrintDialogOptions Options() const { return options_; }
    void SetOptions(TPrintDialogOptions o) { options_ = o; }
    [[nodiscard]] int FromPage() const { return fromPage_; }
    void SetFromPage(int p) { fromPage_ = p; }
    [[nodiscard]] int ToPage() const { return toPage_; }
    void SetToPage(int p) { toPage_ = p; }
    [[nodiscard]] int MinPage() const { return minPage_; }
    void SetMinPage(int p) { minPage_ = p; }
    [[nodiscard]] int MaxPage() const { return maxPage_; }
    void SetMaxPage(int p) { maxPage_ = p; }
    [[nodiscard]] int Copies() const { return copies_; }
    void SetCopies(int c) { copies_ = c; }
    [[nodiscard]] TPrintRange PrintRange() const { return printRange_; }
    void SetPrintRange(TPrintRange r) { printRange_ = r; }

private:
    TPrintDialogOptions options_;
    int fromPage_ = 0;
    int toPage_ = 0;
    int minPage_ = 0;
    int maxPage_ = 0;
    int copies_ = 1;
    TPrintRange printRange_ = prAllPages;
};
