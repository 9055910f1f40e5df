// The order form in re-invoicing mode (the list's origin "BO"), driven through fake bulletin
// screens of the host: the bulletin's products become items of an order on a loading list of its
// own, a failure undoes the order, a composed item is replaced by its components, and the close,
// the leave and the item checks take their re-invoicing branches.
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "DemoPackages.h"
#include "framework/U_FuncoesBanco.h"
#include "order_items/U_DigitacaoPedidoDetalheProduto.h"
#include "orders/U_RefaturamentoBoletim.h"
#include "rtl/SysUtils.h"
#include "support/Pedidos.h"
#include "vcl/Dialogs.h"

using pedidostest::Linhas;
using pedidostest::PedidosTest;

namespace {

// The host's bulletin list and detail screens as the order side sees them.
class TelasBoletimFalsas : public TBoletimOcorrenciaLista, public TBoletimOcorrenciaDetalhe {
public:
    // Bulletin id handed to the order side; it matches the bulletin 900 inserted by kBoletim, and
    // the first test expects 900 as the first argument of every quantity query.
    double boletim = 900;
    // Set by SetCabecalhoPedido and read back through CabecalhoPedido; the first test checks that
    // adding items leaves the list's MainTable here. The loading-list test sets it by hand before
    // calling GeraRomaneioRefaturamento directly.
    TDataSet* cabecalho = nullptr;
    // Vehicle returned to the order side when a loading list is generated; SetUp fills it, and the
    // first test finds each of its values in the ROMANEIO row.
    TVeiculoBoletim veiculo;
    // Reported through BoletimEditando; it starts true and no test here changes it.
    bool editando = true;
    // Chooses the bulletin's pending flag after a failed order: the failing-list test expects true
    // to keep PENDENTE_REFATURAMENTO at "1" with description "NÃO", and false to write "0" with
    // "SIM".
    bool controleVisivel = false;
    // What the order side wrote into the bulletin dataset, "pending:description" each time.
    std::vector<std::string> situacoes;

    [[nodiscard]] double IdBoletimOcorrenciaDev() const override { return boletim; }
    void SetCabecalhoPedido(TDataSet* Cabecalho) override { cabecalho = Cabecalho; }
    [[nodiscard]] TDataSet* CabecalhoPedido() const override { return cabecalho; }
    [[nodiscard]] TVeiculoBoletim Veiculo() const override { return veiculo; }
    [[nodiscard]] bool BoletimEditando() const override { return editando; }
    // Appends on every call, so tests that compare the whole vector must clear it between cases.
    void EscreveSituacaoRefaturamento(const Variant& pendente, const std::string& descricao) override
    {
        situacoes.push_back(pendente.AsString() + ":" + descricao);
    }
    [[nodiscard]] bool ControleMantemPendenteVisivel() const override { return controleVisivel; }
};

// The returned order 40 (items 41 to 44 of products 1 to 4), bulletin 900 of its goods with one line
// per item, and the re-invoicing order 50 that already holds product 1.
const char* const kBoletim = R"SQL(
INSERT INTO KAVRO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, PESO_LIQUIDO, PESO_BRUTO, CODIGO_UNIDADE_MEDIDA, CODIGO_UNIDADE_PESO, SEQUENCIAL_LINHA, PERMITE_CARREGAR_PRODUCAO_DIA) VALUES (2, '1020', 'PICANHA', 1, 1.5, 'UN', 'KG', 1, 1);
INSERT INTO KAVRO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, PESO_LIQUIDO, PESO_BRUTO, CODIGO_UNIDADE_MEDIDA, CODIGO_UNIDADE_PESO, SEQUENCIAL_LINHA) VALUES (3, '1030', 'FRALDINHA', 1, 1, 'KG', 'KG', 1);
INSERT INTO KAVRO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, PESO_LIQUIDO, PESO_BRUTO, CODIGO_UNIDADE_MEDIDA, CODIGO_UNIDADE_PESO, SEQUENCIAL_LINHA) VALUES (4, '1040', 'CUPIM', 1, 1, 'KG', 'KG', 1);
INSERT INTO KAVRO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_PEDIDO, OPERACAO, CODIGO_EMPRESA, REFATURAMENTO, PENDENTE_REFATURAMENTO) VALUES (900, 40, 'D', 1, 1, 1);
INSERT INTO KAVRO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM (ID_BOLETIM_OCORRENCIA_DEV_ITEM, ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_PRODUTO, SEQUENCIAL_ITEM_PEDIDO, PESO, QUANTIDADE, VALOR_UNITARIO, CODIGO_UNIDADE_MEDIDA) VALUES (901, 900, 1, 41, 8, 2, 10, 'KG');
INSERT INTO KAVRO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM (ID_BOLETIM_OCORRENCIA_DEV_ITEM, ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_PRODUTO, SEQUENCIAL_ITEM_PEDIDO, PESO, QUANTIDADE, VALOR_UNITARIO, CODIGO_UNIDADE_MEDIDA) VALUES (902, 900, 2, 42, 6, 3, 20, 'UN');
INSERT INTO KAVRO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM (ID_BOLETIM_OCORRENCIA_DEV_ITEM, ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_PRODUTO, SEQUENCIAL_ITEM_PEDIDO, PESO, QUANTIDADE, VALOR_UNITARIO, CODIGO_UNIDADE_MEDIDA) VALUES (903, 900, 3, 43, 4, 1, 5, 'KG');
INSERT INTO KAVRO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM (ID_BOLETIM_OCORRENCIA_DEV_ITEM, ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_PRODUTO, SEQUENCIAL_ITEM_PEDIDO, PESO, QUANTIDADE, VALOR_UNITARIO, CODIGO_UNIDADE_MEDIDA) VALUES (904, 900, 4, 44, 3, 1, 7, 'KG');
)SQL";

