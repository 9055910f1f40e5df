// The default products of the bulk price release.
#include "approvals/U_LiberacaoPrecoProdutoPadrao.h"

#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_Componentes.h"
#include "framework/U_FuncoesBanco.h"
#include "vcl/Dialogs.h"

namespace {

const char* const kTag = "/*PRG #6575*/";

}  // namespace

// Lists only products that have no row in LIBERACAO_PRECO_PRODUTO, so a product already in the
// default list is not offered again by this search.
Variant PesquisaProdutoNaoPadrao()
{
    const std::string sql = std::string("SELECT ") + kTag +
                            " P.CODIGO_PRODUTO \"Código\", P.DESCRICAO \"Descrição\"\n"
                            "  FROM KAVRO_VEN.PRODUTO P\n"
                            " WHERE NOT EXISTS (SELECT 1 FROM KAVRO_VEN.LIBERACAO_PRECO_PRODUTO LP\n"
                            "                    WHERE LP.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO)";
    return F_PesquisaGlobal5->Open(sql, 1, 2, 1, pgWordSearch, "");
}

// Builds the whole form in code: the query and its data source, a read-only grid with two columns
// bound by field name, and a right-aligned panel holding the two buttons.
TF_LiberacaoPrecoProdutoPadrao::TF_LiberacaoPrecoProdutoPadrao(TComponent* owner) : TF_Single_Form5(owner)
{
    SetName("F_LiberacaoPrecoProdutoPadrao");
    SetCaption("Produtos Padrão");

    Q_Produtos = CriaQuery(this, "Q_Produtos");
    // ID_LIBERACAO_PRECO_PRODUTO has no grid column, but it is selected because B_ExcluiClick
    // deletes by the ID of the current row.
    Q_Produtos->SQL().Add(std::string("SELECT ") + kTag + " LP.ID_LIBERACAO_PRECO_PRODUTO, P.SEQUENCIAL_PRODUTO,");
    Q_Produtos->SQL().Add("       P.CODIGO_PRODUTO, P.DESCRICAO,");
    // ORDEM converts the text KAVRO.SO_NUMERO returns for the code, cut to 50 characters, into a
    // number, so the list sorts numerically rather than as text.
    Q_Produtos->SQL().Add("       TO_NUMBER(SUBSTR(KAVRO.SO_NUMERO(P.CODIGO_PRODUTO), 1, 50)) ORDEM");
    Q_Produtos->SQL().Add("  FROM KAVRO_VEN.LIBERACAO_PRECO_PRODUTO LP");
    Q_Produtos->SQL().Add("  JOIN KAVRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = LP.SEQUENCIAL_PRODUTO");
    Q_Produtos->SQL().Add(" ORDER BY ORDEM");
    DS_Produtos = Cria<TDataSource>(this, "DS_Produtos");
    DS_Produtos->SetDataSet(Q_Produtos);

    cxGrid1 = Cria<TcxGrid>(this, this, "cxGrid1");
    cxGrid1->SetAlign(alClient);
    cxGrid1DBTableView1 = cxGrid1->CreateView<TcxGridDBTableView>();
    cxGrid1DBTableView1->SetName("cxGrid1DBTableView1");
    cxGrid1DBTableView1->DataController().SetDataSource(DS_Produtos);
    // With editing off, rows change only through the two buttons.
    cxGrid1DBTableView1->OptionsData().SetEditing(false);
    cxGrid1Level1 = CriaNivelGrade(cxGrid1, "cxGrid1Level1", cxGrid1DBTableView1);
    cxGrid1DBTableView1CODIGO_PRODUTO = cxGrid1DBTableView1->CreateColumn();
    cxGrid1DBTableView1CODIGO_PRODUTO->SetName("cxGrid1DBTableView1CODIGO_PRODUTO");
    cxGrid1DBTableView1CODIGO_PRODUTO->SetCaption("Produto");
    cxGrid1DBTableView1CODIGO_PRODUTO->DataBinding().SetFieldName("CODIGO_PRODUTO");
    cxGrid1DBTableView1DESCRICAO = cxGrid1DBTableView1->CreateColumn();
    cxGrid1DBTableView1DESCRICAO->SetName("cxGrid1DBTableView1DESCRICAO");
    cxGrid1DBTableView1DESCRICAO->SetCaption("Descrição");
    cxGrid1DBTableView1DESCRICAO->DataBinding().SetFieldName("DESCRICAO");

    Panel1 = Cria<TPanel>(this, this, "Panel1");
    Panel1->SetAlign(alRight);
    B_Adiciona = CriaBotao<TButton>(this, Panel1, "B_Adiciona", "&Incluir", "");
    B_Exclui = CriaBotao<TButton>(this, Panel1, "B_Exclui", "&Excluir", "");

    B_Adiciona->OnClick = [this](TObject* s) { B_AdicionaClick(s); };
    B_Exclui->OnClick = [this](TObject* s) { B_ExcluiClick(s); };
    // Keeps whatever OnShow the base form set and calls it first; assigning FormShow directly
    // would drop the base form's show logic.
    auto baseShow = OnShow;
    OnShow = [this, baseShow](TObject* s) {
        baseShow(s);
        FormShow(s);
    };
}

