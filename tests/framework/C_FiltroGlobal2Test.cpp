// The criteria filter as a user fills it: the statement cut at its markers and the criteria written
// with bound values of our own, dates read as dates, the list query's own parameters kept, the row
// defaults and value edits, the refusals, and the list base's "&Filtro" keeping the criteria.
#include <gtest/gtest.h>

#include "framework/C_FiltroGlobal2.h"
#include "vcl/DBCGrids.h"
#include "rtl/SysUtils.h"
#include "support/Bases.h"
#include "support/DataControls.h"
#include "support/SearchDialogs.h"

using searchtest::Lines;

namespace {

// The outer SELECT * over a subquery lets the WHERE lines that the filter appends name the inner
// columns by their quoted upper-case names.
const char* const kPedidos = "SELECT * FROM (SELECT NUMERO, CLIENTE, EMISSAO, VALOR FROM KAVRO.TESTE_PEDIDO)";

// One criterion row as its five texts. An empty connector or value leaves that control untouched
// when the row is entered.
struct Criterio {
    std::string conector, campo, operador, valor1, valor2;
};

// The user adds a criterion row through the navigator and fills it in.
void Adiciona(FormDriver& d, const Criterio& c)
{
    // Each row is inserted through the navigator's insert button. The connector is picked only
    // when one is given, otherwise the row keeps its default "E". A value is entered only when it
    // is not empty.
    DataControls dados(d);
    dados.ClickButton("DBNavigator1", nbInsert);
    if (!c.conector.empty()) {
        d.Pick("DBComboBox3", c.conector);
    }
    d.Pick("DBComboBox1", c.campo).Pick("DBComboBox2", c.operador);
    if (!c.valor1.empty()) {
        dados.Enter("DBEdit1", c.valor1);
    }
    if (!c.valor2.empty()) {
        dados.Enter("DBEdit2", c.valor2);
    }
}

FormScript Preenche(std::vector<Criterio> criterios)
{
    // The criteria are captured by value, so the script still has them when the dialog runs it,
    // after the caller's vector is gone.
    return [criterios](FormDriver& d) {
        for (const Criterio& c : criterios) {
            Adiciona(d, c);
        }
        d.Click("B_OK");
    };
}

class FiltroTest : public basestest::BasesTest {
protected:
    void SetUp() override
    {
        BasesTest::SetUp();
        // Four orders. Order 4 has no EMISSAO date, and only order 2 has CLIENTE in upper case.
        Db().RunScript(
            "CREATE TABLE KAVRO.TESTE_PEDIDO (NUMERO NUMBER(9), CLIENTE VARCHAR2(40), EMISSAO DATE, "
            "VALOR NUMBER(12,2));\n"
            "INSERT INTO KAVRO.TESTE_PEDIDO VALUES (1, 'Silva Carnes', TO_DATE('10/03/2024','DD/MM/YYYY'), 100);\n"
            "INSERT INTO KAVRO.TESTE_PEDIDO VALUES (2, 'SILVANA', TO_DATE('15/03/2024','DD/MM/YYYY'), 250.5);\n"
            "INSERT INTO KAVRO.TESTE_PEDIDO VALUES (3, 'Açougue São José', TO_DATE('20/03/2024','DD/MM/YYYY'), 80);\n"
            "INSERT INTO KAVRO.TESTE_PEDIDO VALUES (4, 'Mercado Sul', NULL, 40);\n",
            "KAVRO");
        // The setup's statements are cleared from the trace so that only what the tests send is
        // recorded.
        Trace().Clear();
    }

