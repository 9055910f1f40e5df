// The search dialog TF_PesquisaGlobal5, the one lookup of every screen: the caller's query is
// wrapped as a sub-query, the search condition and the sort go after two marker lines, and the
// chosen row's result column comes back as a variant (Null when the user cancels). One instance,
// created at start-up and freed at shut-down. The other search dialogs build on the parts below:
// the tool bar, grid and menu of every search dialog (TBasePesquisa), the search by field,
// operator and letter case over the wrapped statement (TPesquisaPorCampo) and this dialog's whole
// screen (TTelaPesquisa5), which TF_PesquisaGlobalXE shows over another data path.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "db/DataSource.h"
#include "db/Query.h"
#include "rtl/Variant.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

enum pgStyle { pgSingle, pgWordSearch };

// The values of a lookup's named parameters, each {"NAME", value} for ":NAME" in its statement: a
// code, a number or a typed text reaches the statement bound, never written into it.
using TParametrosPesquisa = std::vector<std::pair<std::string, Variant>>;

// The lines of a wrapped search statement: "SELECT * FROM (", the caller's text as one line (line
// breaks and all), ")", the WHERE marker and the ORDER BY marker, then, when campoOrdem is not
// blank, the sort line on it.
void EscreveConsultaPesquisa(TStringList& sql, const std::string& consulta, const std::string& campoOrdem);
// Column resultField (1-based) of the current row; Null when no row is there to choose.
[[nodiscard]] Variant ValorDaLinha(TDataSet& linhas, int resultField);

// The public fields of TF_PesquisaGlobal, TF_PesquisaGlobal2 and TF_PesquisaGlobalXE, set by the
// caller before Open. Only TF_PesquisaGlobal reads them: the 1-based result column and whether its
// search is offered (its statement must then carry the parameter "WordSearch"); none reads
// TableForm.
struct TCamposPesquisa {
    int ResultField = 1;
    bool WordSearch = false;
    TForm* TableForm = nullptr;
};

// What every search dialog has: the tool bar with B_OK, B_Cancela and the idle, hidden B_Tabela,
// the read-only grid DBGrid1 on DataSource1, and the menu PopupMenu1 with the search item
// Pesquisar1 (F3), OK1 (Enter) and Cancela1 (Esc).
class TBasePesquisa {
public:
    TPanel* Panel_ToolBar;
    TToolBar* ToolBar2;
    TToolButton* B_OK;
    TToolButton* B_Cancela;
    TToolButton* B_Tabela;
    TDataSource* DataSource1;
    TDBGrid* DBGrid1;
    TPopupMenu* PopupMenu1;
    TMenuItem* Pesquisar1;
    TMenuItem* OK1;
    TMenuItem* Cancela1;

    void B_OKClick(TObject* Sender);
    void B_CancelaClick(TObject* Sender);
    void OK1Click(TObject* Sender);
    void Cancela1Click(TObject* Sender);
    void Pesquisar1Click(TObject* Sender);
    void DBGrid1DblClick(TObject* Sender);
    void DBGrid3D1DblClick(TObject* Sender);

    TBasePesquisa(const TBasePesquisa&) = delete;
    TBasePesquisa& operator=(const TBasePesquisa&) = delete;

protected:
    struct Opcoes {
        std::string caption;           // of Pesquisar1
        bool separador = false;        // a line N1 after Pesquisar1
        bool menuDoFormulario = true;  // PopupMenu1 serves the form as well as the grid
    };
    TBasePesquisa(TForm& form, const Opcoes& opcoes);
    ~TBasePesquisa() = default;

    // The after-open step of the rows: a ROWID column stays in the rows but is not shown.
    void OcultaRowid();

    TForm& form_;
    // What Pesquisar1 clicks; set by the dialog.
    TControl* botaoPesquisa_ = nullptr;
    TMenuItem* N1 = nullptr;
};

// The search by a field, an operator and the letter case over a wrapped statement: the panel
// Panel1 with the field list ComboBox1, the operator list ComboBox2, the text Word_Search and the
// radio buttons, PopupMenu2 with Localizar1 (Enter), and the rewrite of the condition and of the
// sort. The value is always bound as one text parameter named by the dialog, never written into
// the statement; field names go in double quotes.
class TPesquisaPorCampo : public TBasePesquisa {
public:
    TPanel* Panel1;
    TComboBox* ComboBox1;
    TComboBox* ComboBox2;
    TEdit* Word_Search;
    TRadioButton* RadioMaiuscula;
    TRadioButton* RadioMinuscula;
    TRadioButton* RadioIdentico;
    TPopupMenu* PopupMenu2;
    TMenuItem* Localizar1;