// Fixture that builds on PedidosTest's database, adds the returned order and its bulletin, fakes
// the quantity procedure and wires the fake screens in, so each test starts in re-invoicing mode
// on order 50.
class RefaturamentoBoletimTest : public PedidosTest {
protected:
    void SetUp() override
    {
        // The base setup must run first, because everything below writes into the database it
        // prepares.
        PedidosTest::SetUp();
        Executa(kBoletim);
        // The returned order is stored as invoiced ('F'), which is the state a bulletin's order is
        // in here.
        Pedido(40, {{"SITUACAO", "'F'"}});
        // The second and third numbers of Item are the quantity and unit price: the first test
        // reads item 51 back as quantity 1 at price 10. Mode 'B' marks an item shipped at once,
        // which the traceability test contrasts with 'L'.
        Item(40, 8, 10, {{"SEQUENCIAL_ITEM_PEDIDO", "41"}, {"MODO_EMBARQUE", "'B'"}});
        // Product 2's original item is a unit item ('U') loaded by lot ('L'), with its own billing
        // unit; the traceability test shows its re-invoiced copy keeping 'L' and getting the
        // quantity lock.
        Item(40, 3, 20,
             {{"SEQUENCIAL_ITEM_PEDIDO", "42"},
              {"SEQUENCIAL_PRODUTO", "2"},
              {"TIPO_UNIDADE_MEDIDA", "'U'"},
              {"MODO_EMBARQUE", "'L'"},
              {"UNIDADE_MEDIDA_FATURAMENTO", "'CX'"},
              {"QUANTIDADE_FATURAMENTO", "1"},
              {"VALOR_UNITARIO_TABELA", "19"}});
        // Product 3's returned item has no unit type override; the first test reads its copy back
        // with type "P", where the quantity follows the weight.
        Item(40, 4, 5, {{"SEQUENCIAL_ITEM_PEDIDO", "43"}, {"SEQUENCIAL_PRODUTO", "3"}, {"MODO_EMBARQUE", "'B'"}});
        // Product 4's item gives the last bulletin line (904), whose unit type the composition
        // test after the bulletin's products depends on.
        Item(40, 3, 7, {{"SEQUENCIAL_ITEM_PEDIDO", "44"}, {"SEQUENCIAL_PRODUTO", "4"}, {"MODO_EMBARQUE", "'B'"}});
        // The re-invoicing order under test; the form in every NaTela and AlteraPedido call below
        // opens it.
        Pedido(50);
        Item(50, 1, 10, {{"SEQUENCIAL_ITEM_PEDIDO", "51"}});
        // What is left to invoice again: quantity, weight and gross weight per product; 0 for those
        // not set.
        restante = {{1, {2, 8, 9}}, {2, {2.5, 6, 9}}, {3, {2.2, 4, 4.5}}, {4, {0, 3, 0}}};
        // Argument positions used below: 0 bulletin, 1 product, 2 re-invoicing order, 3
        // destination client, 4 to 6 the outputs. The fake answers by product alone and records
        // each call, which the first test reads back through Calls.
        Db().Code().Register(
            oracle::Procedure("KAVRO_VEN.PKG_BOLETIM_PEDIDO_REFATURADO.QUANTIDADEREFATURAMENTO",
                              {oracle::In("P_ID_BOLETIM_OCORRENCIA"), oracle::In("P_SEQUENCIAL_PRODUTO"),
                               oracle::In("P_SEQUENCIAL_PEDIDO_REFATURA"), oracle::In("P_CLIENTE_DESTINO"),
                               oracle::Argument{"P_QUANTIDADE_REFATURAR", oracle::ParamMode::Out},
                               oracle::Argument{"P_PESO_REFATURAR", oracle::ParamMode::Out},
                               oracle::Argument{"P_QTDE_PESO_BRUTO_REFATURA", oracle::ParamMode::Out}},
                              [this](oracle::Call& call) {
                                  // operator[] inserts a zero tuple for an unknown product, so a
                                  // product without an entry comes back with quantity 0 and is not
                                  // added.
                                  auto [quantidade, peso, bruto] = restante[call.args.at(1).AsFloat()];
                                  call.args.at(4) = Variant(quantidade);
                                  call.args.at(5) = Variant(peso);
                                  call.args.at(6) = Variant(bruto);
                              }));
        // Field order is plate state, vehicle code, vehicle plate, trailer plate, second trailer
        // plate, seal number and carrier, matching the ROMANEIO columns read in the first test;
        // the seven-character plate is stored with a blank as "ABC 1234".
        telas.veiculo = {Variant("SC"),   Variant(7),      Variant("ABC1234"), Variant("ABC123"),
                         Variant::Null(), Variant("L-55"), Variant(3)};
        // The order form finds the bulletin screens through these globals; the last test sets them
        // to null to show what happens without them.
        F_BoletimOcorrencia = &telas;
        F_BoletimOcorrenciaDetalhe = &telas;
        // Origin "BO" switches the list, and with it the order form, into re-invoicing mode; tests
        // that compare modes set "CA" and then back.
        Lista().origem = "BO";
    }
    void TearDown() override
    {
        // The globals point at the member telas, which is destroyed with the fixture, so they are
        // cleared before the base teardown and before any later test could read them.
        F_BoletimOcorrencia = nullptr;
        F_BoletimOcorrenciaDetalhe = nullptr;
        PedidosTest::TearDown();
    }
    // Streams the SQL on failure so a mismatch names its query.
    void ExpectRows(const std::string& sql, const Linhas& linhas) { EXPECT_EQ(Consulta(sql), linhas) << sql; }
    // The items of an order: product, quantity, expedited quantity, weight, gross weight, unit
    // price, unit type, shipping mode, expedited flag and quantity lock, by product.
    [[nodiscard]] Linhas Itens(int pedido)
    {
        // Ordering by product and then item lines the rows up with the expected tables, which list
        // products in ascending order.
        return Consulta(
            "SELECT SEQUENCIAL_PRODUTO, QUANTIDADE, QUANTIDADE_EXPEDIDO, QUANTIDADE_PESO, QUANTIDADE_PESO_BRUTO,"
            " VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA, MODO_EMBARQUE, EXPEDIDO, TRAVA_QTDE_ITEM_REFATURADO"
            " FROM KAVRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = " +
            std::to_string(pedido) + " ORDER BY SEQUENCIAL_PRODUTO, SEQUENCIAL_ITEM_PEDIDO");
    }
    // The user prices the components, so that leaving keeps the order.
    void PrecificaComponentes()
    {
        // Components come in at price 0, and the leave test shows that a zero-priced item makes
        // leaving ask whether to delete the order; pricing them first lets the form close without
        // that question.
        Executa("UPDATE KAVRO_VEN.ITEM_PEDIDO SET VALOR_UNITARIO = 1 WHERE VALOR_UNITARIO = 0;");
    }
    // Reads the order total from the list's current row, so differences taken before and after a
    // click measure only what the click added.
    [[nodiscard]] double Total() { return Lista().MainTable->FieldByName("Valor_Total")->AsFloat(); }

