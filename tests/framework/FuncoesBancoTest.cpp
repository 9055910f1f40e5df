// Database helpers against a fresh stand-in database with a few rows: the values they read, the
// rows they write into the key table, and every refusal by its exact message, caption and icon.
#include <gtest/gtest.h>

#include <memory>
#include <functional>
#include <string>
#include <vector>

#include "db/Query.h"
#include "framework/U_FuncoesBanco.h"
#include "rtl/SysUtils.h"
#include "db/Database.h"
#include "support/OracleFixture.h"
#include "support/VclFixture.h"
#include "vcl/Graphics.h"
#include "vcl/WinApi.h"

namespace {

// Seed rows cover the cases below. Companies 3 and 4 have different switch rows, and company 4's
// ROMANEIO is 2. Entity 101 is inactive with a null name and IGNORAR_CONSULTA_SEFAZ 1, and entity
// 102 has that column null. Category 11 is inactive, and the sequence starts at 7.
const char* const kLinhas = R"(
INSERT INTO KAVRO.CONFIG_KAVRO (CALCULO_FATURAMENTO, CODIGO_PAIS_EMPRESA) VALUES ('METODO_C', 5860);
INSERT INTO KAVRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (3, 'Frigorífico São João ltda');
INSERT INTO KAVRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (4, 'Outra Empresa');
INSERT INTO KAVRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO_CATEGORIA, ATIVA) VALUES (10, 'Venda', 1);
INSERT INTO KAVRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO_CATEGORIA, ATIVA) VALUES (11, 'Antiga', 0);
INSERT INTO KAVRO_VEN.ENTIDADE (ID_ENTIDADE, FANTASIA, ATIVA, IGNORAR_CONSULTA_SEFAZ) VALUES (100, 'Açougue Central', 1, 0);
INSERT INTO KAVRO_VEN.ENTIDADE (ID_ENTIDADE, FANTASIA, ATIVA, IGNORAR_CONSULTA_SEFAZ) VALUES (101, NULL, 0, 1);
INSERT INTO KAVRO_VEN.ENTIDADE (ID_ENTIDADE, FANTASIA, ATIVA, IGNORAR_CONSULTA_SEFAZ) VALUES (102, 'Mercado', 1, NULL);
INSERT INTO KAVRO_VEN.PARAMETROS (CODIGO_EMPRESA, CONSULTAR_SEFAZ_CADASTRO, CONSULTAR_SEFAZ_PEDIDO, CONSULTAR_SEFAZ_ROMANEIO, CONSULTAR_SEFAZ_EXPEDICAO, CONSULTAR_SEFAZ_FAT_SAIDA, CONSULTAR_SEFAZ_OC_ORIGINACAO, CONSULTAR_SEFAZ_FAT_ORIGINACAO) VALUES (3, 0, 1, 1, 0, 1, 0, 1);
INSERT INTO KAVRO_VEN.PARAMETROS (CODIGO_EMPRESA, CONSULTAR_SEFAZ_CADASTRO, CONSULTAR_SEFAZ_PEDIDO, CONSULTAR_SEFAZ_ROMANEIO, CONSULTAR_SEFAZ_EXPEDICAO, CONSULTAR_SEFAZ_FAT_SAIDA, CONSULTAR_SEFAZ_OC_ORIGINACAO, CONSULTAR_SEFAZ_FAT_ORIGINACAO) VALUES (4, 1, 0, 2, 1, 0, 1, 0);
CREATE SEQUENCE KAVRO_VEN.SQ_TESTE START WITH 7;
)";

// The value the registered KAVRO.PKG_KAVRO.GET_EMPRESA returns. EmpresaAtual yields it, and the
// ConsultaSefazHabilitada cases that pass company 0 resolve to this company's switch row.
constexpr int kEmpresaDaSessao = 3;

