// The order's situation, saving, closing and reopening on the order form: what the situation lets
// the user change, the transfer orders, the commission tab, and the card-payment link made when an
// order with a checkout species is closed.
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "orders/U_DigitacaoPedidoDetalheComum.h"

#include <cmath>

#include "framework/U_FuncoesBanco.h"
#include "framework/U_FuncoesTela.h"
#include "grid/BandedTableView.h"
#include "grid/Column.h"
#include "grid/Editors.h"
#include "grid/Grid.h"
#include "grid/TableView.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_HistoricoTransacaoPagamento.h"
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"
#include "services/Cielo.API.Checkout.h"
#include "vcl/Dialogs.h"
#include "vcl/Graphics.h"

using namespace detalhe_pedido;

namespace {

// One of the item dataset's order totals; a dataset without it counts 0.
double TotalItens(TDataSet* itens, const char* coluna)
{
    // An inactive dataset, or one without the column, gives no field, so the total reads 0 instead
    // of FieldByName raising; the planned-quantity and to-order checks in ExecutaFechamentoPedido
    // depend on this.
    TField* f = itens->Active() ? itens->FindField(coluna) : nullptr;
    return f == nullptr ? 0 : f->AsFloat();
}

// One link operation of the checkout for the order; its refusal is raised with the checkout's text.
void ChamaLinkCartao(const std::string& pedido,
                     std::string (TCieloCheckout::*operacao)(const std::string&, std::string&))
{
    // The operation's returned text is its status: anything other than "OK" becomes the thrown
    // Exception's message. The JSON text that the operation fills is discarded along with the
    // lambda.
    ChamaCheckout("Erro ao comunicar com a Cielo ", [&pedido, operacao](TCieloCheckout& checkout) {
        std::string json;
        // operacao selects the checkout member to call: CriarLinkPagamento from
        // GeraSuperLinkCartao or ExcluirLinkPagamento from ExcluiSuperLinkCartao. Both take the
        // order number as text.
        const std::string resultado = (checkout.*operacao)(pedido, json);
        if (resultado != "OK") {
            throw Exception(resultado);
        }
        return resultado;
    });
}

}  // namespace

// ---- Saving, closing and reopening the order

void TF_DigitacaoPedidoDetalhe::B_GravaClick(TObject* Sender)
{
    // A distribution row still in edit is posted first, so store quantities typed into the grid go
    // with this save instead of staying pending in the dataset.
    if (Q_ItemDistribuicaoRede->State() == dsEdit) {
        Q_ItemDistribuicaoRede->Post();
    }
    // Besides a close, a save in progress is the only case in which ValidaPedidoMinimoEspecie
    // refuses an order below the species minimum. The refusal cleanups and the last line clear the
    // flag again.
    GravandoPedido = true;
    ValidaPedidoMinimoEspecie();
    ValidaPedidoCliente();
    ValidaFecharAutomatico();
    // Closing is offered only while the order has no SEQUENCIAL_ROMANEIO. Yes creates the card
    // link, which stores the header first, and then closes. Either answer goes on to the base
    // class's save.
    if (MainTable->FieldByName("SEQUENCIAL_ROMANEIO")->IsNull() &&
        MessageDlg("Fechar o pedido?", mtConfirmation, {mbYes, mbNo}, 0) == mrYes) {
        GeraSuperLinkCartao();
        ExecutaFechamentoPedido();
    }
    TF_DetailGrid5::B_GravaClick(Sender);
    GravandoPedido = false;
}

void TF_DigitacaoPedidoDetalhe::B_NovoClick(TObject* Sender)
{
    // The two edits and the agent and client buttons are enabled again for the next order, since a
    // closed or view-only order leaves them off through HabilitaControles.
    for (TWinControl* c : std::initializer_list<TWinControl*>{DBEdit1, DBEdit4}) {
        c->SetEnabled(true);
    }
    b_representante->SetEnabled(true);
    B_Cliente->SetEnabled(true);
    GravandoPedido = true;
    // parou clears GravandoPedido if anything below leaves by an exception, so a refused
    // validation does not leave the flag claiming a save is running.
    const TScopeFail parou([this] { GravandoPedido = false; });
    ValidaPedidoMinimoEspecie();
    ValidaPedidoCliente();
    F_DigitacaoPedido->altera = false;
    // Focus starts on DBEdit1 when the order filter is "R" and on the sales team otherwise.
    FocaPrimeiro({vFiltro_digitacao_pedido != "R" ? dbEquipeVenda : DBEdit1});
    ConfiguraMixProdutos();
    ValidaFecharAutomatico();
    if (MainTable->FieldByName("sequencial_romaneio")->IsNull() &&
        MessageDlg("Fechar o pedido?", mtConfirmation, {mbYes, mbNo}, 0) == mrYes) {
        GeraSuperLinkCartao();
        ExecutaFechamentoPedido();
    }
    TF_DetailGrid5::B_NovoClick(Sender);
    GravandoPedido = false;
    F_DigitacaoPedido->novo = true;
    F_DigitacaoPedido->altera = false;
    vExecutouAtualizacaoLimiteCredCliente = false;
}

