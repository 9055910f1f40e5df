// The client's credit on the order form: the situation box, the credit, per-order and per-day limit
// checks, the replicated-history refresh, the credit request, the registry consultation and the
// registry hold released by hand.
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "orders/U_DigitacaoPedidoDetalheComum.h"

#include "approvals/U_Solicita_Alteracao_Limite_Credito.h"
#include "approvals/U_Solicita_Alteracao_Limite_Credito_Detalhe.h"
#include "db/TransactionGuard.h"
#include "framework/U_FuncoesBanco.h"
#include "framework/U_Login_Confirmacao.h"
#include "framework/U_MotivoSintegra.h"
#include "framework/U_FuncoesTela.h"
#include "grid/BandedTableView.h"
#include "grid/Column.h"
#include "grid/Editors.h"
#include "grid/Grid.h"
#include "grid/TableView.h"
#include "orders/U_DigitacaoPedido.h"
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"
#include "vcl/Dialogs.h"
#include "vcl/Graphics.h"
#include "vcl/WinApi.h"

using namespace detalhe_pedido;

// ---- The credit situation and the limits

void TF_DigitacaoPedidoDetalhe::AtualizaSituacaoCreditoCliente()
{
    // Resizes the situation box before anything reloads. The credit query is closed before the
    // client is reopened because its SQL text is replaced below, and its CODIGO_CLIENTE parameter
    // comes from Q_Cliente.
    AjustaPainelSituacaoCliente();
    Q_Credito_Cliente->Close();
    Q_Cliente->Close();
    Q_Cliente->ParamByName("CODIGO_ENTIDADE")->SetValue(MainTable->FieldByName("CODIGO_ENTIDADE_CLIENTE")->Value());
    Q_Cliente->ParamByName("CODIGO_EMPRESA")->SetValue(MainTable->FieldByName("CODIGO_EMPRESA")->Value());
    Q_Cliente->Open();
    // When no client row matches, Q_Credito_Cliente is left closed. Callers that test Active()
    // will then try the whole load again on their next check.
    if (Q_Cliente->IsEmpty()) {
        return;
    }
    // A value of "1" picks the replicated SQL. The text is copied from one of two template
    // queries, so every parameter set with ParamByName below must exist in both. Only
    // sequencial_pedido may be absent.
    const bool replicado = VarToStr(vUtilizaLimiteCreditoRpl) == "1";
    Q_Credito_Cliente->SQL().Assign((replicado ? Q_CreditoClienteRPL : Q_CreditoCliente)->SQL());
    // The history refresh runs only while vExecutouAtualizacaoLimiteCredCliente is false.
    // atualizaHistoricoCredito sets the flag, and only the refresh button clears it, so normally
    // the procedure runs once per form. It needs Q_Cliente open because it reads codigo_cliente.
    if (replicado && !vExecutouAtualizacaoLimiteCredCliente &&
        !Trim(MainTable->FieldByName("codigo_entidade_cliente")->AsString()).empty()) {
        atualizaHistoricoCredito();
    }
    Q_Credito_Cliente->ParamByName("CODIGO_CLIENTE")->SetValue(Q_Cliente->FieldByName("CODIGO_CLIENTE")->Value());
    // FindParam returns null when one of the two SQL texts has no such parameter, and the order
    // number is then skipped.
    if (TParam* pedido = Q_Credito_Cliente->Params().FindParam("sequencial_pedido")) {
        pedido->SetAsFloat(MainTable->FieldByName("sequencial_pedido")->AsFloat());
    }
    for (const char* p :
         {"data_entrega", "sequencial_condicao_pagamento", "codigo_empresa", "sequencial_categoria_pedido"}) {
        Q_Credito_Cliente->ParamByName(p)->SetValue(MainTable->FieldByName(p)->Value());
    }
    Q_Credito_Cliente->Open();
}