// The library's "Data_Base" attached to a session on a fresh database, as after the host's hand-over.
class FuncoesBanco : public VclFixture {
protected:
    // The function is registered before the script runs, and the session connects only after the
    // rows exist. The TDatabase is named "Data_Base" and attached to that session's handle, which
    // is how a TQuery given that database name reaches the same session.
    void SetUp() override
    {
        banco = std::make_unique<oracle::test::TempDatabase>();
        banco->Db().Code().Register(oracle::Function("KAVRO.PKG_KAVRO.GET_EMPRESA", {}, oracle::DataType::Number,
                                                     [](oracle::Call&) { return Variant(kEmpresaDaSessao); }));
        banco->Db().RunScript(kLinhas, "KAVRO");
        sessao = banco->Db().ConnectAs("KAVRO");
        database = std::make_unique<TDatabase>(nullptr);
        database->SetDatabaseName("Data_Base");
        database->SetLoginPrompt(false);
        database->SetHandle(sessao.get());
    }
    // Released in the reverse order of SetUp: the TDatabase holding the session's handle first,
    // then the session, then the database, and only then the base fixture.
    void TearDown() override
    {
        database.reset();
        sessao.reset();
        banco.reset();
        VclFixture::TearDown();
    }

    // Runs a script as KAVRO in the middle of a test to delete rows or drop tables, so a helper
    // can be seen on missing data.
    void Run(const std::string& script) { banco->Db().RunScript(script, "KAVRO"); }

    // The key table belongs to the session, so it is read on the library's own session.
    std::vector<std::vector<std::string>> Clausula()
    {
        // Sorting by every column makes the comparison independent of insert order. The
        // expectations show numbers with a comma decimal, dates as dd/mm/yyyy and nulls as "NULL".
        return oracle::test::RowsAsText(sessao->Execute(
            "SELECT CHAVE, NUMERO, DATA, CARACTER FROM KAVRO.CLAUSULA_IN ORDER BY CHAVE, NUMERO, DATA, CARACTER"));
    }

    // Checks that exactly one dialog was shown, that it was a message box, and its text and
    // caption. The flags are split into the icon bits and the button bits, and the button bits
    // must be OK alone.
    void ExpectBox(const std::string& texto, const std::string& titulo, unsigned icone)
    {
        ASSERT_EQ(dialogs.Shown().size(), 1u);
        const TDialogRequest& pedido = dialogs.Shown().front().request;
        EXPECT_EQ(pedido.Kind, dkMessageBox);
        EXPECT_EQ(pedido.Text, texto);
        EXPECT_EQ(pedido.Caption, titulo);
        EXPECT_EQ(pedido.Flags & 0xF0u, icone);
        EXPECT_EQ(pedido.Flags & 0x0Fu, static_cast<unsigned>(MB_OK));
    }

    std::unique_ptr<oracle::test::TempDatabase> banco;
    std::unique_ptr<oracle::Connection> sessao;
    std::unique_ptr<TDatabase> database;
};

// Returns the message of an Exception, or "(no failure)" when nothing is thrown, so EXPECT_EQ
// reports a missing refusal as a text mismatch. Exceptions of other types are not caught here.
template <typename F>
std::string MensagemDe(F&& acao)
{
    try {
        acao();
    } catch (const Exception& e) {
        return e.Message();
    }
    return "(no failure)";
}

// CodigoUsuarioBanco must match the session's own uid. EmpresaAtual must come back typed as
// varInteger, not only equal to 3.
TEST_F(FuncoesBanco, SessionAndServerValues)
{
    EXPECT_EQ(UsuarioBanco(), "KAVRO");
    EXPECT_EQ(CodigoUsuarioBanco(), sessao->Uid());
    const Variant empresa = EmpresaAtual();
    EXPECT_EQ(VarType(empresa), varInteger);
    EXPECT_EQ(empresa.AsInteger(), kEmpresaDaSessao);

    const TDateTime relogio = EncodeDateTime(2024, 3, 15, 10, 30, 5, 0);
    banco->Db().SetClock([relogio] { return relogio; });
    // DataHoraServidor reads the database clock that SetClock fixes, not the local clock.
    EXPECT_DOUBLE_EQ(DataHoraServidor(), relogio);
}

