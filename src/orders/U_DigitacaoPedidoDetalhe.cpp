// The order form. Its data-aware controls are bound to the order list's data sources, so the list
// must exist whenever the form does.
#include "orders/U_DigitacaoPedidoDetalhe.h"

#include "orders/U_DigitacaoPedido.h"

#include "framework/U_Componentes.h"

TF_DigitacaoPedidoDetalhe* F_DigitacaoPedidoDetalhe = nullptr;
double vCodigoIndiceDolar = 0;

TDigitacaoPedidoCabecalho* CabecalhoPedido()
{
    return F_DigitacaoPedidoDetalhe;
}

namespace {

TDBMemo* Observacao(TF_DigitacaoPedidoDetalhe* form, TGroupBox*& grupo, const std::string& nomeGrupo,
                    const std::string& titulo, const std::string& nomeMemo, const std::string& campo)
{
    grupo = Cria<TGroupBox>(form, form->pnObervacao, nomeGrupo);
    grupo->SetCaption(titulo);
    auto* memo = Cria<TDBMemo>(form, grupo, nomeMemo);
    memo->SetDataField(campo);
    return memo;
}

}  // namespace

TF_DigitacaoPedidoDetalhe::TF_DigitacaoPedidoDetalhe(TComponent* owner) : TF_DetailGrid5(owner)
{
    SetName("F_DigitacaoPedidoDetalhe");
    SetCaption("Detalhe Pedido");
    SetClientWidth(1016);
    SetClientHeight(712);

    Panel_AgenteCliente = Cria<TPanel>(this, this, "Panel_AgenteCliente");
    DBEdit1 = Cria<TDBEdit>(this, Panel_AgenteCliente, "DBEdit1");
    DBEdit1->SetDataField("CODIGO_ENTIDADE_REPRESENTANTE");
    Panel_EquipeVenda = Cria<TPanel>(this, this, "Panel_EquipeVenda");
    dbEquipeVenda = Cria<TDBEdit>(this, Panel_EquipeVenda, "dbEquipeVenda");
    dbEquipeVenda->SetDataField("CODIGO_EQUIPE_VENDA");
    Panel_Categoria_Tabela_Condi_Esp = Cria<TPanel>(this, this, "Panel_Categoria_Tabela_Condi_Esp");
    DBEdit3 = Cria<TDBEdit>(this, Panel_Categoria_Tabela_Condi_Esp, "DBEdit3");
    DBEdit3->SetDataField("SEQUENCIAL_CATEGORIA_PEDIDO");
    DBEdit5 = Cria<TDBEdit>(this, Panel_Categoria_Tabela_Condi_Esp, "DBEdit5");
    DBEdit5->SetDataField("NUMERO_TABELA");
    B_TabelaPreco = Cria<TSpeedButton>(this, Panel_Categoria_Tabela_Condi_Esp, "B_TabelaPreco");
    pnlDataEntrega = Cria<TPanel>(this, this, "pnlDataEntrega");
    CheckBox1 = Cria<TCheckBox>(this, pnlDataEntrega, "CheckBox1");
    CheckBox1->SetCaption("Data Entrega");
    AdrockDBDateTimeEdit1 = Cria<TDBEdit>(this, pnlDataEntrega, "AdrockDBDateTimeEdit1");
    AdrockDBDateTimeEdit1->SetDataField("DATA_ENTREGA");
    AdrockDBDateTimeEdit1->SetEnabled(false);

    PageControl1 = Cria<TPageControl>(this, this, "PageControl1");
    Tab_Produto = Cria<TTabSheet>(this, nullptr, "Tab_Produto");
    Tab_Produto->SetCaption("&Produtos");
    Tab_Produto->SetPageControl(PageControl1);
    Tab_LocalEntrega = Cria<TTabSheet>(this, nullptr, "Tab_LocalEntrega");
    Tab_LocalEntrega->SetCaption("&Entrega");
    Tab_LocalEntrega->SetPageControl(PageControl1);
    pnlNumeroReservado = Cria<TPanel>(this, Tab_LocalEntrega, "pnlNumeroReservado");

    pnObervacao = Cria<TPanel>(this, this, "pnObervacao");
    DBMemoObservacaoPedido = Observacao(this, gbObservacaoPedido, "gbObservacaoPedido", " Observações do Pedido ",
                                        "DBMemoObservacaoPedido", "OBSERVACAO_PEDIDO");
    DBMemoObservacaoExpedicao = Observacao(this, gbObservacaoExpedicao, "gbObservacaoExpedicao",
                                           " Observações de Expedição ", "DBMemoObservacaoExpedicao", "OBSERVACAO");
    DBMemoObservacaoCorpoNota =
        Observacao(this, gbObservacaoCorpoNota, "gbObservacaoCorpoNota", " Observações do Corpo da Nota  ",
                   "DBMemoObservacaoCorpoNota", "OBSERVACAO_CORPO_NOTA");
    DBMemoObservacaoFaturamento =
        Observacao(this, gbObservacaoFaturamento, "gbObservacaoFaturamento", " Observações Faturamento",
                   "DBMemoObservacaoFaturamento", "OBSERVACAO_NOTA");

    auto baseCreate = OnCreate;
    OnCreate = [this, baseCreate](TObject* s) {
        baseCreate(s);
        FormCreate(s);
    };
    OnShow = [this](TObject* s) { FormShow(s); };
}

TF_DigitacaoPedidoDetalhe::~TF_DigitacaoPedidoDetalhe()
{
    if (F_DigitacaoPedidoDetalhe == this) {
        F_DigitacaoPedidoDetalhe = nullptr;
    }
}

void TF_DigitacaoPedidoDetalhe::FormCreate(TObject* /*Sender*/)
{
    for (TDBEdit* edit : {DBEdit1, DBEdit3, DBEdit5, dbEquipeVenda, AdrockDBDateTimeEdit1}) {
        edit->SetDataSource(F_DigitacaoPedido->DS_MainTable);
    }
    for (TDBMemo* memo :
         {DBMemoObservacaoPedido, DBMemoObservacaoExpedicao, DBMemoObservacaoCorpoNota, DBMemoObservacaoFaturamento}) {
        memo->SetDataSource(F_DigitacaoPedido->DS_Observacoes);
    }
}

void TF_DigitacaoPedidoDetalhe::FormShow(TObject* Sender)
{
    TF_DetailGrid5::FormShow(Sender);
    OnCommit = [this](bool exclusao) { GravaObservacoesAoConfirmar(exclusao); };
    TQuery* observacoes = F_DigitacaoPedido->Q_Observacoes;
    observacoes->Close();
    observacoes->ParamByName("SEQUENCIAL_PEDIDO")->SetValue(MainTable->FieldByName("SEQUENCIAL_PEDIDO")->Value());
    observacoes->Open();
    if (observacoes->State() != dsEdit) {
        observacoes->Edit();
    }
}

void TF_DigitacaoPedidoDetalhe::GravaObservacoesAoConfirmar(bool Exclusao)
{
    TQuery* observacoes = F_DigitacaoPedido->Q_Observacoes;
    if (Exclusao) {
        return;
    }
    if (observacoes->State() == dsEdit) {
        observacoes->Post();
    } else if (observacoes->UpdatesPending()) {
        // Posted by a save that was rolled back: written again with this one.
        observacoes->ApplyUpdates();
    }
}

void TF_DigitacaoPedidoDetalhe::CancelaPedido()
{
    Cancela();
}

void TF_DigitacaoPedidoDetalhe::FechaPedido()
{
    Close();
}
