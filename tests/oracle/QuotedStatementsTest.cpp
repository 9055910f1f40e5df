// The statements of the shell and the service clients, exactly as they are sent, on a small
// fixture: each answers as the screens and clients expect.
#include <gtest/gtest.h>

#include "support/OracleFixture.h"

namespace oracle::test {
namespace {

// Registers stored functions on the database before each test, so the statements below can call
// them by their qualified names.
class Quoted : public OracleTest {
protected:
    void SetUp() override
    {
        // The base class sets up first, and then the functions are added to Db().Code().
        OracleTest::SetUp();
        StoredCode& code = Db().Code();
        // Takes no arguments and always answers 1, so lookups of the company key below match the
        // rows stored with key 1.
        code.Register(Function("KAVRO.PKG_KAVRO.GET_EMPRESA", {}, DataType::Number, [](Call&) { return Variant(1); }));
        for (const char* name :
             {"KAVRO.PKG_KAVRO.GET_NO_INSERT", "KAVRO.PKG_KAVRO.GET_NO_UPDATE", "KAVRO.PKG_KAVRO.GET_NO_DELETE"}) {
            // All three answer NULL, so each NVL(..., 0) in the shell's statement yields 0.
            code.Register(Function(name, {}, DataType::Number, [](Call&) { return Variant::Null(); }));
        }
        code.Register(Function("KAVRO.PKG_ERRO.MENSAGEM_ERRO", {In("P_ERRO", DataType::Varchar2)}, DataType::Varchar2,
                               [](Call& c) { return Variant("Erro: " + c.args[0].AsString()); }));
        code.Register(Function("KAVRO.SO_NUMERO", {In("P", DataType::Varchar2)}, DataType::Varchar2, [](Call& c) {
            std::string out;
            // Keeps the bytes '0' to '9' and drops every other byte, including each byte of a
            // multibyte character. For example, "12.345.678/0001-90" becomes "12345678000190".
            for (char ch : c.args[0].AsString()) {
                if (ch >= '0' && ch <= '9') {
                    out += ch;
                }
            }
            return Variant(out);
        }));
    }
};

TEST_F(Quoted, SessionAndServerValues)
{
    ExpectRows(Conn(), "select user \"USER\" from dual", {{Variant("KAVRO")}});
    // Only the column name is checked, because uid's value depends on the session.
    ExpectColumns(Conn(), "select uid \"CODIGO_USER\" from dual", {"CODIGO_USER"});
    ExpectRows(Conn(), "select KAVRO.PKG_KAVRO.Get_Empresa EMPRESA from dual", {{Variant(1)}});
    // SYSDATE answers the fixture's clock. The quoted alias must keep its mixed case, which is
    // checked next.
    ExpectRows(Conn(), "SELECT SYSDATE \"Data\" FROM DUAL", {{Variant::FromDateTime(FixtureNow())}});
    ExpectColumns(Conn(), "SELECT SYSDATE \"Data\" FROM DUAL", {"Data"});
    // The comment inside the statement is ignored, and DUAL's one column holds "X".
    ExpectRows(Conn(), "SELECT /*PRG #4760*/ * FROM DUAL", {{Variant("X")}});
    ExpectRows(Conn(),
               "SELECT NVL(kavro.pkg_kavro.get_NO_INSERT,0) NO_INSERT, NVL(kavro.pkg_kavro.get_NO_UPDATE,0) NO_UPDATE, "
               "NVL(kavro.pkg_kavro.get_NO_DELETE,0) NO_DELETE from DUAL",
               {{Variant(0), Variant(0), Variant(0)}});
    // Only SERVER_HOST is set here; the other USERENV values are those the fixture's session
    // already answers.
    Db().SetSysContext("SERVER_HOST", "srv");
    ExpectRows(Conn(),
               "SELECT 'SR:'||SYS_CONTEXT('USERENV', 'SERVER_HOST')||' CL:'||SYS_CONTEXT('USERENV', 'HOST')||' "
               "DB:'||SYS_CONTEXT('USERENV', 'DB_NAME')||' U:'||SYS_CONTEXT('USERENV', 'OS_USER')||' "
               "UC:'||SYS_CONTEXT('USERENV', 'SESSION_USER') INFO FROM DUAL",
               {{Variant("SR:srv CL:kavro-client DB:KAVRO U:kavro UC:KAVRO")}});
    // The bind named "1" fills the positional-looking placeholder :1.
    Binds e{{"1", Variant("ORA-20001: falhou")}};
    ExpectRows(Conn(), "select kavro.pkg_erro.mensagem_erro(:1) mensagem from dual", e,
               {{Variant("Erro: ORA-20001: falhou")}});
}

TEST_F(Quoted, HelpersOfTheShell)
{
    Run("INSERT INTO KAVRO.CONFIG_KAVRO (CALCULO_FATURAMENTO, CODIGO_PAIS_EMPRESA) VALUES ('METODO_C', 5860);\n"
        "INSERT INTO KAVRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Frigorífico Ação');\n"
        "INSERT INTO KAVRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, ATIVA) VALUES (5, 0);\n"
        "INSERT INTO KAVRO_VEN.ENTIDADE (ID_ENTIDADE, ATIVA, IGNORAR_CONSULTA_SEFAZ) VALUES (7, 1, 1);\n"
        "INSERT INTO KAVRO_RH.FUNCIONARIO (USERNAME, PERMITE_CLIENTE_DEV_ROMANEIO, LIBERA_PEDIDO_SEM_SINTEGRA) VALUES "
        "('KAVRO', 1, 0);");
    ExpectRows(Conn(), "SELECT CALCULO_FATURAMENTO FROM KAVRO.CONFIG_KAVRO", {{Variant("METODO_C")}});
    // An unknown column of an existing table must give 904.
    ExpectOraError(Conn(), "SELECT NAO_EXISTE FROM KAVRO.CONFIG_KAVRO", 904);
    // A double 1.0 must match the stored numeric key 1.
    Binds emp{{"empresa", Variant(1.0)}};
    ExpectRows(Conn(), "select RAZAO_SOCIAL NOME from KAVRO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa", emp,
               {{Variant("Frigorífico Ação")}});
    // LOGOTIPO was never set, so it answers NULL. The package function is called without
    // parentheses.
    ExpectRows(Conn(), "SELECT LOGOTIPO FROM KAVRO_FIS.EMPRESA\n WHERE CODIGO_EMPRESA = KAVRO.PKG_KAVRO.GET_EMPRESA",
               {{Variant::Null()}});
    // BuscaValor binds the key as text.
    Binds key{{"1", Variant("7")}};
    // The text '7' is compared with the numeric ID_ENTIDADE and matches entity 7.
    ExpectRows(Conn(), "SELECT ATIVA FROM KAVRO_VEN.ENTIDADE WHERE ID_ENTIDADE = :1\nAND (IGNORAR_CONSULTA_SEFAZ = 1)",
               key, {{Variant(1)}});
    Binds cat{{"sequencial_categoria_pedido", Variant(5.0)}};
    // Leading spaces, newlines and lower-case names must make no difference to the answer.
    ExpectRows(Conn(),
               " Select Ativa \n   from kavro_ven.categoria_pedido \n  where sequencial_categoria_pedido = "
               ":sequencial_categoria_pedido",
               cat, {{Variant(0)}});
    Binds ent{{"id_entidade", Variant(7.0)}};
    ExpectRows(Conn(), " select ativa \n   from kavro_ven.entidade \n  where id_entidade = :id_entidade ", ent,
               {{Variant(1)}});
    // The first NEXTVAL of the sequence answers 1.
    ExpectRows(Conn(), "SELECT KAVRO.SQ_PREFERENCIA_USUARIO.NEXTVAL SEQUENCIAL FROM DUAL", {{Variant(1)}});
    Binds usr{{"USUARIO", Variant("KAVRO")}};
    ExpectRows(Conn(), "SELECT PERMITE_CLIENTE_DEV_ROMANEIO\n  FROM KAVRO_RH.FUNCIONARIO\n WHERE USERNAME = :USUARIO",
               usr, {{Variant(1)}});
    // trim(user) must equal the username stored in upper case.
    ExpectRows(
        Conn(),
        " SELECT f.libera_pedido_sem_sintegra, f.username FROM kavro_rh.funcionario f WHERE username = trim(user)",
        {{Variant(0), Variant("KAVRO")}});

    Binds pref{{"FORM", Variant("TF_Pedido")}};
    // The lambda is called at once and returns the address of a function-local static, which
    // outlives the whole call. Its binds carry PREFERENCIA as a blob, which pref lacks.
    Conn().Execute(
        "INSERT INTO KAVRO.PREFERENCIA_USUARIO (ID_PREFERENCIA_USUARIO, USERNAME, FORM, PREFERENCIA) "
        "VALUES (KAVRO.SQ_PREFERENCIA_USUARIO.NEXTVAL, USER, :FORM, :PREFERENCIA)",
        *[&] {
            static Binds b;
            b = Binds{{"FORM", Variant("TF_Pedido")},
                      {"PREFERENCIA", Variant::FromBlob("[CheckBox1]\r\nChecked=True\r\n")}};
            return &b;
        }());
    Result r = Conn().Execute(
        "SELECT P.PREFERENCIA \n  FROM KAVRO.PREFERENCIA_USUARIO P \n WHERE P.USERNAME = USER \n   AND P.FORM = :FORM ",
        pref);
    // The stored preference must come back typed Blob, with its bytes, including CR LF, unchanged.
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.columns[0].type, DataType::Blob);
    EXPECT_EQ(r.rows[0][0].BlobBytes(), "[CheckBox1]\r\nChecked=True\r\n");
}

TEST_F(Quoted, SessionRowsAndInconsistencies)
{
    // This script runs on its own session, so, as the next comment says, its rows are not visible
    // to Conn().
    Run("INSERT INTO kavro.kavro_session (name, c_value, n_value) VALUES ('*BDE*LANGUAGE', '1', 2);\n"
        "INSERT INTO kavro.kavro_session (name, c_value, n_value) VALUES ('*BDE*SERVER NAME', 'ORCL', 1);\n"
        "INSERT INTO kavro.kavro_session (name, c_value, n_value) VALUES ('XBDE*OTHER', 'no', 0);");
    // The script ran on its own session: these rows are not ours.
    ExpectRows(Conn(), "select * from kavro.kavro_session where name like '*BDE*%' order by n_value", {});
    Conn().Execute("INSERT INTO kavro.kavro_session (name, c_value, n_value) VALUES ('*BDE*LANGUAGE', '1', 2)");
    Conn().Execute("INSERT INTO kavro.kavro_session (name, c_value, n_value) VALUES ('*BDE*SERVER NAME', NULL, 1)");
    Conn().Execute("INSERT INTO kavro.kavro_session (name, c_value, n_value) VALUES ('XBDE*OTHER', 'no', 0)");
    // In LIKE, '*' is an ordinary character, so "XBDE*OTHER" is left out. The two matches come
    // ordered by n_value 1 then 2, and the NULL c_value stays NULL.
    ExpectRows(Conn(), "select * from kavro.kavro_session where name like '*BDE*%' order by n_value",
               {{Variant("*BDE*SERVER NAME"), Variant::Null(), Variant(1)},
                {Variant("*BDE*LANGUAGE"), Variant("1"), Variant(2)}});
    // DELETE without FROM removes exactly the two matching rows.
    EXPECT_EQ(Conn().Execute("delete kavro.kavro_session where name like '*BDE*%'").rowsAffected, 2);

    // Committed before another session's script writes, for the same reason as the commit before
    // the CLIENTE rows.
    Conn().Commit();
    Run("INSERT INTO KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO VALUES (1, TO_DATE('02/03/2024','DD/MM/YYYY'), 'K2', "
        "'NF', '10', 'B');\n"
        "INSERT INTO KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO VALUES (1, TO_DATE('01/03/2024','DD/MM/YYYY'), 'K1', "
        "'NF', '11', RPAD('x', 300, 'x'));");
    // i.* gives the table's six columns, and DESCRICAO makes a seventh. Ordering by date puts K1
    // first, and its 300-character text is cut to 250.
    Result r = Conn().Execute(
        "select i.*, substr(i.descricao_erro, 1, 250) descricao from kavro_fis.inconsistencia_contabilizacao i order "
        "by i.data, i.especie");
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.columns.size(), 7u);
    EXPECT_EQ(r.columns[6].name, "DESCRICAO");
    EXPECT_EQ(r.rows[0][2].AsString(), "K1");
    EXPECT_EQ(r.rows[0][6].AsString().size(), 250u);
}