// The column name is matched case-insensitively and a null column gives Null. An unknown column
// raises the engine error instead of Null, and an empty table gives Null.
TEST_F(FuncoesBanco, ParametroSistemaReadsTheFirstRowOrNull)
{
    EXPECT_EQ(VarToStr(ParametroSistema("CALCULO_FATURAMENTO")), "METODO_C");
    EXPECT_EQ(ParametroSistema("codigo_pais_empresa").AsInteger(), 5860);
    EXPECT_TRUE(VarIsNull(ParametroSistema("MULTI_TABELA_APP_PEDIDO")));
    EXPECT_THROW((void)ParametroSistema("COLUNA_QUE_NAO_EXISTE"), EDBEngineError);

    Run("DELETE KAVRO.CONFIG_KAVRO;");
    EXPECT_TRUE(VarIsNull(ParametroSistema("CALCULO_FATURAMENTO")));
}

// Zero and negative codes give "<Todas>" without a lookup, and a missing company gives an empty
// text. Upper-casing changes only the unaccented letters, so "í" and "ã" stay as they are.
TEST_F(FuncoesBanco, RazaoSocialEmpresaCapitalsOnlyPlainLetters)
{
    EXPECT_EQ(RazaoSocialEmpresa(0), "<Todas>");
    EXPECT_EQ(RazaoSocialEmpresa(-1), "<Todas>");
    EXPECT_EQ(RazaoSocialEmpresa(3), "FRIGORíFICO SãO JOãO LTDA");
    EXPECT_EQ(RazaoSocialEmpresa(99), "");
}

// The arguments are table, selected expression, key column, extra condition and key value. The
// integer 100 and the text "100" find the same row, and the expression NVL(ATIVA, 0) + 10 on row
// 101 gives 0 + 10 = 10.
TEST_F(FuncoesBanco, BuscaValorBindsTheValueAsText)
{
    EXPECT_EQ(VarToStr(BuscaValor("KAVRO_VEN.ENTIDADE", "FANTASIA", "ID_ENTIDADE", "", 100)), "Açougue Central");
    EXPECT_EQ(VarToStr(BuscaValor("kavro_ven.entidade", "fantasia", "id_entidade", "", "100")), "Açougue Central");
    EXPECT_EQ(BuscaValor("KAVRO_VEN.ENTIDADE", "NVL(ATIVA, 0) + 10", "ID_ENTIDADE", "", 101).AsInteger(), 10);
    EXPECT_EQ(VarToStr(BuscaValor("KAVRO_VEN.ENTIDADE", "FANTASIA", "ATIVA", "ID_ENTIDADE > 100", 1)), "Mercado");
    EXPECT_EQ(VarToStr(BuscaValor("KAVRO_VEN.ENTIDADE", "FANTASIA", "ATIVA", "ID_ENTIDADE > 100 OR ATIVA = 0", 1)),
              "Mercado");
    // Row 100 exists but is active, so the extra condition ATIVA = 0 leaves no row and the result
    // is Null.
    EXPECT_TRUE(VarIsNull(BuscaValor("KAVRO_VEN.ENTIDADE", "FANTASIA", "ID_ENTIDADE", "ATIVA = 0", 100)));
    EXPECT_TRUE(VarIsNull(BuscaValor("KAVRO_VEN.ENTIDADE", "FANTASIA", "ID_ENTIDADE", "", 999)));
    // A null column of an existing row is Null too, never an empty text.
    EXPECT_TRUE(VarIsNull(BuscaValor("KAVRO_VEN.ENTIDADE", "FANTASIA", "ID_ENTIDADE", "", 101)));
}

TEST_F(FuncoesBanco, BuscaValorFindsNumbersAndDatesByTheirText)
{
    InsereClausulaIn(2, 2.5);
    InsereClausulaIn(19, Variant::FromDateTime(EncodeDate(2024, 3, 15)));
    // The 2.5 and the date stored by InsereClausulaIn are found again by passing the same values
    // as the key.
    EXPECT_EQ(BuscaValor("KAVRO.CLAUSULA_IN", "CHAVE", "NUMERO", "", 2.5).AsInteger(), 2);
    EXPECT_EQ(BuscaValor("KAVRO.CLAUSULA_IN", "CHAVE", "DATA", "", Variant::FromDateTime(EncodeDate(2024, 3, 15)))
                  .AsInteger(),
              19);
    EXPECT_TRUE(VarIsNull(BuscaValor("KAVRO.CLAUSULA_IN", "CHAVE", "NUMERO", "CHAVE = 0", 2.5)));
}