    // The list's main query, open.
    TQuery* Lista(const std::vector<std::string>& linhas)
    {
        // Each call replaces the previous query, and Numeros() always reads the latest one.
        lista_ = std::make_unique<TQuery>(nullptr);
        lista_->SetDatabaseName("Data_Base");
        for (const auto& l : linhas) {
            lista_->SQL().Add(l);
        }
        lista_->Open();
        return lista_.get();
    }
    // One run of the dialog over the list as the list base runs it, with the criteria it starts with.
    bool Filtra(TQuery*& lista, FormScript script, const std::vector<Criterio>& salvos = {})
    {
        auto* dialogo = NewForm<TF_FiltroGlobal2>(Application);
        dialogo->Q_Criterio->Open();
        // Saved criteria are appended straight into Q_Criterio before the dialog runs. Only VALOR1
        // is filled, so a saved range has no upper bound.
        for (const Criterio& c : salvos) {
            dialogo->Q_Criterio->Append();
            dialogo->Q_Criterio->FieldByName("CONECTOR")->SetAsString(c.conector);
            dialogo->Q_Criterio->FieldByName("CAMPO")->SetAsString(c.campo);
            dialogo->Q_Criterio->FieldByName("OPERADOR")->SetAsString(c.operador);
            dialogo->Q_Criterio->FieldByName("VALOR1")->SetAsString(c.valor1);
            dialogo->Q_Criterio->Post();
        }
        modals.On("TF_FiltroGlobal2", std::move(script));
        // The trace is cleared again so that Statements() holds only what Filtro sent.
        Trace().Clear();
        try {
            dialogo->Filtro(lista);
        } catch (...) {
            dialogo->Free();
            throw;
        }
        // OK and the criteria rows live in the dialog, so both are read before Free.
        const bool ok = dialogo->OK;
        criterios_.clear();
        TQuery* q = dialogo->Q_Criterio;
        for (q->First(); !q->Eof(); q->Next()) {
            criterios_.push_back({q->FieldByName("CONECTOR")->AsString(), q->FieldByName("CAMPO")->AsString(),
                                  q->FieldByName("OPERADOR")->AsString(), q->FieldByName("VALOR1")->AsString(),
                                  q->FieldByName("VALOR2")->AsString()});
        }
        dialogo->Free();
        return ok;
    }
    std::vector<int> Numeros()
    {
        std::vector<int> numeros;
        for (lista_->First(); !lista_->Eof(); lista_->Next()) {
            numeros.push_back(lista_->FieldByName("NUMERO")->AsInteger());
        }
        return numeros;
    }