// Prepares the procedure and sets the client and company once. The loop below then reuses those
// values on every try.
void TF_DigitacaoPedidoDetalhe::atualizaHistoricoCredito()
{
    prcAtualizaHistCreditoCliente->Prepare();
    prcAtualizaHistCreditoCliente->ParamByName("P_CODIGO_CLIENTE")
        ->SetValue(Q_Cliente->FieldByName("codigo_cliente")->Value());
    prcAtualizaHistCreditoCliente->ParamByName("P_EMPRESA_LOCAL")
        ->SetValue(MainTable->FieldByName("codigo_empresa")->Value());
    TCustomConnection& conexao = MainTable->GetConnection();
    // The loop makes at most three tries and stops early only when the procedure reports
    // P_ATUALIZOU = 1. An exception waits one second and the loop goes on. After three tries
    // without a 1, the flag below is still set, so the refresh is not retried automatically.
    for (int tentativa = 0; tentativa < 3; ++tentativa) {
        // Commits only a transaction of its own: inside a save the refresh goes with the save.
        TTransactionGuard transacao(conexao);
        bool atualizou = false;
        try {
            // The output is reset before each run, so the value read back comes from this
            // execution.
            prcAtualizaHistCreditoCliente->ParamByName("P_ATUALIZOU")->SetAsFloat(0);
            prcAtualizaHistCreditoCliente->ExecProc();
            atualizou = prcAtualizaHistCreditoCliente->ParamByName("P_ATUALIZOU")->AsInteger() == 1;
        } catch (const Exception&) {
            Pausa(1000);
        }
        // Commits even after a caught exception, so each try closes the transaction it opened.
        transacao.Commit();
        if (atualizou) {
            break;
        }
    }
    // Set whether or not any try succeeded.
    vExecutouAtualizacaoLimiteCredCliente = true;
}