TEST_F(Quoted, RegistryCacheAndPostalCodes)
{
    Binds ins{{"pCNPJ", Variant("12345678000190")}, {"pUF", Variant("SP")}, {"pXML", Variant("<ok/>")}};
    // The insert gives no date column. The freshness checks below expect the row to be dated at
    // the fixture's time.
    Conn().Execute("insert into KAVRO.CACHE_CADASTRO(cnpj, uf, xml) values (:pCNPJ, :pUF, :pXML)", ins);
    Binds sel{{"pCNPJ", Variant("12345678000190")}, {"pUF", Variant("SP")}};
    const char* fresh =
        "select xml from KAVRO.CACHE_CADASTRO where cnpj = :pCNPJ and uf = :pUF and data >= (sysdate - 1)";
    ExpectRows(Conn(), fresh, sel, {{Variant("<ok/>")}});
    // Exactly 24 hours old is still fresh; 25 hours is not.
    Db().SetClock([] { return FixtureNow() + 1; });
    ExpectRows(Conn(), fresh, sel, {{Variant("<ok/>")}});
    // At 25 hours the row is an hour past the limit, so no row comes back.
    Db().SetClock([] { return FixtureNow() + 25.0 / 24; });
    ExpectRows(Conn(), fresh, sel, {});
    // Three days later, trunc(sysdate - 2) is midnight of the day after the insert, which is after
    // the stored moment. The first delete removes the row and the second finds nothing.
    Db().SetClock([] { return FixtureNow() + 3; });
    EXPECT_EQ(Conn().Execute("delete KAVRO.CACHE_CADASTRO where data <= trunc(sysdate-2)").rowsAffected, 1);
    EXPECT_EQ(Conn().Execute("delete KAVRO.CACHE_CADASTRO where cnpj = :pCNPJ and uf= :pUF", sel).rowsAffected, 0);

    Binds city{{"id_cidade", Variant(1.0)},
               {"codigo", Variant("3525904")},
               {"descricao", Variant("JUNDIAÍ")},
               {"uf", Variant("SP")},
               {"codigo_municipio_ibge", Variant("3525904")}};
    Conn().Execute(
        "insert into kavro_fin.cidade (id_cidade, codigo, descricao, uf, codigo_municipio_ibge) values (:id_cidade, "
        ":codigo, :descricao, :uf, :codigo_municipio_ibge)",
        city);
    Binds find{{"uf", Variant("SP")}, {"descricao", Variant("JUNDIAÍ")}};
    ExpectRows(Conn(), "select id_cidade from kavro_fin.cidade where uf = :uf and descricao = :descricao", find,
               {{Variant(1)}});
    Binds cep{{"cep", Variant("13201-000")},
              {"logradouro", Variant("RUA A")},
              {"codigo_cidade", Variant(1.0)},
              {"bairro", Variant("")}};
    Conn().Execute(
        "insert into kavro_fin.cep (cep, logradouro, codigo_cidade, bairro) values (:cep, :logradouro, :codigo_cidade, "
        ":bairro)",
        cep);
    Binds q{{"cep", Variant("13201-000")}};
    ExpectRows(Conn(), "select cep from kavro_fin.cep where cep = :cep", q, {{Variant("13201-000")}});

    Conn().Commit();  // another session writes next: SQLite locks the whole file
    Run("INSERT INTO KAVRO_FIN.CLIENTE (CODIGO_CLIENTE, CGC, INSCRICAO_ESTADUAL) VALUES (10, '12.345.678/0001-90', "
        "'123.456.789.110');");
    // so_numero on both sides strips punctuation, so the raw and the punctuated CNPJ compare
    // equal, and the registration comes back as digits only.
    Binds c{{"CNPJ", Variant("12345678000190")}};
    ExpectRows(Conn(),
               "select kavro.so_numero(c.inscricao_estadual) inscricao_estadual from kavro_fin.cliente c where "
               "kavro.so_numero(c.cgc) = kavro.so_numero(:CNPJ)",
               c, {{Variant("123456789110")}});
}