void TF_DigitacaoPedidoDetalhe::ValidaPedidoCliente()
{
    // The client number is demanded only when the client requires it in the XML
    // (vExigeInfPedidoCompraXML 1) and the order has items. Otherwise sair and permiteFechar are
    // left untouched.
    if (vExigeInfPedidoCompraXML != 1 || Q_Item_Pedido->IsEmpty()) {
        return;
    }
    // Leaving DBEdit12 moves its typed text into the field, so the value read below is the one the
    // user sees.
    if (DBEdit12->Focused()) {
        SelectNext(DBEdit12, true, true);
    }
    const std::string pedidoCliente = Trim(MainTable->FieldByName("PEDIDO_CLIENTE")->AsString());
    // Blank or "S/N" counts as missing. An accepted number marks the form free to leave and to
    // close.
    if (!pedidoCliente.empty() && pedidoCliente != "S/N") {
        sair = true;
        permiteFechar = true;
        return;
    }
    Recusa("Atenção! É obrigatório informar o Pedido Cliente na aba entrega! Por Favor verifique!", mtError, [this] {
        GravandoPedido = false;
        sair = false;
        permiteFechar = false;
    });
}

void TF_DigitacaoPedidoDetalhe::ValidaPedidoMinimoEspecie()
{
    // qtd_item_expedido is reset and exibeMensagem raised on each call. Every early return below
    // leaves exibeMensagem true; only the end of the function lowers it.
    qtd_item_expedido = 0;
    exibeMensagem = true;
    // The minimum is checked only when especie_pagamento_cliente is 0. ConfiguraTelaPorSituacao
    // sets that count from SqlQuantidadeEspeciesCliente for an open order that has a species.
    if (especie_pagamento_cliente != 0) {
        return;
    }
    const Variant pedido = MainTable->FieldByName("SEQUENCIAL_PEDIDO")->Value();
    auto expedidos = NovaQuery();
    // A nonzero count from SqlItensExpedidosSemQuantidade exempts the order from the minimum
    // below.
    SqlItensExpedidosSemQuantidade(expedidos->SQL());
    expedidos->ParamByName("pedido")->SetValue(pedido);
    expedidos->Open();
    qtd_item_expedido = expedidos->FieldByName("QTD")->AsInteger();
    auto especie = NovaQuery();
    SqlPedidoMinimoEspecieAgente(especie->SQL());
    especie->ParamByName("especie")->SetValue(MainTable->FieldByName("ID_ESPECIE_COBRANCA")->Value());
    especie->ParamByName("representante")->SetValue(MainTable->FieldByName("CODIGO_REPRESENTANTE")->Value());
    especie->Open();
    // There is nothing to decide when neither an agent minimum for the species nor any item
    // exists, unless expedited items were counted.
    if ((especie->IsEmpty() || Q_Item_Pedido->IsEmpty()) && qtd_item_expedido == 0) {
        return;
    }
    const double total = Q_Item_Pedido->FieldByName("VALOR_TOTAL_GERAL_PEDIDO")->AsFloat();
    // No row for the species and agent gives a minimum of 0, which no total is below. Example: a
    // minimum of 500.00 and a VALOR_TOTAL_GERAL_PEDIDO of 420.00, with nothing expedited and a
    // save or close under way, take the refusal branch.
    const double minimo = especie->IsEmpty() ? 0 : especie->FieldByName("PEDIDO_MINIMO")->AsFloat();
    if (minimo > total && qtd_item_expedido == 0 && (GravandoPedido || FechandoPedido)) {
        const std::string texto = "O Valor do pedido está abaixo do valor mínimo ( " +
                                  FormatFloat("##,###,##0.00", minimo) + " ) para a Espécie Pagamento ( " +
                                  MainTable->FieldByName("ID_ESPECIE_COBRANCA")->AsString() + " )!";
        // While sair is not set, the text goes to Recusa with a cleanup that clears the save,
        // close and closing flags. The prompt below then asks whether to go on typing.
        if (!sair) {
            Recusa(texto, mtError, [this] {
                GravandoPedido = false;
                permiteFechar = false;
                FechandoPedido = false;
            });
        }
        // OK keeps the order: the flags are cleared and Abort raises the silent abort exception,
        // which stops the save or close. Cancel falls through to the deletion.
        if (MessageDlg(texto + "\r" + "Deseja continuar digitando o pedido?", mtError, {mbOK, mbCancel}, 0) == mrOk) {
            GravandoPedido = false;
            sair = false;
            permiteFechar = false;
            FechandoPedido = false;
            Abort();
        }
        // Cancel deletes the order through Q_ExcluirPedido and still sets permiteFechar, so the
        // form may close on an order that no longer exists.
        Q_ExcluirPedido->ParamByName("SEQUENCIAL_PEDIDO")->SetValue(pedido);
        Q_ExcluirPedido->ExecSQL();
        permiteFechar = true;
        FechandoPedido = false;
    } else {
        // Within the minimum, a header in edit is stored with Grava and reopened with Altera
        // unless the form is leaving. permiteFechar is set in either case.
        if (Editando(MainTable) && !sair) {
            Grava();
            Altera();
        }
        permiteFechar = true;
    }
    exibeMensagem = false;
}