    // Remaining quantity, weight and gross weight per product, as the faked procedure returns
    // them.
    std::map<double, std::tuple<double, double, double>> restante;
    // One object serves as both bulletin screens; SetUp points both globals at it.
    TelasBoletimFalsas telas;
};

TEST_F(RefaturamentoBoletimTest, TheBulletinsProductsBecomeItemsOfAClosedOrderOnALoadingListOfItsOwn)
{
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        // The bulletin group box is shown only because SetUp put the list in origin "BO".
        ASSERT_TRUE(f.gbAdicionaItensBO->Visible());
        const double antes = Total();
        d.Click("B_AdicionaItens");
        // Adding items hands the order's header dataset to the bulletin screen, which is how the
        // generated loading list gets the order's company and region.
        EXPECT_EQ(telas.cabecalho, Lista().MainTable);
        // 2,5 units are 3 expedited (halves away from zero), 2,2 are 2; product 1 is already an
        // item and product 4 has nothing left.
        EXPECT_EQ(Itens(50), (Linhas{{"1", "1", "NULL", "NULL", "NULL", "10", "P", "NULL", "0", "0"},
                                     {"2", "2,5", "3", "6", "9", "20", "U", "B", "1", "0"},
                                     {"3", "4", "2", "4", "4,5", "5", "P", "B", "1", "0"}}));
        // Product 2 adds 2,5 x 20 = 50 and product 3, a weight item, adds its 4 kg x 5 = 20, so
        // the total grows by 70.
        EXPECT_NEAR(Total() - antes, 2.5 * 20 + 4 * 5, 1e-9);
        EXPECT_EQ(f.Q_Item_Pedido->RecordCount(), 3);
    });
    // The loading list's id is read only after the form closed, from the order row the adding
    // wrote it to.
    const std::string romaneio =
        Consulta("SELECT SEQUENCIAL_ROMANEIO FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 50")[0][0];
    // The order ends closed and expedited, and ORDEM_CARREGAMENTO 0 shows it was not placed in a
    // loading sequence.
    ExpectRows("SELECT FECHADO, ORDEM_CARREGAMENTO, EXPEDIDO FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 50",
               {{"1", "0", "1"}});
    ExpectRows(
        "SELECT CODIGO_EMPRESA, TO_CHAR(DATA_SAIDA, 'DD/MM/YYYY'), SEQUENCIAL_REGIAO_VENDA, USUARIO_VISTO,"
        " LIBERADO, EXPEDIDO, UF_PLACA, CODIGO_VEICULO, PLACA_VEICULO, PLACA_CARRETA, PLACA_CARRETA2,"
        " NUMERO_LACRE, SEQUENCIAL_TRANSPORTADORA FROM KAVRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = " +
            romaneio,
        {{"1", "12/06/2024", "1", "VEND1", "1", "1", "SC", "7", "ABC 1234", "ABC123", "NULL", "L-55", "3"}});
    // The link row ties bulletin, loading list and order together; the reuse test counts these
    // rows per bulletin.
    ExpectRows(
        "SELECT ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_ROMANEIO, SEQUENCIAL_PEDIDO"
        " FROM KAVRO_VEN.BOLETIM_PEDIDO_REFATURADO",
        {{"900", romaneio, "50"}});
    // Each recorded call is rendered as bulletin/product/order/client to compare the arguments the
    // order side sent.
    std::vector<std::string> chamadas;
    for (const auto& c : Db().Code().Calls("KAVRO_VEN.PKG_BOLETIM_PEDIDO_REFATURADO.QUANTIDADEREFATURAMENTO")) {
        chamadas.push_back(c.args.at(0).AsString() + "/" + c.args.at(1).AsString() + "/" + c.args.at(2).AsString() +
                           "/" + (c.args.at(3).IsNull() ? "NULL" : c.args.at(3).AsString()));
    }
    // Product 1 is never queried because order 50 already holds it; the order is passed as 0 and
    // the client as null for each of products 2, 3 and 4, in bulletin-line order.
    EXPECT_EQ(chamadas, (std::vector<std::string>{"900/2/0/NULL", "900/3/0/NULL", "900/4/0/NULL"}));
}

TEST_F(RefaturamentoBoletimTest, WithTraceabilityAnItemNotShippedAtOnceIsReadAgainAtExpedition)
{
    // An order without items yet.
    Executa(
        "UPDATE KAVRO_VEN.PARAMETROS SET RASTREABILIDADE_REFATURAMENTO = 1 WHERE CODIGO_EMPRESA = 1;\n"
        "DELETE FROM KAVRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 50;");
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        d.Click("B_AdicionaItens");
        // Three items: product 1 now comes in because the order was emptied, and product 4 still
        // has nothing left.
        EXPECT_EQ(f.Q_Item_Pedido->RecordCount(), 3);
    });
    // Product 2 came back from an item loaded by lot ("L"), products 1 and 3 from ones shipped at once.
    EXPECT_EQ(Itens(50), (Linhas{{"1", "8", "2", "8", "9", "10", "P", "B", "1", "0"},
                                 {"2", "2,5", "0", "0", "9", "20", "U", "L", "1", "1"},
                                 {"3", "4", "2", "4", "4,5", "5", "P", "B", "1", "0"}}));
    // One item (product 2) must be read at expedition, so the order is not marked expedited,
    // unlike in the first test.
    ExpectRows("SELECT NVL(EXPEDIDO, 0) FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 50", {{"0"}});
}

