// The list's operations: a new order and a change in the order form, the cancellation with its
// guards, the move to another company, the hand-over to the loading-list screens and to order
// printing, the deletion routines; the checks the loading lists call and the stock query.
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoComum.h"

#include "framework/U_FuncoesBanco.h"
#include "framework/U_FuncoesTela.h"
#include "framework/U_Login_Confirmacao.h"
#include "grid/Grid.h"
#include "loading_lists/U_Adiciona_Pedido_Romaneio.h"
#include "loading_lists/U_Adiciona_Pedido_Romaneio_Carregamento.h"
#include "orders/U_DigitacaoPedidoCancelamento.h"
#include "orders/U_DigitacaoPedidoConsultaSaldo.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "orders/U_DigitacaoPedidoMover.h"
#include "orders/U_DigitacaoPedidoParametroRelatorio.h"
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"
#include "vcl/WinApi.h"

using namespace digitacao_pedido;

// ---- Operations: new, change, cancel, move, loading list, print

namespace {

// A deletion routine's block, its parameters bound as integers.
void ExcluiEmBloco(void (*bloco)(TStringList& sql), std::initializer_list<std::pair<const char*, int>> parametros)
{
    // The block writer fills the SQL first, so each named parameter exists before it is bound;
    // every value goes in through SetAsInteger, which is why the deletion routines take int keys.
    auto q = NovaQuery();
    bloco(q->SQL());
    for (const auto& [nome, valor] : parametros) {
        q->ParamByName(nome)->SetAsInteger(valor);
    }
    q->ExecSQL();
}

// A loading-list screen, created through the application object into its global, for one showing.
template <class Tela>
void MostraMontagemRomaneio(Tela*& global, const std::string& filtro, bool restringe)
{
    Application->CreateForm(global);
    Tela* tela = global;
    const TScopeExit libera([&global, tela] {
        tela->Free();
        global = nullptr;
    });
    tela->vFiltro_digitacao_pedido = filtro;
    if (restringe) {
        SubstituiNoSQL(*tela->Q_PedidosRegiao, "/*FILTRO_PEDIDOS*/", kFiltroPedidosListados);
        SubstituiNoSQL(*tela->Q_PedidosEquipe, "/*FILTRO_PEDIDOS*/", kFiltroPedidosListados);
    }
    tela->ShowModal();
}

}  // namespace

// ChamadaTelaDetalhe is true only while the search button's click runs, and the guard clears it
// even if the search throws. The list is then repositioned on the given order; a null key leaves
// it wherever the search put it.
void TF_DigitacaoPedido::pesquisaNovamente(const Variant& pedido)
{
    {
        ChamadaTelaDetalhe = true;
        const TScopeExit fim([this] { ChamadaTelaDetalhe = false; });
        B_Localiza->Click();
    }
    if (MainTable->Active() && !pedido.IsNull()) {
        (void)MainTable->Locate("SEQUENCIAL_PEDIDO", pedido);
    }
}

// The detail form is freed when this returns, whichever way it ends. novoPedido opens a blank
// record; otherwise abre opens the focused row for change, and novo/altera change only when origem
// is "CA". With both false, neither call is made and only the search again runs, keyed on the row
// focused afterwards.
void TF_DigitacaoPedido::abreDetalhe(bool novoPedido, bool abre)
{
    F_DigitacaoPedidoDetalhe = NewForm<TF_DigitacaoPedidoDetalhe>(this);
    TF_DigitacaoPedidoDetalhe* detalhe = F_DigitacaoPedidoDetalhe;
    const TScopeExit libera([detalhe] { detalhe->Free(); });
    detalhe->realiza_consulta = 1;
    detalhe->btnHabilitaPedido->SetEnabled(false);
    if (novoPedido) {
        novo = true;
        altera = false;
        detalhe->NovoRegistro(MainTable);
    } else if (abre) {
        if (origem == "CA") {
            altera = true;
            novo = false;
        }
        detalhe->AlteraRegistro(MainTable);
    }
    pesquisaNovamente(MainTable->Active() ? MainTable->FieldByName("SEQUENCIAL_PEDIDO")->Value() : Variant::Null());
}

void TF_DigitacaoPedido::B_NovoClick(TObject* /*Sender*/)
{
    abreDetalhe(true, true);
}

