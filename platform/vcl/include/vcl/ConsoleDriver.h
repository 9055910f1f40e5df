// The host program's console drivers. Dialogs are printed and answered first from the answers
// given on the command line, then from the input (a button's caption without '&', or ok, yes, no,
// cancel, abort, retry, ignore, all; a file name for a file dialog), and at the end of the input by
// the default button. A modal form is printed and driven by commands read from the input
// ("type Edit1 some text", "key Ctrl+S", "click B_OK", "menu Novo1", "pick Combo1 2" (an item of a
// combo, list or radio group, or a row of a lookup combo, by its place from 0 or by its text),
// "page Pages Sheet2", "focus Edit2", "select DBGrid1 3" (the third row joins the data grid's
// selection, as a Ctrl+click; on a control grid, a click into its third panel), "show", "close");
// the end of the input closes it.
#pragma once

#include <cstddef>
#include <deque>
#include <iosfwd>
#include <string>
#include <vector>

#include "vcl/Dialogs.h"
#include "vcl/Export.h"
#include "vcl/Forms.h"

// The longest line of commands or answers the console reads, in bytes.
inline constexpr std::size_t kConsoleLineMax = 65536;
// One line of `in`, as std::getline reads it, of at most kConsoleLineMax bytes. A longer line is
// refused: the input ends there (false, and every later read fails too) and ConsoleLineRefused
// gives its number. Every console reader takes its lines from here.
VCL_API bool ReadConsoleLine(std::istream& in, std::string& line);
// The number (from 1) of the line of `in` that ReadConsoleLine refused, 0 when none.
[[nodiscard]] VCL_API long ConsoleLineRefused(std::istream& in);
// "line N of SOURCE is longer than the 65536 bytes a console line may hold" for the line of `in`
// that was refused, "" when none was.
[[nodiscard]] VCL_API std::string ConsoleLineRefusal(std::istream& in, const std::string& source);

class VCL_API TConsoleDialogs : public TDialogDriver {
public:
    TConsoleDialogs(std::istream& in, std::ostream& out, std::vector<std::string> answers = {});
    ~TConsoleDialogs() override;

    TModalResult Show(TDialogRequest& request) override;

private:
    [[nodiscard]] bool nextAnswer(std::string& answer);

    std::istream& in_;
    std::ostream& out_;
    std::deque<std::string> answers_;
};

class VCL_API TConsoleModalDriver : public TModalDriver {
public:
    TConsoleModalDriver(std::istream& in, std::ostream& out);
    ~TConsoleModalDriver() override;

    void RunModal(TCustomForm& form) override;
    // Runs one command line on `form`; false when the line is not a command.
    bool Command(TCustomForm& form, const std::string& line);
    // Prints the form's controls: name, class, text, and whether they are disabled or hidden.
    void PrintForm(const TCustomForm& form);

private:
    std::istream& in_;
    std::ostream& out_;
};