void TF_DigitacaoPedidoDetalhe::ValidaFecharAutomatico()
{
    if (F_DigitacaoPedido->origem == "BO") {
        return;
    }
    auto pedido = NovaQuery();
    SqlFechadoRomaneio(pedido->SQL());
    pedido->ParamByName("SEQUENCIAL_PEDIDO")->SetAsFloat(MainTable->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat());
    pedido->Open();
    // Only an order still open here (caption &Fechar) is closed, and only when SqlFechadoRomaneio
    // finds it with a SEQUENCIAL_ROMANEIO above 0. An empty result or a 0 does nothing. Bulletin
    // orders ("BO") never reach this point.
    if (B_FecharPedido->Caption() != "&Fechar" || pedido->IsEmpty() ||
        pedido->FieldByName("SEQUENCIAL_ROMANEIO")->AsFloat() <= 0) {
        return;
    }
    // The header is put in edit first, because ExecutaFechamentoPedido closes an order only while
    // MainTable is being edited.
    if (!Editando(MainTable)) {
        MainTable->Edit();
    }
    // Click runs the button's handler with the button as Sender, so this automatic close also
    // closes the form once FECHADO is 1.
    B_FecharPedido->Click();
}

void TF_DigitacaoPedidoDetalhe::B_FecharPedidoClick(TObject* Sender)
{
    // The field pointer is kept so that FECHADO is read after ExecutaFechamentoPedido, which sets
    // it to 1 when the close gets through.
    TField* fechado = MainTable->FieldByName("FECHADO");
    const bool distribuicao = MainTable->FieldByName("DISTRIBUICAO_REDE")->AsInteger() == 1;
    // The caption holds the order's state: anything but &Fechar means the order is closed, and the
    // click reopens it.
    if (B_FecharPedido->Caption() != "&Fechar") {
        ReabrirPedido();
    } else {
        if (distribuicao && Editando(Q_ItemDistribuicaoRede)) {
            Q_ItemDistribuicaoRede->Post();
        }
        // FechandoPedido makes the species minimum apply as it does for a save. The card link is
        // created before the closing package runs.
        FechandoPedido = true;
        ValidaPedidoMinimoEspecie();
        GeraSuperLinkCartao();
        ExecutaFechamentoPedido();
        // The form closes only when FECHADO reached 1 and the Sender is this button, either a real
        // click or the one ValidaFecharAutomatico makes.
        if (fechado->AsInteger() == 1 && Sender == B_FecharPedido) {
            if (distribuicao) {
                Q_BuscaSituacao->Close();
                Q_BuscaSituacao->ParamByName("SEQUENCIAL_PEDIDO")
                    ->SetAsFloat(MainTable->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat());
                // For a distribution order, the situation after the close tells the user what
                // follows. Pendente waits for approval. Cancelado means the distribution was
                // generated and the order will be cancelled. Other situations show nothing.
                Q_BuscaSituacao->Open();
                const std::string situacao = Q_BuscaSituacao->FieldByName("SITUACAO_PED")->AsString();
                if (situacao == "Pendente") {
                    MessageDlg(
                        "Atenção! Para gerar a Distribuição o pedido precisa primeiro ser Aprovado, sendo que no "
                        "momento da aprovação a distribuição será gerada automativamente!",
                        mtWarning, {mbOK}, 0);
                } else if (situacao == "Cancelado") {
                    MessageDlg("Atenção! A Distribuição Rede foi gerada com sucesso! Este pedido será cancelado.",
                               mtInformation, {mbOK}, 0);
                }
            }
            Close();
        }
        if (F_DigitacaoPedido->origem == "BO") {
            // The bulletin waits for the invoicing of its order's goods.
            auto pendente = NovaQuery();
            SqlBoletimPendenteRefaturamento(pendente->SQL());
            pendente->ParamByName("SEQUENCIAL_PEDIDO")
                ->SetAsFloat(MainTable->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat());
            pendente->ExecSQL();
        }
    }
    // This runs after both closing and reopening, so the mix, the item buttons, the price release,
    // the situation and the freight all follow the new state.
    ConfiguraMixProdutos();
    atualizaBotoesItens();
    btnLiberarPrecoVenda->SetEnabled(B_FecharPedido->Caption() == "&Fechar" &&
                                     MainTable->FieldByName("SEQUENCIAL_PEDIDO_ORIGEM")->IsNull());
    atualizaSituacao();
    dblkModalidadeFreteCloseUp(dblkModalidadeFrete);
}

