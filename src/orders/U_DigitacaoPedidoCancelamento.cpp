/*
 * A dialog that takes a cancellation reason and cancels an order in the database, after undoing
 * any card payment the order has through the checkout. The constructor builds the confirm button,
 * the reason lookup and the order query. FormShow reloads the reasons and preselects the blank
 * one. Confirm demands a real reason, runs CancelaPagamentoCartao, and only then calls the
 * package's cancel. A non-"OK" checkout answer throws, so the order is left uncancelled and the
 * dialog stays open.
 */
#include "orders/U_DigitacaoPedidoCancelamento.h"

#include "framework/U_Componentes.h"
#include "framework/U_FuncoesBanco.h"
#include "framework/U_FuncoesTela.h"
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"
#include "services/Cielo.API.Checkout.h"
#include "vcl/Dialogs.h"
#include "vcl/Graphics.h"

TF_DigitacaoPedidoCancelamento* F_DigitacaoPedidoCancelamento = nullptr;

namespace {

// The checkout's refusal to void a transaction it has voided already: the payment is gone, so the
// order may be cancelled.
const char* const kJaCancelada = "A Transação já está cancelado no sistema Cielo, Verifique.";

// A checkout operation that did not answer "OK" stops the cancellation with its text, as a raised
// error of the operation does.
void RecusaFalhaCheckout(const std::string& erro, const std::string& resultado)
{
    if (resultado != "OK") {
        // The error caption and the checkout's message are joined by a carriage return into one
        // text.
        throw Exception(erro + "\r" + MensagemCheckout(resultado));
    }
}

}  // namespace

TF_DigitacaoPedidoCancelamento::TF_DigitacaoPedidoCancelamento(TComponent* owner) : TF_Single_Form5(owner)
{
    SetName("F_DigitacaoPedidoCancelamento");
    SetCaption("Motivo Cancelamento Pedido");
    SetBorderStyle(bsDialog);

    btnConfirmar = CriaBotaoBarra(this, ToolBar1, "btnConfirmar", "&Confirmar", "Confirmar o Cancelamento");
    btnConfirmar->Font().SetStyle({fsBold});
    btnConfirmar->Font().SetColor(clNavy);
    B_Sair->SetHint("Fechar tela");

    Q_Motivo = CriaQuery(this, "Q_Motivo");
    Q_Motivo->SQL().Add("SELECT /*PRG# 0263*/ SEQUENCIAL_MOTIVO_CANCELAMENTO, DESCRICAO");
    Q_Motivo->SQL().Add("  FROM KAVRO_VEN.MOTIVO_CANCELAMENTO");
    // Reason 1 is never offered. The UNION adds a row 0 with a blank description, and ORDER BY 1
    // puts it first, so the lookup can start empty.
    Q_Motivo->SQL().Add(" WHERE SEQUENCIAL_MOTIVO_CANCELAMENTO <> 1");
    Q_Motivo->SQL().Add(" UNION ALL");
    Q_Motivo->SQL().Add("SELECT 0, ' ' FROM DUAL");
    Q_Motivo->SQL().Add(" ORDER BY 1");
    dsMotivo = Cria<TDataSource>(this, "dsMotivo");
    dsMotivo->SetDataSet(Q_Motivo);

    Label1 = CriaRotulo(this, this, "Label1", "Motivo");
    cmbMotivo = Cria<TDBLookupComboBox>(this, this, "cmbMotivo");
    cmbMotivo->SetListSource(dsMotivo);
    cmbMotivo->SetKeyField("SEQUENCIAL_MOTIVO_CANCELAMENTO");
    cmbMotivo->SetListField("DESCRICAO");
    Label1->SetFocusControl(cmbMotivo);

    Q_Pedido = CriaQuery(this, "Q_Pedido");
    Q_Pedido->SQL().Add("SELECT /*PRG# 0263*/ PEDIDO.ID_LINK, PEDIDO.ORDER_NUMBER_LINK,");
    Q_Pedido->SQL().Add("       ESPECIE.TIPO, ESPECIE.TIPO_INTEGRACAO_API");
    Q_Pedido->SQL().Add("  FROM KAVRO_VEN.PEDIDO PEDIDO");
    Q_Pedido->SQL().Add("  LEFT JOIN KAVRO_FIN.ESPECIE_COBRANCA ESPECIE");
    // The LEFT JOIN still returns the order when it has no payment species; TIPO is then null,
    // which is not "CT", so no checkout call is made.
    Q_Pedido->SQL().Add("    ON ESPECIE.ID_ESPECIE_COBRANCA = PEDIDO.ID_ESPECIE_COBRANCA");
    Q_Pedido->SQL().Add(" WHERE PEDIDO.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO");

    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    btnConfirmar->OnClick = [this](TObject* Sender) { btnConfirmarClick(Sender); };
}