TEST_F(RefaturamentoBoletimTest,
       ASecondOrderOfTheBulletinReusesItsLoadingListWhileThatOrderIsNeitherInvoicedNorCancelled)
{
    // One scenario for the second order: name, SQL applied to order 60 after its list is
    // generated, and whether order 61 should share that list.
    struct Caso {
        const char* nome;
        const char* primeiro;  // what happened to the first order since
        bool reusa;
    };
    const Caso casos[] = {
        {"still open", "", true},
        {"invoiced", "UPDATE KAVRO_VEN.PEDIDO SET SITUACAO = 'F' WHERE SEQUENCIAL_PEDIDO = 60;", false},
        {"invoice cancelled",
         "INSERT INTO KAVRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, SITUACAO) VALUES (1, 60, 'C');",
         false},
    };
    // Each case starts over: links, both orders and invoices are removed and recreated, so the
    // cases do not see each other's lists.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Executa(
            "DELETE FROM KAVRO_VEN.BOLETIM_PEDIDO_REFATURADO;\n"
            "DELETE FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO IN (60, 61);\n"
            "DELETE FROM KAVRO_MAT.NOTA_SAIDA;");
        Pedido(60);
        Pedido(61);
        // The header query supplies company, emission date and region, the fields the loading list
        // takes from the order, and must be open before generating.
        auto cabecalho = NovaQuery(
            "SELECT CODIGO_EMPRESA, DATA_EMISSAO, SEQUENCIAL_REGIAO_VENDA FROM KAVRO_VEN.PEDIDO"
            " WHERE SEQUENCIAL_PEDIDO = 60");
        cabecalho->Open();
        telas.SetCabecalhoPedido(cabecalho.get());
        // Called directly, outside the form, to generate order 60's list against bulletin 900
        // before the case's change is applied.
        GeraRomaneioRefaturamento(telas, 60, 900);
        // For "still open" the SQL is empty and nothing changes; the other two cases invoice order
        // 60 or give it a cancelled invoice ('C').
        Executa(c.primeiro);
        GeraRomaneioRefaturamento(telas, 61, 900);
        const Linhas romaneios =
            Consulta("SELECT SEQUENCIAL_ROMANEIO FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO IN (60, 61) ORDER BY 1");
        ASSERT_EQ(romaneios.size(), 2u);
        // Both rows are sorted, so equal ids mean order 61 was put on order 60's list; either way
        // two link rows exist for the bulletin.
        EXPECT_EQ(romaneios[0] == romaneios[1], c.reusa);
        ExpectRows("SELECT COUNT(*) FROM KAVRO_VEN.BOLETIM_PEDIDO_REFATURADO WHERE ID_BOLETIM_OCORRENCIA_DEV = 900",
                   {{"2"}});
    }
}

TEST_F(RefaturamentoBoletimTest, APlateOfSevenCharactersGetsItsBlank)
{
    // Input plate and the value expected back: "ABC1234" gets a blank after the third character,
    // surrounding blanks are trimmed first, six characters and a plate already holding its blank
    // stay as they are, and null stays null.
    const std::pair<Variant, Variant> casos[] = {{Variant("ABC1234"), Variant("ABC 1234")},
                                                 {Variant(" ABC1234 "), Variant("ABC 1234")},
                                                 {Variant("ABC123"), Variant("ABC123")},
                                                 {Variant("ABC 1234"), Variant("ABC 1234")},
                                                 {Variant::Null(), Variant::Null()}};
    for (const auto& [placa, gravada] : casos) {
        SCOPED_TRACE(placa.AsString());
        const Variant v = PlacaRomaneio(placa);
        // Null is compared apart from the text, since a null and an empty string could print
        // alike.
        EXPECT_EQ(v.IsNull(), gravada.IsNull());
        EXPECT_EQ(v.AsString(), gravada.AsString());
    }
}

TEST_F(RefaturamentoBoletimTest, AClientBlockedAtTheRegistryIsRefusedAndOneNotConsultedIsAskedAbout)
{
    struct Caso {
        // Registry situation set on order 50 before the click; "B" is expected to be refused and
        // "N" to be asked about.
        const char* sintegra;
        TModalResult resposta;  // to the question, mrNone when there is none
        const char* depois;
    };
    // Blocked: an error and the click aborts, leaving "B". Not consulted and No: abort, "N" stays.
    // Not consulted and Yes: the adding goes on and the situation becomes "F".
    const Caso casos[] = {{"B", mrNone, "B"}, {"N", mrNo, "N"}, {"N", mrYes, "F"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.sintegra) + std::to_string(c.resposta));
        Executa(std::string("UPDATE KAVRO_VEN.PEDIDO SET SITUACAO_SINTEGRA = '") + c.sintegra +
                "' WHERE SEQUENCIAL_PEDIDO = 50;");
        NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver&) {
            // With the button disabled the registry checks still run; nothing is added.
            f.B_AdicionaItens->SetEnabled(false);
            if (c.resposta == mrNone) {
                dialogs.AnswerWith("Operação não permitida! O Cliente está com a Situação Bloqueado na Sefaz.",
                                   [](TDialogRequest& r) {
                                       EXPECT_EQ(r.Type, mtError);
                                       return mrOk;
                                   });
            } else {
                dialogs.AnswerWith(
                    "Não foi possível consultar o Cliente na Sefaz.\rDeseja continuar a digitação do pedido?\rObs.: "
                    "Pode ocasionar problema ao enviar a nota para a Sefaz caso o cliente tenha restrição.",
                    [&c](TDialogRequest& r) {
                        // The question comes as a message box with no caption, a question icon and
                        // Yes/No buttons.
                        EXPECT_EQ(r.Caption, "");
                        EXPECT_EQ(r.Type, mtConfirmation);
                        EXPECT_EQ(r.Flags, static_cast<unsigned>(MB_ICONQUESTION | MB_YESNO));
                        return c.resposta;
                    });
            }
            if (c.resposta == mrYes) {
                // The handler is called directly rather than through the driver because the button
                // was disabled above; only Yes lets it return normally.
                f.B_AdicionaItensClick(f.B_AdicionaItens);
            } else {
                EXPECT_THROW(f.B_AdicionaItensClick(f.B_AdicionaItens), EAbort);
            }
            // The situation is checked in the list's dataset, where the click wrote "F" when the
            // user chose to go on.
            EXPECT_EQ(Lista().MainTable->FieldByName("SITUACAO_SINTEGRA")->AsString(), c.depois);
        });
        EXPECT_EQ(Itens(50).size(), 1u);
    }
}