void TF_DigitacaoPedidoDetalhe::ExecutaFechamentoPedido()
{
    // The row is posted here too, so that every caller closes with the typed store quantities,
    // including B_NovoClick, which does not post it itself.
    if (Q_ItemDistribuicaoRede->State() == dsEdit) {
        Q_ItemDistribuicaoRede->Post();
    }
    // Nothing is closed unless the header is in edit. In either case the minimum prices are
    // refreshed and exibeMensagem is lowered at the end.
    if (Editando(MainTable)) {
        if (!CheckBox1->Checked()) {
            MainTable->FieldByName("DATA_ENTREGA")->Clear();
        }
        // Stored first, so that a refusal of the package below leaves the header as the user typed it.
        Grava();
        Altera();
        if (tabRemessaContaOrdem->TabVisible() && MainTable->FieldByName("CODIGO_CLIENTE_REMESSA")->AsFloat() <= 0) {
            Recusa("Atenção! É necessário informar o Cliente na aba Remessa por Conta e Ordem. Por favor verifique.",
                   mtWarning);
        }
        // An empty item dataset may only be stale, so it is reopened for this order before the
        // lack of items goes to Recusa.
        if (Q_Item_Pedido->IsEmpty()) {
            Q_Item_Pedido->Close();
            Q_Item_Pedido->ParamByName("Sequencial_pedido")
                ->SetValue(MainTable->FieldByName("SEQUENCIAL_PEDIDO")->Value());
            Q_Item_Pedido->Open();
            if (Q_Item_Pedido->IsEmpty()) {
                Recusa("Atenção! É Necessário informar os itens do pedido.", mtWarning);
            }
        }
        const bool mix = F_DigitacaoPedido->vExibirQtdeNegociadaMixProduto;
        if (mix) {
            // A planned quantity typed and not yet left is settled first, as leaving the field would.
            edtQuantidadePrevistaExit(edtQuantidadePrevista);
        }
        // Example: a QUANTIDADE_PREVISTA of 120 against a TOTAL_QUANTIDADE_ITEM of 100 is refused.
        // An inactive item dataset counts 0, so then any positive planned quantity is refused.
        if (mix && MainTable->FieldByName("QUANTIDADE_PREVISTA")->AsFloat() >
                       TotalItens(Q_Item_Pedido, "TOTAL_QUANTIDADE_ITEM")) {
            Recusa(
                "Atenção! O Total de itens do Pedido não atingiu a quantidade Prevista! Ajuste a Quantidade Prevista "
                "para realizar o Fechamento do Pedido!",
                mtError);
        }
        // The package validates and closes in one block that commits itself; a refusal changes nothing.
        auto fechamento = NovaQuery();
        SqlFechaPedido(fechamento->SQL());
        fechamento->ParamByName("SEQUENCIAL_PEDIDO")
            ->SetAsFloat(MainTable->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat());
        // Production to order ("PL") is sent when it is enabled and some non-cancelled item is
        // flagged PRODUTO_ENCOMENDA; otherwise "ES" is sent.
        const bool encomenda = vProducaoSobEncomenda && TotalItens(Q_Item_Pedido, "TOTAL_PRODUTO_ENCOMENDA") > 0;
        fechamento->ParamByName("SITUACAO_PRODUCAO")->SetAsString(encomenda ? "PL" : "ES");
        fechamento->ExecSQL();
        // Example of the rounding under the default rounding mode: a total of 100.5 pieces stores
        // 100, and 101.5 stores 102.
        if (mix) {
            // Halves go to the even neighbour, as the rounding of the planned quantity always did.
            MainTable->FieldByName("QUANTIDADE_PREVISTA")
                ->SetAsFloat(std::nearbyint(TotalItens(Q_Item_Pedido, "TOTAL_QUANTIDADE_ITEM")));
        }
        // The header is stored after the package. Then FECHADO and the caption &Reabrir are set on
        // the record in edit; that caption is what B_FecharPedidoClick reads as closed.
        Grava();
        Altera();
        MainTable->FieldByName("FECHADO")->SetAsInteger(1);
        btnCalcular->SetEnabled(false);
        B_FecharPedido->SetCaption("&Reabrir");
    }
    AtualizaPrecoMinimoItens();
    exibeMensagem = false;
}

