// The main loading-list screen's own work: the adds with their Marchant notices, the own-orders
// switch, the hand-over's reversal by delivery order and the question on closing.
#include "loading_lists/U_Adiciona_Pedido_Romaneio.h"

#include "framework/U_Componentes.h"
#include "framework/U_FuncoesBanco.h"
#include "framework/U_FuncoesTela.h"
#include "orders/U_DigitacaoPedido.h"
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"
#include "vcl/Dialogs.h"

// The instance that Global answers; it stays null until assigned.
TF_AdicionaPedidoRomaneio* F_AdicionaPedidoRomaneio = nullptr;

// false selects the screen by order rather than by loading order, and "b_enviar" names the
// hand-over button held as FEnviar, which is aliased below.
TF_AdicionaPedidoRomaneio::TF_AdicionaPedidoRomaneio(TComponent* owner) : TF_MontagemRomaneio(owner, false, "b_enviar")
{
    SetName("F_AdicionaPedidoRomaneio");
    SetCaption("Adiciona Pedido ao Romaneio");
    b_enviar = FEnviar;
    chkMeusPedidos = Cria<TCheckBox>(this, pnlRodape, "chkMeusPedidos");
    chkMeusPedidos->SetCaption("Visualizar Somente  meus Pedidos");

    // The block renumbers the list's orders from the highest loading order down, so orders at 1,
    // 2, 3 become 3, 2, 1. It runs only from OrdenaParaEnvio, inside the hand-over's transaction,
    // because it commits nothing itself.
    Q_Inverte_Ordem = CriaQuery(this, "Q_Inverte_Ordem");
    TStringList& inverte = Q_Inverte_Ordem->SQL();
    inverte.Add("DECLARE");
    inverte.Add("  V_ORDEM NUMBER := 1;");
    inverte.Add("BEGIN");
    inverte.Add("  FOR PEDIDO IN (SELECT /*PRG# 0231*/ SEQUENCIAL_PEDIDO");
    inverte.Add("                   FROM KAVRO_VEN.PEDIDO");
    inverte.Add("                  WHERE SEQUENCIAL_ROMANEIO = :p_sequencial_romaneio");
    inverte.Add("                  ORDER BY ORDEM_CARREGAMENTO DESC) LOOP");
    inverte.Add("    UPDATE KAVRO_VEN.PEDIDO SET ORDEM_CARREGAMENTO = V_ORDEM");
    inverte.Add("     WHERE SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO;");
    inverte.Add("    V_ORDEM := V_ORDEM + 1;");
    inverte.Add("  END LOOP;");
    inverte.Add("END;");

    // Creation maximizes the form, the box reloads the pending orders, and every opening of
    // Q_Pedidos binds the own-orders parameter first.
    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
    chkMeusPedidos->OnClick = [this](TObject* Sender) { chkMeusPedidosClick(Sender); };
    Q_Pedidos->BeforeOpen = [this](TDataSet* d) { Q_PedidosBeforeOpen(d); };
}

TF_AdicionaPedidoRomaneio::~TF_AdicionaPedidoRomaneio() = default;

TF_MontagemRomaneio* TF_AdicionaPedidoRomaneio::Global()
{
    return F_AdicionaPedidoRomaneio;
}

void TF_AdicionaPedidoRomaneio::FormCreate(TObject* Sender)
{
    TF_Single_Form5::FormCreate(Sender);
    SetWindowState(wsMaximized);
}

void TF_AdicionaPedidoRomaneio::AntesDeAbrirPedidos()
{
    // Key 2 of KAVRO.CLAUSULA_IN holds the orders the order list handed over. max(1) gives 1 when
    // any such row exists, which sets FFiltrarData to 0 so the period does not limit them.
    // Anything other than 1 keeps the period filter.
    auto entregues = NovaQuery("select max(1) filtrar_por_pedido from kavro.clausula_in where chave = 2 ");
    entregues->Open();
    FFiltrarData = entregues->FieldByName("filtrar_por_pedido")->AsInteger() == 1 ? 0 : 1;
}

