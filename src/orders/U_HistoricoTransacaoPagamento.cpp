// The card-transaction history of an order.
#include "orders/U_HistoricoTransacaoPagamento.h"

#include <map>

#include "framework/U_Componentes.h"
#include "framework/U_FuncoesBanco.h"
#include "grid/Column.h"
#include "grid/Grid.h"
#include "grid/TableView.h"
#include "rtl/SysUtils.h"

// Stays nullptr until some caller stores a form here. The destructor clears it only while it still
// points at the form being destroyed, so destroying another instance leaves it alone.
TF_HistoricoTransacaoPagamento* F_HistoricoTransacaoPagamento = nullptr;

namespace {

// The column shows the text of its value, or `outro` for a value not listed.
void Textos(TcxGridDBColumn* coluna, std::map<std::string, std::string> textos, std::string outro)
{
    // The lambda keeps its own copies of the map and the fallback, so the caller's temporaries may
    // go. On each display the field's raw text is the key and is overwritten in place. With the
    // STATUS table "2" shows "Pago" and "9" shows "Chargeback"; with OPERACAO an unlisted code
    // shows blank.
    coluna->OnGetDisplayText = [textos = std::move(textos), outro = std::move(outro)](
                                   TcxCustomGridTableItem*, TcxCustomGridRecord*, std::string& texto) {
        auto it = textos.find(texto);
        texto = it == textos.end() ? outro : it->second;
    };
}

}  // namespace