void TF_DigitacaoPedidoDetalhe::ReabrirPedido()
{
    if (Editando(MainTable)) {
        const Variant pedido = MainTable->FieldByName("SEQUENCIAL_PEDIDO")->Value();
        const std::string numero = MainTable->FieldByName("NUMERO_PEDIDO")->AsString();
        // The permission is PERMITE_REABRIR_PEDIDO from the employee row whose USERNAME is the
        // database user. Anything but "1" goes to Recusa, and so does a missing row.
        const Variant permissao =
            BuscaValor("KAVRO_RH.FUNCIONARIO", "PERMITE_REABRIR_PEDIDO", "USERNAME", "", Variant(UsuarioBanco()));
        if (VarToStr(permissao) != "1") {
            Recusa("Atenção! Usuário sem permissão para Reabrir pedido. Verifique!", mtWarning);
        }
        Q_EspecieCobranca->Close();
        Q_EspecieCobranca->ParamByName("ID_ESPECIE_COBRANCA")
            ->SetValue(MainTable->FieldByName("ID_ESPECIE_COBRANCA")->Value());
        Q_EspecieCobranca->Open();
        // A card species (TIPO "CT") with any CARTAO_SITUACAO is refused, because a
        // pre-authorization request was already sent.
        if (Q_EspecieCobranca->FieldByName("TIPO")->AsString() == "CT" &&
            !Trim(MainTable->FieldByName("CARTAO_SITUACAO")->AsString()).empty()) {
            Recusa(
                "Operação não permitida! Não é permitido Reabrir e/ou Alterar um Pedido que possui Pagamento por "
                "meio de Cartão de Crédito, porque já foi enviado Requisição de Pré-Autorização para a Operadora do "
                "Cartão!",
                mtError);
        }
        // This sets v_gerado_automatico_ordem_transferencia, which ConfiguraTelaPorSituacao also
        // reads to keep such an order view-only.
        PedidoTransferencia(MainTable->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat());
        if (v_gerado_automatico_ordem_transferencia) {
            Recusa("Operação não permitida! O Pedido " + numero +
                       " é proveniente de uma transferência e não pode ser alterado nesta tela.",
                   mtError);
        }
        if (F_DigitacaoPedido->origem != "BO") {
            auto lacre = NovaQuery();
            SqlLacreRomaneio(lacre->SQL());
            lacre->ParamByName("PEDIDO")->SetValue(pedido);
            lacre->Open();
            if (!lacre->IsEmpty()) {
                Recusa("Operação não permitida! O Pedido " + numero +
                           " já teve seu romaneio encerrado ao receber o lacre.",
                       mtError);
            }
        }
        auto reabre = NovaQuery();
        // SqlReabrePedido builds its statement from whether the order has distributed orders. Both
        // forms bind the order number.
        const bool distribuidos = PossuiPedidosDistribuidos();
        SqlReabrePedido(reabre->SQL(), distribuidos);
        if (distribuidos) {
            reabre->ParamByName("SEQUENCIAL_PEDIDO")->SetValue(pedido);
            reabre->ExecSQL();
            MainTable->FieldByName("FECHADO")->SetAsInteger(0);
            // The header writes the cancellation date back when it is stored: it must not bring it back.
            MainTable->FieldByName("DATA_CANCELAMENTO")->Clear();
        } else {
            reabre->ParamByName("SEQUENCIAL_PEDIDO")->SetValue(pedido);
            reabre->ExecSQL();
            MainTable->FieldByName("FECHADO")->SetAsInteger(0);
            // Without an origin, the whole form and the item grid are enabled again. An order with
            // an origin gets only its delivery-date panel.
            if (MainTable->FieldByName("SEQUENCIAL_PEDIDO_ORIGEM")->IsNull()) {
                HabilitaControles(this, true);
                cxGridItens->SetEnabled(true);
                HabilitaControles(Panel2, true);
            } else {
                HabilitaControles(pnlDataEntrega, true);
            }
            auto revalida = NovaQuery();
            SqlRevalidaPedido(revalida->SQL());
            revalida->ParamByName("PEDIDO")->SetValue(pedido);
            revalida->ExecSQL();
            if (!Editando(MainTable)) {
                MainTable->Edit();
            }
        }
        btnCalcular->SetEnabled(false);
    }
    // The caption is reset even when the header is not in edit, so after this call the button
    // always offers closing.
    B_FecharPedido->SetCaption("&Fechar");
    exibeMensagem = true;
}

// ---- The card-payment link

bool TF_DigitacaoPedidoDetalhe::GeraSuperLinkCartao()
{
    // The checkout reads the order from the database.
    if (Editando(MainTable)) {
        Grava();
        Altera();
    }
    // Only a card species (TIPO "CT") integrated by API (TIPO_INTEGRACAO_API 1) gets a link, and
    // true is returned only after the link is created. The header is stored above even when no
    // link follows.
    abreEspecieCobranca();
    if (Q_EspecieCobranca->FieldByName("TIPO")->AsString() != "CT" ||
        Q_EspecieCobranca->FieldByName("TIPO_INTEGRACAO_API")->AsInteger() != 1) {
        return false;
    }
    // FloatToStr turns the number into the order key text; for example, 15234 becomes "15234".
    ChamaLinkCartao(FloatToStr(MainTable->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat()),
                    &TCieloCheckout::CriarLinkPagamento);
    return true;
}