TEST_F(RefaturamentoBoletimTest, AFailingLoadingListUndoesTheWholeOrderBeforeTheMessage)
{
    // The plate does not fit the loading list's column.
    telas.veiculo.placa_veiculo = Variant("ABCD-12345-XY");
    // A link row for order 50 exists beforehand, so the check below shows the failure removes the
    // order's existing links too, not only new ones.
    Executa(
        "INSERT INTO KAVRO_VEN.BOLETIM_PEDIDO_REFATURADO (ID_BOLETIM_PEDIDO_REFATURADO, ID_BOLETIM_OCORRENCIA_DEV,"
        " SEQUENCIAL_PEDIDO) VALUES (5, 900, 50);");
    struct Caso {
        bool controleVisivel;
        const char* pendente;
    };
    // Each case is run on a fresh order 50: the end of the loop body recreates order 50, item 51
    // and the link row.
    for (const Caso& c : {Caso{true, "1"}, Caso{false, "0"}}) {
        SCOPED_TRACE(c.pendente);
        telas.controleVisivel = c.controleVisivel;
        telas.situacoes.clear();
        NaTela(50, [&](TF_DigitacaoPedidoDetalhe&, FormDriver& d) {
            dialogs.AnswerWith([](TDialogRequest& r) {
                EXPECT_EQ(r.Type, mtError);
                // rfind with position 0 only matches at the start, so the message must begin with
                // these sentences and the Oracle error, whatever follows.
                EXPECT_EQ(
                    r.Text.rfind("Não foi possível incluir o pedido. \rProblemas ao Gerar o Romaneio! \rORA-12899", 0),
                    0u)
                    << r.Text;
                return mrOk;
            });
            d.Click("B_AdicionaItens");
        });
        // The whole order is gone, not just the new items: the order row, its item 51, the
        // bulletin links and any loading list.
        ExpectRows("SELECT COUNT(*) FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 50", {{"0"}});
        EXPECT_TRUE(Itens(50).empty());
        ExpectRows("SELECT COUNT(*) FROM KAVRO_VEN.BOLETIM_PEDIDO_REFATURADO", {{"0"}});
        ExpectRows("SELECT COUNT(*) FROM KAVRO_VEN.ROMANEIO", {{"0"}});
        ExpectRows("SELECT PENDENTE_REFATURAMENTO FROM KAVRO_VEN.BOLETIM_OCORRENCIA_DEV", {{c.pendente}});
        // Exactly one write to the bulletin screen per failure, carrying the same pending value as
        // the database row.
        EXPECT_EQ(telas.situacoes,
                  (std::vector<std::string>{std::string(c.pendente) + ":" + (c.controleVisivel ? "NÃO" : "SIM")}));
        // Restores the state SetUp and the start of this test created, so the second case fails
        // from the same starting point.
        Executa("UPDATE KAVRO_VEN.BOLETIM_OCORRENCIA_DEV SET PENDENTE_REFATURAMENTO = 1;");
        Pedido(50);
        Item(50, 1, 10, {{"SEQUENCIAL_ITEM_PEDIDO", "51"}});
        Executa(
            "INSERT INTO KAVRO_VEN.BOLETIM_PEDIDO_REFATURADO (ID_BOLETIM_PEDIDO_REFATURADO, ID_BOLETIM_OCORRENCIA_DEV,"
            " SEQUENCIAL_PEDIDO) VALUES (5, 900, 50);");
    }
}

TEST_F(RefaturamentoBoletimTest, ACreditRefusalStopsTheAddingAndKeepsTheItemsStoredBeforeIt)
{
    SemCredito();
    // 100 available: products 2 (2,5 x 20) and 3 (4 x 5) pass, product 4 (12 x 10) does not.
    pedidosPendentes[10] = 300;
    // Product 4 now has 12 left, and its item 44 is priced at 10 below, so its line is worth 12 x
    // 10 = 120 against the 30 still free after products 2 and 3 take 70.
    restante[4] = {12, 12, 0};
    Executa("UPDATE KAVRO_VEN.ITEM_PEDIDO SET VALOR_UNITARIO = 10 WHERE SEQUENCIAL_ITEM_PEDIDO = 44;");
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        const double antes = Total();
        dialogs.AnswerWith("Valor do Pedido Ultrapassou o limite de Crédito do Cliente !", [](TDialogRequest& r) {
            EXPECT_EQ(r.Caption, ".:: Advertência ::.");
            EXPECT_EQ(r.Type, mtWarning);
            return mrOk;
        });
        d.Click("B_AdicionaItens");
        EXPECT_NEAR(Total() - antes, 2.5 * 20 + 4 * 5, 1e-9) << "the refused row adds nothing";
        // The refused row's insert is cancelled, leaving the insert query browsing rather than in
        // insert state.
        EXPECT_EQ(f.Q_IncluirItemRefaturamento->State(), dsBrowse);
        EXPECT_EQ(f.Q_Item_Pedido->RecordCount(), 3);
    });
    // Rows are ordered by product, so index 0 is item 51's product 1 and the two after it are the
    // stored bulletin products.
    Linhas itens = Itens(50);
    ASSERT_EQ(itens.size(), 3u);
    EXPECT_EQ(itens[1][0], "2");
    EXPECT_EQ(itens[2][0], "3");
}

