// Console drivers for the host program: every dialog and modal form is printed, and answered from
// the given answers or the input stream; the end of the input takes the defaults.
#include "vcl/ConsoleDriver.h"

#include <algorithm>
#include <cctype>
#include <istream>
#include <ostream>
#include <sstream>

#include "rtl/SysUtils.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBCGrids.h"
#include "vcl/DBCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"
#include "vcl/UserInput.h"

namespace {

// A lookup's row chosen by its place in the opened list (from 0) or by the text it shows.
TUserRefusal pickLookupRow(TDBLookupComboBox& lookup, bool numeric, int index, const std::string& text)
{
    // ListTexts comes in list order, so a text's position is the same 0-based index the numeric
    // form uses. When two rows show the same text, the first one is picked.
    const std::vector<std::string> texts = lookup.ListTexts();
    if (!numeric) {
        const auto found = std::find(texts.begin(), texts.end(), text);
        index = found == texts.end() ? -1 : static_cast<int>(found - texts.begin());
    }
    // The list's key field turns the chosen row into the key the lookup stores. A missing list
    // source, a closed dataset or an unknown key field gives the same refusal as an index out of
    // range.
    TDataSet* list = lookup.ListSource() != nullptr ? lookup.ListSource()->DataSet() : nullptr;
    TField* key = list != nullptr && list->Active() ? list->FindField(lookup.KeyField()) : nullptr;
    if (key == nullptr || index < 0 || index >= static_cast<int>(texts.size())) {
        return DescribeComponent(lookup) + " lists no row " + (numeric ? std::to_string(index) : text);
    }
    // The list counts from 0 and ValueAt is passed index + 1, so picking index 2 reads the key of
    // record 3.
    return UserPickKey(lookup, list->ValueAt(index + 1, *key));
}

const char* typeTitle(TMsgDlgType t)
{
    switch (t) {
        case mtWarning:
            return "warning";
        case mtError:
            return "error";
        case mtInformation:
            return "information";
        case mtConfirmation:
            return "question";
        default:
            return "message";
    }
}

// The words a user may type for each button, indexed by the button's enum value. Their order must
// follow TMsgDlgBtn, so "yes" answers the button whose value is 0 and "help" the one whose value
// is 10.
const char* buttonWord(TMsgDlgBtn b)
{
    static const char* const words[] = {"yes",    "no",  "ok",      "cancel",   "abort", "retry",
                                        "ignore", "all", "notoall", "yestoall", "help"};
    return words[b];
}

// Looks among the owner's direct components first, then recursively inside each owned component in
// order. A name found at a higher level wins over the same name further down, and null means no
// level has it.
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

}  // namespace

namespace {

// Per stream: the lines read so far, and the one refused.
int LinesRead()
{
    // The function-local static calls xalloc once, so every stream uses the same slot number. Each
    // stream's iword still gives it its own long, which starts at 0, meaning no lines read.
    static const int index = std::ios_base::xalloc();
    return index;
}

int LineRefused()
{
    // A second slot for the number of the refused line. It starts at 0 for "none refused", so
    // refused line numbers count from 1.
    static const int index = std::ios_base::xalloc();
    return index;
}

}  // namespace

// Reads one line byte by byte, without its newline, into line. It returns true for a whole line
// and for a last line with no newline (setting only eofbit). It returns false at end of input with
// nothing read, or when the line grows past kConsoleLineMax bytes.
bool ReadConsoleLine(std::istream& in, std::string& line)
{
    line.clear();
    // With noskipws true the sentry keeps leading blanks. It fails on a stream already in a failed
    // state, so nothing more is read after end of input or a refused line.
    const std::istream::sentry ready(in, true);
    if (!ready) {
        return false;
    }
    std::streambuf& input = *in.rdbuf();
    // A running count of lines taken from this stream, kept in the stream itself so it lasts
    // across calls.
    long& read = in.iword(LinesRead());
    for (;;) {
        const int c = input.sbumpc();
        if (c == std::char_traits<char>::eof()) {
            // An unterminated last line still counts. For example, input "a\nb" counts as two
            // lines, and a later refusal would number from there.
            in.setstate(line.empty() ? std::ios::eofbit | std::ios::failbit : std::ios::eofbit);
            read += line.empty() ? 0 : 1;
            return !line.empty();
        }
        if (c == '\n') {
            ++read;
            return true;
        }
        // The check comes before the append, so a line of exactly kConsoleLineMax bytes is
        // accepted and one byte more is refused. The refused line's number is read + 1 because it
        // has not been counted yet: after 4 lines, an overlong fifth records 5. The rest of that
        // line stays unread, and failbit stops further reads.
        if (line.size() == kConsoleLineMax) {
            in.iword(LineRefused()) = read + 1;
            line.clear();
            in.setstate(std::ios::failbit);
            return false;
        }
        line.push_back(static_cast<char>(c));
    }
}