TF_DigitacaoPedidoCancelamento::~TF_DigitacaoPedidoCancelamento()
{
    // The global is cleared only when it points at this instance, so another live instance stays
    // reachable.
    if (F_DigitacaoPedidoCancelamento == this) {
        F_DigitacaoPedidoCancelamento = nullptr;
    }
}

void TF_DigitacaoPedidoCancelamento::FormShow(TObject* Sender)
{
    TF_Single_Form5::FormShow(Sender);
    btnConfirmar->SetLeft(1);
    B_Sair->SetLeft(btnConfirmar->Left() + btnConfirmar->Width());
    Q_Motivo->Close();
    Q_Motivo->Open();
    // Preselects the blank row 0, which confirm refuses, so the user must choose a reason.
    cmbMotivo->SetKeyValue(Variant(0));
}

void TF_DigitacaoPedidoCancelamento::btnConfirmarClick(TObject* /*Sender*/)
{
    const Variant motivo = cmbMotivo->KeyValue();
    if (motivo.IsNull() || motivo.AsFloat() == 0) {
        Recusa("É Necessário Informar o Motivo de Cancelamento!", mtWarning);
    }
    // Every path of CancelaPagamentoCartao either returns true or throws. A throw skips both the
    // database cancel and Close().
    if (CancelaPagamentoCartao(FloatToStr(pedido))) {
        auto cancela = NovaQuery();
        cancela->SQL().Add(" BEGIN /*PRG# 0263*/ ");
        cancela->SQL().Add("   kavro_ven.pkg_pedido.cancelar(:sequencial_pedido, :data, :sequencial_motivo ); ");
        // The commit runs in the same anonymous block as the cancel.
        cancela->SQL().Add("   COMMIT;  ");
        cancela->SQL().Add(" END;       ");
        cancela->ParamByName("sequencial_pedido")->SetAsFloat(pedido);
        // The cancellation is stamped with the server's time, not the workstation's.
        cancela->ParamByName("data")->SetAsDateTime(DataHoraServidor());
        cancela->ParamByName("sequencial_motivo")->SetAsFloat(motivo.AsFloat());
        cancela->ExecSQL();
    }
    Close();
}

bool TF_DigitacaoPedidoCancelamento::CancelaPagamentoCartao(const std::string& sequencialPedido)
{
    Q_Pedido->Close();
    Q_Pedido->ParamByName("SEQUENCIAL_PEDIDO")->SetAsString(sequencialPedido);
    Q_Pedido->Open();
    // Species other than card ("CT") have no checkout payment to undo.
    if (Q_Pedido->FieldByName("TIPO")->AsString() != "CT") {
        return true;
    }
    // A card species the checkout does not handle has no payment there to void.
    if (Q_Pedido->FieldByName("TIPO_INTEGRACAO_API")->AsInteger() != 1) {
        return true;
    }
    // An order without a payment link never reached the checkout.
    if (Trim(Q_Pedido->FieldByName("ID_LINK")->AsString()).empty()) {
        return true;
    }
    // While the checkout cannot say whether the link was paid, or the link still takes payments,
    // the order stays as it was: a customer could pay an order already cancelled.
    std::string numeroPedido = Trim(Q_Pedido->FieldByName("ORDER_NUMBER_LINK")->AsString());
    // With no stored order number, the checkout is asked for the link's payment. orderNumber is
    // read only from an "OK" answer; any other answer throws.
    if (numeroPedido.empty()) {
        const char* const erro = "Erro cancelamento Cielo (ConsultarPagamentoIDLink) ";
        const std::string pagamentos = ChamaCheckout(erro, [&](TCieloCheckout& checkout) {
            std::string json;
            const std::string resultado = checkout.ConsultarPagamentoIDLink(sequencialPedido, json);
            if (resultado == "OK") {
                numeroPedido = TCieloCheckout::getCamposJsonString(json, "orderNumber");
            }
            return resultado;
        });
        RecusaFalhaCheckout(erro, pagamentos);
    }
    // The number can still be empty after an "OK" lookup, meaning nothing was paid. The void is
    // then skipped and only the link is deleted.
    if (!numeroPedido.empty()) {
        const char* const erro = "Erro cancelamento Cielo (CancelarTransacao) ";
        const std::string estorno = ChamaCheckout(erro, [&](TCieloCheckout& checkout) {
            std::string json;
            return checkout.CancelarTransacao(sequencialPedido, json);
        });
        // The refusal for an already-voided transaction counts as success. Any other non-"OK"
        // answer stops the cancellation.
        if (estorno != kJaCancelada) {
            RecusaFalhaCheckout(erro, estorno);
        }
    }
    // The link is deleted last, after any payment is voided, so it no longer accepts payments. A
    // failure here throws like the steps before.
    const char* const erro = "Erro cancelamento Cielo(ExcluirLinkPagamento) ";
    RecusaFalhaCheckout(erro, ChamaCheckout(erro, [&](TCieloCheckout& checkout) {
                            std::string json;
                            return checkout.ExcluirLinkPagamento(sequencialPedido, json);
                        }));
    return true;
}