TEST_F(RefaturamentoBoletimTest, AComposedItemIsReplacedByItsComponentsAndOneWithoutThemIsKept)
{
    // Product 2 is made of half a unit each of products 3 and 4; only product 4 is marked as
    // loadable from the day's production.
    Executa(
        "INSERT INTO KAVRO_VEN.COMPOSICAO (SEQUENCIAL_PRODUTO, SEQUENCIAL_PRODUTO_FILHO, QUANTIDADE) VALUES (2, 3, "
        "0.5);\n"
        "INSERT INTO KAVRO_VEN.COMPOSICAO (SEQUENCIAL_PRODUTO, SEQUENCIAL_PRODUTO_FILHO, QUANTIDADE) VALUES (2, 4, "
        "0.5);\n"
        "UPDATE KAVRO_VEN.PRODUTO SET PERMITE_CARREGAR_PRODUCAO_DIA = 1 WHERE SEQUENCIAL_PRODUTO = 4;");
    // A unit item of product 2 on order 50, the one to be replaced by its components.
    Item(50, 3, 20, {{"SEQUENCIAL_ITEM_PEDIDO", "52"}, {"SEQUENCIAL_PRODUTO", "2"}, {"TIPO_UNIDADE_MEDIDA", "'U'"}});
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        // Item 51 is product 1, which has no composition, so the click only shows the notice and
        // leaves the item count at 2.
        ASSERT_TRUE(f.Q_Item_Pedido->Locate("SEQUENCIAL_ITEM_PEDIDO", Variant(51)));
        dialogs.AnswerWith("Este produto não possui composição!", [](TDialogRequest& r) {
            EXPECT_EQ(r.Type, mtInformation);
            return mrOk;
        });
        d.Click("b_Composicao");
        EXPECT_EQ(f.Q_Item_Pedido->RecordCount(), 2);
        // Before any bulletin product was added: the unit type is the replaced item's.
        ASSERT_TRUE(f.Q_Item_Pedido->Locate("SEQUENCIAL_ITEM_PEDIDO", Variant(52)));
        d.Click("b_Composicao");
        // Item 52 is replaced by two components: 2 - 1 + 2 = 3 items.
        EXPECT_EQ(f.Q_Item_Pedido->RecordCount(), 3);
        // Components come in with quantity and price 0, the replaced item's unit type 'U' and mode
        // 'B'; PERMITE_CARREGAR_PRODUCAO_DIA is 1 only for product 4, as set on the product above.
        ExpectRows(
            "SELECT SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA, MODO_EMBARQUE,"
            " PERMITE_CARREGAR_PRODUCAO_DIA FROM KAVRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 50"
            " ORDER BY SEQUENCIAL_PRODUTO",
            {{"1", "1", "10", "P", "NULL", "0"}, {"3", "0", "0", "U", "B", "0"}, {"4", "0", "0", "U", "B", "1"}});
        // Priced before the callback returns so that leaving does not ask to delete the order.
        PrecificaComponentes();
    });
}

TEST_F(RefaturamentoBoletimTest, AfterTheBulletinsProductsACompositionTakesTheUnitTypeOfTheCurrentBulletinLine)
{
    Executa(
        "INSERT INTO KAVRO_VEN.COMPOSICAO (SEQUENCIAL_PRODUTO, SEQUENCIAL_PRODUTO_FILHO, QUANTIDADE) VALUES (2, 4, "
        "1);");
    // Only product 2 has anything left, so the adding brings in product 2 alone; product 1 is
    // already an item and the rest read as zero.
    restante = {{2, {2, 6, 0}}};
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        d.Click("B_AdicionaItens");
        ASSERT_TRUE(f.Q_Item_Pedido->Locate("SEQUENCIAL_PRODUTO", Variant(2)));
        // Product 2's bulletin item is replaced by product 4, its only component.
        d.Click("b_Composicao");
        // The bulletin's lines end on product 4's, returned from a weight item.
        ExpectRows(
            "SELECT SEQUENCIAL_PRODUTO, QUANTIDADE, TIPO_UNIDADE_MEDIDA FROM KAVRO_VEN.ITEM_PEDIDO"
            " WHERE SEQUENCIAL_PEDIDO = 50 ORDER BY SEQUENCIAL_PRODUTO",
            {{"1", "1", "P"}, {"4", "0", "P"}});
        PrecificaComponentes();
    });
}

TEST_F(RefaturamentoBoletimTest, LeavingWithAnUnpricedItemAsksAndYesDeletesTheOrder)
{
    // A second item, of product 3, with unit price 0, which is what makes leaving ask.
    Item(50, 2, 0, {{"SEQUENCIAL_ITEM_PEDIDO", "52"}, {"SEQUENCIAL_PRODUTO", "3"}});
    Executa(
        "INSERT INTO KAVRO_VEN.BOLETIM_PEDIDO_REFATURADO (ID_BOLETIM_PEDIDO_REFATURADO, ID_BOLETIM_OCORRENCIA_DEV,"
        " SEQUENCIAL_PEDIDO) VALUES (5, 900, 50);");
    const char* pergunta =
        "Há produto(s) com valor unitário zerado! Se abandonar a tela seu pedido será excluído. Deseja continuar?";
    AlteraPedido(50, [&](FormDriver& d) {
        dialogs.AnswerWith(pergunta, [](TDialogRequest& r) {
            EXPECT_EQ(r.Type, mtConfirmation);
            EXPECT_EQ(r.Buttons, (TMsgDlgButtons{mbYes, mbNo}));
            return mrNo;
        });
        d.Click("B_Sair");
        // Answering No cancels the leave: the modal result stays mrNone and both items remain.
        EXPECT_EQ(d.Form().ModalResult(), mrNone) << "No keeps the form open";
        EXPECT_EQ(Itens(50).size(), 2u);
        // The same question answered Yes on the next leave deletes the order.
        dialogs.Answer(pergunta, mrYes);
        Sai(d);
    });
    ExpectRows("SELECT COUNT(*) FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 50", {{"0"}});
    EXPECT_TRUE(Itens(50).empty());
    // The delete reaches the bulletin links as well as the order and its items.
    ExpectRows("SELECT COUNT(*) FROM KAVRO_VEN.BOLETIM_PEDIDO_REFATURADO", {{"0"}});
}