TF_LiberacaoPrecoProdutoPadrao::~TF_LiberacaoPrecoProdutoPadrao() = default;

void TF_LiberacaoPrecoProdutoPadrao::FormShow(TObject* /*Sender*/)
{
    // Close before Open re-runs the statement, so each show lists the rows as they are now,
    // including changes made by other sessions.
    Q_Produtos->Close();
    Q_Produtos->Open();
}

void TF_LiberacaoPrecoProdutoPadrao::B_AdicionaClick(TObject* /*Sender*/)
{
    const Variant codigo = PesquisaProdutoNaoPadrao();
    // A cancelled search or an empty code inserts nothing.
    if (codigo.IsNull() || VarToStr(codigo).empty()) {
        return;
    }
    auto q = NovaQuery();
    // INSERT ... SELECT looks up the product's sequential by its code; a code that matches no
    // product inserts no row and raises no error.
    q->SQL().Add(std::string("INSERT ") + kTag +
                 " INTO KAVRO_VEN.LIBERACAO_PRECO_PRODUTO (ID_LIBERACAO_PRECO_PRODUTO, SEQUENCIAL_PRODUTO)");
    q->SQL().Add("SELECT :ID, P.SEQUENCIAL_PRODUTO FROM KAVRO_VEN.PRODUTO P WHERE P.CODIGO_PRODUTO = :CODIGO");
    q->ParamByName("ID")->SetAsFloat(ProximoSequencial("KAVRO_VEN.SQ_LIBERACAO_PRECO_PRODUTO"));
    q->ParamByName("CODIGO")->SetAsString(VarToStr(codigo));
    q->ExecSQL();
    // Reopening shows the new row; the cursor goes back to the first row.
    Q_Produtos->Close();
    Q_Produtos->Open();
}

void TF_LiberacaoPrecoProdutoPadrao::B_ExcluiClick(TObject* /*Sender*/)
{
    // With a closed or empty list there is no current row, and FieldByName below would have
    // nothing to read.
    if (!Q_Produtos->Active() || Q_Produtos->IsEmpty()) {
        return;
    }
    // Any answer other than Yes, including closing the dialog, leaves the row in place.
    if (MessageDlg("Deseja excluir registro?", mtConfirmation, {mbYes, mbNo}, 0) != mrYes) {
        return;
    }
    auto q = NovaQuery();
    q->SQL().Add(std::string("DELETE ") + kTag + " FROM KAVRO_VEN.LIBERACAO_PRECO_PRODUTO");
    q->SQL().Add(" WHERE ID_LIBERACAO_PRECO_PRODUTO = :ID");
    // Deletes the row under the grid's cursor, identified by its release ID rather than by
    // product.
    q->ParamByName("ID")->SetAsFloat(Q_Produtos->FieldByName("ID_LIBERACAO_PRECO_PRODUTO")->AsFloat());
    q->ExecSQL();
    Q_Produtos->Close();
    Q_Produtos->Open();
}