TF_HistoricoTransacaoPagamento::TF_HistoricoTransacaoPagamento(TComponent* owner) : TF_Single_Form5(owner)
{
    SetName("F_HistoricoTransacaoPagamento");
    SetCaption("Histórico Transação Pagamento");

    Q_HistoricoTransacaoPagamento = CriaQuery(this, "Q_HistoricoTransacaoPagamento");
    TStringList& sql = Q_HistoricoTransacaoPagamento->SQL();
    // The LEFT JOIN keeps transactions whose MOTIVO matches no response code, with a null Motivo
    // cell. Rows come out oldest DATA first, ties broken by DATA_EVENTO.
    sql.Add("SELECT H.OPERACAO, H.DATA, H.DATA_EVENTO, H.VIGENCIA_AUTORIZACAO, H.VALOR, H.STATUS, M.SIGNIFICADO");
    sql.Add("  FROM KAVRO_VEN.HISTORICO_TRANSACAO_CARTAO H");
    sql.Add("  LEFT JOIN KAVRO_VEN.MOTIVO_AUTORIZACAO_PAGAMENTO M ON M.CODIGO_RESPOSTA = H.MOTIVO");
    sql.Add(" WHERE H.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO");
    sql.Add(" ORDER BY H.DATA, H.DATA_EVENTO");
    // Typed as a float ahead of time so it matches the double bound in FormShow.
    Q_HistoricoTransacaoPagamento->ParamByName("SEQUENCIAL_PEDIDO")->SetDataType(ftFloat);
    DS_HistoricoTransacaoPagamento = Cria<TDataSource>(this, "DS_HistoricoTransacaoPagamento");
    DS_HistoricoTransacaoPagamento->SetDataSet(Q_HistoricoTransacaoPagamento);

    cxGridTransacao = Cria<TcxGrid>(this, this, "cxGridTransacao");
    cxGridTransacao->SetAlign(alClient);
    cxGridTransacaoDBTV = cxGridTransacao->CreateView<TcxGridDBTableView>();
    cxGridTransacaoDBTV->SetName("cxGridTransacaoDBTV");
    cxGridTransacaoDBTV->DataController().SetDataSource(DS_HistoricoTransacaoPagamento);
    cxGridTransacaoDBTV->OptionsView().SetGroupByBox(false);
    cxGridTransacaoDBTV->OptionsView().SetColumnAutoWidth(true);
    cxGridTransacaoDBTV->OptionsData().SetEditing(false);
    // The view reaches the grid through this level.
    cxGridTransacaoLevel1 = cxGridTransacao->Levels().Add();
    cxGridTransacaoLevel1->SetName("cxGridTransacaoLevel1");
    cxGridTransacaoLevel1->SetGridView(cxGridTransacaoDBTV);
    // Each column is named after the view plus its field, e.g. "cxGridTransacaoDBTVDATA". It is
    // made read-only both in its options and in its editor properties.
    auto coluna = [this](const char* campo, const char* titulo) {
        TcxGridDBColumn* c = cxGridTransacaoDBTV->CreateColumn();
        c->SetName(std::string("cxGridTransacaoDBTV") + campo);
        c->DataBinding().SetFieldName(campo);
        c->SetCaption(titulo);
        c->Options().SetEditing(false);
        c->Properties().SetReadOnly(true);
        return c;
    };
    cxGridTransacaoDBTVOPERACAO = coluna("OPERACAO", "Operação");
    Textos(cxGridTransacaoDBTVOPERACAO,
           {{"A", "Pré-Autorização Crédito"},
            {"C", "Cancelamento"},
            {"P", "Consulta Pré-Autorização"},
            {"F", "Consulta Faturamento"},
            {"V", "Captura de Valor"}},
           "");
    coluna("DATA", "Data");
    coluna("DATA_EVENTO", "Data Evento");
    coluna("VIGENCIA_AUTORIZACAO", "Vigência");
    // ",0.00" groups thousands and keeps two decimals, so 1234.5 shows as 1,234.50 under a locale
    // using those separators. The field's own format is set again after each open.
    coluna("VALOR", "Valor")->Properties().SetDisplayFormat(",0.00");
    cxGridTransacaoDBTVSTATUS = coluna("STATUS", "Status");
    Textos(cxGridTransacaoDBTVSTATUS,
           {{"1", "Pendente"},
            {"2", "Pago"},
            {"3", "Negado"},
            {"4", "Expirado"},
            {"5", "Cancelado"},
            {"6", "Não Finalizado"},
            {"7", "Autorizado"}},
           "Chargeback");
    // The operator's reason, which may run over several lines: a read-only memo.
    cxGridTransacaoDBTVMOTIVO = coluna("SIGNIFICADO", "Motivo");
    // The helper named it after SIGNIFICADO; this renames it to match the member that holds it.
    cxGridTransacaoDBTVMOTIVO->SetName("cxGridTransacaoDBTVMOTIVO");
    cxGridTransacaoDBTVMOTIVO->Properties().SetMemo(true);

    // Showing the form is what loads the data, and AfterOpen runs after every Open made in
    // FormShow.
    OnShow = [this](TObject* s) { FormShow(s); };
    Q_HistoricoTransacaoPagamento->AfterOpen = [this](TDataSet* d) { Q_HistoricoTransacaoPagamentoAfterOpen(d); };
}

TF_HistoricoTransacaoPagamento::~TF_HistoricoTransacaoPagamento()
{
    if (F_HistoricoTransacaoPagamento == this) {
        F_HistoricoTransacaoPagamento = nullptr;
    }
}

// Only stores the key. Nothing is queried until the next FormShow, so call this before the form is
// shown.
void TF_HistoricoTransacaoPagamento::SetSequencialPedido(double ASequencialPedido)
{
    VSequencialPedido = ASequencialPedido;
}

void TF_HistoricoTransacaoPagamento::FormShow(TObject* Sender)
{
    TF_Single_Form5::FormShow(Sender);
    // Closing first lets a form shown again reload with the current key. A key never set runs the
    // query with 0.
    Q_HistoricoTransacaoPagamento->Close();
    Q_HistoricoTransacaoPagamento->ParamByName("SEQUENCIAL_PEDIDO")->SetAsFloat(VSequencialPedido);
    Q_HistoricoTransacaoPagamento->Open();
}

void TF_HistoricoTransacaoPagamento::Q_HistoricoTransacaoPagamentoAfterOpen(TDataSet* DataSet)
{
    DataSet->FieldByName("VALOR")->SetDisplayFormat(",0.00");
}