long ConsoleLineRefused(std::istream& in)
{
    return in.iword(LineRefused());
}

// Returns an empty string when no line was refused, so callers can test for empty; otherwise it
// returns a sentence naming the line number and the source.
std::string ConsoleLineRefusal(std::istream& in, const std::string& source)
{
    const long line = ConsoleLineRefused(in);
    return line == 0 ? ""
                     : "line " + std::to_string(line) + " of " + source + " is longer than the " +
                           std::to_string(kConsoleLineMax) + " bytes a console line may hold";
}

// The answers are copied into a queue that nextAnswer takes from the front, in the order given.
TConsoleDialogs::TConsoleDialogs(std::istream& in, std::ostream& out, std::vector<std::string> answers)
    : in_(in), out_(out), answers_(answers.begin(), answers.end())
{}

TConsoleDialogs::~TConsoleDialogs() = default;

// Given answers are used before any input is read. Each one is echoed after the prompt, so the
// transcript reads as if it had been typed. False means the answers ran out and the input ended or
// refused a line.
bool TConsoleDialogs::nextAnswer(std::string& answer)
{
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
        out_ << answer << "\n";
        return true;
    }
    return ReadConsoleLine(in_, answer);
}

// Three kinds of request: file dialogs take a file name, print takes ok or cancel, and every other
// kind is a message dialog with buttons.
TModalResult TConsoleDialogs::Show(TDialogRequest& request)
{
    if (request.Kind == dkOpenFile || request.Kind == dkSaveFile) {
        out_ << "== " << (request.Kind == dkOpenFile ? "open file" : "save file") << ": " << request.Caption << " ["
             << request.FileName << "]\n> " << std::flush;
        std::string answer;
        // End of input, an empty answer or "cancel" in any case leaves FileName untouched and
        // cancels. Any other trimmed text becomes the file name.
        if (!nextAnswer(answer)) {
            return mrCancel;
        }
        answer = Trim(answer);
        if (answer.empty() || SameText(answer, "cancel")) {
            return mrCancel;
        }
        request.FileName = answer;
        return mrOk;
    }
    if (request.Kind == dkPrint) {
        out_ << "== print: ok / cancel\n> " << std::flush;
        std::string answer;
        // Only an explicit "cancel" cancels. End of input or any other answer returns mrOk, so a
        // run without answers goes on printing.
        return nextAnswer(answer) && SameText(Trim(answer), "cancel") ? mrCancel : mrOk;
    }
    out_ << "== " << typeTitle(request.Type) << (request.Caption.empty() ? "" : ": " + request.Caption) << "\n"
         << request.Text << "\n";
    std::vector<TMsgDlgBtn> buttons;
    // Collects the offered buttons in enum order up to mbHelp, so they are listed and matched in
    // that order.
    for (int b = 0; b <= mbHelp; ++b) {
        if (request.Buttons.Contains(static_cast<TMsgDlgBtn>(b))) {
            buttons.push_back(static_cast<TMsgDlgBtn>(b));
        }
    }
    // Asks until a button matches. An unknown answer reprints the button line; end of input or an
    // empty line takes the default button, which is marked with "*".
    for (;;) {
        out_ << "[";
        for (size_t i = 0; i < buttons.size(); ++i) {
            out_ << (i > 0 ? " / " : "") << StripHotkey(MsgDlgButtonCaption(buttons[i]))
                 << (buttons[i] == request.DefaultButton ? "*" : "");
        }
        out_ << "]> " << std::flush;
        std::string answer;
        if (!nextAnswer(answer)) {
            // Ends the prompt line, since nothing was echoed after it.
            out_ << "\n";
            return ModalResultOf(request.DefaultButton);
        }
        answer = Trim(answer);
        if (answer.empty()) {
            return ModalResultOf(request.DefaultButton);
        }
        for (TMsgDlgBtn b : buttons) {
            // An answer matches a button by its fixed word ("retry") ignoring case, or by its
            // shown caption with the hotkey marker removed. The first button that matches wins.
            if (SameText(answer, buttonWord(b)) || AnsiSameText(answer, StripHotkey(MsgDlgButtonCaption(b)))) {
                return ModalResultOf(b);
            }
        }
        out_ << "not a button of this dialog: " << answer << "\n";
    }
}