void TF_AdicionaPedidoRomaneio::AposAbrirPedidos()
{
    // A user limited to their own orders gets the box checked and locked. Any other user gets it
    // cleared and free to change.
    const bool proprios = Permissoes()->FieldByName("VISUALIZA_PEDIDOS_USUARIO")->AsInteger() == 1;
    chkMeusPedidos->SetChecked(proprios);
    chkMeusPedidos->SetEnabled(!proprios);
}

void TF_AdicionaPedidoRomaneio::Q_PedidosBeforeOpen(TDataSet* /*DataSet*/)
{
    (void)Permissoes();
    if (TParam* p = Q_Pedidos->FindParam("VISUALIZA_PEDIDOS_USUARIO")) {
        p->SetDataType(ftInteger);
        p->SetValue(Variant(chkMeusPedidos->Checked() ? 1 : 0));
    }
}

void TF_AdicionaPedidoRomaneio::chkMeusPedidosClick(TObject* /*Sender*/)
{
    // FIsEquipe and FIsRegiao stay false until the opening picks the region or team statement.
    if (!FIsEquipe && !FIsRegiao) {
        return;  // not shown yet: the opening loads the orders
    }
    Q_Pedidos->Close();
    // The statement is copied afresh from the team or region template and its filter parameters
    // are set again. Open then binds the box's state through Q_PedidosBeforeOpen, and the
    // unsent-list check runs on the new result.
    Q_Pedidos->SQL().Assign(FIsEquipe ? Q_PedidosEquipe->SQL() : Q_PedidosRegiao->SQL());
    ParametrosFiltroPedidos();
    Q_Pedidos->Open();
    ExisteRomaneioAberto();
}

void TF_AdicionaPedidoRomaneio::Classifica(TSelecao& selecao)
{
    // An order counts as Marchant when its composition is R and its Marchant quantity is positive.
    // Its key is added to textoMarchant with a trailing comma, so orders 10 and 15 read "10, 15, "
    // in the notice.
    const bool marchant = Q_Pedidos->FieldByName("COMPOSICAO")->AsString() == "R" &&
                          Q_Pedidos->FieldByName("QTDE_MARCHANT")->AsFloat() > 0;
    const double pedido = Q_Pedidos->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat();
    if (marchant) {
        selecao.marchant.push_back(pedido);
        selecao.textoMarchant += Chave(pedido) + ", ";
    } else {
        selecao.comuns.push_back(pedido);
    }
}

void TF_AdicionaPedidoRomaneio::b_AdicionaClick(TObject* /*Sender*/)
{
    clausula_in.clear();
    TBookmarkList& selecionados = DBGrid1->SelectedRows();
    // An empty selection is refused before anything changes.
    if (selecionados.Count() == 0) {
        Recusa(kSelecione, mtError);
    }
    TSelecao selecao;
    // The focused row is saved and restored because walking the selection moves the cursor, and
    // the list is obtained on the focused order.
    const TBookmark foco = Q_Pedidos->GetBookmark();
    for (int i = 0; i < selecionados.Count(); ++i) {
        Q_Pedidos->GotoBookmark(selecionados[i]);
        Classifica(selecao);
    }
    Q_Pedidos->GotoBookmark(foco);
    Adiciona(selecao, false);
}

void TF_AdicionaPedidoRomaneio::b_Adiciona_TodosClick(TObject* /*Sender*/)
{
    clausula_in.clear();
    // The pending orders are reloaded first so the batch is every order pending now. The cursor
    // goes back to the first row afterwards.
    RecarregaPedidos();
    TSelecao selecao;
    for (Q_Pedidos->First(); !Q_Pedidos->Eof(); Q_Pedidos->Next()) {
        Classifica(selecao);
    }
    Q_Pedidos->First();
    Adiciona(selecao, true);
}