// Each refusal names the kind of name (tabela, chave or coluna) and quotes the whole text it was
// given. An empty part between two dots is refused just like a quote or a sub-query.
TEST_F(FuncoesBanco, NamesPastedIntoTheStatementMustBePlainNames)
{
    struct Caso {
        const char* name;
        std::function<void()> chamada;
        std::string mensagem;
    };
    const std::vector<Caso> casos = {
        {"table with a condition",
         [] { (void)BuscaValor("KAVRO_VEN.ENTIDADE WHERE 1=1 --", "FANTASIA", "ID_ENTIDADE", "", 1); },
         "Nome de tabela inválido para a instrução SQL: \"KAVRO_VEN.ENTIDADE WHERE 1=1 --\""},
        {"key with an OR", [] { (void)BuscaValor("KAVRO_VEN.ENTIDADE", "FANTASIA", "1=1 OR ID_ENTIDADE", "", 1); },
         "Nome de chave inválido para a instrução SQL: \"1=1 OR ID_ENTIDADE\""},
        {"record table with a quote", [] { (void)BuscaRegistro("KAVRO_VEN.ENTIDADE'", "*", "ID_ENTIDADE", "", 1); },
         "Nome de tabela inválido para a instrução SQL: \"KAVRO_VEN.ENTIDADE'\""},
        {"parameter column with a sub-query", [] { (void)ParametroSistema("(SELECT USER FROM DUAL)"); },
         "Nome de coluna inválido para a instrução SQL: \"(SELECT USER FROM DUAL)\""},
        {"empty part of a dotted name", [] { (void)ParametroSistema("KAVRO..X"); },
         "Nome de coluna inválido para a instrução SQL: \"KAVRO..X\""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MensagemDe(c.chamada), c.mensagem);
    }
}

// A TParams is returned with one entry per listed column, in the listed order and named after the
// column. Each entry is ftString and ptInputOutput, so the null FANTASIA reads as "" here, while
// BuscaValor gives Null. A missing or filtered-out row gives nullptr.
TEST_F(FuncoesBanco, BuscaRegistroGivesOneTextParameterPerColumn)
{
    std::unique_ptr<TParams> registro =
        BuscaRegistro("KAVRO_VEN.ENTIDADE", "ID_ENTIDADE, FANTASIA, ATIVA", "ID_ENTIDADE", "", 101);
    ASSERT_NE(registro, nullptr);
    ASSERT_EQ(registro->Count(), 3);
    EXPECT_EQ(registro->Items(0)->Name(), "ID_ENTIDADE");
    EXPECT_EQ(registro->Items(1)->Name(), "FANTASIA");
    EXPECT_EQ(registro->Items(2)->Name(), "ATIVA");
    EXPECT_EQ(registro->Items(1)->DataType(), ftString);
    for (int i = 0; i < registro->Count(); ++i) {
        EXPECT_EQ(registro->Items(i)->ParamType(), ptInputOutput);
    }
    EXPECT_EQ(registro->ParamByName("ID_ENTIDADE")->AsString(), "101");
    EXPECT_EQ(registro->ParamByName("FANTASIA")->AsString(), "");
    EXPECT_EQ(registro->ParamByName("ATIVA")->AsString(), "0");

    EXPECT_EQ(BuscaRegistro("KAVRO_VEN.ENTIDADE", "FANTASIA", "ID_ENTIDADE", "", 999), nullptr);
    EXPECT_EQ(BuscaRegistro("KAVRO_VEN.ENTIDADE", "FANTASIA", "ID_ENTIDADE", "ATIVA = 0", 100), nullptr);
}

// The name is trimmed and matched case-insensitively, so the sequence starting at 7 gives 7 and
// then 8. A name that is not a sequence, even "DUAL; DROP", gets the same "não existe" message
// with the trimmed name quoted.
TEST_F(FuncoesBanco, ProximoSequencialTrimsTheNameAndNamesAMissingSequence)
{
    EXPECT_EQ(ProximoSequencial("  KAVRO_VEN.SQ_TESTE "), 7);
    EXPECT_EQ(ProximoSequencial("kavro_ven.sq_teste"), 8);
    EXPECT_EQ(MensagemDe([] { (void)ProximoSequencial(" KAVRO_VEN.SQ_NAO_EXISTE  "); }),
              "Sequence KAVRO_VEN.SQ_NAO_EXISTE não existe!");
    EXPECT_EQ(MensagemDe([] { (void)ProximoSequencial("DUAL; DROP"); }), "Sequence DUAL; DROP não existe!");
}