bool TF_DigitacaoPedidoDetalhe::ExcluiSuperLinkCartao()
{
    abreEspecieCobranca();
    if (Q_EspecieCobranca->FieldByName("TIPO")->AsString() != "CT") {
        return false;
    }
    const Variant pedido = MainTable->FieldByName("SEQUENCIAL_PEDIDO")->Value();
    // A stored ORDER_NUMBER_LINK blocks the change with a plain Exception. This is checked before
    // the integration type, so it applies to every card species.
    if (!Trim(VarToStr(BuscaValor("KAVRO_VEN.PEDIDO", "ORDER_NUMBER_LINK", "SEQUENCIAL_PEDIDO", "", pedido))).empty()) {
        throw Exception(
            "Operação não permitida! Não é permitido Reabrir e/ou Alterar um Pedido que possui Pagamento por meio de "
            "Cartão de Crédito, porque já foi enviado Requisição de Pré-Autorização para a Operadora do Cartão!");
    }
    if (Q_EspecieCobranca->FieldByName("TIPO_INTEGRACAO_API")->AsInteger() != 1) {
        return false;
    }
    // Every path returns false, including the one that deletes the link.
    ChamaLinkCartao(FloatToStr(pedido.AsFloat()), &TCieloCheckout::ExcluirLinkPagamento);
    return false;
}

void TF_DigitacaoPedidoDetalhe::btnSituacaoPagamentoClick(TObject* /*Sender*/)
{
    // The global form pointer is used so that the cleanup, which captures nothing, frees that same
    // form when the modal closes or an exception leaves.
    F_HistoricoTransacaoPagamento = NewForm<TF_HistoricoTransacaoPagamento>(this);
    const TScopeExit libera([] {
        if (F_HistoricoTransacaoPagamento != nullptr) {
            F_HistoricoTransacaoPagamento->Free();
        }
    });
    F_HistoricoTransacaoPagamento->SetSequencialPedido(MainTable->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat());
    F_HistoricoTransacaoPagamento->ShowModal();
}

// ---- The order's situation and what it lets the user change

void TF_DigitacaoPedidoDetalhe::atualizaSituacao()
{
    Q_BuscaSituacao->Close();
    // The situation is read for the order in F_DigitacaoPedido's MainTable, not for this form's
    // header.
    Q_BuscaSituacao->ParamByName("SEQUENCIAL_PEDIDO")
        ->SetAsFloat(F_DigitacaoPedido->MainTable->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat());
    Q_BuscaSituacao->Open();
    // The computed values are copied into the header only while it is in edit. Otherwise the color
    // below uses whatever the header already holds.
    if (Editando(MainTable)) {
        for (const char* coluna : {"SITUACAO_PED", "CONDICAO_PEDIDO"}) {
            MainTable->FieldByName(coluna)->SetValue(Q_BuscaSituacao->FieldByName(coluna)->Value());
        }
    }
    atualizaCorSituacaoPedido();
    // reaplicandoEstado_ is held true around the call below, so an open order without an origin
    // gets the whole form enabled again.
    const TRestoreValue reaplicando(reaplicandoEstado_, true);
    ConfiguraTelaPorSituacao();
}

void TF_DigitacaoPedidoDetalhe::atualizaCorSituacaoPedido()
{
    // The situation must match one of the labels SqlSituacaoPedido returns exactly, case included.
    // A situation missing from the list, or an empty one, leaves the previous color in place.
    static const std::pair<const char*, TColor> cores[] = {{"Pendente", static_cast<TColor>(0x00FF901E)},
                                                           {"Incompleto", clRed},
                                                           {"Em Expedição", static_cast<TColor>(0x0071B33C)},
                                                           {"Expedido", clGreen},
                                                           {"Aprovado", clBlue},
                                                           {"Cancelado", static_cast<TColor>(0x008C008C)},
                                                           {"Faturado", clGray},
                                                           {"Reprovado", static_cast<TColor>(0x00286FFF)}};
    const std::string situacao = MainTable->FieldByName("SITUACAO_PED")->AsString();
    for (const auto& [texto, cor] : cores) {
        if (situacao == texto) {
            txtSituacaoPedido->SetColor(cor);
            return;
        }
    }
}