TEST_F(Quoted, LoadingListAndCheckout)
{
    // Category 1 has CONSULTA 0 and category 2 has NULL. Order 100 (category 1) is on romaneio 7,
    // and order 101 (category 2) is on romaneio 8.
    Run("INSERT INTO KAVRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, CONSULTA_SIT_CLIENTE_SEFAZ) VALUES (1, "
        "0);\n"
        "INSERT INTO KAVRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, CONSULTA_SIT_CLIENTE_SEFAZ) VALUES (2, "
        "NULL);\n"
        "INSERT INTO KAVRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, SEQUENCIAL_CATEGORIA_PEDIDO, SEQUENCIAL_ROMANEIO, "
        "DATA_ENTREGA, CARTAO_SITUACAO) VALUES (100, 1, 7, TO_DATE('20/03/2024','DD/MM/YYYY'), 'P');\n"
        "INSERT INTO KAVRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, SEQUENCIAL_CATEGORIA_PEDIDO, SEQUENCIAL_ROMANEIO) VALUES "
        "(101, 2, 8);\n"
        "INSERT INTO KAVRO_VEN.HISTORICO_TRANSACAO_CARTAO (ID_HISTORICO_TRANSACAO_CARTAO, SEQUENCIAL_PEDIDO, OPERACAO, "
        "VIGENCIA_AUTORIZACAO) VALUES (1, 100, 'A', NULL);");
    const char* exige =
        "SELECT SUM(NVL(CP.CONSULTA_SIT_CLIENTE_SEFAZ, 1)) QTDE FROM KAVRO_VEN.PEDIDO PD, KAVRO_VEN.CATEGORIA_PEDIDO "
        "CP WHERE PD.SEQUENCIAL_CATEGORIA_PEDIDO = CP.SEQUENCIAL_CATEGORIA_PEDIDO AND PD.SEQUENCIAL_ROMANEIO = "
        ":SEQUENCIAL_ROMANEIO";
    // Romaneio 7 sums NVL(0, 1) = 0, and romaneio 8 sums NVL(NULL, 1) = 1. Romaneio 9 has no
    // orders, and SUM over no rows is NULL.
    for (auto [romaneio, qtde] :
         {std::pair{7.0, Variant(0)}, std::pair{8.0, Variant(1)}, std::pair{9.0, Variant::Null()}}) {
        Binds b{{"SEQUENCIAL_ROMANEIO", Variant(romaneio)}};
        ExpectRows(Conn(), exige, b, {{qtde}});
    }
    // TIPO 2 makes the first DECODE keep SITUACAO_SEFAZ_EXPEDICAO, which stays NULL, and the
    // second set SITUACAO_SEFAZ_REMESSA to 'B'.
    Binds sit{{"TIPO", Variant(2)}, {"SITUACAO", Variant("B")}, {"PEDIDO", Variant(100.0)}};
    Conn().Execute(
        "UPDATE /*PRG #9001*/ KAVRO_VEN.PEDIDO SET SITUACAO_SEFAZ_EXPEDICAO = DECODE(:TIPO,1,:SITUACAO, "
        "SITUACAO_SEFAZ_EXPEDICAO), SITUACAO_SEFAZ_REMESSA = DECODE(:TIPO,2,:SITUACAO, SITUACAO_SEFAZ_REMESSA) WHERE "
        "SEQUENCIAL_PEDIDO = :PEDIDO",
        sit);
    ExpectRows(
        Conn(),
        "SELECT SITUACAO_SEFAZ_EXPEDICAO, SITUACAO_SEFAZ_REMESSA FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 100",
        {{Variant::Null(), Variant("B")}});

    // "<>" against a NULL card situation updates nothing.
    const char* card =
        "UPDATE KAVRO_VEN.PEDIDO SET CARTAO_SITUACAO = :CARTAO_SITUACAO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO "
        "AND CARTAO_SITUACAO <> :CARTAO_SITUACAO";
    Binds c1{{"CARTAO_SITUACAO", Variant("A")}, {"SEQUENCIAL_PEDIDO", Variant(100)}};
    // Order 100 holds 'P', and 'P' <> 'A' is true, so one row changes. Order 101 holds NULL, so
    // the comparison is unknown and nothing changes.
    EXPECT_EQ(Conn().Execute(card, c1).rowsAffected, 1);
    Binds c2{{"CARTAO_SITUACAO", Variant("A")}, {"SEQUENCIAL_PEDIDO", Variant(101)}};
    EXPECT_EQ(Conn().Execute(card, c2).rowsAffected, 0);

    // The validity falls back to the delivery date and must not have passed.
    const char* vig =
        "SELECT NVL(MAX(TRUNC(H.VIGENCIA_AUTORIZACAO)),P.DATA_ENTREGA) VIGENCIA_AUTORIZACAO FROM "
        "KAVRO_VEN.HISTORICO_TRANSACAO_CARTAO H, KAVRO_VEN.PEDIDO P WHERE P.SEQUENCIAL_PEDIDO = H.SEQUENCIAL_PEDIDO "
        "AND H.SEQUENCIAL_PEDIDO = :p_sequencial_pedido AND H.OPERACAO = 'A' GROUP BY P.DATA_ENTREGA HAVING "
        "NVL(MAX(H.VIGENCIA_AUTORIZACAO),P.DATA_ENTREGA) >= SYSDATE";
    Binds p{{"p_sequencial_pedido", Variant(100)}};
    // Order 100's only history row has a NULL validity, so NVL falls back to the delivery date.
    // That date is not yet past at the fixture's time, so one Date row comes back.
    Result r = Conn().Execute(vig, p);
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.columns[0].type, DataType::Date);
    // With the clock past the delivery date, HAVING drops the only group.
    Db().SetClock([] { return EncodeDate(2024, 3, 21); });
    ExpectRows(Conn(), vig, p, {});

    Conn().Commit();
    Run("INSERT INTO KAVRO_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, URL, USUARIO, SENHA, TOKEN) VALUES (1, "
        "'Cielo', 'https://api.example/', ' u ', ' s ', NULL);");
    // The key is bound as text against the numeric id.
    Binds api{{"id_integracao_api", Variant("1")}};
    // The CASE removes the URL's one trailing slash, trim removes the blanks around user and
    // password, and the NULL token stays NULL.
    ExpectRows(
        Conn(),
        "SELECT api.id_integracao_api, api.nome, CASE WHEN substr(api.url, length(api.url), 1) = '/' THEN "
        "substr(api.url, 1, length(api.url) - 1) ELSE api.url END url, trim(api.usuario) usuario, trim(api.senha) "
        "senha, trim(api.token) token FROM kavro_mat.integracao_api api WHERE api.id_integracao_api = "
        ":id_integracao_api",
        api,
        {{Variant(1), Variant("Cielo"), Variant("https://api.example"), Variant("u"), Variant("s"), Variant::Null()}});
    Binds tok{{"TOKEN", Variant("abc")},
              {"VALIDADE_TOKEN", Variant::FromDateTime(EncodeDateTime(2024, 3, 15, 11, 0, 0, 0))},
              {"ID_INTEGRACAO_API", Variant(1)}};
    EXPECT_EQ(Conn()
                  .Execute("UPDATE KAVRO_MAT.INTEGRACAO_API SET TOKEN = :TOKEN, VALIDADE_TOKEN = :VALIDADE_TOKEN WHERE "
                           "ID_INTEGRACAO_API = :ID_INTEGRACAO_API",
                           tok)
                  .rowsAffected,
              1);

    // The log row takes the sequence's first value, which is why the update by id 1.0 below
    // changes one row.
    Conn().Execute(
        "INSERT INTO KAVRO_MAT.INTEGRACAO_LOG (ID_INTEGRACAO_LOG, TIMESTAMP_LOG) VALUES "
        "(KAVRO_MAT.SQ_INTEGRACAO_LOG.NEXTVAL, SYSDATE)");
    Binds log{{"json_envio", Variant("{}")},
              {"json_retorno", Variant("{\"a\":1}")},
              {"mensagem_retorno", Variant("{\"a\":1}")},
              {"id_integracao_log", Variant(1.0)}};
    EXPECT_EQ(
        Conn()
            .Execute("update kavro_mat.integracao_log set json_envio = :json_envio, json_retorno = :json_retorno, "
                     "mensagem_retorno = :mensagem_retorno where id_integracao_log = :id_integracao_log",
                     log)
            .rowsAffected,
        1);
    Conn().Commit();
}

}  // namespace
}  // namespace oracle::test
