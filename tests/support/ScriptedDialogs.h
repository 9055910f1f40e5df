// Scripted answers to the dialogs a test's screens show. Every dialog is recorded; answers are
// used in order; a dialog with no answer left fails the test with its text (and is answered with
// Cancel, or OK when it has no Cancel button).
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "vcl/Dialogs.h"

struct ShownDialog {
    TDialogRequest request;
    TModalResult answer = mrNone;
};

class ScriptedDialogs : public TDialogDriver {
public:
    ScriptedDialogs();            // becomes the application's dialog driver
    ~ScriptedDialogs() override;  // gives the previous driver back; unused answers fail the test

    // The next dialog, whatever it shows, is answered so.
    ScriptedDialogs& Answer(TModalResult answer);
    // The next dialog must show this text; it is answered so.
    ScriptedDialogs& Answer(const std::string& text, TModalResult answer);
    // The next dialog must be a file dialog; the user chooses this file (empty: cancels).
    ScriptedDialogs& ChooseFile(const std::string& fileName);
    // Every dialog showing this text is answered so, unless the next scripted answer is for this
    // text; such dialogs are kept apart, in StandingShown, not in Shown.
    ScriptedDialogs& AnswerAlways(const std::string& text, TModalResult answer);
    // The next dialog is answered by `answer`, which may also fill the request's fields.
    ScriptedDialogs& AnswerWith(std::function<TModalResult(TDialogRequest&)> answer);
    // The next dialog must show this text; it is answered by `answer`.
    ScriptedDialogs& AnswerWith(const std::string& text, std::function<TModalResult(TDialogRequest&)> answer);

    TModalResult Show(TDialogRequest& request) override;

    [[nodiscard]] const std::vector<ShownDialog>& Shown() const { return shown_; }
    // The texts of the message dialogs, boxes and ShowMessage calls shown, in order.
    [[nodiscard]] std::vector<std::string> Messages() const;
    [[nodiscard]] const std::vector<std::string>& StandingShown() const { return standingShown_; }
    [[nodiscard]] int Pending() const { return static_cast<int>(script_.size()); }
    void ClearShown() { shown_.clear(); }

private:
    struct Step {
        std::optional<std::string> text;
        std::function<TModalResult(TDialogRequest&)> answer;
    };
    TDialogDriver* previous_;
    std::deque<Step> script_;
    std::map<std::string, TModalResult> standing_;
    std::vector<std::string> standingShown_;
    std::vector<ShownDialog> shown_;
};

struct ExpectedMessage {
    TMsgDlgType type;
    std::string text;
};

// The messages shown, in order, with their types; on failure it lists everything that was shown.
[[nodiscard]] testing::AssertionResult MessagesAre(const ScriptedDialogs& dialogs,
                                                   const std::vector<ExpectedMessage>& expected);

// The texts of the messages shown, in order (any type).
void ExpectMessages(const ScriptedDialogs& dialogs, const std::vector<std::string>& texts);

[[nodiscard]] std::string DescribeDialog(const TDialogRequest& request);