TEST_F(RefaturamentoBoletimTest, ClosingMarksTheBulletinPendingAndLeavingKeepsTheAgentAndClientLocked)
{
    // Item 51 is set to mode 'B' before closing, and a link row ties order 50 to the bulletin.
    Executa(
        "UPDATE KAVRO_VEN.ITEM_PEDIDO SET MODO_EMBARQUE = 'B' WHERE SEQUENCIAL_ITEM_PEDIDO = 51;\n"
        "INSERT INTO KAVRO_VEN.BOLETIM_PEDIDO_REFATURADO (ID_BOLETIM_PEDIDO_REFATURADO, ID_BOLETIM_OCORRENCIA_DEV,"
        " SEQUENCIAL_PEDIDO) VALUES (5, 900, 50);");
    struct Caso {
        const char* origem;
        const char* pendente;
        bool liberaCampos;
    };
    // Origin "CA" leaves the bulletin not pending and re-enables the agent and client fields;
    // origin "BO" marks it pending and keeps them disabled.
    for (const Caso& c : {Caso{"CA", "0", true}, Caso{"BO", "1", false}}) {
        SCOPED_TRACE(c.origem);
        // Each case resets the pending flag and reopens the order, so each closing starts from an
        // open order.
        Executa(
            "UPDATE KAVRO_VEN.BOLETIM_OCORRENCIA_DEV SET PENDENTE_REFATURAMENTO = 0;\n"
            "UPDATE KAVRO_VEN.PEDIDO SET FECHADO = 0 WHERE SEQUENCIAL_PEDIDO = 50;");
        Lista().origem = c.origem;
        AlteraPedido(50, [&](FormDriver& d) {
            TF_DigitacaoPedidoDetalhe& f = *F_DigitacaoPedidoDetalhe;
            // As an item leaves them.
            f.DBEdit4->SetEnabled(false);
            f.B_Cliente->SetEnabled(false);
            // Cleared so the check below shows that closing sets it.
            f.sair = false;
            d.Click("B_FecharPedido");
            EXPECT_NE(d.Form().ModalResult(), mrNone) << "a closed order leaves the form";
            EXPECT_TRUE(f.sair);
            EXPECT_EQ(f.DBEdit4->Enabled(), c.liberaCampos);
            EXPECT_EQ(f.B_Cliente->Enabled(), c.liberaCampos);
        });
        ExpectRows("SELECT FECHADO FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 50", {{"1"}});
        ExpectRows("SELECT PENDENTE_REFATURAMENTO FROM KAVRO_VEN.BOLETIM_OCORRENCIA_DEV", {{c.pendente}});
    }
}

TEST_F(RefaturamentoBoletimTest, AChangedReinvoicedItemKeepsItsExpeditionFollowsItsQuantityAndSkipsTheCommissionRight)
{
    // The seller may only raise a commission; the item's is lowered from 5 to 3.
    Executa(
        "UPDATE KAVRO_RH.FUNCIONARIO SET PERMITE_VISUALIZAR_COMISSAO = 1, MODO_ALTERACAO_COMISSAO = 0"
        " WHERE USERNAME = 'VEND1';\n"
        "UPDATE KAVRO_VEN.PRODUTO SET QUANTIDADE_EMBALAGEM = 2 WHERE SEQUENCIAL_PRODUTO = 2;\n"
        "UPDATE KAVRO_VEN.PRODUTO SET PESO_LIQUIDO = 2 WHERE SEQUENCIAL_PRODUTO = 1;\n"
        "INSERT INTO KAVRO_VEN.ITEM_PRECO (ID_ITEM_PRECO, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, VALOR_UNITARIO)"
        " VALUES (192, 1, 2, 20);\n"
        "UPDATE KAVRO_VEN.ITEM_PEDIDO SET COMISSAO = 5, EXPEDIDO = 1, QUANTIDADE_EXPEDIDO = 1, QUANTIDADE_PESO = 2,"
        " MODO_EMBARQUE = 'B' WHERE SEQUENCIAL_ITEM_PEDIDO = 51;");
    Item(50, 3, 20,
         {{"SEQUENCIAL_ITEM_PEDIDO", "52"},
          {"SEQUENCIAL_PRODUTO", "2"},
          {"TIPO_UNIDADE_MEDIDA", "'U'"},
          {"COMISSAO", "5"},
          {"EXPEDIDO", "1"},
          {"QUANTIDADE_EXPEDIDO", "3"},
          {"QUANTIDADE_PESO", "1.5"},
          {"MODO_EMBARQUE", "'B'"}});
    // Changes item `item` to `quantidade` through the item form, lowering its commission to 3 when
    // asked; false when the store was refused.
    auto altera = [&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d, int item, const char* quantidade, bool comissao) {
        // Set inside the item form's handler, which runs during the B_Altera click, and returned
        // after it.
        bool gravado = false;
        EXPECT_TRUE(f.Q_Item_Pedido->Locate("SEQUENCIAL_ITEM_PEDIDO", Variant(item)));
        modals.On("F_DigitacaoPedidoDetalheProduto", [&](FormDriver& di) {
            // The field is made visible before editing the item.
            F_DigitacaoPedidoDetalheProduto->DBEdit5->SetVisible(true);
            if (comissao) {
                // The commission is lowered from 5 to 3 on the order's item dataset before typing
                // the quantity.
                f.Q_Item_Pedido->FieldByName("COMISSAO")->SetAsFloat(3);
            }
            di.Type("DBEdit2", quantidade);
            di.Click("B_Grava");
            // A stored item leaves the dataset browsing; any other state means the store was
            // refused.
            gravado = f.Q_Item_Pedido->State() == dsBrowse;
            if (!gravado) {
                // A refused edit is discarded by answering No to the save question and leaving the
                // item form, so the next change starts clean.
                dialogs.Answer("Dados alterados. Deseja gravar o registro?", mrNo);
                di.Click("B_Sair");
            }
        });
        d.Click("B_Altera");
        return gravado;
    };
    const char* expedicao =
        "SELECT SEQUENCIAL_ITEM_PEDIDO, QUANTIDADE, QUANTIDADE_EXPEDIDO, QUANTIDADE_PESO, QUANTIDADE_PESO_BRUTO"
        " FROM KAVRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 50 ORDER BY SEQUENCIAL_ITEM_PEDIDO";
    // Outside the re-invoicing mode the commission right holds, and an item without lots loses its
    // expedited figures.
    Lista().origem = "CA";
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        // The refusal message is answered once; only item 52's change lowers the commission in
        // this phase.
        dialogs.Answer("Usuário não possui permissão para reduzir o percentual de comissão!", mrOk);
        EXPECT_FALSE(altera(f, d, 52, "4", true));
        // Item 51 keeps its commission and stores.
        EXPECT_TRUE(altera(f, d, 51, "9", false));
    });
    // Outside re-invoicing item 51's new quantity 9 wipes its expedited quantity and weight to 0,
    // and refused item 52 keeps its 3, 3 and 1,5.
    ExpectRows(expedicao, {{"51", "9", "0", "0", "NULL"}, {"52", "3", "3", "1,5", "NULL"}});
    // Puts item 51 back as before the first phase, so both modes start from the same item.
    Executa(
        "UPDATE KAVRO_VEN.ITEM_PEDIDO SET QUANTIDADE = 1, QUANTIDADE_EXPEDIDO = 1, QUANTIDADE_PESO = 2"
        " WHERE SEQUENCIAL_ITEM_PEDIDO = 51;");
    Lista().origem = "BO";
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        // In re-invoicing mode the commission check is skipped, so lowering the commission no
        // longer stops the store.
        EXPECT_TRUE(altera(f, d, 52, "4", true));
        EXPECT_TRUE(altera(f, d, 51, "9", true));
    });
    // The unit item: 4 expedited, 4 x 1 kg / 2 per box, 4 x 1,5 kg gross; the weight item: 9 kg, at
    // 2 kg each 4,5 pieces, 4 as halves go to even; its product has no gross weight.
    ExpectRows(expedicao, {{"51", "9", "4", "9", "NULL"}, {"52", "4", "4", "2", "6"}});
}