void TF_DigitacaoPedido::B_AlteraClick(TObject* Sender)
{
    TF_EntryGrid5::B_AlteraClick(Sender);
    // Runs before any right is read from Q_VerificaPermissao below.
    BuscaPermissaoUsuario();
    if (!MainTable->Active() || MainTable->IsEmpty()) {
        return;
    }
    std::string recusa;
    // Only origem "CA" is checked. An order counts as shipped when CONDICAO_PEDIDO is EXPEDIDO or
    // MODO_EMBARQUE is above 0, and then it needs ALTERAR_PEDIDOS = 1. An unshipped order is
    // approved when its category needs approval, SITUACAO is A and SITUACAO_PED is Aprovado, and
    // then it needs ALTERA_PEDIDO_APROVADO = 1.
    if (origem == "CA") {
        auto campo = [this](const char* nome) { return MainTable->FieldByName(nome); };
        auto direito = [this](const char* nome) { return Q_VerificaPermissao->FieldByName(nome)->AsInteger(); };
        const bool expedido =
            campo("CONDICAO_PEDIDO")->AsString() == "EXPEDIDO" || campo("MODO_EMBARQUE")->AsInteger() > 0;
        if (!expedido) {
            const bool aprovado = campo("CATG_NECESSITA_APROVACAO")->AsString() == "S" &&
                                  campo("SITUACAO")->AsString() == "A" &&
                                  campo("SITUACAO_PED")->AsString() == "Aprovado";
            if (aprovado && direito("ALTERA_PEDIDO_APROVADO") != 1) {
                recusa =
                    "ATENÇÃO! Usuário sem permissão para alterar pedido Aprovado! Verifique as permissões do "
                    "funcionário!";
            }
        } else if (direito("ALTERAR_PEDIDOS") != 1) {
            recusa =
                "ATENÇÃO! Usuário sem permissão para alterar pedido Expedido! Verifique as permissões do "
                "funcionário!";
        }
    }
    if (!recusa.empty()) {
        MessageDlg(recusa, mtWarning, {mbOK}, 0);
    }
    // A refused order still goes through abreDetalhe with abre false: the detail opens nothing,
    // but the list is searched again and relocated.
    abreDetalhe(false, recusa.empty());
    // The refused order stays refused until the user moves to another one: the search again has
    // just given the button back.
    if (!recusa.empty()) {
        B_Altera->SetEnabled(false);
        Altera1->SetEnabled(false);
    }
}

void TF_DigitacaoPedido::B_CancelaClick(TObject* /*Sender*/)
{
    // Before the first search the button stands on an empty list: there is no order to cancel.
    if (!MainTable->Active() || MainTable->IsEmpty()) {
        return;
    }
    if (MessageDlg("Deseja cancelar o pedido selecionado ?", mtConfirmation, {mbYes, mbNo}, 0) != mrYes) {
        return;
    }
    const double pedido = MainTable->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat();
    // An order tied to an occurrence report is refused, and the message carries the report's id.
    Q_VerificaBoletimOcorrencia->Close();
    Q_VerificaBoletimOcorrencia->ParamByName("SEQUENCIAL_PEDIDO")->SetAsFloat(pedido);
    Q_VerificaBoletimOcorrencia->Open();
    if (!Q_VerificaBoletimOcorrencia->IsEmpty()) {
        Recusa("Não é possivel Cancelar o Pedido " + FloatToStr(pedido) +
                   ", ele esta vinculado ao Boletim de Ocorrencia " +
                   FloatToStr(Q_VerificaBoletimOcorrencia->FieldByName("ID_BOLETIM_OCORRENCIA_DEV")->AsFloat()),
               mtWarning);
    }
    // Only a FATURADO order has its invoices counted. A count above 0 is refused; otherwise a
    // second confirmation is asked before cancelling.
    if (MainTable->FieldByName("CONDICAO_PEDIDO")->AsString() == "FATURADO") {
        Q_Nota_Saida->Close();
        Q_Nota_Saida->ParamByName("SEQUENCIAL_PEDIDO")->SetAsFloat(pedido);
        Q_Nota_Saida->Open();
        if (Q_Nota_Saida->FieldByName("QUANTIDADE")->AsInteger() > 0) {
            Recusa("É necessário cancelar a(s) nota(s) referente(s) a este pedido! ", mtWarning);
        }
        if (MessageDlg("Confirma o cancelamento do pedido?", mtConfirmation, {mbYes, mbNo}, 0) != mrYes) {
            return;
        }
    }
    Cancela_Pedido(pedido);
    // Reopens the list after the cancellation dialog and keeps the focus on the same order.
    AtualizaListaMantendoPosicao();
}