TConsoleModalDriver::TConsoleModalDriver(std::istream& in, std::ostream& out) : in_(in), out_(out) {}

TConsoleModalDriver::~TConsoleModalDriver() = default;

// Prints a header, then one line per component the form owns: its name and class, and for controls
// and menu items their text and state.
void TConsoleModalDriver::PrintForm(const TCustomForm& form)
{
    out_ << "== form " << form.ClassName() << " \"" << form.Caption() << "\"\n";
    for (int i = 0; i < form.ComponentCount(); ++i) {
        const TComponent* c = form.Components(i);
        out_ << "  " << c->Name() << " " << c->ClassName();
        if (const auto* control = dynamic_cast<const TControl*>(c)) {
            const std::string text = control->Text();
            if (!text.empty()) {
                out_ << " \"" << text << "\"";
            }
            // Hidden takes precedence, so a hidden control is never also marked disabled.
            if (!control->Showing()) {
                out_ << " hidden";
            } else if (!control->EnabledThroughParents()) {
                out_ << " disabled";
            }
            if (form.ActiveControl() == control) {
                out_ << " focused";
            }
            // Extra lines, such as a grid's rows, are printed only for controls that are showing.
            if (control->Showing()) {
                for (const std::string& line : control->ConsoleLines()) {
                    out_ << "\n    " << line;
                }
            }
        } else if (const auto* item = dynamic_cast<const TMenuItem*>(c)) {
            out_ << " \"" << item->Caption() << "\"";
            if (item->ShortCut() != 0) {
                out_ << " " << ShortCutToText(item->ShortCut());
            }
            if (!item->Enabled()) {
                out_ << " disabled";
            }
        }
        out_ << "\n";
    }
}

