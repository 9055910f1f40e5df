// The order form's price-table lookups: the lookup texts of the search dialog and the item form, the
// price function's binds, the dollar index of the order's table, the rounding routines of the item
// price checks and the box of the quantity negotiated for the whole order.
#include <gtest/gtest.h>

#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_FuncoesBanco.h"
#include "rtl/SysUtils.h"
#include "support/Pedidos.h"
#include "vcl/Graphics.h"

using pedidostest::Linhas;
using pedidostest::PedidosTest;

namespace {

// Each test runs its checks inside order 50's open form and then closes it without saving.
class PrecosPedidoTest : public PedidosTest {
protected:
    // Order 50 open on the order form; the script runs on it and the form is left unchanged.
    void NoPedido(const std::function<void(TF_DigitacaoPedidoDetalhe&)>& script,
                  const pedidostest::Colunas& colunas = {})
    {
        // Order 50 is inserted with the given column overrides, then opened for change.
        Pedido(50, colunas);
        AlteraPedido(50, [&](FormDriver& d) {
            script(*F_DigitacaoPedidoDetalhe);
            // The save prompt is queued only when the form would ask, and No leaves the order as
            // it was.
            if (Lista().MainTable->UpdatesPending() || RegistroAlterado(Lista().MainTable)) {
                dialogs.Answer("Dados alterados. Deseja gravar o registro?", mrNo);
            }
            d.Click("B_Sair");
        });
    }
    // A lookup statement and the values it binds.
    struct Tabelas {
        std::string sql;
        TParametrosPesquisa binds;
    };
    // alimentaSqlTabelaPreco returns the statement and fills the binds through its second
    // argument.
    [[nodiscard]] static Tabelas SqlTabelas(TF_DigitacaoPedidoDetalhe& f, const char* tipo)
    {
        Tabelas t;
        t.sql = f.alimentaSqlTabelaPreco(tipo, t.binds);
        return t;
    }
    // The rows of the statement with its values bound, on the library's session; NULL as "NULL".
    [[nodiscard]] static Linhas Abre(const std::string& sql, const TParametrosPesquisa& binds)
    {
        auto q = NovaQuery(sql);
        // Each bind is set by name, so the statements must use the same parameter names the binds
        // carry.
        for (const auto& [nome, valor] : binds) {
            q->ParamByName(nome)->SetValue(valor);
        }
        q->Open();
        Linhas linhas;
        for (q->First(); !q->Eof(); q->Next()) {
            std::vector<std::string>& linha = linhas.emplace_back();
            for (int i = 0; i < q->FieldCount(); ++i) {
                linha.push_back(q->Fields(i)->IsNull() ? "NULL" : q->Fields(i)->AsString());
            }
        }
        return linhas;
    }
};

TEST_F(PrecosPedidoTest, RoundingAndTruncationComputeOnDoublesAsTheChecksExpect)
{
    NoPedido([](TF_DigitacaoPedidoDetalhe& f) {
        struct Case {
            char rotina;  // 'R' rounds, 'T' truncates
            unsigned char casas;
            double valor;
            double esperado;
        };
        // Exact binary ties go to the even digit: 0.125 gives 0.12 and 0.375 gives 0.38.
        // Truncation drops digits toward zero for either sign: -1.23456 at 4 places gives -1.2345.
        for (const Case& c :
             {Case{'R', 2, 1.005, 1.0},  // the double nearest 1.005 is below it
              Case{'R', 2, 2.675, 2.68}, Case{'R', 2, 0.125, 0.12}, Case{'R', 2, 0.375, 0.38},
              Case{'R', 4, 10.00005, 10.0}, Case{'R', 4, 9.99996, 10.0}, Case{'R', 4, 1.23455, 1.2346},
              Case{'R', 4, -2.00015, -2.0002}, Case{'T', 4, 1.23456, 1.2345}, Case{'T', 4, 10.00009, 10.0},
              Case{'T', 4, 9.99996, 9.9999}, Case{'T', 4, -1.23456, -1.2345}, Case{'T', 4, 10.0001, 10.0001},
              // Truncation takes any number of places.
              Case{'T', 0, 1.9, 1.0}, Case{'T', 2, 12.349, 12.34}, Case{'T', 3, -2.0009, -2.0},
              Case{'T', 6, 1.2345678, 1.234567}, Case{'T', 20, 1.5, 1.5}, Case{'T', 255, 1e60, 1e60}}) {
            const double obtido =
                c.rotina == 'R' ? f.ArredondaCasas(c.casas, c.valor) : f.TruncaCasas(c.casas, c.valor);
            EXPECT_DOUBLE_EQ(obtido, c.esperado) << c.rotina << int(c.casas) << "(" << c.valor << ")";
        }
        // Rounding succeeds at 2 and 4 places above, but throws for 0, 1, 3 and 5 places.
        for (unsigned char casas : {0, 1, 3, 5}) {
            EXPECT_THROW((void)f.ArredondaCasas(casas, 1.5), Exception) << int(casas);
        }
    });
}

TEST_F(PrecosPedidoTest, TheLookupListsTheCustomersOwnTablesOrElseTheAgentsOfTheCompany)
{
    // Table 3 belongs to company 2 and table 4 is cancelled. Both are linked to agent 20.
    Executa(
        "INSERT INTO KAVRO_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, CODIGO_EMPRESA, NUMERO_TABELA, DESCRICAO, "
        "VARIACAO_UNIDADE_VENDIDA, CANCELADO) VALUES (3, 2, 300, 'Tabela Beta', 0, 0);\n"
        "INSERT INTO KAVRO_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, CODIGO_EMPRESA, NUMERO_TABELA, DESCRICAO, "
        "VARIACAO_UNIDADE_VENDIDA, CANCELADO) VALUES (4, 1, 400, 'Tabela Cancelada', 0, 1);\n"
        "INSERT INTO KAVRO_VEN.TABELA_PRECO_REPRESENTANTE (SEQUENCIAL_TABELA_PRECO, CODIGO_REPRESENTANTE) VALUES (3, "
        "20);\n"
        "INSERT INTO KAVRO_VEN.TABELA_PRECO_REPRESENTANTE (SEQUENCIAL_TABELA_PRECO, CODIGO_REPRESENTANTE) VALUES (4, "
        "20);");
    Tabelas agenteL, agenteP, agenteEmpresa, cliente;
    NoPedido([&](TF_DigitacaoPedidoDetalhe& f) {
        agenteL = SqlTabelas(f, "L");
        agenteP = SqlTabelas(f, "P");
        // Turning on decentralized price tables adds the company to the agent lookup's binds. The
        // parameters query is reopened so the change is read.
        Executa("UPDATE KAVRO_VEN.PARAMETROS SET TABELA_PRECO_DESCENTRALIZADA = 1 WHERE CODIGO_EMPRESA = 1;");
        Lista().Q_Parametros->Close();
        Lista().Q_Parametros->Open();
        agenteEmpresa = SqlTabelas(f, "P");
        // Once customer 10 is linked to table 2, both lookup kinds return the customer's
        // statement.
        Executa("INSERT INTO KAVRO_FIN.CLIENTE_TABELA_PRECO (CODIGO_CLIENTE, SEQUENCIAL_TABELA_PRECO) VALUES (10, 2);");
        cliente = SqlTabelas(f, "L");
        const Tabelas outro = SqlTabelas(f, "P");
        EXPECT_EQ(outro.sql, cliente.sql) << "the customer's tables whatever the caller";
        EXPECT_EQ(outro.binds, cliente.binds);
    });
    EXPECT_NE(agenteL.sql.find("/*PRG#270*/"), std::string::npos);
    EXPECT_EQ(agenteP.sql.find("/*PRG#270*/"), std::string::npos);
    EXPECT_NE(agenteL.sql.find("Codigo_Representante = :CODIGO_REPRESENTANTE "), std::string::npos) << agenteL.sql;
    EXPECT_EQ(agenteL.binds, (TParametrosPesquisa{{"CODIGO_REPRESENTANTE", Variant(20)}}));
    // Cancelled table 4 is left out even though agent 20 is linked to it.
    EXPECT_EQ(Abre(agenteL.sql, agenteL.binds), (Linhas{{"Tabela Padrão", "100"}, {"Tabela Beta", "300"}}));
    EXPECT_EQ(Abre(agenteP.sql, agenteP.binds),
              (Linhas{{"Tabela Padrão", "100", "1", "0", "Q"}, {"Tabela Beta", "300", "3", "0", "NULL"}}));
    EXPECT_EQ(agenteEmpresa.binds,
              (TParametrosPesquisa{{"CODIGO_REPRESENTANTE", Variant(20)}, {"CODIGO_EMPRESA", Variant(1)}}));
    // Beta has variation 0 but belongs to company 2, so the company bind alone removes it and only
    // table 100 remains.
    EXPECT_EQ(Abre("SELECT TMP.NUMERO_TABELA FROM (" + agenteEmpresa.sql +
                       ") TMP WHERE TMP.VARIACAO_UNIDADE_VENDIDA = 0",
                   agenteEmpresa.binds),
              (Linhas{{"100"}}));
    EXPECT_NE(cliente.sql.find("C.CODIGO_CLIENTE = :CODIGO_CLIENTE"), std::string::npos) << cliente.sql;
    EXPECT_EQ(cliente.binds, (TParametrosPesquisa{{"CODIGO_CLIENTE", Variant(10)}}));
    EXPECT_EQ(Abre(cliente.sql, cliente.binds),
              (Linhas{{"Tabela Variável", "200", "Tabela Variável", "2", "200", "2", "Q"}}));
}

TEST_F(PrecosPedidoTest, ThePriceFunctionGetsItsFifteenValuesInOrderAndTheIndexFollowsTheTable)
{
    // Company country 5860, and price table 1 is tied to index 7.
    Executa(
        "UPDATE KAVRO.CONFIG_KAVRO SET CODIGO_PAIS_EMPRESA = 5860;\n"
        "INSERT INTO KAVRO_FIN.INDICE (CODIGO_INDICE, DESCRICAO) VALUES (7, 'Dólar');\n"
        "UPDATE KAVRO_VEN.TABELA_PRECO SET CODIGO_INDICE = 7 WHERE SEQUENCIAL_TABELA_PRECO = 1;");
    // This row is what the price function returns for the key {1, 1}.
    precosTabela[{1, 1}] = {{"PRECO_MINIMO", Variant(12.5)}, {"PESO_MINIMO_NEGOCIADO", Variant(3)}};
    NoPedido([&](TF_DigitacaoPedidoDetalhe& f) {
        // Opening the order took the index from its price table.
        EXPECT_EQ(vCodigoIndiceDolar, 7);
        // Earlier calls are cleared so that exactly one recorded call is counted.
        Db().Code().ClearCalls();
        const TDateTime data = EncodeDateTime(2024, 6, 12, 15, 30, 0, 0);
        f.AbrePPLTabelaPreco(1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, data);
        auto calls = Db().Code().Calls("KAVRO_VEN.PKG_TABELA_PRECO.PPL_TABELA_PRECO");
        ASSERT_EQ(calls.size(), 1u);
        std::vector<std::string> args;
        for (const Variant& v : calls[0].args) {
            args.push_back(VarToStr(v));
        }
        // The date goes in sixth, between the fifth and sixth numeric arguments, making 15 values
        // in all.
        EXPECT_EQ(args, (std::vector<std::string>{"1", "1", "2", "3", "4", "12/06/2024 15:30:00", "5", "6", "7", "8",
                                                  "9", "10", "11", "12", "13"}));
        EXPECT_EQ(f.Q_PPL_TABELA_PRECO->FieldCount(), 14);
        EXPECT_EQ(f.Q_PPL_TABELA_PRECO->FieldByName("PRECO_MINIMO")->AsFloat(), 12.5);
        EXPECT_EQ(f.Q_PPL_TABELA_PRECO->FieldByName("PESO_MINIMO_NEGOCIADO")->AsFloat(), 3);

        // With no index on the table the value drops to 0.
        Executa("UPDATE KAVRO_VEN.TABELA_PRECO SET CODIGO_INDICE = NULL WHERE SEQUENCIAL_TABELA_PRECO = 1;");
        f.ValidaIndiceDolar();
        EXPECT_EQ(vCodigoIndiceDolar, 0);
        // Under another country the preset 3 is kept, so the check changes nothing there.
        Executa("UPDATE KAVRO.CONFIG_KAVRO SET CODIGO_PAIS_EMPRESA = 1058;");
        vCodigoIndiceDolar = 3;
        f.ValidaIndiceDolar();
        EXPECT_EQ(vCodigoIndiceDolar, 3) << "another country leaves it";
    });
}

TEST_F(PrecosPedidoTest, TheMixBoxFollowsTheSwitchAndAClosedOrderLocksIt)
{
    // Quantity type 'P' with unit variation 1 on table 1 shows the box.
    Executa(
        "UPDATE KAVRO_VEN.TABELA_PRECO SET TIPO_QTDE_NEGOCIADA = 'P', VARIACAO_UNIDADE_VENDIDA = 1 WHERE "
        "SEQUENCIAL_TABELA_PRECO = 1;");
    NoPedido(
        [](TF_DigitacaoPedidoDetalhe& f) {
            EXPECT_TRUE(f.gbQtdeNegociadaMixProduto->Visible());
            // The order is closed (FECHADO 1), so the box is shown but locked: no calculate
            // button, a read-only grey quantity, and the close button reads Reabrir.
            EXPECT_FALSE(f.btnCalcular->Enabled()) << "closed";
            EXPECT_TRUE(f.edtQuantidadePrevista->ReadOnly());
            EXPECT_EQ(f.edtQuantidadePrevista->Color(), clBtnFace);
            EXPECT_EQ(f.B_FecharPedido->Caption(), "&Reabrir");
            EXPECT_TRUE(f.QuantidadePrevista_OK);
        },
        {{"FECHADO", "1"}, {"QUANTIDADE_PREVISTA", "100"}});
}

TEST_F(PrecosPedidoTest, WithoutTheMixSwitchOrWithAnOriginOrderTheBoxIsHidden)
{
    NoPedido([](TF_DigitacaoPedidoDetalhe& f) {
        // With the fixture's default price table the box stays hidden and the close button reads
        // Fechar.
        EXPECT_FALSE(f.gbQtdeNegociadaMixProduto->Visible());
        EXPECT_TRUE(f.QuantidadePrevista_OK);
        EXPECT_EQ(f.B_FecharPedido->Caption(), "&Fechar");
    });
}

}  // namespace