bool TF_DigitacaoPedidoDetalhe::UltrapassouLimiteCredito(double valorPendente, bool atualizaItem)
{
    // Orders with charging species "CT" are never refused on credit.
    if (MainTable->FieldByName("TIPO_ESPECIE_COBRANCA")->AsString() == "CT") {
        return false;
    }
    // In non-replicated mode every check reloads fresh figures. In replicated mode an already open
    // dataset is reused as it is.
    if (!Q_Credito_Cliente->Active() || VarToStr(vUtilizaLimiteCreditoRpl) == "0") {
        AtualizaSituacaoCreditoCliente();
    }
    const double disponivel = Q_Credito_Cliente->FieldByName("valor_disponivel")->AsFloat();
    // With atualizaItem, the available credit is written into the current item, which is put into
    // edit first when needed.
    if (atualizaItem) {
        if (!Editando(Q_Item_Pedido)) {
            Q_Item_Pedido->Edit();
        }
        Q_Item_Pedido->FieldByName("LIMITE_CREDITO_CLIENTE")->SetAsFloat(disponivel);
    }
    // The category is read from F_DigitacaoPedido's main table, not from this form's.
    Q_Categoria->Close();
    Q_Categoria->ParamByName("sequencial_categoria_pedido")
        ->SetValue(F_DigitacaoPedido->MainTable->FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO")->Value());
    Q_Categoria->Open();
    // The check refuses only when the category blocks by limit, the client is flagged for blocking
    // and the pending value alone exceeds the available credit. For example, with 1000 available,
    // 1200 refuses and 1000 passes. Unlike the per-order check, the order total is not added.
    return Q_Categoria->FieldByName("BLOQUEIO_POR_LIMITE")->AsInteger() == 1 &&
           Q_Credito_Cliente->FieldByName("bloqueio_limite_cliente")->AsInteger() == 1 && valorPendente > disponivel;
}

// A positive client limit wins. A negative client limit means no limit, even if the network has
// one. Zero falls back to the network limit. Examples: client 2000 gives 2000; client 0 with
// network 5000 gives 5000; client -1 with network 5000 gives 0.
double TF_DigitacaoPedidoDetalhe::limitePedido()
{
    // Any failure reading the limits reads as no limit.
    try {
        if (!Q_Credito_Cliente->Active()) {
            AtualizaSituacaoCreditoCliente();
        }
        const double cliente = Q_Credito_Cliente->FieldByName("valor_limite_pedido")->AsFloat();
        if (cliente > 0) {
            return cliente;
        }
        if (cliente < 0) {
            return 0;
        }
        const double rede = Q_Credito_Cliente->FieldByName("valor_limite_pedido_rede")->AsFloat();
        return rede > 0 ? rede : 0;
    } catch (const Exception&) {
        return 0;
    }
}

bool TF_DigitacaoPedidoDetalhe::UltrapassouLimitePedido(double valorPendente)
{
    if (MainTable->FieldByName("TIPO_ESPECIE_COBRANCA")->AsString() == "CT") {
        return false;
    }
    // A limit of 0 is never exceeded. With a limit of 5000, a total of 4000 and 1500 pending, 5000
    // < 5500 refuses; with 1000 pending the sums are equal and the order passes.
    const double limite = limitePedido();
    return limite > 0 && limite < MainTable->FieldByName("valor_total")->AsFloat() + valorPendente;
}

bool TF_DigitacaoPedidoDetalhe::UltrapassouLimiteDia(double valorPendente)
{
    if (!Q_Credito_Cliente->Active()) {
        AtualizaSituacaoCreditoCliente();
    }
    // Q_Pedidos_Dia receives the client, this order, the emission day without its time, and the
    // network limit. Its VALOR_TOTAL is then added to this order's figures.
    Q_Pedidos_Dia->Close();
    Q_Pedidos_Dia->ParamByName("P_CODIGO_CLIENTE")->SetValue(Q_Cliente->FieldByName("CODIGO_CLIENTE")->Value());
    Q_Pedidos_Dia->ParamByName("P_SEQUENCIAL_PEDIDO")->SetValue(MainTable->FieldByName("SEQUENCIAL_PEDIDO")->Value());
    Q_Pedidos_Dia->ParamByName("P_DATA_EMISSAO")
        ->SetAsDateTime(DateOf(MainTable->FieldByName("DATA_EMISSAO")->AsDateTime()));
    Q_Pedidos_Dia->ParamByName("LIMITE_REDE")
        ->SetValue(Q_Credito_Cliente->FieldByName("valor_limite_pedido_rede")->Value());
    Q_Pedidos_Dia->Open();
    const double outros = Q_Pedidos_Dia->FieldByName("VALOR_TOTAL")->AsFloat();
    // Example: other orders 3000, this order 1500, pending 600, limit 5000 gives 5100 > 5000, so
    // the order is refused.
    const double limite = limitePedido();
    // A day already used up is exceeded too: the client cannot go on buying.
    return limite > 0 && limite < outros + MainTable->FieldByName("valor_total")->AsFloat() + valorPendente;
}

std::string TF_DigitacaoPedidoDetalhe::recusaCreditoItem(double valor)
{
    // Q_Cliente is reopened for the order's current client and company, so a client changed on the
    // form is the one checked.
    Q_Cliente->Close();
    Q_Cliente->ParamByName("CODIGO_ENTIDADE")->SetValue(MainTable->FieldByName("CODIGO_ENTIDADE_CLIENTE")->Value());
    Q_Cliente->ParamByName("CODIGO_EMPRESA")->SetValue(MainTable->FieldByName("CODIGO_EMPRESA")->Value());
    Q_Cliente->Open();
    return recusaLimitesCredito(valor);
}

// The credit limit is checked first. Then only one of the two order limits applies: the per-day
// limit when TIPO_LIMITE_PEDIDO is "D", otherwise the per-order limit. The first refusal text is
// returned, or an empty string when nothing is exceeded. Q_Cliente must already be open.
std::string TF_DigitacaoPedidoDetalhe::recusaLimitesCredito(double valor)
{
    if (UltrapassouLimiteCredito(valor, true)) {
        return "Valor do Pedido Ultrapassou o limite de Crédito do Cliente !";
    }
    if (Q_Cliente->FieldByName("TIPO_LIMITE_PEDIDO")->AsString() == "D") {
        if (UltrapassouLimiteDia(valor)) {
            return "Valor do Pedido Ultrapassou o limite por Dia do Cliente !";
        }
    } else if (UltrapassouLimitePedido(valor)) {
        return "Valor do Pedido Ultrapassou o limite por Pedido do Cliente !";
    }
    return "";
}

void TF_DigitacaoPedidoDetalhe::AjustaPainelSituacaoCliente()
{
    // The height is the payment panel's height when it is visible, plus the due-dates panel's
    // height when it is visible, plus 168. With the payment panel hidden and the request button
    // shown, this gives 35 + 168 = 203.
    int altura = pnlSituacaoPagamento->Visible() ? pnlSituacaoPagamento->Height() : 0;
    // When the request button is hidden, the due-dates panel shrinks by the button's height.
    pnlVencimentos->SetHeight(B_SolicitaCredito->Visible() ? 35 : 35 - B_SolicitaCredito->Height());
    altura += (pnlVencimentos->Visible() ? pnlVencimentos->Height() : 0) + 168;
    pnlSituacao->SetHeight(116);
    gbSituacaoCliente->SetHeight(altura);
    // The registry box is placed directly under the situation box.
    gbConsultaSefaz->SetTop(gbSituacaoCliente->Top() + gbSituacaoCliente->Height());
}

void TF_DigitacaoPedidoDetalhe::ExibeCreditoRede()
{
    // Network figures are shown when the client has a head-office CGC and is not set to ignore the
    // head office's limit. Otherwise the client's own figures are shown. The two label sets are
    // never visible together.
    const bool rede = !Q_Cliente->FieldByName("CGC_MATRIZ")->AsString().empty() &&
                      Q_Cliente->FieldByName("IGNORAR_LIMITE_CREDITO_MATRIZ")->AsInteger() != 1;
    for (TDBText* t : {dbLimitePedidoR, dbLimiteCreditoR, dbTolLimiteCreditoR, dbDebitoR, dbSaldoR, dbPedPendenteR}) {
        t->SetVisible(rede);
    }
    for (TDBText* t : {dbLimiteCreditoC, dbTolLimiteCreditoC, dbSaldoC, dbLimitePedidoC, dbPedPendenteC}) {
        t->SetVisible(!rede);
    }
    if (rede) {
        // Distribution can be switched only for a network client on an order that was not
        // generated from another one. Otherwise the box is unchecked and disabled.
        ckbDistribuicaoRede->SetEnabled(MainTable->FieldByName("SEQUENCIAL_PEDIDO_ORIGEM")->IsNull());
    } else {
        ckbDistribuicaoRede->SetChecked(false);
        ckbDistribuicaoRede->SetEnabled(false);
    }
}

void TF_DigitacaoPedidoDetalhe::Q_Credito_ClienteAfterOpen(TDataSet* DataSet)
{
    for (const char* campo :
         {"valor_limite_pedido_rede", "valor_limite_pedido", "valor_debito_total", "valor_credito_total",
          "valor_disponivel", "valor_disponivel_exibicao", "valor_debito_financeiro", "valor_tolerancia_ctg",
          "valor_debito_pedidos_pendentes", "VALOR_DEBITO_PED_EXIBICAO"}) {
        DataSet->FieldByName(campo)->SetDisplayFormat("#,###,###,##0.00");
    }
    // The update note turns red when situacao_atualizacao is 0. The balance is navy when positive
    // and red when zero or negative.
    dbObsAtualizacaoLimiteCredito->Font().SetColor(
        DataSet->FieldByName("situacao_atualizacao")->AsInteger() == 0 ? clRed : clBlack);
    const TColor saldo = DataSet->FieldByName("valor_disponivel")->AsFloat() > 0 ? clNavy : clRed;
    dbSaldoC->Font().SetColor(saldo);
    dbSaldoR->Font().SetColor(saldo);
    // Analysis form 2 shows the logo and hides the note, the refresh button and the request
    // button. It returns before the request-button query, so that button stays hidden.
    if (DataSet->FieldByName("forma_analise_credito")->AsInteger() == 2) {
        pnlLogoAnaliseCredito->SetVisible(true);
        dbObsAtualizacaoLimiteCredito->SetVisible(false);
        btnAtualizaLimiteCredito->SetVisible(false);
        B_SolicitaCredito->SetVisible(false);
        Q_LogoAnaliseCredito->Close();
        Q_LogoAnaliseCredito->ParamByName("codigo_cliente")->SetValue(DataSet->FieldByName("codigo_cliente")->Value());
        Q_LogoAnaliseCredito->Open();
        return;
    }
    pnlLogoAnaliseCredito->SetVisible(false);
    Q_LogoAnaliseCredito->Close();
    // In non-replicated mode the note and the refresh button are not made visible here, so they
    // keep their previous state.
    if (VarToStr(vUtilizaLimiteCreditoRpl) == "1") {
        dbObsAtualizacaoLimiteCredito->SetVisible(true);
        btnAtualizaLimiteCredito->SetVisible(true);
    }
    Q_ValidaBotaoSolicitaCredito->Close();
    Q_ValidaBotaoSolicitaCredito->ParamByName("CODIGO_EMPRESA")->SetValue(EmpresaAtual());
    Q_ValidaBotaoSolicitaCredito->Open();
    // The company's settings decide the button separately: one column controls whether it is
    // shown, the other whether it can be clicked.
    B_SolicitaCredito->SetVisible(
        Q_ValidaBotaoSolicitaCredito->FieldByName("ATIVAR_CONTROLE_ANALI_CREDITO")->AsInteger() == 1);
    B_SolicitaCredito->SetEnabled(Q_ValidaBotaoSolicitaCredito->FieldByName("SOLICITAR_CREDITO")->AsInteger() == 1);
}

void TF_DigitacaoPedidoDetalhe::Q_Credito_RedeAfterOpen(TDataSet* DataSet)
{
    for (const char* campo : {"LIMITE_PEDIDO", "LIMITE_CREDITO", "LIMITE_DEBITO", "SALDO", "PEDIDOS_PENDENTES"}) {
        DataSet->FieldByName(campo)->SetDisplayFormat("#,###,###,##0.00");
    }
}

void TF_DigitacaoPedidoDetalhe::btnAtualizaLimiteCreditoClick(TObject* /*Sender*/)
{
    if (Application->MessageBox(
            "Deseja sincronizar os dados do cliente (Informações de Crédito) de acordo com a Matriz?",
            ".:: Atenção ::.", MB_YESNO | MB_ICONWARNING) != IDYES) {
        return;
    }
    if (Trim(MainTable->FieldByName("CODIGO_CLIENTE")->AsString()).empty()) {
        Application->MessageBox("É necessário informar o cliente para poder atualizar a Situação !!",
                                ".:: Advertência ::.", MB_ICONWARNING);
        FocaPrimeiro({DBEdit4, Panel_AgenteCliente});
        return;
    }
    // If the figures were already refreshed and the user answers no, the flag stays set. The call
    // below then reloads the figures without running the procedure again.
    if (vExecutouAtualizacaoLimiteCredCliente &&
        Application->MessageBox("O cliente deste pedido já atualizou os dados recentemente. Deseja realmente atualizar "
                                "os dados novamente?",
                                ".:: Atenção ::.", MB_YESNO | MB_ICONWARNING) == IDYES) {
        vExecutouAtualizacaoLimiteCredCliente = false;
    }
    AtualizaSituacaoCreditoCliente();
}

void TF_DigitacaoPedidoDetalhe::B_SolicitaCreditoClick(TObject* /*Sender*/)
{
    if (MainTable->FieldByName("CODIGO_ENTIDADE_CLIENTE")->IsNull()) {
        MessageDlg("É Necessário Selecionar um Cliente Para Solicitar Crédito", mtInformation, {mbOK}, 0);
        FocaPrimeiro({DBEdit4});
        return;
    }
    Application->CreateForm(F_Solicita_Alteracao_Limite_Credito);
    // The request form is freed on every way out of this method, so it lives only for the call
    // below.
    const TScopeExit libera([] {
        if (F_Solicita_Alteracao_Limite_Credito != nullptr) {
            F_Solicita_Alteracao_Limite_Credito->Free();
        }
    });
    F_Solicita_Alteracao_Limite_Credito_Detalhe->DadosCliente(MainTable->FieldByName("CODIGO_CLIENTE")->AsFloat(),
                                                              "PD");
}

// ---- The registry consultation and the registry hold

bool TF_DigitacaoPedidoDetalhe::ativaConsultaSEFAZ(double categoriaPedido)
{
    // Returns false when the consultation is off for this company and client. Category 0 accepts
    // any order. Any other category passes only when the category query returns a row.
    if (!ConsultaSefazHabilitada("PEDIDO", MainTable->FieldByName("codigo_empresa")->AsFloat(),
                                 MainTable->FieldByName("ID_ENTIDADE_CLIENTE")->AsFloat())) {
        return false;
    }
    if (categoriaPedido == 0) {
        return true;
    }
    auto categoria = NovaQuery();
    SqlCategoriaConsultaSefaz(categoria->SQL());
    categoria->ParamByName("categoria")->SetAsFloat(categoriaPedido);
    categoria->Open();
    return !categoria->IsEmpty();
}

void TF_DigitacaoPedidoDetalhe::btnHabilitaPedidoClick(TObject* /*Sender*/)
{
    const std::string situacao = MainTable->FieldByName("SITUACAO_SINTEGRA")->AsString();
    // Orders in situation B, H or F cannot be enabled by hand. The message quotes the caption
    // currently shown. "F" is also the value set below, so an order cannot be enabled twice.
    if (situacao == "B" || situacao == "H" || situacao == "F") {
        MessageDlg("Não é possivel Habilitar o pedido por que o pedido esta com a situação: " +
                       txtSituacaoConsultaSefaz->Caption(),
                   mtWarning, {mbOK}, 0);
        return;
    }
    // The permission is the LIBERA_PEDIDO_SEM_SINTEGRA value of the row whose USERNAME is the
    // trimmed database user.
    const Variant direito =
        BuscaValor("KAVRO_RH.FUNCIONARIO", "LIBERA_PEDIDO_SEM_SINTEGRA", "USERNAME", "", Variant(Trim(UsuarioBanco())));
    if (VarToStr(direito) != "1") {
        Recusa("Usuário sem permissão para Habilitar o Pedido", mtWarning);
    }
    F_Login_Confirmacao = NewForm<TF_Login_Confirmacao>(this);
    // The global pointer is cleared before the form is freed, so no code reaches a freed login
    // form through it.
    const TScopeExit liberaLogin([] {
        TF_Login_Confirmacao* login = F_Login_Confirmacao;
        F_Login_Confirmacao = nullptr;
        login->Free();
    });
    try {
        F_Login_Confirmacao->ShowModal();
        // When the login confirmation fails, the method returns and the login form is freed by the
        // scope exit.
        if (!F_Login_Confirmacao->conectou) {
            return;
        }
        F_MotivoSintegra = NewForm<TF_MotivoSintegra>(Application);
        // The reason form goes and the order is stored and edited again however the dialog ended.
        const TScopeExit fecha([this] {
            TF_MotivoSintegra* motivo = F_MotivoSintegra;
            F_MotivoSintegra = nullptr;
            motivo->Free();
            Grava();
            Altera();
        });
        F_MotivoSintegra->ShowModal();
        // On confirmation the order is put in edit and marked "F", the reason is recorded against
        // the client and the button is disabled. The save in the scope exit stores the change.
        if (F_MotivoSintegra->ok) {
            txtSituacaoConsultaSefaz->SetCaption("HABILITADO PELO USUÁRIO");
            if (!Editando(MainTable)) {
                MainTable->Edit();
            }
            MainTable->FieldByName("SITUACAO_SINTEGRA")->SetAsString("F");
            RegistraOcorrenciaHabilitacao(F_MotivoSintegra->Memo1->Text(),
                                          MainTable->FieldByName("CODIGO_CLIENTE")->AsFloat());
            btnHabilitaPedido->SetEnabled(false);
        }
    } catch (...) {
        // Any exception becomes Abort. The reason form's scope exit has already run during
        // unwinding, and the login form is freed as Abort leaves the method.
        Abort();
    }
}

void TF_DigitacaoPedidoDetalhe::RegistraOcorrenciaHabilitacao(const std::string& Motivo, double CodigoCliente)
{
    // Inserts one occurrence row with the client and the reason's text. It runs in whatever
    // transaction the connection is in.
    auto ocorrencia = NovaQuery();
    SqlInsereOcorrenciaHabilitacao(ocorrencia->SQL());
    ocorrencia->ParamByName("CODIGO_CLIENTE")->SetAsFloat(CodigoCliente);
    ocorrencia->ParamByName("HISTORICO")->SetAsString(Motivo);
    ocorrencia->ExecSQL();
}