// Splits the line into a verb, a name and the rest, each split on whitespace. The rest keeps its
// inner spacing once one leading space is dropped. Returns false only for a line it cannot read as
// a command; a refused action still returns true.
bool TConsoleModalDriver::Command(TCustomForm& form, const std::string& line)
{
    std::istringstream words(line);
    std::string verb;
    std::string name;
    words >> verb >> name;
    std::string rest;
    std::getline(words, rest);
    if (!rest.empty() && rest.front() == ' ') {
        rest.erase(0, 1);
    }
    verb = LowerCase(verb);
    // A blank line is accepted and does nothing.
    if (verb.empty()) {
        return true;
    }
    if (verb == "show") {
        PrintForm(form);
        return true;
    }
    if (verb == "close") {
        TUserRefusal r = UserClose(form);
        if (!r.empty()) {
            out_ << "refused: " << r << "\n";
        }
        return true;
    }
    if (verb == "key") {
        // The name and the rest are joined again with one space, so key names written as several
        // words reach TextToShortCut whole.
        const std::string keyText = rest.empty() ? name : name + " " + rest;
        Word key = 0;
        TShiftState shift;
        ShortCutToKey(TextToShortCut(keyText), key, shift);
        // A key of 0 means the text named no key.
        if (key == 0) {
            out_ << "no such key: " << keyText << "\n";
            return true;
        }
        TUserRefusal r = UserKey(form, key, shift);
        if (!r.empty()) {
            out_ << "refused: " << r << "\n";
        }
        return true;
    }
    // The search goes down through owned components, so components owned by components on the form
    // are found too.
    TComponent* target = findDeep(form, name);
    if (target == nullptr) {
        out_ << "no component " << name << " on the form\n";
        // An unknown name still counts as handled for the verbs that take a component; for any
        // other verb the line is not a command.
        return verb == "type" || verb == "click" || verb == "dblclick" || verb == "focus" || verb == "menu" ||
               verb == "pick" || verb == "page" || verb == "select";
    }
    TUserRefusal r;
    // Each verb applies only to the kind of component it needs. A known verb on the wrong kind
    // falls through to the last branch and is reported as not a command.
    if (verb == "type" && dynamic_cast<TWinControl*>(target) != nullptr) {
        r = UserType(*dynamic_cast<TWinControl*>(target), rest);
    } else if (verb == "click" && dynamic_cast<TControl*>(target) != nullptr) {
        r = UserClick(*dynamic_cast<TControl*>(target));
    } else if (verb == "dblclick" && dynamic_cast<TControl*>(target) != nullptr) {
        r = UserDblClick(*dynamic_cast<TControl*>(target));
    } else if (verb == "focus" && dynamic_cast<TWinControl*>(target) != nullptr) {
        r = UserFocus(*dynamic_cast<TWinControl*>(target));
    } else if (verb == "menu" && dynamic_cast<TMenuItem*>(target) != nullptr) {
        r = UserMenu(*dynamic_cast<TMenuItem*>(target));
    } else if (verb == "pick") {
        int index = -1;
        // A rest that parses as an integer picks by 0-based position. Otherwise the rest picks by
        // item text, and IndexOf passes -1 for a text not in the list.
        const bool numeric = TryStrToInt(rest, index);
        if (auto* combo = dynamic_cast<TComboBox*>(target)) {
            r = UserPickItem(*combo, numeric ? index : combo->Items().IndexOf(rest));
        } else if (auto* list = dynamic_cast<TListBox*>(target)) {
            r = UserPickItem(*list, numeric ? index : list->Items().IndexOf(rest));
        } else if (auto* group = dynamic_cast<TCustomRadioGroup*>(target)) {
            r = UserPickItem(*group, numeric ? index : group->Items().IndexOf(rest));
        } else if (auto* lookup = dynamic_cast<TDBLookupComboBox*>(target)) {
            r = pickLookupRow(*lookup, numeric, index, rest);
        } else {
            r = name + " has no items";
        }
    } else if (verb == "select" && dynamic_cast<TDBGrid*>(target) != nullptr) {
        // Ctrl+click on the row's first cell: the row joins the grid's selection and takes the focus.
        int row = 0;
        r = TryStrToInt(rest, row) ? UserClickCell(*dynamic_cast<TDBGrid*>(target), row, 0, {ssCtrl})
                                   : name + " has no row " + rest;
    } else if (verb == "select" && dynamic_cast<TDBCtrlGrid*>(target) != nullptr) {
        // A click into the panel, numbered as its lines are printed: its record becomes current.
        int panel = 0;
        // Panels are printed numbered from 1 but indexed from 0, so "select grid 2" clicks panel
        // index 1.
        r = TryStrToInt(rest, panel) ? UserClickPanel(*dynamic_cast<TDBCtrlGrid*>(target), panel - 1)
                                     : name + " has no panel " + rest;
    } else if (verb == "page" && dynamic_cast<TPageControl*>(target) != nullptr) {
        // The tab sheet is looked up by name over the whole form, not only among this page
        // control's pages.
        auto* sheet = dynamic_cast<TTabSheet*>(findDeep(form, rest));
        r = sheet != nullptr ? UserSelectPage(*dynamic_cast<TPageControl*>(target), *sheet) : "no tab " + rest;
    } else {
        out_ << "not a command: " << line << "\n";
        return false;
    }
    if (!r.empty()) {
        out_ << "refused: " << r << "\n";
    }
    return true;
}

// Shows the form once, then runs commands until something sets its ModalResult. At end of input it
// tries to close the form as a user would and returns, refused or not.
void TConsoleModalDriver::RunModal(TCustomForm& form)
{
    PrintForm(form);
    std::string line;
    while (form.ModalResult() == mrNone) {
        out_ << form.ClassName() << "> " << std::flush;
        if (!ReadConsoleLine(in_, line)) {
            out_ << "\n";
            (void)UserClose(form);
            return;
        }
        // Command's result is not used; an unknown command has already been reported by it.
        Command(form, Trim(line));
    }
}
