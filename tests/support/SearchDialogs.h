// Scripts of the search dialogs for the tests of screens with lookup buttons, and a small world for
// the dialogs' own tests. A script goes to ModalScripts::On("TF_PesquisaGlobal5", ...) before the
// lookup is clicked; it notes what the dialog showed (its caption, statement lines, field and
// operator lists, rows) and then picks a row with Enter or cancels with Esc, as the user would.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "rtl/Variant.h"

#include "support/FormDriver.h"
#include "support/ShellFixture.h"

namespace searchtest {

struct SeenSearch {
    std::string caption;
    std::vector<std::string> sql;                // the statement's lines as the dialog opened it
    std::map<std::string, Variant> binds;        // its parameters by name, with the values bound
    bool wordSearch = false;                     // the search panel was shown
    std::vector<std::string> fields;             // the field list (word-search style)
    std::string field;                           // the preselected field ("" when none)
    std::string operador;                        // the preselected operator
    std::vector<std::string> titles;             // the grid's shown columns
    std::vector<std::vector<std::string>> rows;  // and their texts, row by row
};

// Picks the grid's row recNo (1-based) and confirms with Enter: Open returns its result column.
[[nodiscard]] FormScript PickRow(int recNo, SeenSearch* seen = nullptr);
// Picks the first row whose column titled `title` shows `text`; fails the test (and cancels) when
// no row does.
[[nodiscard]] FormScript PickRowShowing(const std::string& title, const std::string& text, SeenSearch* seen = nullptr);
// Cancels with Esc: Open returns Null.
[[nodiscard]] FormScript Cancel(SeenSearch* seen = nullptr);

// The library started on a traced host session handed over by DBSync, with a table of codes and
// accented descriptions: KAVRO.TESTE_PRODUTO (CODIGO, DESCRICAO) holding 1 "SILVA ALIMENTOS",
// 2 "Silvana Carnes", 3 "São José Frios", 4 "Açougue Central". The trace starts empty.
class SearchTest : public shelltest::ShellTest {
protected:
    void SetUp() override;
};

// The lines of a statement list.
[[nodiscard]] std::vector<std::string> Lines(const TStringList& sql);

}  // namespace searchtest