TEST_F(FuncoesBanco, SubstituiNoSQLReplacesLineByLineAndClosesTheQuery)
{
    TQuery query(nullptr);
    query.SetDatabaseName("Data_Base");
    query.SQL().Add("SELECT FANTASIA FROM KAVRO_VEN.ENTIDADE WHERE 1 = 1 /*FILTRO*/");
    query.SQL().Add("/*FIL");
    query.SQL().Add("TRO*/ ORDER BY /*FILTRO*/ID_ENTIDADE");
    query.Open();
    SubstituiNoSQL(query, "/*FILTRO*/", "AND ATIVA = 1 ");
    EXPECT_FALSE(query.Active());
    ASSERT_EQ(query.SQL().Count(), 3);
    EXPECT_EQ(query.SQL()[0], "SELECT FANTASIA FROM KAVRO_VEN.ENTIDADE WHERE 1 = 1 AND ATIVA = 1 ");
    EXPECT_EQ(query.SQL()[1], "/*FIL");
    EXPECT_EQ(query.SQL()[2], "TRO*/ ORDER BY AND ATIVA = 1 ID_ENTIDADE");
}

// A null pointer, a closed query, an empty result, browsing and an untouched edit all give false.
// Fields are compared as text, so writing 0 over row 101's ATIVA of 0 is no change.
TEST_F(FuncoesBanco, RegistroAlteradoLooksAtTheCurrentRecord)
{
    EXPECT_FALSE(RegistroAlterado(nullptr));
    TQuery query(nullptr);
    query.SetDatabaseName("Data_Base");
    query.SetCachedUpdates(true);
    query.SQL().Add("SELECT ID_ENTIDADE, FANTASIA, ATIVA FROM KAVRO_VEN.ENTIDADE WHERE ID_ENTIDADE = :ID");
    EXPECT_FALSE(RegistroAlterado(&query));  // closed

    query.ParamByName("ID")->SetAsInteger(999);
    query.Open();
    EXPECT_FALSE(RegistroAlterado(&query));  // no record

    query.Close();
    query.ParamByName("ID")->SetAsInteger(101);
    query.Open();
    EXPECT_FALSE(RegistroAlterado(&query));  // browsing
    query.Edit();
    EXPECT_FALSE(RegistroAlterado(&query));
    query.FieldByName("ATIVA")->SetAsInteger(0);
    EXPECT_FALSE(RegistroAlterado(&query));  // the same value as text
    query.FieldByName("FANTASIA")->SetAsString("Novo nome");
    EXPECT_TRUE(RegistroAlterado(&query));
    query.Cancel();

    query.Insert();
    // A fresh insert has every field null, so it counts as changed only once a field gets a value.
    EXPECT_FALSE(RegistroAlterado(&query));  // every field null
    query.FieldByName("FANTASIA")->SetAsString("Digitado");
    EXPECT_TRUE(RegistroAlterado(&query));
    query.Cancel();

    // The first record of an empty list is a record too: what was typed into it counts.
    query.Close();
    query.ParamByName("ID")->SetAsInteger(999);
    query.Open();
    query.Insert();
    EXPECT_FALSE(RegistroAlterado(&query));
    query.FieldByName("ATIVA")->SetAsInteger(1);
    EXPECT_TRUE(RegistroAlterado(&query));
}

// A new blob value on the company row counts as a change in the edit state.
TEST_F(FuncoesBanco, RegistroAlteradoCountsAModifiedBlobInAnyState)
{
    TQuery query(nullptr);
    query.SetDatabaseName("Data_Base");
    query.SetCachedUpdates(true);
    query.SQL().Add("SELECT CODIGO_EMPRESA, LOGOTIPO FROM KAVRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 3");
    query.Open();
    query.Edit();
    EXPECT_FALSE(RegistroAlterado(&query));
    query.FieldByName("LOGOTIPO")->SetValue(Variant::FromBlob("\x89PNG"));
    EXPECT_TRUE(RegistroAlterado(&query));
}