void TF_AdicionaPedidoRomaneio::Adiciona(TSelecao& selecao, bool porTodos)
{
    // A closed list grid means no list is on screen yet, so one is obtained; otherwise the batch
    // joins the list shown.
    if (!Q_Pedido_Romaneio->Active()) {
        AdicionaNovoRomaneio(selecao, porTodos);
    } else {
        AdicionaRomaneioAberto(selecao);
    }
    AtualizaPesoBotoes();
}

void TF_AdicionaPedidoRomaneio::AdicionaNovoRomaneio(TSelecao& selecao, bool porTodos)
{
    ordem = 1;
    sequencial_romaneio.clear();
    codigo_empresa = 0;
    // Two or more Marchant orders alone are refused. One Marchant order alone becomes the batch of
    // the new list. Marchant orders beside ordinary ones draw a notice, and only the ordinary ones
    // go in: selecting Marchant 10 with ordinary 11 and 12 lists "10, " and adds 11 and 12.
    if (selecao.marchant.size() > 1 && selecao.comuns.empty()) {
        Recusa(kMarchant, mtError);
    }
    if (!selecao.marchant.empty() && !selecao.comuns.empty()) {
        MessageDlg(" É necessário criar um Romaneio para cada Pedido de Representante do tipo Marchant! Os pedidos: " +
                       selecao.textoMarchant + "não serão incluidos no romaneio!",
                   mtInformation, {mbOK});
    }
    CriaRomaneio();
    gbRomaneio->SetCaption(" Romaneio Número - " + sequencial_romaneio);
    // The batch's numbering starts after the list's highest loading order.
    ordem_carregamento = MaiorOrdemCarregamento();
    MontaLote(selecao.comuns.empty() ? selecao.marchant : selecao.comuns, porTodos);
    IncluiLoteNoRomaneio();
}

void TF_AdicionaPedidoRomaneio::AdicionaRomaneioAberto(TSelecao& selecao)
{
    // A list already holding a Marchant order takes no more orders.
    if (Q_Pedido_Romaneio->FieldByName("MARCHANT")->AsFloat() > 0) {
        Recusa("O Romaneio já possui um representante Marchant. Crie um novo Romaneio!! ", mtInformation);
    }
    if (!selecao.marchant.empty()) {
        const std::string aviso =
            " É necessário criar um Romaneio para cada Pedido de Representante do tipo Marchant! Os pedidos: " +
            selecao.textoMarchant + "não serão incluidos no romaneio!";
        // With no other order left to add, the warning is a refusal.
        if (selecao.comuns.empty()) {
            Recusa(aviso, mtInformation);
        }
        MessageDlg(aviso, mtInformation, {mbOK});
    }
    // Only the ordinary orders go in; the Marchant ones were reported above.
    ordem_carregamento = MaiorOrdemCarregamento();
    clausula_in.clear();
    MontaLote(selecao.comuns, false);
    // A list the screen did not pick has been renumbered, so the focus moves to its last row.
    if (IncluiLoteNoRomaneio()) {
        Q_Pedido_Romaneio->Last();
    }
}

bool TF_AdicionaPedidoRomaneio::IncluiLoteNoRomaneio()
{
    // The batch goes in, then the pending orders and the list are reloaded. A picked list keeps
    // the loading orders MontaLote wrote. Any other list is renumbered 1..n in grid order and
    // reopened to show the numbers.
    IncluiPedidoRomaneio(count, sequencialPedidosIncluir, sequencial_romaneio, clausula_in);
    RecarregaPedidos();
    AbreRomaneio();
    if (existe_romaneio) {
        return false;
    }
    Renumera();
    AbreRomaneio();
    return true;
}