void TF_DigitacaoPedidoDetalhe::ConfiguraTelaPorSituacao()
{
    // The state is applied as far as it goes; whatever fails in it leaves the rest as it was.
    try {
        const std::string origem = F_DigitacaoPedido->origem;
        auto campo = [this](const char* coluna) { return MainTable->FieldByName(coluna); };
        const bool semOrigem = campo("SEQUENCIAL_PEDIDO_ORIGEM")->IsNull();
        const bool fechado = campo("FECHADO")->AsInteger() == 1;
        const bool distribuicao = campo("DISTRIBUICAO_REDE")->AsInteger() == 1;
        const std::string condicao = campo("CONDICAO_PEDIDO")->AsString();
        // cor ties the enabled state to the background: window color when editable, menu color
        // when not.
        auto cor = [](TWinControl* c, bool habilitado) {
            c->SetEnabled(habilitado);
            c->SetColor(habilitado ? clWindow : clMenu);
        };
        auto colunasDistribuicao = [this](bool editaveis) {
            for (TcxGridDBBandedColumn* c : cxGridDistribuicaoRedeDBBTVQUANTIDADE) {
                c->Options().SetEditing(editaveis);
            }
        };
        // Any origin other than "CA" or "BO" makes the form view-only, apart from exit and the
        // payment history. The species, origin and transfer rules below are then skipped.
        if (origem != "CA" && origem != "BO") {
            HabilitaControles(this, false);
            B_Sair->SetEnabled(true);
            btnSituacaoPagamento->SetEnabled(true);
            return;
        }
        // The order is editable while it is not closed, not FATURADO or CANCELADO, and not
        // re-invoiced unless it was opened from a bulletin.
        if (!fechado && condicao != "FATURADO" && condicao != "CANCELADO" &&
            (!Refaturado(MainTable) || origem == "BO")) {
            B_FecharPedido->SetCaption("&Fechar");
            // After a close or reopen; on opening, the fields keep what the opening gave them.
            if (semOrigem && reaplicandoEstado_) {
                HabilitaControles(this, true);
            }
            // The distribution switch is off for an order with an origin. Otherwise it follows
            // whether the loaded client has a cgc_matriz, and it is on when no client is loaded.
            if (!semOrigem) {
                ckbDistribuicaoRede->SetEnabled(false);
            } else if (Q_Cliente->Active()) {
                ckbDistribuicaoRede->SetEnabled(!Q_Cliente->FieldByName("cgc_matriz")->IsNull());
            } else {
                ckbDistribuicaoRede->SetEnabled(true);
            }
            const bool inserindo = MainTable->State() == dsInsert;
            cor(DBEdit9, inserindo);
            b_secao->SetEnabled(inserindo);
            HabilitaCondicaoPagamento();
            // The price table and DBEdit5 can change only while the order has no items.
            const bool semItens = Q_Item_Pedido->IsEmpty();
            cor(DBEdit5, semItens);
            B_TabelaPreco->SetEnabled(semItens);
            if (distribuicao) {
                colunasDistribuicao(true);
            }
            // Enabling the whole form must not enable what the item buttons' own rule keeps off.
            atualizaBotoesItens();
        } else {
            // A closed order disables the form but keeps the item grid and the payment history
            // usable. An open order that is invoiced or cancelled changes only through the lines
            // below.
            if (fechado) {
                B_FecharPedido->SetCaption("&Reabrir");
                HabilitaControles(this, false);
                cxGridItens->SetEnabled(true);
                btnSituacaoPagamento->SetEnabled(true);
            }
            B_Sair->SetEnabled(true);
            // Reopening stays possible unless the order is FATURADO, or CANCELADO without
            // distribution. Example: CANCELADO with DISTRIBUICAO_REDE 1 keeps the button enabled.
            B_FecharPedido->SetEnabled(!((condicao == "CANCELADO" && !distribuicao) || condicao == "FATURADO"));
            exibeMensagem = false;
            // Any denied invoice (QTD above 0) leaves DBMemo5 and the save button usable and
            // raises exibeMensagem again.
            auto denegada = NovaQuery();
            SqlNotasDenegadas(denegada->SQL());
            denegada->ParamByName("PEDIDO")->SetAsFloat(campo("SEQUENCIAL_PEDIDO")->AsFloat());
            denegada->Open();
            if (denegada->FieldByName("QTD")->AsInteger() > 0) {
                DBMemo5->SetEnabled(true);
                B_Grava->SetEnabled(true);
                exibeMensagem = true;
            }
            // Closed or not, such an order keeps its switch, its stores and their quantities.
            ckbDistribuicaoRede->SetEnabled(false);
            btnDestinos->SetEnabled(false);
            cxGridDistribuicaoRede->SetEnabled(false);
            if (distribuicao) {
                colunasDistribuicao(false);
            }
            atualizaBotoesItens();
        }
        // For an open order with a species, the client's species count is refreshed. Example: a
        // count of 1 locks the species. A count of 0 or 2 leaves it free when the order has no
        // origin and busca_especie_cobranca_venda is 0.
        if (!campo("ID_ESPECIE_COBRANCA")->IsNull() && campo("FECHADO")->AsInteger() == 0) {
            auto especies = NovaQuery();
            SqlQuantidadeEspeciesCliente(especies->SQL());
            especies->ParamByName("CODIGO_CLIENTE")->SetAsFloat(campo("CODIGO_CLIENTE")->AsFloat());
            especies->ParamByName("SEQUENCIAL_CONDICAO_PAGAMENTO")
                ->SetAsFloat(campo("SEQUENCIAL_CONDICAO_PAGAMENTO")->AsFloat());
            especies->Open();
            especie_pagamento_cliente = especies->FieldByName("QTD")->AsInteger();
            const bool livre =
                especie_pagamento_cliente != 1 && semOrigem &&
                F_DigitacaoPedido->Q_Parametros->FieldByName("busca_especie_cobranca_venda")->AsInteger() == 0;
            cor(DBEdit11, livre);
            B_EspeciePagamento->SetEnabled(livre);
        }
        // An order with an origin is never closed here, but it keeps its delivery date editable
        // unless it is FATURADO. The check box shows whether a date is set.
        if (!semOrigem) {
            B_FecharPedido->SetEnabled(false);
            if (condicao != "FATURADO") {
                CheckBox1->SetChecked(!campo("DATA_ENTREGA")->IsNull());
                pnlDataEntrega->SetEnabled(true);
                AdrockDBDateTimeEdit1->SetEnabled(true);
            }
        }
        LiberaObservacoesDistribuicao();
        // An order a transfer generated stays view-only, whatever its condition opened above.
        if (v_gerado_automatico_ordem_transferencia) {
            HabilitaControles(this, false);
            B_Sair->SetEnabled(true);
        }
    } catch (...) {
    }
}

