// The order search as the user runs it from the filter panel: the periods around the server's day,
// the number search that leaves period and situations aside, the lookups that name the value, the
// box families, and values that always travel bound.
#include <gtest/gtest.h>

#include "grid/Grid.h"
#include "rtl/SysUtils.h"
#include "support/Pedidos.h"
#include "support/SearchDialogs.h"
#include "vcl/Forms.h"

using pedidostest::Colunas;
using pedidostest::PedidosTest;

namespace {

// Adds to PedidosTest a driver over the list form, orders dated by day, and a fixed server clock;
// the tests below build their data and the clock through these helpers before searching.
class OrderSearchTest : public PedidosTest {
protected:
    // Each call builds a fresh driver over the list form, and Pick, Click, Type, Focus and Key
    // chain on it.
    FormDriver Tela() { return FormDriver(Lista()); }
    // The order "<n>" emitted on `data`.
    void PedidoEm(int sequencial, TDateTime data, const Colunas& colunas = {})
    {
        // The caller's columns are copied so its map stays unchanged, and any DATA_EMISSAO they
        // hold is replaced. For example, 12 June 2024 becomes TO_DATE('12/06/2024', 'DD/MM/YYYY').
        Colunas todas = colunas;
        todas["DATA_EMISSAO"] = "TO_DATE('" + FormatDateTime("dd/mm/yyyy", data) + "', 'DD/MM/YYYY')";
        Pedido(sequencial, todas);
    }
    void ServidorEm(TDateTime dia)
    {
        // Every read of the server clock gives `dia` at 10:00, so each period is reckoned from
        // that day.
        Db().SetClock([dia] { return dia + EncodeTime(10, 0, 0, 0); });
    }
};

TEST_F(OrderSearchTest, EachPeriodListsTheOrdersOfItsDaysBothEndsIncluded)
{
    // One period per case: the server's day, the caption picked in ComboPeriodo, and the first and
    // last day the period must cover.
    struct Caso {
        const char* nome;
        TDateTime servidor;
        const char* periodo;
        TDateTime inicio;
        TDateTime fim;
    };
    // From Wednesday 12 June 2024, "Esta Semana" runs from Monday 10 June, and "Semana Passada"
    // runs from 3 to 9 June.
    const TDateTime quarta = EncodeDate(2024, 6, 12);
    const Caso casos[] = {
        {"today", quarta, "Hoje", quarta, quarta},
        {"yesterday", quarta, "Ontem", EncodeDate(2024, 6, 11), EncodeDate(2024, 6, 11)},
        {"this week", quarta, "Esta Semana", EncodeDate(2024, 6, 10), quarta},
        {"last week", quarta, "Semana Passada", EncodeDate(2024, 6, 3), EncodeDate(2024, 6, 9)},
        {"this month", quarta, "Este Mês", EncodeDate(2024, 6, 1), quarta},
        {"last month", quarta, "Mês Passado", EncodeDate(2024, 5, 1), EncodeDate(2024, 5, 31)},
        {"last week from a Monday", EncodeDate(2024, 6, 10), "Semana Passada", EncodeDate(2024, 6, 3),
         EncodeDate(2024, 6, 9)},
        {"last month from 1 March of a leap year", EncodeDate(2024, 3, 1), "Mês Passado", EncodeDate(2024, 2, 1),
         EncodeDate(2024, 2, 29)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The table is emptied on each pass, so only this case's four orders can be listed.
        Executa("DELETE FROM KAVRO_VEN.PEDIDO;\nCOMMIT;");
        ServidorEm(c.servidor);
        // Orders 1 and 4 fall one day outside the period and orders 2 and 3 on its ends, so only
        // {"3", "2"} may be listed, highest number first. For "Hoje" both ends are 12 June.
        PedidoEm(1, c.inicio - 1);
        PedidoEm(2, c.inicio);
        PedidoEm(3, c.fim);
        PedidoEm(4, c.fim + 1);
        Tela().Pick("ComboPeriodo", c.periodo).Click("B_Localiza");
        EXPECT_EQ(Listados(), (std::vector<std::string>{"3", "2"}));
        // A preset period keeps the date panel hidden. Only the custom period below shows it and
        // puts the focus on "Data".
        EXPECT_FALSE(Lista().pnData->Visible());
    }
    Tela().Pick("ComboPeriodo", "Periodo Personalizado");
    EXPECT_TRUE(Lista().pnData->Visible());
    EXPECT_EQ(Tela().FocusedName(), "Data");
}

TEST_F(OrderSearchTest, ANumberSearchFindsTheOrderWhateverItsDateAndSituationAndEnterOrTabOpensIt)
{
    PedidoEm(1001, EncodeDate(2024, 1, 1), {{"SITUACAO", "'C'"}});
    PedidoEm(1002, EncodeDate(2024, 1, 1));
    int alteracoes = 0;
    Lista().B_Altera->OnClick = [&alteracoes](TObject*) { ++alteracoes; };
    // Clicking cbCancelados clears the cbSituacoes master box. Choosing the number field sets the
    // operator to "=", yet the period stays enabled while the value is still empty.
    Tela().Click("cbCancelados").Pick("ComboPeriodo", "Hoje").Pick("ComboCampo", "Número Pedido");
    ASSERT_EQ(Lista().ComboOperador->Text(), "=");
    EXPECT_FALSE(Lista().cbSituacoes->Checked());
    EXPECT_TRUE(Lista().ComboPeriodo->Enabled());

    // As soon as a value is typed, the period, date type, situation and waiting boxes are
    // disabled.
    Tela().Type("Word_Search", "1001");
    for (TControl* c :
         std::initializer_list<TControl*>{Lista().ComboPeriodo, Lista().ComboTipoData, Lista().gbSituacoes,
                                          Lista().cbCancelados, Lista().cb_somente_aguardando_liberacao}) {
        EXPECT_FALSE(c->Enabled()) << c->Name();
    }
    // Enter lists order 1001 although it is cancelled and dated 1 Jan 2024 under "Hoje". The
    // single result is opened once through B_Altera's OnClick, and its cancel button stays
    // disabled.
    Tela().Key("Enter");
    EXPECT_EQ(Listados(), std::vector<std::string>{"1001"});
    EXPECT_EQ(alteracoes, 1);
    EXPECT_FALSE(Lista().B_Cancela->Enabled());

    // Behind the order form's own search the single order found is not opened again.
    Lista().ChamadaTelaDetalhe = true;
    Tela().Key("Enter");
    EXPECT_EQ(alteracoes, 1);
    // Reset so that the Tab search below opens its order again.
    Lista().ChamadaTelaDetalhe = false;

    // Tab searches as Enter does, and then moves on from the box.
    Tela().Type("Word_Search", "1002").Key("Tab");
    EXPECT_EQ(Listados(), std::vector<std::string>{"1002"});
    EXPECT_EQ(alteracoes, 2);
    EXPECT_NE(Tela().FocusedName(), "Word_Search");

    // Emptying the value gives the period and the situations back.
    Tela().Focus("Word_Search").Key("End").Key("BkSp").Key("BkSp").Key("BkSp").Key("BkSp");
    EXPECT_TRUE(Lista().ComboPeriodo->Enabled());
    EXPECT_TRUE(Lista().gbSituacoes->Enabled());
    Tela().Click("B_Localiza");
    // With the period and situation boxes back in force, neither order is listed.
    EXPECT_EQ(Listados(), std::vector<std::string>{});
}

TEST_F(OrderSearchTest, TheProductionBoxesApplyAlsoToANumberSearch)
{
    // Both orders belong to company 2 and differ only in production situation, PL and PR.
    Pedido(1001, {{"CODIGO_EMPRESA", "2"}, {"SITUACAO_PRODUCAO", "'PL'"}});
    Pedido(1002, {{"CODIGO_EMPRESA", "2"}, {"SITUACAO_PRODUCAO", "'PR'"}});
    // Picking company 2 already lists both orders, before any click on B_Localiza.
    Application->Deliver([this] { Lista().ComboEmpresa->PickRow(2); });
    EXPECT_EQ(Listados(), (std::vector<std::string>{"1002", "1001"}));
    // Clearing the planning box drops order 1001, whose production situation is 'PL'.
    Tela().Click("ckbProducaoSobEncomendaPlanejamento").Click("B_Localiza");
    EXPECT_EQ(Listados(), std::vector<std::string>{"1002"});
    // The number search still obeys the production box: 1001 stays hidden while 1002 is found.
    Tela().Type("Word_Search", "1001").Click("B_Localiza");
    EXPECT_EQ(Listados(), std::vector<std::string>{});
    Tela().Type("Word_Search", "1002").Click("B_Localiza");
    EXPECT_EQ(Listados(), std::vector<std::string>{"1002"});
}

TEST_F(OrderSearchTest, FieldsAndOperatorsCompareTheirColumnsWithTheBoundValue)
{
    // Categories 1, 12 and 312 tell the operators apart. "Contendo 12" gives 12 and 312, "Iniciado
    // 1" gives 1 and 12, "<> 12" gives 1 and 312. All three orders match "Cliente = 10".
    Pedido(1, {{"SEQUENCIAL_CATEGORIA_PEDIDO", "1"}});
    Pedido(2, {{"SEQUENCIAL_CATEGORIA_PEDIDO", "12"}});
    Pedido(3, {{"SEQUENCIAL_CATEGORIA_PEDIDO", "312"}, {"ID_EQUIPE_VENDA", "1"}});
    Executa(
        "INSERT INTO KAVRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO_CATEGORIA, ATIVA) "
        "VALUES (12, 'Doze', 1);\n"
        "INSERT INTO KAVRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO_CATEGORIA, ATIVA) "
        "VALUES (312, 'Trezentos e doze', 1);");
    struct Caso {
        const char* campo;
        const char* operador;
        const char* valor;
        std::vector<std::string> listados;
    };
    const Caso casos[] = {
        {"Categoria", "Contendo", "12", {"3", "2"}},
        {"Categoria", "Iniciado", "1", {"2", "1"}},
        {"Categoria", "Finalizado", "12", {"3", "2"}},
        {"Categoria", ">=", "12", {"3", "2"}},
        {"Categoria", "<>", "12", {"3", "1"}},
        {"Cliente", "=", "10", {"3", "2", "1"}},
        {"CNPJ/CPF Cliente", "Iniciado", "10.000", {"3", "2", "1"}},
        // Only the digits of a team's value count: "A-0007" is team 7.
        {"Equipe de Venda", "=", "A-0007", {"3"}},
        {"Região de Venda", "=", "2", {}},
        // "< Todas >" of the region lookup stands for every region.
        {"Região de Venda", "=", "0", {"3", "2", "1"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " " + c.operador + " " + c.valor);
        // Each case sets field, operator and value on a fresh driver, then searches.
        Tela().Pick("ComboCampo", c.campo).Pick("ComboOperador", c.operador).Type("Word_Search", c.valor);
        Tela().Click("B_Localiza");
        EXPECT_EQ(Listados(), c.listados);
    }
    // A value that is no number for a numeric field fails the search, which leaves the list closed.
    Tela().Pick("ComboCampo", "Categoria").Type("Word_Search", "DOZE");
    // The error dialog's handler is registered before the click that raises it, and it closes the
    // dialog through SpeedButton1.
    modals.On("TF_Erro", [](FormDriver& d) { d.Click("SpeedButton1"); });
    Tela().Click("B_Localiza");
    EXPECT_FALSE(Lista().MainTable->Active());
}

TEST_F(OrderSearchTest, TheClientLookupNamesTheClientAndTypedQuotesStayAValue)
{
    // `visto` collects the column titles of the lookup that was shown.
    searchtest::SeenSearch visto;
    Tela().Pick("ComboCampo", "Cliente");
    EXPECT_TRUE(Lista().pnPesqCliente->Visible());
    modals.On("TF_PesquisaGlobal5", searchtest::PickRowShowing("Código", "10", &visto));
    Tela().Click("btnPesquisaCliente");
    EXPECT_EQ(visto.titles, (std::vector<std::string>{"Código", "Nome Fantasia"}));
    EXPECT_EQ(Lista().Word_Search->Text(), "10");
    EXPECT_EQ(Lista().lbCliente->Caption(), "Mercado Dez");

    // Q_Empresa is reopened so that the new 'R' setting is read. The lookup, the label and the
    // grid column then switch to the legal name.
    Executa("UPDATE KAVRO_VEN.PARAMETROS SET TIPO_NOME_CLIENTE = 'R' WHERE CODIGO_EMPRESA = 1;\nCOMMIT;");
    Lista().Q_Empresa->Close();
    Lista().Q_Empresa->Open();
    modals.On("TF_PesquisaGlobal5", searchtest::PickRowShowing("Código", "10", &visto));
    Tela().Click("btnPesquisaCliente");
    EXPECT_EQ(visto.titles, (std::vector<std::string>{"Código", "Razão Social"}));
    EXPECT_EQ(Lista().lbCliente->Caption(), "Mercado Dez Ltda");
    EXPECT_EQ(Lista().view_Pedido->GetColumnByFieldName("NOME_CLIENTE")->Caption(), "Razão Social");

    Pedido(1);
    // Clearing the trace leaves only this search's statements to count.
    Trace().Clear();
    const std::string ataque = "1' OR '1'='1";
    Tela().Pick("ComboCampo", "CNPJ/CPF Cliente").Type("Word_Search", ataque).Click("B_Localiza");
    EXPECT_EQ(Listados(), std::vector<std::string>{});
    // Exactly one statement compares CGC_CLIENTE with the bound parameter. Its SQL text lacks the
    // typed quotes, and the parameter carries the whole typed string.
    const auto pesquisas = Trace().Containing("CGC_CLIENTE = :VALOR_PESQUISA");
    ASSERT_EQ(pesquisas.size(), 1U);
    EXPECT_EQ(pesquisas[0].sql.find("OR '1'"), std::string::npos);
    EXPECT_EQ(VarToStr(pesquisas[0].Value("VALOR_PESQUISA")), ataque);
}

TEST_F(OrderSearchTest, TheTeamAndRegionLabelsNameOnlyWhatTheUserMaySee)
{
    struct Caso {
        const char* campo;
        const char* valor;
        const char* rotulo;
    };
    // VEND1 is in teams 7 and 8 and sees only region 1.
    const Caso casos[] = {
        {"Equipe de Venda", "7", "Equipe Sete"},
        {"Equipe de Venda", "9", ""},
        {"Região de Venda", "1", "Litoral"},
        {"Região de Venda", "2", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " " + c.valor);
        // Moving the focus to ComboCampo leaves the value box, which fills the label for the typed
        // value.
        Tela().Pick("ComboCampo", c.campo).Type("Word_Search", c.valor).Focus("ComboCampo");
        TLabel* rotulo = std::string(c.campo) == "Equipe de Venda" ? Lista().lbEquipeVendas : Lista().lbRegiaoVenda;
        EXPECT_EQ(rotulo->Caption(), c.rotulo);
    }
    modals.On("TF_PesquisaGlobal5", searchtest::PickRow(1));
    // Row 1 of the region lookup writes "0" into the value box.
    Tela().Click("btnPesqRegiaoVenda");
    EXPECT_EQ(Lista().Word_Search->Text(), "0");
}

TEST_F(OrderSearchTest, TheMasterBoxesFollowTheirFamilies)
{
    TF_DigitacaoPedido& l = Lista();
    // Clearing one family box clears the master box while the others stay as they were. Checking
    // it again restores the master.
    Tela().Click("cbAprovados");
    EXPECT_FALSE(l.cbSituacoes->Checked());
    EXPECT_TRUE(l.cbPendentes->Checked());
    Tela().Click("cbAprovados");
    EXPECT_TRUE(l.cbSituacoes->Checked());
    // Clicking the master box clears all eight situation boxes.
    Tela().Click("cbSituacoes");
    for (TCheckBox* c : {l.cbIncompletos, l.cbPendentes, l.cbAprovados, l.cbEmExpedicao, l.cbFaturados, l.cbCancelados,
                         l.cbReprovados, l.cbExpedidos}) {
        EXPECT_FALSE(c->Checked()) << c->Name();
    }

    // Clearing the production boxes one by one: the last one cleared leaves the next in the cycle.
    Application->Deliver([&l] { l.ComboEmpresa->PickRow(2); });
    for (const char* nome : {"ckbProducaoSobEncomendaProduzindo", "ckbProducaoSobEncomendaFinalizado",
                             "ckbProducaoSobEncomendaEstoque", "ckbProducaoSobEncomendaPlanejamento"}) {
        Tela().Click(nome);
    }
    // After the four clicks only the production box, first in the list, is still checked.
    EXPECT_FALSE(l.ckbProducaoSobEncomendaPlanejamento->Checked());
    EXPECT_TRUE(l.ckbProducaoSobEncomendaProduzindo->Checked());
    EXPECT_FALSE(l.ckbProducaoSobEncomendaFinalizado->Checked());
    EXPECT_FALSE(l.ckbProducaoSobEncomendaEstoque->Checked());
}

}  // namespace