void TF_DigitacaoPedido::Cancela_Pedido(double pedido)
{
    TRetornoPedido retorno;
    // The router link is looked up by the list's focused row, not by the pedido argument;
    // B_CancelaClick passes that same row's key. A positive router id calls for an extra
    // confirmation before the dialog.
    verificaPedidoTemRoteirizador(MainTable->FieldByName("CODIGO_EMPRESA")->AsInteger(),
                                  MainTable->FieldByName("SEQUENCIAL_PEDIDO")->AsInteger(), retorno);
    if (retorno.idRoteirizador > 0 &&
        MessageDlg("O pedido que está tentando cancelar está vinculado ao roteirizador " +
                       IntToStr(retorno.idRoteirizador) + ", deseja realmente cancelar o pedido?",
                   mtConfirmation, {mbYes, mbNo}, 0) != mrYes) {
        Abort();
    }
    F_DigitacaoPedidoCancelamento = NewForm<TF_DigitacaoPedidoCancelamento>(nullptr);
    TF_DigitacaoPedidoCancelamento* dialogo = F_DigitacaoPedidoCancelamento;
    const TScopeExit libera([dialogo] { dialogo->Free(); });
    dialogo->pedido = pedido;
    dialogo->ShowModal();
}

void TF_DigitacaoPedido::verificaPedidoTemRoteirizador(int codigoEmpresa, int pedido, TRetornoPedido& retorno)
{
    // The result is reset first, so with no row both ids stay 0 and callers read "no router" from
    // idRoteirizador > 0; with several rows only the first is read.
    retorno = TRetornoPedido{};
    auto q = NovaQuery();
    SqlRetornoRoteirizadorPedido(q->SQL());
    q->ParamByName("SEQUENCIAL_PEDIDO")->SetAsInteger(pedido);
    q->ParamByName("CODIGO_EMPRESA")->SetAsInteger(codigoEmpresa);
    q->Open();
    if (!q->IsEmpty()) {
        retorno.idRoteirizador = q->FieldByName("ID_RETORNO_ROTEIRIZADOR")->AsInteger();
        retorno.idRoteirizadorPedido = q->FieldByName("ID_RETORNO_ROTEIRIZADOR_PEDIDO")->AsInteger();
    }
}

void TF_DigitacaoPedido::AtualizaListaMantendoPosicao()
{
    // The bookmark and key are taken before Close. If the reopened list rejects the bookmark,
    // Locate by the saved key is tried; a null key leaves the list where Open put it. The bookmark
    // is freed on every path.
    TBookmark atual = MainTable->GetBookmark();
    const Variant pedido = MainTable->FieldByName("SEQUENCIAL_PEDIDO")->Value();
    MainTable->Close();
    MainTable->Open();
    // A reopened list numbers its rows anew: the order is found again by its key.
    if (MainTable->BookmarkValid(atual)) {
        MainTable->GotoBookmark(atual);
    } else if (!pedido.IsNull()) {
        (void)MainTable->Locate("SEQUENCIAL_PEDIDO", pedido);
    }
    MainTable->FreeBookmark(atual);
}

void TF_DigitacaoPedido::excluiPedidoRoteirizador(int codigoEmpresa, int idRoteirizadorPedido)
{
    ExcluiEmBloco(SqlExcluiPedidoRoteirizador,
                  {{"ID_RETORNO_ROTEIRIZADOR_PEDIDO", idRoteirizadorPedido}, {"CODIGO_EMPRESA", codigoEmpresa}});
}

void TF_DigitacaoPedido::excluiPedido(int codigoEmpresa, int sequencialPedido)
{
    ExcluiEmBloco(SqlExcluiPedido, {{"SEQUENCIAL_PEDIDO", sequencialPedido}, {"CODIGO_EMPRESA", codigoEmpresa}});
}