    // The comparison for an operator item: LIKE for "Contendo", "Iniciado" and "Finalizado"
    // (percent signs added), else that operator, with the marker of the search parameter; the
    // value, trimmed, is what the next search binds. EConvertError for an item not in the list.
    [[nodiscard]] std::string Predicado(const std::string& operador, const std::string& valor);
    void Localizar1Click(TObject* Sender);
    void DBGrid1TitleClick(TColumn* Column);

protected:
    struct Operadores {
        const char* const* itens;
        int quantos;
    };
    // menuDoPainel: PopupMenu2 serves the whole panel, not only the search text.
    TPesquisaPorCampo(TForm& form, const Opcoes& opcoes, Operadores operadores, const std::string& captionLocalizar,
                      bool menuDoPainel);
    ~TPesquisaPorCampo() = default;

    // The statement lines go into `consulta`; `linhas` is what the grid shows, reopened after each
    // change of the statement (they are the same query unless a client dataset stands between).
    void LigaDados(TCustomQuery* consulta, TDataSet* linhas);
    // The statement written with only `parametros` bound: a value left from an earlier opening is
    // dropped. Searches and sorts keep them, since they rewrite the text under the same names.
    void EscreveConsulta(const std::string& sql, const std::string& campoOrdem, const TParametrosPesquisa& parametros);
    void Reabre();
    // The field list from the rows' columns with DefaultField and DefaultOperator selected; with
    // semRowid the last ROWID entry goes afterwards, so DefaultField counts it.
    void PreparaCampos(int defaultField, int defaultOperator, bool semRowid);
    // The search: the condition after the WHERE marker replaced and the rows reopened under the
    // hourglass. False, with nothing sent, when no field or operator is selected.
    bool Localiza();
    // An opening: the statement written and opened, the search panel and its button shown or hidden
    // by the style, the dialog shown modally, the rows closed; the chosen row's column or Null.
    [[nodiscard]] Variant AbrePesquisa(const std::string& sql, const TParametrosPesquisa& parametros,
                                       const std::string& campoOrdem, int resultField, int defaultField,
                                       int defaultOperator, pgStyle style, bool semRowid);

    TCustomQuery* consulta_ = nullptr;
    TDataSet* linhas_ = nullptr;

private:
    std::string parametro_;
    std::string valor_;
};

// The screen of TF_PesquisaGlobal5, which TF_PesquisaGlobalXE shows over its own data path: the
// tool bar's B_Localiza, the style of the opening in the form's tag (1 for pgWordSearch), the
// choice made at once when a search finds one row, and Open. The search text, the case choice and
// the enabled state of B_Localiza carry over from one opening to the next.
class TTelaPesquisa5 : public TPesquisaPorCampo {
public:
    TToolButton* ToolButton1;
    TToolButton* B_Localiza;

    // SQL: the caller's complete statement; ResultField: the 1-based result column among all the
    // columns, a ROWID included; DefaultField: the 1-based preselected field as first listed (ROWID
    // included); DefaultOperator: 1-based in "Iniciado", "Finalizado", "Contendo", "=", "<", "<=",
    // ">", ">=", "<>"; OrderField: a result column to sort by at first, or empty. Returns the
    // chosen row's result column, or Null when the user cancels. A statement the database refuses
    // raises before the dialog shows.
    Variant Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                 const std::string& OrderField);
    // The same on a statement with named parameters and their values: Parametros are bound before
    // the first opening and stay bound through every search and sort. A name the statement does not
    // have raises before the dialog shows.
    Variant Open(const std::string& SQL, const TParametrosPesquisa& Parametros, int ResultField, int DefaultField,
                 int DefaultOperator, pgStyle Style, const std::string& OrderField);

    void B_LocalizaClick(TObject* Sender);
    void Word_SearchChange(TObject* Sender);
    void Word_SearchKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void FormShow(TObject* Sender);
    void B_SairClick(TObject* Sender);
    void B_SairClick2(TObject* Sender);

protected:
    explicit TTelaPesquisa5(TForm& form);
    ~TTelaPesquisa5() = default;
};

class TF_PesquisaGlobal5 : public TForm, public TTelaPesquisa5 {
public:
    explicit TF_PesquisaGlobal5(TComponent* owner);

    TQuery* Query;

    void QueryAfterOpen(TDataSet* DataSet);

protected:
    ~TF_PesquisaGlobal5() override;
};

extern TF_PesquisaGlobal5* F_PesquisaGlobal5;