// The batch in its order: its keys, and with a picked list (or an add-all) the loading orders
// that follow the list's highest.
void TF_AdicionaPedidoRomaneio::MontaLote(const std::vector<double>& lote, bool numera)
{
    sequencialPedidosIncluir.clear();
    count = 0;
    for (double pedido : lote) {
        // With the highest loading order at 4, orders 21 and 22 get 5 and 6. Without an add-all or
        // a picked list no number is written, though the counter still advances.
        if (numera || existe_romaneio) {
            AtualizaOrdemCarregamento(pedido, ordem_carregamento + 1);
        }
        AcrescentaChave(clausula_in, pedido);
        sequencialPedidosIncluir.push_back(pedido);
        count = static_cast<int>(sequencialPedidosIncluir.size());
        ++ordem_carregamento;
    }
}

void TF_AdicionaPedidoRomaneio::IncluiPedidoRomaneio(int Quantidade, const std::vector<double>& Pedidos,
                                                     const std::string& Romaneio, const std::string& /*Chaves*/)
{
    // The key text is not used. The Null loading order means IncluiLote writes none, leaving the
    // numbering to MontaLote or Renumera.
    IncluiLote(Lote(Quantidade, Pedidos), Romaneio, Variant::Null());
}

bool TF_AdicionaPedidoRomaneio::ConsultaRegistro()
{
    // The registry check runs only when the consultation for ROMANEIO is enabled for the company
    // on the list's current row.
    return ConsultaSefazHabilitada("ROMANEIO", Q_Pedido_Romaneio->FieldByName("CODIGO_EMPRESA")->AsFloat(), 0);
}

void TF_AdicionaPedidoRomaneio::OrdenaParaEnvio(double Romaneio)
{
    Q_Inverte_Ordem->Close();
    // The parameter row is looked up for the company chosen on the order list, not for the list's
    // own company.
    auto parametros = NovaQuery(
        "SELECT /*PRG# 0231*/ UTILIZA_ORDEM_ENTREGA FROM KAVRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");
    TParam* empresa = parametros->ParamByName("CODIGO_EMPRESA");
    empresa->SetDataType(ftInteger);
    empresa->SetValue(F_DigitacaoPedido->ComboEmpresa->KeyValue());
    parametros->Open();
    // Without a parameter row, the refusal stops the hand-over inside its transaction.
    if (parametros->IsEmpty()) {
        Recusa("É necessário configurar o tipo da ordem do romaneio \rno programa de parâmetros de vendas. ",
               mtWarning);
    }
    // Loading by delivery order reverses the list, so the order placed last is loaded first.
    if (parametros->FieldByName("UTILIZA_ORDEM_ENTREGA")->AsInteger() == 1) {
        Q_Inverte_Ordem->ParamByName("p_sequencial_romaneio")->SetAsFloat(Romaneio);
        Q_Inverte_Ordem->ExecSQL();
    }
}

void TF_AdicionaPedidoRomaneio::FormClose(TObject* /*Sender*/, TCloseAction& Action)
{
    // With no list, or an empty one, the form closes without asking.
    if (!Q_Pedido_Romaneio->Active() || Q_Pedido_Romaneio->IsEmpty()) {
        return;
    }
    // Whatever stops the sending keeps the form open; a refusal has shown its message already.
    const TScopeFail fica([&Action] { Action = caNone; });
    // An EAbort is caught here, so the scope ends normally and the guard does not fire. Any other
    // exception fires the guard and still propagates. When sending or emptying ends normally, the
    // form closes.
    try {
        if (MessageDlg("Deseja enviar o romaneio gerado para expedição ?", mtConfirmation, {mbYes, mbNo}) == mrYes) {
            b_EnviarClick(this);
        } else {
            b_Remove_TodosClick(this);
        }
    } catch (const EAbort&) {
        Action = caNone;
    }
}

void TF_AdicionaPedidoRomaneio::b_Sair22Click(TObject* /*Sender*/)
{
    // Close goes through FormClose, so a list with orders still brings the question before
    // leaving.
    Close();
}