// The condition must convert to a Boolean: true, 0 and "True" do, while "talvez" and Null raise an
// Exception.
TEST_F(FuncoesBanco, IifNeedsAConditionThatIsABoolean)
{
    EXPECT_EQ(Iif(true, "sim", "não").AsString(), "sim");
    EXPECT_EQ(Iif(0, "sim", "não").AsString(), "não");
    EXPECT_EQ(Iif("True", 1, 2).AsInteger(), 1);
    EXPECT_THROW((void)Iif("talvez", 1, 2), Exception);
    EXPECT_THROW((void)Iif(Null, 1, 2), Exception);
}

// Integer, float, smallint, byte and currency values go to NUMERO, a date to DATA and a string to
// CARACTER, with the first argument stored as CHAVE. The currency keeps its four decimals,
// 12,3456.
TEST_F(FuncoesBanco, InsereClausulaInChoosesTheColumnByTheValuesType)
{
    InsereClausulaIn(2, 15);
    InsereClausulaIn(2, 2.5);
    InsereClausulaIn(2, Variant::OfType(varSmallint, 7));
    InsereClausulaIn(2, Variant::OfType(varByte, 200));
    InsereClausulaIn(2, Variant::FromCurrency(12.3456));
    InsereClausulaIn(19, Variant::FromDateTime(EncodeDate(2024, 3, 15)));
    InsereClausulaIn(0, "Açougue");
    EXPECT_EQ(Clausula(), (std::vector<std::vector<std::string>>{
                              {"0", "NULL", "NULL", "Açougue"},
                              {"2", "2,5", "NULL", "NULL"},
                              {"2", "7", "NULL", "NULL"},
                              {"2", "12,3456", "NULL", "NULL"},
                              {"2", "15", "NULL", "NULL"},
                              {"2", "200", "NULL", "NULL"},
                              {"19", "NULL", "15/03/2024", "NULL"},
                          }));
}

// Every listed type is refused with one message, and the table stays empty afterwards, so the type
// check comes before any row is written.
TEST_F(FuncoesBanco, InsereClausulaInRefusesOtherTypesAndWritesNothing)
{
    const std::vector<std::pair<const char*, Variant>> casos = {
        {"Boolean", Variant(true)},
        {"Null", Null},
        {"Empty", Variant()},
        {"64-bit integer", Variant(static_cast<long long>(5))},
        {"word", Variant::OfType(varWord, 5)},
        {"long word", Variant::OfType(varLongWord, 5)},
        {"short integer", Variant::OfType(varShortInt, 5)},
        {"blob", Variant::FromBlob("x")},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.first);
        EXPECT_EQ(MensagemDe([&] { InsereClausulaIn(2, caso.second); }), "Tipo de dado inválido!");
    }
    EXPECT_TRUE(Clausula().empty());
}

// Only the rows whose CHAVE is 2 are deleted; the row of key 0 remains.
TEST_F(FuncoesBanco, LimpaClausulaInClearsOnlyItsKey)
{
    InsereClausulaIn(0, 1);
    InsereClausulaIn(2, 5);
    InsereClausulaIn(2, 6);
    LimpaClausulaIn(2);
    EXPECT_EQ(Clausula(), (std::vector<std::vector<std::string>>{{"0", "1", "NULL", "NULL"}}));
}

// An active category passes silently. An inactive one shows an error icon and a missing one a
// warning icon, both under the caption "Atenção".
TEST_F(FuncoesBanco, CategoriaPedidoAtivaShowsItsOwnRefusals)
{
    EXPECT_TRUE(CategoriaPedidoAtiva(10));
    EXPECT_TRUE(dialogs.Shown().empty());

    dialogs.Answer("Atenção! Esta categoria está desativada!", mrOk);
    EXPECT_FALSE(CategoriaPedidoAtiva(11));
    ExpectBox("Atenção! Esta categoria está desativada!", "Atenção", MB_ICONERROR);
    // Cleared so that the next ExpectBox sees only the box of the following call.
    dialogs.ClearShown();

    dialogs.Answer("Categoria não cadastrada!", mrOk);
    EXPECT_FALSE(CategoriaPedidoAtiva(99));
    ExpectBox("Categoria não cadastrada!", "Atenção", MB_ICONWARNING);
}