    std::unique_ptr<TQuery> lista_;
    // The dialog's criteria rows as the last run left them.
    std::vector<Criterio> criterios_;
};

TEST_F(FiltroTest, AContainsCriterionIsTestedBoundAndApplied)
{
    TQuery* lista = Lista({kPedidos, "/* Clausula WHERE */"});
    EXPECT_TRUE(Filtra(lista, Preenche({{"", "CLIENTE", "CONTENDO", " SIL ", ""}})));
    // " SIL " is trimmed and wrapped as "%SIL%". LIKE matches upper-case SILVANA only, so only
    // order 2 is returned.
    const std::vector<std::string> linhas{kPedidos, "/* Clausula WHERE */", "WHERE ", "  \"CLIENTE\" LIKE :FILTRO_1"};
    EXPECT_EQ(Lines(lista->SQL()), linhas);
    EXPECT_TRUE(lista->Active());
    EXPECT_EQ(Numeros(), (std::vector<int>{2}));
    const auto& enviadas = Trace().Statements();
    ASSERT_EQ(enviadas.size(), 2u);
    // Two statements are sent. The first is the same filter with "AND 1 = 0" added, which checks
    // it without reading any rows. The second is the applied filter. FILTRO_1 is bound in both.
    EXPECT_EQ(enviadas[0].Lines(), (std::vector<std::string>{kPedidos, "/* Clausula WHERE */", "WHERE ",
                                                             "  \"CLIENTE\" LIKE :FILTRO_1", "AND 1 = 0"}));
    EXPECT_EQ(enviadas[1].Lines(), linhas);
    for (const auto& s : enviadas) {
        EXPECT_EQ(s.Value("FILTRO_1").AsString(), "%SIL%");
    }
    EXPECT_TRUE(dialogs.Shown().empty());
}

TEST_F(FiltroTest, TheStatementIsCutAtItsMarkersAndTheCriteriaGoBetween)
{
    const std::string base = "SELECT NUMERO, VALOR FROM KAVRO.TESTE_PEDIDO";
    const std::string criterio = "  \"VALOR\" > :FILTRO_1";
    struct Case {
        const char* name;
        std::vector<std::string> sql, esperadas;
        std::vector<int> numeros;
    };
    // VALOR > 90.5 keeps orders 1 (100) and 2 (250.5). The kept sort decides the order: 2, 1 under
    // NUMERO DESC, and 1, 2 otherwise. A WHERE marker glued to the first line is not taken as the
    // marker, so a new one is added after it.
    const Case cases[] = {
        {"an ORDER BY marker and no WHERE marker",
         {base, "/* Clausula ORDER BY */", "ORDER BY NUMERO DESC"},
         {base, "/* Clausula WHERE */", "WHERE ", criterio, "/* Clausula ORDER BY */", "ORDER BY NUMERO DESC"},
         {2, 1}},
        {"the earlier criteria replaced, the sort kept",
         {base, "/* Clausula WHERE */", "WHERE ", "  \"NUMERO\" = :FILTRO_1", "/* Clausula ORDER BY */",
          "ORDER BY \"NUMERO\""},
         {base, "/* Clausula WHERE */", "WHERE ", criterio, "/* Clausula ORDER BY */", "ORDER BY \"NUMERO\""},
         {1, 2}},
        {"a marker on the first line counts as none",
         {"/* Clausula WHERE */ " + base},
         {"/* Clausula WHERE */ " + base, "/* Clausula WHERE */", "WHERE ", criterio},
         {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQuery* lista = Lista(c.sql);
        // The number goes as text, converted by the database with the session's decimal comma.
        EXPECT_TRUE(Filtra(lista, Preenche({{"", "VALOR", "MAIOR", "90,5", ""}})));
        EXPECT_EQ(Lines(lista->SQL()), c.esperadas);
        EXPECT_EQ(Numeros(), c.numeros);
    }
}

TEST_F(FiltroTest, ConfirmingWithNoCriterionRemovesTheEarlierOnes)
{
    TQuery* lista = Lista({kPedidos, "/* Clausula WHERE */", "WHERE ", "  \"NUMERO\" = :FILTRO_1",
                           "/* Clausula ORDER BY */", "ORDER BY \"NUMERO\" DESC"});
    // The list starts out returning no rows.
    EXPECT_EQ(Numeros(), std::vector<int>{});
    EXPECT_TRUE(Filtra(lista, [](FormDriver& d) { d.Click("B_OK"); }));
    // Confirming with no criterion removes the WHERE marker and the earlier criterion and keeps
    // the sort. The check statement is the base query with "WHERE 1 = 0".
    EXPECT_EQ(Lines(lista->SQL()),
              (std::vector<std::string>{kPedidos, "/* Clausula ORDER BY */", "ORDER BY \"NUMERO\" DESC"}));
    EXPECT_EQ(Numeros(), (std::vector<int>{4, 3, 2, 1}));
    EXPECT_EQ(Trace().Statements().at(0).Lines(), (std::vector<std::string>{kPedidos, "WHERE 1 = 0"}));
}

TEST_F(FiltroTest, BetweenOnADateFieldBindsBothBoundsAsDates)
{
    TQuery* lista = Lista({kPedidos, "/* Clausula WHERE */"});
    // The navigator inserts each row before the current one: the last row added comes first.
    EXPECT_TRUE(Filtra(lista, Preenche({{"OU", "NUMERO", "DENTRO", "3, 4", ""},
                                        {"", "EMISSAO", "ENTRE", "10/03/2024", "15/03/2024"}})));
    // Only the row added last, which comes first, is written without a connector. "3, 4" becomes
    // one parameter per value, and the second row joins with OR. The dates keep orders 1 and 2,
    // and the list keeps orders 3 and 4.
    EXPECT_EQ(Lines(lista->SQL()), (std::vector<std::string>{kPedidos, "/* Clausula WHERE */", "WHERE ",
                                                             "  \"EMISSAO\" BETWEEN :FILTRO_1 AND :FILTRO_2",
                                                             "OR  \"NUMERO\" IN (:FILTRO_3, :FILTRO_4)"}));
    EXPECT_EQ(Numeros(), (std::vector<int>{1, 2, 3, 4}));
    ASSERT_EQ(criterios_.size(), 2u);
    EXPECT_EQ(criterios_[0].operador, "ENTRE");
    const auto& aplicada = Trace().Statements().back();
    EXPECT_EQ(aplicada.Value("FILTRO_1").Type(), varDate);
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy", aplicada.Value("FILTRO_2").AsDateTime()), "15/03/2024");
    // The list's values are bound as text: "4" and not a number.
    EXPECT_EQ(aplicada.Value("FILTRO_4").AsString(), "4");

    // A bad second date stops the filter before anything is sent.
    Trace().Clear();
    dialogs.Answer(mrOk);
    // 31/02 is not a date. The error message is shown, EAbort is raised, nothing is sent, and the
    // five lines of the earlier filter stay in place.
    EXPECT_THROW(Filtra(lista, Preenche({{"", "EMISSAO", "ENTRE", "10/03/2024", "31/02/2024"}})), EAbort);
    EXPECT_TRUE(MessagesAre(dialogs, {{mtError, "Data Inválida!\r\nFormato válido : DD/MM/AAAA"}}));
    EXPECT_TRUE(Trace().Statements().empty());
    EXPECT_EQ(Lines(lista->SQL()).size(), 5u);
}

TEST_F(FiltroTest, TheListsOwnParameterKeepsItsValue)
{
    TQuery* lista =
        Lista({"SELECT * FROM (SELECT NUMERO, CLIENTE, VALOR FROM KAVRO.TESTE_PEDIDO WHERE VALOR > :MINIMO)",
               "/* Clausula WHERE */"});
    lista->Close();
    // The list's own parameter is set before the filter runs, so the test can show the filter
    // leaves it alone.
    lista->ParamByName("MINIMO")->SetAsFloat(60);
    lista->Open();
    EXPECT_TRUE(Filtra(lista, Preenche({{"", "CLIENTE", "INICIADO", "S", ""}})));
    // "S%" matches orders 1 and 2. Order 3 begins with another letter, and order 4 is under the
    // minimum anyway.
    EXPECT_EQ(Numeros(), (std::vector<int>{1, 2}));
    EXPECT_DOUBLE_EQ(lista->ParamByName("MINIMO")->AsFloat(), 60);
    for (const auto& s : Trace().Statements()) {
        // Each statement sent, the check as well as the applied one, carries MINIMO with its value
        // of 60.
        EXPECT_DOUBLE_EQ(s.Value("MINIMO").AsFloat(), 60);
        EXPECT_EQ(s.Value("FILTRO_1").AsString(), "S%");
    }
}

TEST_F(FiltroTest, ANewRowHasItsDefaultsAndTheValueEditsFollowTheOperator)
{
    TQuery* lista = Lista({kPedidos, "/* Clausula WHERE */"});
    EXPECT_TRUE(Filtra(lista, [&](FormDriver& d) {
        DataControls(d).ClickButton("DBNavigator1", nbInsert);
        std::vector<int> larguras;
        TQuery& criterios = d.Find<TQuery>("Q_Criterio");
        for (int i = 0; i < criterios.FieldCount(); ++i) {
            larguras.push_back(criterios.Fields(i)->Size());
        }
        // The widths of Q_Criterio's fields, in the query's field order.
        EXPECT_EQ(larguras, (std::vector<int>{2, 30, 15, 40, 40}));
        // Rows of memory only: the query returns none and its update object writes nothing.
        EXPECT_EQ(Trim(criterios.SQL()[criterios.SQL().Count() - 1]), "where 1 = 0");
        auto& atualizacao = d.Find<TUpdateSQL>("Upd_Criterio");
        EXPECT_EQ(Lines(atualizacao.ModifySQL()), (std::vector<std::string>{"/* inserido para permitir alterar */"}));
        EXPECT_EQ(Lines(atualizacao.InsertSQL()), (std::vector<std::string>{"/* inserido para permitir inserir */"}));
        EXPECT_EQ(Lines(atualizacao.DeleteSQL()), (std::vector<std::string>{"/* inserido para permitir excluir */"}));
        // A new row starts with E, NUMERO and IGUAL.
        EXPECT_EQ(d.Text("DBComboBox3"), "E");
        EXPECT_EQ(d.Text("DBComboBox1"), "NUMERO");
        EXPECT_EQ(d.Text("DBComboBox2"), "IGUAL");
        auto& edit1 = d.Find<TDBEdit>("DBEdit1");
        auto& edit2 = d.Find<TDBEdit>("DBEdit2");
        d.Click("DBEdit2");
        // Outside ENTRE, the second value is read-only and shows the crNo cursor.
        EXPECT_TRUE(edit2.ReadOnly());
        EXPECT_EQ(edit2.Cursor(), crNo);
        d.Pick("DBComboBox2", "ENTRE");
        DataControls(d).Enter("DBEdit1", "1").Enter("DBEdit2", "3");
        EXPECT_FALSE(edit2.ReadOnly());
        EXPECT_EQ(edit2.Cursor(), crIBeam);
        d.Pick("DBComboBox2", "IGUAL");
        // Going back from ENTRE to IGUAL clears the second value but keeps the first.
        EXPECT_EQ(edit2.Text(), "");
        EXPECT_EQ(edit1.Text(), "1");
        d.Pick("DBComboBox2", "NULO").Click("DBEdit1");
        // NULO takes no value, so the first edit is cleared and becomes read-only until an
        // operator that takes a value is picked again.
        EXPECT_EQ(edit1.Text(), "");
        EXPECT_TRUE(edit1.ReadOnly());
        EXPECT_EQ(edit1.Cursor(), crNo);
        d.Pick("DBComboBox2", "IGUAL").Click("DBEdit1");
        EXPECT_FALSE(edit1.ReadOnly());
        DataControls(d).Enter("DBEdit1", "3");
        d.Click("B_OK");
    }));
    ASSERT_EQ(criterios_.size(), 1u);
    EXPECT_EQ(criterios_[0].valor1, "3");
    EXPECT_EQ(criterios_[0].valor2, "");
    EXPECT_EQ(Numeros(), (std::vector<int>{3}));
}

// Every criterion has its panel: the user reads them all, clicks into any of them to change it,
// and past eight panels they scroll.
TEST_F(FiltroTest, EveryCriterionShowsInItsPanelAndIsEditedThere)
{
    TQuery* lista = Lista({kPedidos, "/* Clausula WHERE */"});
    EXPECT_TRUE(Filtra(
        lista,
        [](FormDriver& d) {
            auto& grade = d.Find<TDBCtrlGrid>("DBCtrlGrid1");
            // Eight panels, each 29 pixels high. In ConsoleLines, ">" marks the current panel and
            // "|" separates the five values.
            EXPECT_EQ(grade.PanelCount(), 8);
            EXPECT_EQ(grade.PanelHeight(), 29);
            EXPECT_EQ(grade.ConsoleLines(),
                      (std::vector<std::string>{"> E | CLIENTE | CONTENDO | SIL | ", "  E | VALOR | MAIOR | 1000 | "}));
            // The second criterion: its value typed over, its operator changed to a range.
            EXPECT_EQ(UserClickPanel(grade, 1, &d.Find<TControl>("DBEdit1")), "");
            EXPECT_EQ(grade.PanelIndex(), 1);
            DataControls(d).Enter("DBEdit1", "90");
            d.Pick("DBComboBox2", "ENTRE");
            EXPECT_EQ(UserClickPanel(grade, 1, &d.Find<TControl>("DBEdit2")), "");
            EXPECT_FALSE(d.Find<TDBEdit>("DBEdit2").ReadOnly()) << "a range takes its upper bound";
            DataControls(d).Enter("DBEdit2", "260");
            // Back in the first one, whose operator takes no second value.
            EXPECT_EQ(UserClickPanel(grade, 0, &d.Find<TControl>("DBEdit2")), "");
            EXPECT_TRUE(d.Find<TDBEdit>("DBEdit2").ReadOnly());
            d.Pick("DBComboBox3", "OU");
            // The first panel's connector changes to OU, but the statement below starts that row
            // with no connector. The second panel's E becomes AND.
            EXPECT_EQ(grade.ConsoleLines(), (std::vector<std::string>{"> OU | CLIENTE | CONTENDO | SIL | ",
                                                                      "  E | VALOR | ENTRE | 90 | 260"}));
            d.Click("B_OK");
        },
        {{"E", "CLIENTE", "CONTENDO", "SIL", ""}, {"E", "VALOR", "MAIOR", "1000", ""}}));
    EXPECT_EQ(Lines(lista->SQL()),
              (std::vector<std::string>{kPedidos, "/* Clausula WHERE */", "WHERE ", "  \"CLIENTE\" LIKE :FILTRO_1",
                                        "AND  \"VALOR\" BETWEEN :FILTRO_2 AND :FILTRO_3"}));
    // CLIENTE LIKE "%SIL%" together with VALOR between 90 and 260 leaves order 2 (250.5).
    EXPECT_EQ(Numeros(), (std::vector<int>{2}));

    // Nine criteria: the ninth scrolls the first out of sight, and a click brings each back.
    std::vector<Criterio> nove;
    for (int numero = 1; numero <= 9; ++numero) {
        nove.push_back({"OU", "NUMERO", "IGUAL", std::to_string(numero), ""});
    }
    EXPECT_TRUE(Filtra(
        lista,
        [](FormDriver& d) {
            auto& grade = d.Find<TDBCtrlGrid>("DBCtrlGrid1");
            EXPECT_EQ(grade.ConsoleLines().size(), 8U);
            EXPECT_EQ(grade.ConsoleLines().front(), "> OU | NUMERO | IGUAL | 1 | ");
            // Page down scrolls by one row here: the first visible panel becomes row 2 and the
            // current one row 9.
            d.Focus("DBCtrlGrid1").Key(VK_NEXT);
            EXPECT_EQ(grade.ConsoleLines().front(), "  OU | NUMERO | IGUAL | 2 | ");
            EXPECT_EQ(grade.ConsoleLines().back(), "> OU | NUMERO | IGUAL | 9 | ");
            // A click on the top panel makes row 2 current, and its value becomes 4. Scrolling
            // back one row brings row 1 into sight again.
            EXPECT_EQ(UserClickPanel(grade, 0, &d.Find<TControl>("DBEdit1")), "");
            DataControls(d).Enter("DBEdit1", "4");
            EXPECT_EQ(UserScrollPanels(grade, -1), "");
            EXPECT_EQ(grade.ConsoleLines().front(), "> OU | NUMERO | IGUAL | 1 | ");
            EXPECT_EQ(grade.ConsoleLines()[1], "  OU | NUMERO | IGUAL | 4 | ");
            d.Click("B_OK");
        },
        nove));
    // The values are now 1, 4, 3, 4, 5 … 9 joined with OR, and orders 5 to 9 do not exist, so 1, 3
    // and 4 come back.
    EXPECT_EQ(Numeros(), (std::vector<int>{1, 3, 4}));
}

TEST_F(FiltroTest, ACriterionNamingNoFieldOfTheListOrAnUnknownWordIsRefused)
{
    struct Case {
        const char* name;
        std::vector<Criterio> salvos;
        bool nadaEnviado;
    };
    // Saved rows that the dialog must refuse: a field outside the list's columns, an operator or
    // connector outside the fixed words, and a lower-case name that a quoted identifier cannot
    // match. The first four are refused before anything is sent. Only the unconvertible value
    // reaches the database.
    const Case cases[] = {
        {"a field the list does not have", {{"E", "CLIENTE\" FROM DUAL --", "IGUAL", "x", ""}}, true},
        {"an operator outside the list", {{"E", "CLIENTE", "= 'x' OR 1 = 1 --", "x", ""}}, true},
        {"a connector other than E or OU",
         {{"E", "NUMERO", "IGUAL", "1", ""}, {"UNION", "NUMERO", "IGUAL", "2", ""}},
         true},
        {"a field the statement cannot name", {{"E", "cliente", "IGUAL", "x", ""}}, true},
        // The test query reads no row, so the list's own opening meets the failure; it is put back.
        {"a value the database cannot convert", {{"E", "VALOR", "MAIOR", "abc", ""}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQuery* lista = Lista({kPedidos, "/* Clausula WHERE */"});
        Trace().Clear();
        dialogs.ClearShown();
        dialogs.Answer("Erro no Critério de Seleção!", mrOk);
        // Each refusal returns false. The statement keeps its two lines, and the list still shows
        // all four orders.
        EXPECT_FALSE(Filtra(
            lista, [](FormDriver& d) { d.Click("B_OK"); }, c.salvos));
        EXPECT_EQ(Lines(lista->SQL()), (std::vector<std::string>{kPedidos, "/* Clausula WHERE */"}));
        EXPECT_EQ(Trace().Statements().empty(), c.nadaEnviado);
        EXPECT_EQ(Numeros().size(), 4u);
    }

    // Cancel changes nothing.
    Trace().Clear();
    // The last case's list is still open and unfiltered, and it is reused here.
    TQuery* lista = lista_.get();
    EXPECT_FALSE(Filtra(lista, [](FormDriver& d) {
        Adiciona(d, {"", "NUMERO", "IGUAL", "1", ""});
        // Cancel discards the row just added. It sends nothing and leaves the statement as it was.
        d.Click("B_Cancela");
    }));
    EXPECT_EQ(Lines(lista->SQL()), (std::vector<std::string>{kPedidos, "/* Clausula WHERE */"}));
    EXPECT_TRUE(Trace().Statements().empty());
}

TEST_F(FiltroTest, TheListBaseKeepsTheAcceptedCriteriaForTheNextFilter)
{
    auto* lista = NewForm<basestest::TF_ClienteLista>(Application);
    lista->Show();
    FormDriver usuario(*lista);
    modals.On("TF_FiltroGlobal2", Preenche({{"", "CIDADE", "IGUAL", "CHAPECO", ""}}));
    // Ctrl+F opens the filter dialog from the list. CIDADE = CHAPECO leaves BRUNO alone.
    usuario.Key("Ctrl+F");
    EXPECT_EQ(lista->MainTable->RecordCount(), 1);
    EXPECT_EQ(lista->MainTable->FieldByName("NOME")->AsString(), "BRUNO");

    // The next run shows them, and cancelling keeps them.
    for (int vez = 0; vez < 2; ++vez) {
        modals.On("TF_FiltroGlobal2", [](FormDriver& d) {
            EXPECT_EQ(d.Text("DBComboBox1"), "CIDADE");
            EXPECT_EQ(d.Text("DBEdit1"), "CHAPECO");
            d.Click("B_Cancela");
        });
        usuario.Key("Ctrl+F");
    }
    modals.On("TF_FiltroGlobal2", [](FormDriver& d) {
        DataControls(d).Enter("DBEdit1", "XANXERE");
        d.Click("B_OK");
    });
    usuario.Key("Ctrl+F");
    EXPECT_EQ(lista->MainTable->FieldByName("NOME")->AsString(), "ANA");
    modals.On("TF_FiltroGlobal2", [](FormDriver& d) {
        EXPECT_EQ(d.Text("DBEdit1"), "XANXERE");
        d.Click("B_Cancela");
    });
    usuario.Key("Ctrl+F");
    // Five dialogs were opened in all: the first filter, two cancelled runs, the change to
    // XANXERE, and the last check.
    EXPECT_EQ(modals.Opened().size(), 5u);
}

}  // namespace