TEST_F(RefaturamentoBoletimTest, TheDemoStandInLeavesWhatTheBulletinsOtherOrdersDoNotHold)
{
    // From here the quantity query runs the demo package registered here, not the fake from SetUp.
    host::RegisterDemoReinvoicingPackages(Db());
    // Order 60 of the bulletin holds 1 of product 2's 3 returned units and 2 of its 6 kg; a second
    // line of 2 units and 4 kg goes to client 77.
    Pedido(60);
    // Order 60's item of product 2 has 1 unit expedited and 2 kg.
    Item(60, 1, 20, {{"SEQUENCIAL_PRODUTO", "2"}, {"QUANTIDADE_EXPEDIDO", "1"}, {"QUANTIDADE_PESO", "2"}});
    Executa(
        "INSERT INTO KAVRO_VEN.BOLETIM_PEDIDO_REFATURADO (ID_BOLETIM_PEDIDO_REFATURADO, ID_BOLETIM_OCORRENCIA_DEV,"
        " SEQUENCIAL_PEDIDO) VALUES (6, 900, 60);\n"
        "INSERT INTO KAVRO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM (ID_BOLETIM_OCORRENCIA_DEV_ITEM, ID_BOLETIM_OCORRENCIA_DEV,"
        " SEQUENCIAL_PRODUTO, PESO, QUANTIDADE, CLIENTE_DESTINO_REFATURAMENTO) VALUES (905, 900, 2, 4, 2, 77);");
    struct Caso {
        // Order and destination client passed as arguments 2 and 3, and the expected outputs as
        // quantity/weight/gross weight.
        double pedido;  // the re-invoicing order asking, 0 for a new one
        Variant cliente;
        const char* restante;
    };
    const Caso casos[] = {{0, Variant::Null(), "2/4/3"}, {60, Variant::Null(), "3/6/4,5"}, {0, Variant(77), "4/8/6"}};
    // The package is run under this session.
    auto sessao = Db().ConnectAs("KAVRO");
    for (const Caso& c : casos) {
        // The three empty Variants are the output slots, filled in place by Invoke.
        std::vector<Variant> args{Variant(900), Variant(2), Variant(c.pedido), c.cliente, {}, {}, {}};
        Db().Code().Invoke("KAVRO_VEN.PKG_BOLETIM_PEDIDO_REFATURADO.QUANTIDADEREFATURAMENTO", *sessao, args);
        EXPECT_EQ(
            FloatToStr(args[4].AsFloat()) + "/" + FloatToStr(args[5].AsFloat()) + "/" + FloatToStr(args[6].AsFloat()),
            c.restante)
            << c.pedido << " " << c.cliente.AsString();
    }
}

TEST_F(RefaturamentoBoletimTest, WithoutTheHostsBulletinScreensNothingIsAddedAndTheUserIsTold)
{
    // Without the host's screens the order side has no bulletin to add from.
    F_BoletimOcorrencia = nullptr;
    F_BoletimOcorrenciaDetalhe = nullptr;
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe&, FormDriver& d) {
        std::string erro;
        // The message arrives in the error form's Memo1; closing it lets the click return.
        modals.On("TF_Erro", [&erro](FormDriver& e) {
            erro = e.Text("Memo1");
            e.Close();
        });
        d.Click("B_AdicionaItens");
        EXPECT_NE(erro.find("O pedido de refaturamento só pode ser digitado a partir do Boletim de Ocorrência."),
                  std::string::npos)
            << erro;
    });
    // Only item 51 remains and no loading list was created.
    EXPECT_EQ(Itens(50).size(), 1u);
    ExpectRows("SELECT COUNT(*) FROM KAVRO_VEN.ROMANEIO", {{"0"}});
}

}  // namespace
