// The checkout's test world.
#include "CheckoutFixture.h"

#include <cstdlib>

#include "rtl/SysUtils.h"
#include "shell/U_Datamodule_Library.h"

namespace servicostest {

void CheckoutTest::SetUp()
{
    ServicosTest::SetUp();
    setenv("KAVRO_ROLE_PASSWORD", "senha-do-papel", 1);
    setenv("KAVRO_CA_FILE", nettest::Pki().CaFile().c_str(), 1);
    {
        auto admin = Db().ConnectAs("SYSTEM");
        admin->Execute("ALTER USER KAVRO IDENTIFIED BY \"senha-kavro\"");
    }
    Db().CreateRole("KAVRO_USER", "senha-do-papel");
    Db().GrantRole("KAVRO_USER", "KAVRO");
    DataModule_Library->Database1->Params().SetValues("PASSWORD", "senha-kavro");

    oracle::StoredCode& code = Db().Code();
    oracle::Routine busca;
    busca.name = "KAVRO_VEN.PKG_PEDIDO.BUSCA_VALOR_PRE_AUTORIZACAO";
    busca.isFunction = true;
    busca.arguments = {{"P_SEQUENCIAL_PEDIDO", oracle::ParamMode::In, oracle::DataType::Number}};
    busca.body = [this](oracle::Call&) { return Variant(valorPreAutorizacao); };
    code.Register(busca);
    for (const char* name :
         {"KAVRO_VEN.PKG_PEDIDO.ATUALIZA_PERC_PRE_AUTORIZACAO", "KAVRO_VEN.PKG_PEDIDO.INSERIR_NOTIFICACAO_LINK_PGTO"}) {
        oracle::Routine r;
        r.name = name;
        r.arguments = {{"P_SEQUENCIAL_PEDIDO", oracle::ParamMode::In, oracle::DataType::Number}};
        r.body = [](oracle::Call&) { return Variant::Null(); };
        code.Register(r);
    }
    for (const char* name : {"KAVRO.PKG_RPL.ENABLE_REPLICATION_MODE", "KAVRO.PKG_RPL.DISABLE_REPLICATION_MODE"}) {
        oracle::Routine r;
        r.name = name;
        r.body = [](oracle::Call&) { return Variant::Null(); };
        code.Register(r);
    }

    api = std::make_unique<nettest::FakeService>(nettest::Transport::Https);
    oracle::Binds b{{"url", Variant(api->Url() + "/1/")}, {"validade", Variant::FromDateTime(Momento() + 1)}};
    Host().Execute(
        "INSERT INTO KAVRO_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, URL, USUARIO, SENHA, TOKEN, VALIDADE_TOKEN)"
        " VALUES (1, 'Cielo Checkout', :url, ' cliente-id ', ' segredo-api ', ' tok-valido ', :validade)",
        b);
    Host().Commit();
    Dados(
        "INSERT INTO KAVRO_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, NOME_RECURSO, "
        "STORED_PROCEDURE)"
        " VALUES (1, 1, 'Token', 'oauth/token');\n"
        "INSERT INTO KAVRO_MAT.INTEGRACAO_RECURSO VALUES (2, 1, 'CriarLinkPagamento', 'links', NULL, NULL, NULL, NULL, "
        "NULL);\n"
        "INSERT INTO KAVRO_MAT.INTEGRACAO_RECURSO VALUES (3, 1, 'AtualizarLinkPagamento', 'links', NULL, NULL, NULL, "
        "NULL, NULL);\n"
        "INSERT INTO KAVRO_MAT.INTEGRACAO_RECURSO VALUES (4, 1, 'ExcluirLinkPagamento', 'links', NULL, NULL, NULL, "
        "NULL, NULL);\n"
        "INSERT INTO KAVRO_MAT.INTEGRACAO_RECURSO VALUES (5, 1, 'ConsultarLinkPagamento', 'links', NULL, NULL, NULL, "
        "NULL, NULL);\n"
        "INSERT INTO KAVRO_MAT.INTEGRACAO_RECURSO VALUES (6, 1, 'ConsultarPagamentoIDLink', 'links', NULL, NULL, NULL, "
        "NULL, NULL);\n"
        "INSERT INTO KAVRO_MAT.INTEGRACAO_RECURSO VALUES (7, 1, 'ConsultarPagamentoCheckoutOrderNumber', 'orders', "
        "NULL, NULL, NULL, NULL, NULL);\n"
        "INSERT INTO KAVRO_MAT.INTEGRACAO_RECURSO VALUES (8, 1, 'CapturarTransacao', 'orders', NULL, NULL, NULL, NULL, "
        "NULL);\n"
        "INSERT INTO KAVRO_MAT.INTEGRACAO_RECURSO VALUES (9, 1, 'CancelarTransacao', 'orders', NULL, NULL, NULL, NULL, "
        "NULL);\n"
        "INSERT INTO KAVRO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO_INTEGRACAO_API, "
        "ID_INTEGRACAO_API)"
        " VALUES (1, 'CARTAO CHECKOUT', 1, 1);\n"
        "INSERT INTO KAVRO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO_INTEGRACAO_API, "
        "ID_INTEGRACAO_API)"
        " VALUES (2, 'OUTRA INTEGRACAO', 2, 1);\n"
        "INSERT INTO KAVRO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, DESCRICAO, PESO_LIQUIDO, CODIGO_UNIDADE_MEDIDA,"
        " CODIGO_UNIDADE_PESO) VALUES (1, 'PICANHA BOVINA RESFRIADA', 1.2, 'CX', 'KG');\n"
        "INSERT INTO KAVRO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, DESCRICAO, PESO_LIQUIDO, CODIGO_UNIDADE_MEDIDA)"
        " VALUES (2, 'COSTELA', 15, 'KG');\n"
        "INSERT INTO KAVRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, ID_ESPECIE_COBRANCA,"
        " DATA_ENTREGA, SITUACAO) VALUES (123, 123, 1, 1, TO_DATE('20/12/2026', 'DD/MM/YYYY'), 'P');\n"
        "INSERT INTO KAVRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE,"
        " VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA) VALUES (1, 123, 1, 10, 69.9, 'U');\n"
        "INSERT INTO KAVRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE,"
        " QUANTIDADE_PESO, VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA, EXPEDIDO, EMBALAGEM)"
        " VALUES (2, 123, 2, 5, 75.5, 28.75, 'P', 1, 'L');\n");
    Db().Code().ClearCalls();
}

void CheckoutTest::TearDown()
{
    api.reset();
    ServicosTest::TearDown();
    unsetenv("KAVRO_ROLE_PASSWORD");
}

std::vector<std::vector<std::string>> CheckoutTest::Log(const std::string& colunas)
{
    return Linhas("select " + colunas + " from kavro_mat.integracao_log order by id_integracao_log");
}

std::vector<std::string> CheckoutTest::Chamadas(const std::string& rotina)
{
    std::vector<std::string> out;
    for (const auto& c : Db().Code().Calls(rotina)) {
        std::string args;
        for (const auto& a : c.args) {
            if (!args.empty()) {
                args += ',';
            }
            args += VarToStr(a);
        }
        out.push_back(c.name + "(" + args + ")");
    }
    return out;
}

}  // namespace servicostest