void TF_DigitacaoPedido::excluiIntegracao(int /*codigoEmpresa*/, int sequencialPedido)
{
    // The company code is not bound: the integration block is keyed by the order alone.
    ExcluiEmBloco(SqlExcluiIntegracao, {{"SEQUENCIAL_PEDIDO", sequencialPedido}});
}

void TF_DigitacaoPedido::B_MoverPedidoClick(TObject* /*Sender*/)
{
    if (!MainTable->Active() || MainTable->IsEmpty()) {
        return;
    }
    // An order is refused for a move when it is already on a loading list (SEQUENCIAL_ROMANEIO
    // above 0), when it is CANCELADO, or when it is still open (FECHADO 0). The dialog reads the
    // focused row itself.
    const double romaneio = MainTable->FieldByName("SEQUENCIAL_ROMANEIO")->AsFloat();
    if (romaneio > 0) {
        Recusa("Atenção! Não é possível mover este pedido pois o mesmo já foi adicionado no Romaneio " +
                   FloatToStr(romaneio) + "! Por favor verifique.",
               mtWarning);
    }
    if (MainTable->FieldByName("CONDICAO_PEDIDO")->AsString() == "CANCELADO") {
        Recusa("Atenção! Não é possível mover este pedido pois o mesmo encontra-se cancelado! Por favor verifique.",
               mtWarning);
    }
    if (MainTable->FieldByName("FECHADO")->AsInteger() == 0) {
        Recusa("Atenção! Não é possível mover este pedido pois o mesmo encontra-se aberto! Por favor verifique.",
               mtWarning);
    }
    F_DigitacaoPedidoMover = NewForm<TF_DigitacaoPedidoMover>(this);
    TF_DigitacaoPedidoMover* mover = F_DigitacaoPedidoMover;
    const TScopeExit libera([mover] { mover->Free(); });
    mover->ShowModal();
}

std::vector<Variant> TF_DigitacaoPedido::pedidosMostrados(bool somenteMarcados)
{
    // Walks the grid view's rows, not the dataset, so the result holds the orders the grid shows,
    // in view order. With somenteMarcados a row counts only when its SELECIONA cell displays "1".
    // The key is read through the row's record index, and null or empty keys are skipped; an
    // inactive table gives an empty list.
    std::vector<Variant> pedidos;
    if (!MainTable->Active()) {
        return pedidos;
    }
    TcxGridViewData& linhas = view_Pedido->ViewData();
    const int imprime = view_Pedido->GetColumnByFieldName("SELECIONA")->Index();
    TField* chave = MainTable->FieldByName("SEQUENCIAL_PEDIDO");
    for (int i = 0; i < linhas.RowCount(); ++i) {
        TcxCustomGridRecord* linha = linhas.Rows(i);
        if (somenteMarcados && linha->DisplayTexts(imprime) != "1") {
            continue;
        }
        const Variant pedido = view_Pedido->DataController().RecordValue(linha->RecordIndex(), *chave);
        if (!pedido.IsNull() && !VarToStr(pedido).empty()) {
            pedidos.push_back(pedido);
        }
    }
    return pedidos;
}

void TF_DigitacaoPedido::escrevePedidosListados()
{
    // Rebuilds IN-clause key 2 and the valuation list from every dataset row, not from the grid
    // view. A null key is still written to the clause but gets no valuation. posicaoListados maps
    // each key to its slot in valoracaoListados, so a repeated key keeps a single slot.
    LimpaClausulaIn(2);
    valoracaoListados.clear();
    posicaoListados.clear();
    proximaValoracao = 0;
    if (!MainTable->Active() || MainTable->IsEmpty()) {
        return;
    }
    const TBookmark atual = MainTable->GetBookmark();
    MainTable->DisableControls();
    // The guard restores the focused row when its bookmark is still valid and re-enables controls,
    // even if the walk throws.
    const TScopeExit fim([this, &atual] {
        if (MainTable->BookmarkValid(atual)) {
            MainTable->GotoBookmark(atual);
        }
        MainTable->EnableControls();
    });
    for (MainTable->First(); !MainTable->Eof(); MainTable->Next()) {
        const Variant pedido = MainTable->FieldByName("SEQUENCIAL_PEDIDO")->Value();
        InsereClausulaIn(2, pedido);
        if (pedido.IsNull()) {
            continue;
        }
        ValoracaoItens valoracao{pedido.AsFloat(), MainTable->FieldByName("CODIGO_EMPRESA")->Value(),
                                 MainTable->FieldByName("CODIGO_INDICE_TABELA")->Value()};
        const auto [posicao, nova] = posicaoListados.emplace(valoracao.pedido, valoracaoListados.size());
        if (nova) {
            valoracaoListados.push_back(std::move(valoracao));
        } else {
            valoracaoListados[posicao->second] = std::move(valoracao);  // a key listed again: its last row
        }
    }
}

