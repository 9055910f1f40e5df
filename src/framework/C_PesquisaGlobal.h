// The search dialog TF_PesquisaGlobal over a statement the caller writes into Query: the search sets
// the statement's parameter "WordSearch" to a pattern of the typed text and reopens it, the text of
// the statement never changes but for the sort by a title, which toggles ASC and DESC. Its menu
// serves the grid alone, so Enter, Esc and F3 act while the grid has the focus. A ROWID column is
// not shown but counts for ResultField. One instance, created at start-up and freed at shut-down.
#pragma once

#include <vector>

#include "framework/C_PesquisaGlobal5.h"
#include "vcl/Buttons.h"

class TF_PesquisaGlobal : public TForm, public TBasePesquisa, public TCamposPesquisa {
public:
    explicit TF_PesquisaGlobal(TComponent* owner);

    TQuery* Query;
    TPanel* Panel1;
    TSpeedButton* B_Pesquisa;
    TLabel* Label1;
    TEdit* Word_Search;
    TRadioButton* RadioButton1;
    TRadioButton* RadioButton2;
    TRadioButton* RadioButton3;
    TPopupMenu* PopupMenu2;
    TMenuItem* Pesquisar2;

    // The chosen row's result column, or Null when the user cancels; a confirmed choice keeps every
    // column of its row for GetResults.
    Variant Open();
    // Column `coluna` (1-based) of the row of the last confirmed Open; Null outside that row.
    [[nodiscard]] Variant GetResults(int coluna) const;

    void B_PesquisaClick(TObject* Sender);
    void Pesquisar2Click(TObject* Sender);
    void FormShow(TObject* Sender);
    void OrdenaColunaGrade(TColumn* Column);

protected:
    ~TF_PesquisaGlobal() override;

private:
    void defineParametro();
    std::vector<Variant> Results;
};

// The title sort's new statement: the text before its first "where" or "order by" (found without
// regard to case), its condition, and " order by " with the quoted field and " ASC /* ORDER ASC */",
// or " DESC /* ORDER DESC */" when the text is sorted ascending on that field already; no sort at
// all when the old one is exactly the quoted field.
[[nodiscard]] std::string OrdenacaoAlternada(const std::string& texto, const std::string& campo);

extern TF_PesquisaGlobal* F_PesquisaGlobal;