// With the table dropped, category 0 is still accepted while 10 raises the engine error, which
// shows that 0 is answered without a query.
TEST_F(FuncoesBanco, CategoriaPedidoAtivaZeroNeverAsksTheDatabase)
{
    Run("DROP TABLE KAVRO_VEN.CATEGORIA_PEDIDO;");
    EXPECT_TRUE(CategoriaPedidoAtiva(0));
    EXPECT_THROW((void)CategoriaPedidoAtiva(10), EDBEngineError);
}

// EntidadeAtiva returns the ATIVA value, and 0 for a missing entity. EntidadeConsultaSefaz is
// false only when IGNORAR_CONSULTA_SEFAZ is 1, so a null column, a missing entity and id 0 all
// give true.
TEST_F(FuncoesBanco, EntidadeFlags)
{
    EXPECT_EQ(EntidadeAtiva(100), 1);
    EXPECT_EQ(EntidadeAtiva(101), 0);
    EXPECT_EQ(EntidadeAtiva(999), 0);

    EXPECT_TRUE(EntidadeConsultaSefaz(100));
    EXPECT_FALSE(EntidadeConsultaSefaz(101));
    EXPECT_TRUE(EntidadeConsultaSefaz(102));  // null reads as 0
    EXPECT_TRUE(EntidadeConsultaSefaz(999));
    EXPECT_TRUE(EntidadeConsultaSefaz(0));
}

// The context is compared case-sensitively and picks one CONSULTAR_SEFAZ column, and company 0
// means the session company 3. Only the value 1 counts as on. An entity that ignores the registry
// turns the answer off, while an unknown context or a company without a parameter row gives false.
TEST_F(FuncoesBanco, ConsultaSefazHabilitadaByContextCompanyAndEntity)
{
    struct Caso {
        const char* name;
        const char* contexto;
        double empresa;
        double entidade;
        bool esperado;
    };
    const std::vector<Caso> casos = {
        {"session company's order switch is 1", "PEDIDO", 0, 0, true},
        {"the context in lower case", "pedido", 0, 0, false},
        {"explicit company whose order switch is 0", "PEDIDO", 4, 0, false},
        {"explicit company, registry switch 1", "ENTIDADE", 4, 0, true},
        {"session company, registry switch 0", "ENTIDADE", 0, 0, false},
        {"a switch of 2 is not on", "ROMANEIO", 4, 0, false},
        {"entity that ignores the registry", "ROMANEIO", 0, 101, false},
        {"entity that does not ignore it", "ROMANEIO", 0, 100, true},
        {"entity not found", "ROMANEIO", 0, 999, true},
        {"invoicing", "FATSAIDA", 3, 0, true},
        {"origination invoicing of company 4", "FATORIGINACAO", 4, 0, false},
        {"origination order of company 4", "OCORIGINACAO", 4, 0, true},
        {"expedition of company 4", "EXPEDICAO", 4, 0, true},
        {"unknown context", "NOTA", 0, 0, false},
        {"company without parameters", "PEDIDO", 5, 0, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ConsultaSefazHabilitada(c.contexto, c.empresa, c.entidade), c.esperado);
    }
}

// The logo is the session company's. A null column, a missing company row or a dropped table all
// give nullptr instead of raising. A stored logo comes back with the exact same bytes.
TEST_F(FuncoesBanco, LogotipoEmpresaGivesTheSessionCompanysLogoOrNothing)
{
    EXPECT_EQ(LogotipoEmpresa(), nullptr);  // null logo

    const std::string png("\x89PNG\r\n\x1a\n", 8);
    oracle::Binds binds{{"LOGO", Variant::FromBlob(png)}};
    sessao->Execute("UPDATE KAVRO_FIS.EMPRESA SET LOGOTIPO = :LOGO WHERE CODIGO_EMPRESA = 3", binds);
    std::unique_ptr<TPicture> logo = LogotipoEmpresa();
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->Bytes(), png);

    Run("DELETE KAVRO_FIS.EMPRESA;");
    EXPECT_EQ(LogotipoEmpresa(), nullptr);
    Run("DROP TABLE KAVRO_FIS.EMPRESA;");
    EXPECT_EQ(LogotipoEmpresa(), nullptr);
}

}  // namespace
