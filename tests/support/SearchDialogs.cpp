// The search dialogs' scripts and test world.
#include "support/SearchDialogs.h"

#include <algorithm>

#include "db/Params.h"
#include "db/Query.h"
#include "support/DataControls.h"
#include "vcl/StdCtrls.h"

namespace searchtest {

namespace {

// A null `seen` means the script notes nothing. Otherwise the record is filled from the dialog's
// controls, found by their names.
void note(FormDriver& d, SeenSearch* seen)
{
    if (seen == nullptr) {
        return;
    }
    *seen = SeenSearch{};
    seen->caption = d.Form().Caption();
    auto& query = d.Find<TCustomQuery>("Query");
    seen->sql = Lines(query.SQL());
    for (const auto& parametro : query.Params()) {
        // Parameters are keyed by name, so two parameters with one name keep the later value.
        seen->binds[parametro->Name()] = parametro->Value();
    }
    seen->wordSearch = d.Find<TControl>("Panel1").Visible();
    // Field and operator are read only when the search panel is visible; otherwise they stay empty
    // after the reset.
    if (seen->wordSearch) {
        seen->fields = Lines(d.Find<TComboBox>("ComboBox1").Items());
        seen->field = d.Text("ComboBox1");
        seen->operador = d.Text("ComboBox2");
    }
    auto& grid = d.Find<TDBGrid>("DBGrid1");
    seen->titles = GridTitles(grid);
    seen->rows = GridRows(grid);
}

// The grid's column index (among all columns, hidden ones included) of the first shown column.
int firstShownColumn(TDBGrid& grid)
{
    for (int i = 0; i < grid.Columns().Count(); ++i) {
        if (grid.Columns()[i]->Visible()) {
            return i;
        }
    }
    // When no column is visible, column 0 is used.
    return 0;
}

void choose(FormDriver& d, int recNo)
{
    // The click goes to the first visible column of the row, and Enter then confirms the choice.
    DataControls(d).ClickCell("DBGrid1", recNo, firstShownColumn(d.Find<TDBGrid>("DBGrid1")));
    d.Key("Enter");
}

}  // namespace

std::vector<std::string> Lines(const TStringList& sql)
{
    std::vector<std::string> lines;
    for (int i = 0; i < sql.Count(); ++i) {
        lines.push_back(sql[i]);
    }
    return lines;
}

FormScript PickRow(int recNo, SeenSearch* seen)
{
    return [recNo, seen](FormDriver& d) {
        note(d, seen);
        choose(d, recNo);
    };
}

FormScript PickRowShowing(const std::string& title, const std::string& text, SeenSearch* seen)
{
    return [title, text, seen](FormDriver& d) {
        note(d, seen);
        auto& grid = d.Find<TDBGrid>("DBGrid1");
        const std::vector<std::string> titles = GridTitles(grid);
        const auto column = std::find(titles.begin(), titles.end(), title);
        if (column != titles.end()) {
            const auto rows = GridRows(grid);
            for (size_t r = 0; r < rows.size(); ++r) {
                // The title's position in GridTitles indexes each row of GridRows. The first match
                // wins, and its 0-based row index plus one is the record chosen, so the third row
                // picks record 3.
                if (rows[r][static_cast<size_t>(column - titles.begin())] == text) {
                    choose(d, static_cast<int>(r) + 1);
                    return;
                }
            }
        }
        ADD_FAILURE() << "the search dialog shows no row with " << title << " = " << text;
        // After the failure, Esc closes the modal dialog so the test can go on.
        d.Key("Esc");
    };
}

FormScript Cancel(SeenSearch* seen)
{
    return [seen](FormDriver& d) {
        note(d, seen);
        // The dialog is noted before Esc, so what it showed is recorded even when it is cancelled.
        d.Key("Esc");
    };
}

void SearchTest::SetUp()
{
    ShellTest::SetUp();
    Db().RunScript(
        "CREATE TABLE KAVRO.TESTE_PRODUTO (CODIGO NUMBER(9) NOT NULL, DESCRICAO VARCHAR2(40));\n"
        "INSERT INTO KAVRO.TESTE_PRODUTO VALUES (1, 'SILVA ALIMENTOS');\n"
        "INSERT INTO KAVRO.TESTE_PRODUTO VALUES (2, 'Silvana Carnes');\n"
        "INSERT INTO KAVRO.TESTE_PRODUTO VALUES (3, 'São José Frios');\n"
        "INSERT INTO KAVRO.TESTE_PRODUTO VALUES (4, 'Açougue Central');\n",
        "KAVRO");
    WriteSessionRows(
        {{"SERVER NAME", Variant(temp->Path())}, {"USER NAME", Variant("KAVRO")}, {"LANGUAGE", Variant("1")}});
    Sync();
    // The trace is cleared last, so whatever setup recorded, Sync included, is dropped.
    Trace().Clear();
}

}  // namespace searchtest
