// Scripted dialogs for tests.
#include "support/ScriptedDialogs.h"

#include <sstream>

#include "vcl/Forms.h"

namespace {

// Any type not listed here reads "plain".
const char* typeName(TMsgDlgType t)
{
    switch (t) {
        case mtWarning:
            return "warning";
        case mtError:
            return "error";
        case mtInformation:
            return "information";
        case mtConfirmation:
            return "confirmation";
        default:
            return "plain";
    }
}

// Any kind not listed here reads "print dialog".
const char* kindName(TDialogKind k)
{
    switch (k) {
        case dkMessageDlg:
            return "MessageDlg";
        case dkMessageBox:
            return "MessageBox";
        case dkShowMessage:
            return "ShowMessage";
        case dkOpenFile:
            return "open-file dialog";
        case dkSaveFile:
            return "save-file dialog";
        default:
            return "print dialog";
    }
}

// Only these three kinds are messages for Messages and MessagesAre; file and print dialogs are
// still recorded in Shown.
bool isMessage(const TDialogRequest& r)
{
    return r.Kind == dkMessageDlg || r.Kind == dkMessageBox || r.Kind == dkShowMessage;
}

}  // namespace

std::string DescribeDialog(const TDialogRequest& r)
{
    std::ostringstream out;
    // This gives one line per dialog, such as: MessageDlg [warning] caption "Save" text "Save
    // changes?" buttons "Yes" "No".
    out << kindName(r.Kind) << " [" << typeName(r.Type) << "] caption \"" << r.Caption << "\" text \"" << r.Text
        << "\" buttons";
    for (const std::string& b : r.ButtonCaptions) {
        out << " \"" << b << "\"";
    }
    if (!r.FileName.empty()) {
        out << " file \"" << r.FileName << "\"";
    }
    return out.str();
}

// The driver being replaced is kept from construction on, and the destructor puts it back, so
// scripts in nested scopes restore each other's drivers as they end.
ScriptedDialogs::ScriptedDialogs() : previous_(Application->SetDialogDriver(this)) {}

ScriptedDialogs::~ScriptedDialogs()
{
    Application->SetDialogDriver(previous_);
    // Each step still left in the script is one failure, naming its expected text when the step
    // has one.
    for (const Step& s : script_) {
        ADD_FAILURE() << "a scripted dialog answer was never used" << (s.text ? " (for \"" + *s.text + "\")" : "");
    }
}

ScriptedDialogs& ScriptedDialogs::Answer(TModalResult answer)
{
    // A step with no text matches any dialog.
    script_.push_back({std::nullopt, [answer](TDialogRequest&) { return answer; }});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::Answer(const std::string& text, TModalResult answer)
{
    script_.push_back({text, [answer](TDialogRequest&) { return answer; }});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::ChooseFile(const std::string& fileName)
{
    script_.push_back({std::nullopt, [fileName](TDialogRequest& r) {
                           // A dialog that is not a file dialog fails the test and is answered
                           // Cancel, with the request left untouched.
                           if (r.Kind != dkOpenFile && r.Kind != dkSaveFile) {
                               ADD_FAILURE() << "a file dialog was expected, not " << DescribeDialog(r);
                               return mrCancel;
                           }
                           // An empty name stands for the user cancelling; otherwise the name is
                           // written into the request, where the caller reads it back.
                           if (fileName.empty()) {
                               return mrCancel;
                           }
                           r.FileName = fileName;
                           return mrOk;
                       }});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::AnswerWith(std::function<TModalResult(TDialogRequest&)> answer)
{
    script_.push_back({std::nullopt, std::move(answer)});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::AnswerWith(const std::string& text,
                                             std::function<TModalResult(TDialogRequest&)> answer)
{
    script_.push_back({text, std::move(answer)});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::AnswerAlways(const std::string& text, TModalResult answer)
{
    // A later call with the same text replaces the earlier answer.
    standing_[text] = answer;
    return *this;
}

TModalResult ScriptedDialogs::Show(TDialogRequest& request)
{
    // The request is copied before a step can change it (ChooseFile writes FileName), so Shown
    // records each dialog as it was asked, not as it was answered.
    const TDialogRequest asShown = request;
    TModalResult answer = mrCancel;
    // Standing answers match on the exact text and give way when the next step is for that same
    // text. With AnswerAlways("Continue?", mrYes) and a scripted Answer("Continue?", mrNo) next,
    // the first "Continue?" gets mrNo and later ones get mrYes.
    auto standing = standing_.find(request.Text);
    if (standing != standing_.end() &&
        (script_.empty() || !script_.front().text || *script_.front().text != request.Text)) {
        // Answered as a matter of course: not among the dialogs the test looks at.
        standingShown_.push_back(request.Text);
        // This returns before the recording at the end, so these dialogs appear only in
        // StandingShown.
        return standing->second;
    } else if (script_.empty()) {
        ADD_FAILURE() << "unexpected dialog: " << DescribeDialog(request);
        // The fallback is Cancel when Cancel is offered, OK when only OK is, and Cancel when
        // neither is.
        answer = request.Buttons.Contains(mbCancel) || !request.Buttons.Contains(mbOK) ? mrCancel : mrOk;
    } else {
        Step step = std::move(script_.front());
        script_.pop_front();
        // A wrong text fails the test, but the step is still consumed and its answer used, so the
        // later steps stay in order.
        if (step.text && *step.text != request.Text) {
            ADD_FAILURE() << "the dialog answered was to show \"" << *step.text << "\" but it is "
                          << DescribeDialog(request);
        }
        answer = step.answer(request);
    }
    // Unexpected and scripted dialogs are both recorded here, with the answer they got.
    shown_.push_back({asShown, answer});
    return answer;
}

std::vector<std::string> ScriptedDialogs::Messages() const
{
    std::vector<std::string> texts;
    for (const ShownDialog& d : shown_) {
        if (isMessage(d.request)) {
            texts.push_back(d.request.Text);
        }
    }
    return texts;
}

testing::AssertionResult MessagesAre(const ScriptedDialogs& dialogs, const std::vector<ExpectedMessage>& expected)
{
    std::vector<const TDialogRequest*> shown;
    for (const ShownDialog& d : dialogs.Shown()) {
        if (isMessage(d.request)) {
            shown.push_back(&d.request);
        }
    }
    // A different count fails at once; otherwise types and texts are compared pairwise, in order.
    bool same = shown.size() == expected.size();
    for (size_t i = 0; same && i < shown.size(); ++i) {
        same = shown[i]->Type == expected[i].type && shown[i]->Text == expected[i].text;
    }
    if (same) {
        return testing::AssertionSuccess();
    }
    // On failure, the expected messages and the shown ones are both listed, the shown ones fully
    // described.
    std::ostringstream out;
    out << "expected messages:";
    for (const ExpectedMessage& e : expected) {
        out << "\n  [" << typeName(e.type) << "] \"" << e.text << "\"";
    }
    out << "\nshown:";
    for (const TDialogRequest* r : shown) {
        out << "\n  " << DescribeDialog(*r);
    }
    return testing::AssertionFailure() << out.str();
}

void ExpectMessages(const ScriptedDialogs& dialogs, const std::vector<std::string>& texts)
{
    // Every shown dialog, not only the messages, goes into the failure text, while EXPECT_EQ
    // compares only the message texts, in order and regardless of type.
    std::ostringstream shown;
    for (const ShownDialog& d : dialogs.Shown()) {
        shown << "\n  " << DescribeDialog(d.request);
    }
    EXPECT_EQ(dialogs.Messages(), texts) << "dialogs shown:" << shown.str();
}