void TF_DigitacaoPedido::B_CarregamentoClick(TObject* /*Sender*/)
{
    // A call that reaches the handler while the button is disabled does nothing.
    if (!B_Carregamento->Enabled()) {
        return;
    }
    auto permissao = NovaQuery();
    SqlPermiteGerarRomaneio(permissao->SQL());
    permissao->Open();
    // The user's right to build loading lists from this screen is checked before anything is
    // written to key 2.
    if (permissao->FieldByName("PERMITE_GERAR_ROM_TELA_PEDIDO")->AsInteger() != 1) {
        Recusa("Atenção! Usuário sem permissão para gerar romaneio! Verifique!", mtWarning);
    }
    LimpaClausulaIn(2);
    int escritos = 0;
    if (MainTable->Active() && !MainTable->IsEmpty()) {
        // The grid's rows are read before the controls go quiet: it does not follow them meanwhile.
        const std::vector<Variant> pedidos = pedidosMostrados(false);
        MainTable->DisableControls();
        const TScopeExit fim([this] {
            MainTable->First();
            MainTable->EnableControls();
        });
        for (const Variant& pedido : pedidos) {
            InsereClausulaIn(2, pedido);
            ++escritos;
        }
    }
    if (Q_Parametros->FieldByName("utiliza_ordem_carregamento")->AsInteger() != 0) {
        // Q_Parametros picks the loading-order screen when utiliza_ordem_carregamento is nonzero.
        // The screen's queries are restricted only when at least one order was written to key 2.
        MostraMontagemRomaneio(F_AdicionaPedidoRomaneioCarregamento, vFiltro_digitacao_pedido, escritos > 0);
    } else {
        MostraMontagemRomaneio(F_AdicionaPedidoRomaneio, vFiltro_digitacao_pedido, escritos > 0);
    }
    // After the screen closes the list is searched again with no order to relocate.
    pesquisaNovamente(Variant::Null());
}

void TF_DigitacaoPedido::B_PrintClick(TObject* Sender)
{
    TF_EntryGrid5::B_PrintClick(Sender);
    if (!MainTable->Active() || MainTable->IsEmpty()) {
        return;
    }
    {
        // The orders are read before the controls go quiet: the grid does not follow them meanwhile.
        std::vector<Variant> pedidos;
        // Prints the marked orders when any are marked, else only the focused one.
        if (ContaPedidosSelecionados() > 0) {
            pedidos = pedidosMostrados(true);
        } else {
            pedidos.push_back(MainTable->FieldByName("SEQUENCIAL_PEDIDO")->Value());
        }
        MainTable->DisableControls();
        TcxDataFilterCriteria& filtro = view_Pedido->DataController().Filter();
        // Guards unwind in reverse order: the print form is freed first, then the dataset filter
        // is removed and controls come back, even when ShowModal throws.
        const TScopeExit fim([this, &filtro] {
            filtro.RemoveFromDataSet();
            MainTable->EnableControls();
        });
        LimpaClausulaIn(2);
        // While the print form is shown, groups are collapsed and the grid's filter is applied to
        // the dataset.
        view_Pedido->ViewData().Collapse(true);
        filtro.ApplyToDataSet();
        Application->CreateForm(F_DigitacaoPedidoParametroRelatorio);
        TF_DigitacaoPedidoParametroRelatorio* impressao = F_DigitacaoPedidoParametroRelatorio;
        const TScopeExit libera([impressao] { impressao->Free(); });
        for (const Variant& pedido : pedidos) {
            InsereClausulaIn(2, pedido);
        }
        SubstituiNoSQL(*impressao->Q_Pedidos, "/*FILTRO*/", kFiltroPedidosImpressao);
        impressao->ShowModal();
    }
    // The items shown under an expanded order are read from key 2 too.
    escrevePedidosListados();
}