bool TF_DigitacaoPedidoDetalhe::alterarPedido()
{
    const std::string origem = F_DigitacaoPedido->origem;
    const std::string condicao = MainTable->FieldByName("CONDICAO_PEDIDO")->AsString();
    // Any one of these makes the order read-only. A CANCELADO order stays editable only when
    // PossuiPedidosDistribuidos is true, and a re-invoiced one only when opened from a bulletin.
    if (!MainTable->FieldByName("SEQUENCIAL_PEDIDO_ORIGEM")->IsNull() ||
        MainTable->FieldByName("FECHADO")->AsInteger() == 1 ||
        MainTable->FieldByName("SITUACAO_PED")->AsString() == "Faturado" || (Refaturado(MainTable) && origem != "BO") ||
        condicao == "FATURADO" || (condicao == "CANCELADO" && !PossuiPedidosDistribuidos()) ||
        (origem != "CA" && origem != "BO")) {
        return false;
    }
    // Once every check above passes, a stored NUMERO_LACRE still blocks changes.
    return MainTable->FieldByName("NUMERO_LACRE")->IsNull();
}

void TF_DigitacaoPedidoDetalhe::PedidoTransferencia(double SequencialPedido)
{
    auto transferencia = NovaQuery();
    SqlOrdemTransferencia(transferencia->SQL());
    transferencia->ParamByName("PEDIDO")->SetAsFloat(SequencialPedido);
    transferencia->Open();
    // Any row marks the order as made by a transfer order. The flag keeps that value until the
    // next call.
    v_gerado_automatico_ordem_transferencia = !transferencia->IsEmpty();
}

void TF_DigitacaoPedidoDetalhe::BloqueiaPedidoTransferencia()
{
    // The form is locked and the message shown only when PedidoTransferencia last found a
    // transfer; exit stays enabled.
    if (!v_gerado_automatico_ordem_transferencia) {
        return;
    }
    HabilitaControles(this, false);
    B_Sair->SetEnabled(true);
    MessageDlg(
        "Pedido Gerado Automaticamente através do processo de Ordem de Transferência. Somente é permitido "
        "visualizar os dados",
        mtInformation, {mbOK}, 0);
}

bool TF_DigitacaoPedidoDetalhe::NotaOrigemNaoAutorizada()
{
    if (MainTable->FieldByName("SEQUENCIAL_PEDIDO_ORIGEM")->IsNull()) {
        return false;
    }
    // The header's invoice is the one stored with the order.
    auto nota = NovaQuery();
    SqlNotaSaidaAutorizada(nota->SQL());
    nota->ParamByName("PEDIDO")->SetAsFloat(MainTable->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat());
    nota->Open();
    // The result is true when no row comes back, that is, when no authorized outgoing invoice was
    // found.
    return nota->IsEmpty();
}

// ---- The tabs and the commission tab

void TF_DigitacaoPedidoDetalhe::PageControl1Change(TObject* /*Sender*/)
{
    FocaSePuder(PageControl1);
    const bool aFaturar = MainTable->FieldByName("DATA_FATURAMENTO")->IsNull();
    DBMemo5->SetEnabled(aFaturar);
    DBMemo2->SetEnabled(aFaturar);
    TTabSheet* aba = PageControl1->ActivePage();
    // The distribution grid is rebuilt each time its tab opens, and the commissions are read again
    // on every visit.
    if (aba == tabDistribuicaoRede) {
        MontaGradeDistribuicaoRede();
    } else if (aba == tabComissao) {
        Q_ItemComissao->Close();
        // When Q_Item_Pedido is closed, a Null order number is passed.
        Q_ItemComissao->ParamByName("sequencial_pedido")
            ->SetValue(Q_Item_Pedido->Active() ? Q_Item_Pedido->FieldByName("SEQUENCIAL_PEDIDO")->Value()
                                               : Variant::Null());
        Q_ItemComissao->Open();
    }
    LiberaObservacoesDistribuicao();
}

void TF_DigitacaoPedidoDetalhe::Q_ItemComissaoAfterOpen(TDataSet* DataSet)
{
    for (const char* coluna : {"VALOR_BASE", "ALIQUOTA_COMISSAO", "VALOR_COMISSAO"}) {
        // Example: 1234.5 shows as 1,234.50, using the locale's separators.
        DataSet->FieldByName(coluna)->SetDisplayFormat("###,###0.00");
    }
}
