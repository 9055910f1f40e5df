// The order form's look-ups fed with quotes as the user types them: into the team field and into the
// search dialog's text. Nothing fails, the text reaches the statement as a bound value only, and the
// codes typed into the numeric fields go bound as well.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "framework/U_FuncoesBanco.h"
#include "rtl/SysUtils.h"
#include "support/DataControls.h"
#include "support/Pedidos.h"
#include "support/SearchDialogs.h"
#include "vcl/Dialogs.h"

using pedidostest::PedidosTest;

namespace {

const char* const kForaDaEquipe =
    "Este representante não existe ou não está relacionado\rcom a Equipe de Venda informada !";

// Its quoted part, whatever case the search puts it in, must never show in a statement's text.
const char* const kAspas = "1' OR '1'='1";
// The tail of kAspas from its second quote. It holds no letters, so an upper- or lower-cased copy
// of kAspas still contains it.
const char* const kTrechoAspas = "'1'='1";

class ConsultasPedidoTest : public PedidosTest {
protected:
    // A header field read from the main table of the order list, not from the database.
    [[nodiscard]] TField* Cabecalho(const char* coluna) { return Lista().MainTable->FieldByName(coluna); }
    // No statement the session received since the trace was last cleared holds the text.
    [[nodiscard]] testing::AssertionResult NenhumaConsultaTraz(const std::string& texto)
    {
        // Scans every statement traced since the last Clear(). The failure message names the first
        // statement holding the text.
        for (const auto& s : Trace().Statements()) {
            if (s.sql.find(texto) != std::string::npos) {
                return testing::AssertionFailure() << "\"" << texto << "\" in: " << s.sql;
            }
        }
        return testing::AssertionSuccess();
    }
    // Registers a cancelling handler for the next search dialog, clicks the button, and returns
    // what that dialog received: binds, rows and SQL.
    [[nodiscard]] searchtest::SeenSearch Cancela(FormDriver& d, const std::string& botao)
    {
        searchtest::SeenSearch vista;
        modals.On("TF_PesquisaGlobal5", searchtest::Cancel(&vista));
        d.Click(botao);
        return vista;
    }
};

TEST_F(ConsultasPedidoTest, AQuotedTeamTypedIsLookedUpBoundAndFindsNothing)
{
    Executa(
        "UPDATE KAVRO_VEN.PARAMETROS SET FILTRO_DIGITACAO_PEDIDO = 'E' WHERE CODIGO_EMPRESA = 1;\n"
        "UPDATE KAVRO_FIN.REPRESENTANTE SET TIPO_AGENTE = 'S' WHERE CODIGO_REPRESENTANTE = 21;");
    // Nine characters, within the ten allowed.
    const std::string equipe = "7' OR 1=1";  // within the code's ten characters
    NovoPedido([&](FormDriver& d) {
        DataControls campos(d);
        // A real team code first, which proves that the lookup fills the description when it finds
        // a match.
        campos.Enter("dbEquipeVenda", "7");
        EXPECT_EQ(Cabecalho("DESCRICAO_EQUIPE_VENDA")->AsString(), "Equipe Sete");

        // From here on, every traced statement is checked by 328.
        Trace().Clear();
        campos.Enter("dbEquipeVenda", equipe);
        // The typed text stays as the code even though no team matches it.
        EXPECT_EQ(Cabecalho("CODIGO_EQUIPE_VENDA")->AsString(), equipe);
        EXPECT_TRUE(Cabecalho("DESCRICAO_EQUIPE_VENDA")->IsNull()) << "no team of the user is so called";
        const auto equipes = Trace().Containing("EV.CODIGO_EQUIPE_VENDA = :CODIGO_EQUIPE_VENDA");
        ASSERT_FALSE(equipes.empty());
        // The last team lookup carries the typed text as its bound parameter.
        EXPECT_EQ(VarToStr(equipes.back().Value("CODIGO_EQUIPE_VENDA")), equipe);

        // The agent lookup and the agent check take the team as the same bound text.
        const searchtest::SeenSearch vista = Cancela(d, "b_representante");
        // The agent search is bound to the team alone and finds no rows.
        EXPECT_EQ(vista.binds, (std::map<std::string, Variant>{{"CODIGO_EQUIPE_VENDA", Variant(equipe)}}));
        EXPECT_TRUE(vista.rows.empty());
        dialogs.Answer(kForaDaEquipe, mrOk);
        campos.Enter("DBEdit1", "20");
        // The agent check writes the same clause in lower case, with the same bound name.
        const auto agentes = Trace().Containing("eqp.codigo_equipe_venda = :CODIGO_EQUIPE_VENDA");
        ASSERT_FALSE(agentes.empty());
        EXPECT_EQ(VarToStr(agentes.back().Value("CODIGO_EQUIPE_VENDA")), equipe);
        EXPECT_TRUE(NenhumaConsultaTraz(equipe));
        Sai(d);
    });
    EXPECT_EQ(dialogs.Pending(), 0);
}

TEST_F(ConsultasPedidoTest, AQuotedSearchTextIsBoundBesideEachLookupsOwnValues)
{
    const std::vector<const char*> botoes{"B_Categoria", "B_Cliente", "b_representante", "B_TabelaPreco"};
    NovoPedido([&](FormDriver& d) {
        PreencheCabecalho();
        for (const char* botao : botoes) {
            SCOPED_TRACE(botao);
            std::map<std::string, Variant> daConsulta;
            // Starts at -1 so that a search dialog that never opened fails the comparison with 0.
            int achadas = -1;
            modals.On("TF_PesquisaGlobal5", [&](FormDriver& p) {
                // The dialog's own parameters, captured before typing: the header values this
                // lookup is bound to.
                for (const auto& parametro : p.Find<TCustomQuery>("Query").Params()) {
                    daConsulta[parametro->Name()] = parametro->Value();
                }
                // Enter runs the search on the typed text, and Esc closes the dialog.
                p.Type("Word_Search", kAspas).Key("Enter");
                achadas = p.Find<TCustomQuery>("Query").RecordCount();
                p.Key("Esc");
            });
            Trace().Clear();
            d.Click(botao);
            EXPECT_EQ(achadas, 0);
            EXPECT_FALSE(daConsulta.empty()) << "every lookup is bound to the header";
            // The search statements are the ones carrying this marker in their text.
            const auto pesquisas = Trace().Containing("/* Clausula WHERE */");
            bool digitado = false;
            for (const auto& pesquisa : pesquisas) {
                for (const auto& b : pesquisa.binds) {
                    // At least one bind of a search run holds the typed text.
                    digitado = digitado || VarToStr(b.value).find(kAspas) != std::string::npos;
                }
                for (const auto& [nome, valor] : daConsulta) {
                    // Every search run keeps the lookup's own parameters at the values they had
                    // before typing.
                    EXPECT_EQ(VarToStr(pesquisa.Value(nome)), VarToStr(valor)) << nome;
                }
            }
            EXPECT_TRUE(digitado) << "the search ran with the text bound";
            EXPECT_TRUE(NenhumaConsultaTraz(kTrechoAspas));
        }
        Sai(d);
    });
}

TEST_F(ConsultasPedidoTest, TheCodesTypedReachTheLookupsAsBoundValues)
{
    struct Caso {
        const char* campo;
        const char* digitado;
        const char* botao;
        const char* parametro;
        Variant valor;
    };
    // One expected value is a number and the other text, each as the matching lookup binds it.
    const std::vector<Caso> casos{
        {"DBEdit1", "20", "B_Cliente", "CODIGO_REPRESENTANTE", Variant(20)},
        {"DBEdit5", "100", "B_CondicaoPagamento", "NUMERO_TABELA", Variant("100")},
    };
    NovoPedido([&](FormDriver& d) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.campo);
            DataControls(d).Enter(c.campo, c.digitado);
            const searchtest::SeenSearch vista = Cancela(d, c.botao);
            // Exactly one bind of that name.
            ASSERT_EQ(vista.binds.count(c.parametro), 1u);
            EXPECT_EQ(vista.binds.at(c.parametro), c.valor);
            bool marcado = false;
            for (const std::string& linha : vista.sql) {
                // The SQL must name the parameter as a :NAME placeholder, not carry its value.
                marcado = marcado || linha.find(std::string(":") + c.parametro) != std::string::npos;
            }
            EXPECT_TRUE(marcado);
        }
        Sai(d);
    });
}

}  // namespace