// ---- The checks the loading lists call, and the stock query

bool TF_DigitacaoPedido::ValidaTipoFretePedidoRomaneio(double pSequencialRomaneio)
{
    // With the parameter at 0 every loading list passes. Otherwise a REGISTROS value other than 1
    // warns and returns false, while an empty result passes.
    if (Q_Parametros->FieldByName("validar_tipo_frete_romaneio")->AsInteger() == 0) {
        return true;
    }
    auto q = NovaQuery();
    SqlModalidadesFreteRomaneio(q->SQL());
    q->ParamByName("SEQUENCIAL_ROMANEIO")->SetAsFloat(pSequencialRomaneio);
    q->Open();
    if (!q->IsEmpty() && q->FieldByName("REGISTROS")->AsInteger() != 1) {
        MessageBox(0,
                   "Atenção!\rNão podem ser misturados em um mesmo Romaneio pedidos com Modalidades de Frete "
                   "diferentes. Verifique!",
                   "Atenção", MB_ICONWARNING | MB_OK);
        return false;
    }
    return true;
}

bool TF_DigitacaoPedido::validaClienteInadimplenteRomaneio(double codigoCliente, double codigoEmpresa)
{
    auto q = NovaQuery();
    SqlTitulosVencidosCliente(q->SQL());
    q->ParamByName("CODIGO_CLIENTE")->SetAsFloat(codigoCliente);
    q->ParamByName("CODIGO_EMPRESA")->SetAsFloat(codigoEmpresa);
    q->Open();
    // A client with no overdue title passes, and the inclusion is stamped with the database user
    // and the server time.
    if (q->IsEmpty()) {
        usuarioInclusaoRomaneio = UsuarioBanco();
        dataInclusaoRomaneio = DataHoraServidor();
        return true;
    }
    const std::string pergunta = "O cliente \"" + q->FieldByName("CODIGO_CLIENTE")->AsString() + " - " +
                                 q->FieldByName("RAZAO_SOCIAL")->AsString() + "\" possui título vencido desde " +
                                 DateToStr(q->FieldByName("DATA_VENCIMENTO")->AsDateTime()) +
                                 ". Confirma a inclusão deste pedido no Romaneio?";
    // On yes, a second login must connect and hold permiteClienteDevRomaneio, and that login's
    // user is stamped instead. Declining, a failed login, or a user without the right returns
    // false and leaves the stamp as it was.
    if (MessageBox(0, pergunta, ".:Aviso:.", MB_ICONQUESTION | MB_YESNO) != IDYES) {
        return false;
    }
    bool admitido = false;
    try {
        F_Login_Confirmacao = NewForm<TF_Login_Confirmacao>(this);
        // The guard frees and nulls the login form even when ShowModal throws, before the catch
        // turns the exception into Abort.
        const TScopeExit libera([] {
            F_Login_Confirmacao->Free();
            F_Login_Confirmacao = nullptr;
        });
        F_Login_Confirmacao->ShowModal();
        if (F_Login_Confirmacao->conectou) {
            if (F_Login_Confirmacao->permiteClienteDevRomaneio()) {
                usuarioInclusaoRomaneio = F_Login_Confirmacao->Usuario->Text();
                dataInclusaoRomaneio = DataHoraServidor();
                admitido = true;
            } else {
                MessageBox(0,
                           "O usuário informado não possue permissão para incluir Cliente Inadimplente na "
                           "Montagem de Romaneio!",
                           ".:Aviso:.", MB_ICONERROR | MB_OK);
            }
        }
    } catch (...) {
        Abort();
    }
    return admitido;
}

void TF_DigitacaoPedido::B_Pesquisa_PrincipalClick(TObject* /*Sender*/)
{
    // The balance query dialog is shown modally and freed when it closes.
    auto* consulta = NewForm<TF_DigitacaoPedidoConsultaSaldo>(this);
    const TScopeExit libera([consulta] { consulta->Free(); });
    consulta->ShowModal();
}
