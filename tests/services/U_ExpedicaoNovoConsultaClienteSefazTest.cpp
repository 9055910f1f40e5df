// The loading-list registry check as the loading-list screens run it: the customers of the list's
// orders looked up one by one, the coloured table, the occurrences, blocking records and order
// situations written, the verdict left for the caller; and the re-login that releases a list.
#include <gtest/gtest.h>

#include "RegistroFake.h"
#include "ServicosFixture.h"
#include "rtl/SysUtils.h"
#include "services/U_ExpedicaoLogin.h"
#include "services/U_ExpedicaoNovoConsultaClienteSefaz.h"
#include "framework/U_FuncoesBanco.h"
#include "services/U_SEFAZ.h"
#include "shell/U_Datamodule_Library.h"

using nettest::FakeService;
using nettest::Reply;

namespace servicostest {
namespace {

using Linhas_t = std::vector<std::vector<std::string>>;

struct Linha {
    std::string texto;
    TColor cor;
};

std::ostream& operator<<(std::ostream& os, const Linha& l)
{
    return os << "[" << l.texto << "] colour " << l.cor;
}

bool operator==(const Linha& a, const Linha& b)
{
    return a.texto == b.texto && a.cor == b.cor;
}

const char* const kSep = "+--------+-------------------------------+-----------------+------------+";
const char* const kCab = "| PEDIDO | CLIENTE                       | SITUAÇÃO SEFAZ  |  BLOQUEADO |";

class ExpedicaoTest : public ServicosTest {
protected:
    void SetUp() override
    {
        ServicosTest::SetUp();
        manager.Handle("GET", kConsCad, [this](const nettest::Recorded& r) {
            for (const auto& [cnpj, resposta] : respostas) {
                if (r.query.find("CNPJConsCad=" + cnpj + "&") != std::string::npos) {
                    return Reply{200, resposta, "text/xml"};
                }
            }
            return Reply{404, "desconhecido"};
        });
        std::string url = manager.Url();
        oracle::Binds b{{"h", Variant(url.substr(0, url.rfind(':')))}, {"p", Variant(url.substr(url.rfind(':') + 1))}};
        Dados(
            "INSERT INTO KAVRO_FIS.EMPRESA (CODIGO_EMPRESA, CGC, UF) VALUES (1, '11222333000181', 'MS');\n"
            "INSERT INTO KAVRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, IGNORAR_CONSULTA_SEFAZ) VALUES (9, 'IGNORA', 1);\n"
            "INSERT INTO KAVRO_FIN.CLIENTE (CODIGO_CLIENTE, CGC, UF, TIPO_PESSOA, NOME_FANTAZIA) VALUES\n"
            "  (101, '22333444000190', 'SP', 'J', 'Bom Preço');\n"
            "INSERT INTO KAVRO_FIN.CLIENTE (CODIGO_CLIENTE, CGC, UF, TIPO_PESSOA, NOME_FANTAZIA) VALUES\n"
            "  (205, '55666777000120', 'PR', 'J', 'Distribuidora de Carnes do Sul');\n"
            "INSERT INTO KAVRO_FIN.CLIENTE (CODIGO_CLIENTE, CGC, UF, TIPO_PESSOA) VALUES (300, '12345678909', 'SP', "
            "'F');\n"
            "INSERT INTO KAVRO_FIN.CLIENTE (CODIGO_CLIENTE, CGC, UF, TIPO_PESSOA, NOME_FANTAZIA) VALUES\n"
            "  (400, '99888777000166', 'SP', 'J', 'Bloqueado');\n"
            "INSERT INTO KAVRO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, CGC, UF, TIPO_PESSOA) VALUES\n"
            "  (500, 9, '44555666000177', 'SP', 'J');\n"
            "INSERT INTO KAVRO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, DATA, TIPO, CODIGO_CLIENTE) "
            "VALUES\n"
            "  (901, TO_DATE('01/12/2026', 'DD/MM/YYYY'), 'L', 400);\n"
            "INSERT INTO KAVRO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, DATA, TIPO, CODIGO_CLIENTE) "
            "VALUES\n"
            "  (902, TO_DATE('05/12/2026', 'DD/MM/YYYY'), 'B', 400);\n"
            "INSERT INTO KAVRO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, DATA, TIPO, CODIGO_CLIENTE) "
            "VALUES\n"
            "  (903, TO_DATE('01/12/2026', 'DD/MM/YYYY'), 'L', 101);\n"
            "INSERT INTO KAVRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, CONSULTA_SIT_CLIENTE_SEFAZ,\n"
            "  GERAR_NOTA_REMESSA) VALUES (1, 1, 0);\n"
            "INSERT INTO KAVRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, CONSULTA_SIT_CLIENTE_SEFAZ,\n"
            "  GERAR_NOTA_REMESSA) VALUES (2, 0, 0);\n"
            "INSERT INTO KAVRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, CONSULTA_SIT_CLIENTE_SEFAZ,\n"
            "  GERAR_NOTA_REMESSA) VALUES (3, NULL, 1);\n");
        Sql("INSERT INTO KAVRO_NFE.PARAMETROS (CODIGO_EMPRESA, EDOC_HOST, EDOC_PORTA, EDOC_GRUPO, MENSAGEIRO) VALUES "
            "(1, :h, :p, 'G', 'S')",
            b);
        BlocoCadastro inativo;
        inativo.cSit = "0";
        respostas = {{"22333444000190", Resposta111(inativo)}, {"55666777000120", Resposta111(inativo)}};
    }

    // A loading list with its place and orders (order, customer, category, own place, shipped-to).
    void Romaneio(int numero, const char* local, std::vector<std::tuple<int, int, int, const char*, int>> pedidos)
    {
        Sql("INSERT INTO KAVRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, LOCAL_EXPEDICAO) VALUES (:n, :l)",
            oracle::Binds{{"n", Variant(numero)}, {"l", local == nullptr ? Variant::Null() : Variant(local)}});
        for (const auto& [pedido, cliente, categoria, proprio, remessa] : pedidos) {
            Sql("INSERT INTO KAVRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE, "
                "CODIGO_CLIENTE_REMESSA, SEQUENCIAL_CATEGORIA_PEDIDO, SEQUENCIAL_ROMANEIO, LOCAL_EXPEDICAO) VALUES "
                "(:p, :p, 1, :c, :r, :k, :n, :l)",
                oracle::Binds{{"p", Variant(pedido)},
                              {"c", Variant(cliente)},
                              {"r", remessa == 0 ? Variant::Null() : Variant(remessa)},
                              {"k", Variant(categoria)},
                              {"n", Variant(numero)},
                              {"l", Variant(proprio)}});
        }
    }

    // Runs the check as the loading-list screen does; the user reads the table and leaves.
    void Verifica(int romaneio, bool mostra = true)
    {
        Application->CreateForm(F_ExpedicaoNovoConsultaClienteSefaz);
        if (mostra) {
            modals.On("Consulta Cliente Sefaz", [this](FormDriver& d) {
                for (const TRichLine& l : F_ExpedicaoNovoConsultaClienteSefaz->redtResultado->Lines().All()) {
                    linhas.push_back({l.Text, l.Color});
                }
                maximo = F_ExpedicaoNovoConsultaClienteSefaz->barraProgressoConsulta->Max();
                posicao = F_ExpedicaoNovoConsultaClienteSefaz->barraProgressoConsulta->Position();
                rotulo = F_ExpedicaoNovoConsultaClienteSefaz->lblConsultandoRomaneio->Caption();
                d.Click("B_Sair");
            });
        }
        F_ExpedicaoNovoConsultaClienteSefaz->gerenciaConsultaClienteSefaz(romaneio);
    }

    void TearDown() override
    {
        if (F_ExpedicaoNovoConsultaClienteSefaz != nullptr) {
            F_ExpedicaoNovoConsultaClienteSefaz->Free();
            F_ExpedicaoNovoConsultaClienteSefaz = nullptr;
        }
        ServicosTest::TearDown();
    }

    std::vector<Linha> Tabela(std::vector<Linha> corpo)
    {
        std::vector<Linha> t{{kSep, clBlack}, {kCab, clBlack}, {kSep, clBlack}};
        t.insert(t.end(), corpo.begin(), corpo.end());
        t.push_back({kSep, clBlack});
        return t;
    }

    FakeService manager;
    std::vector<std::pair<std::string, std::string>> respostas;
    std::vector<Linha> linhas;
    int maximo = -1;
    int posicao = -1;
    std::string rotulo;
};

TEST_F(ExpedicaoTest, CustomersNotEnabledAreBlockedAndListedInRed)
{
    Romaneio(1, "F", {{1001, 101, 1, "F", 0}, {1002, 205, 1, "F", 0}});
    Verifica(1);
    const TF_ExpedicaoNovoConsultaClienteSefaz& f = *F_ExpedicaoNovoConsultaClienteSefaz;
    EXPECT_TRUE(f.bloqueado);
    EXPECT_EQ(f.sMsg, "101\r205");
    EXPECT_EQ(f.qtdeNaoConsultado, 0);
    EXPECT_EQ(linhas, Tabela({{"|    1001|     101-Bom Preço             | BLOQUEADO       |     SIM    |", clRed},
                              {"|    1002|     205-Distribuidora de Carne| BLOQUEADO       |     SIM    |", clRed}}));
    EXPECT_EQ(maximo, 2);
    EXPECT_EQ(posicao, 2);
    EXPECT_EQ(rotulo, "Consultando o Romaneio... 1");
    EXPECT_EQ(Linhas("select sequencial_pedido, situacao_sefaz_expedicao, situacao_sefaz_remessa from kavro_ven.pedido "
                     "order by 1"),
              (Linhas_t{{"1001", "B", "NULL"}, {"1002", "B", "NULL"}}));
    EXPECT_EQ(Linhas("select codigo_cliente, historico, tipo_consulta, tipo_ocorrencia, usuario, nome_arquivo, data, "
                     "data_criacao from kavro_fin.ocorrencia_cliente order by 1"),
              (Linhas_t{{"101", "Consulta Automática Sefaz", "Z", "0", "KAVRO", "2233344400019010122026.xml",
                         DateTimeToStr(Momento()), DateTimeToStr(Momento())},
                        {"205", "Consulta Automática Sefaz", "Z", "0", "KAVRO", "5566677700012010122026.xml",
                         DateTimeToStr(Momento()), DateTimeToStr(Momento())}}));
    BlocoCadastro inativo;
    inativo.cSit = "0";
    EXPECT_EQ(Linhas("select arquivo from kavro_fin.ocorrencia_cliente where codigo_cliente = 101"),
              (Linhas_t{{Resposta111(inativo)}}));
    EXPECT_EQ(Linhas("select codigo_cliente, motivo, tipo, tipo_motivo, usuario from "
                     "kavro_fin.historico_bloqueio_cliente where tipo_motivo = 7 order by 1"),
              (Linhas_t{{"101", "NEGATIVADO - INATIVO NA SEFAZ", "B", "7", "KAVRO"},
                        {"205", "NEGATIVADO - INATIVO NA SEFAZ", "B", "7", "KAVRO"}}));
}

TEST_F(ExpedicaoTest, EachCustomerGetsItsOwnOutcome)
{
    struct Case {
        const char* name;
        int cliente;
        bool registroFora;
        Linha linha;
        const char* situacao;
        bool bloqueado;
        int pedidos;
        const char* ocorrencias;
    };
    const Case cases[] = {
        {"latest blocking record B",
         400,
         false,
         {"|    9001|     400-Bloqueado             | NAO CONSULTADO  |     SIM    |", clRed},
         "NULL",
         true,
         0,
         "0"},
        {"a person, not a company",
         300,
         false,
         {"|    9001|     300-                      | HABILITADO      |     NÃO    |", clGreen},
         "H",
         false,
         0,
         "0"},
        {"registry down",
         101,
         true,
         {"|    9001|     101-Bom Preço             | ISENTO          |     NÃO    |", clGreen},
         "H",
         false,
         1,
         "1"},
        {"enabled",
         101,
         false,
         {"|    9001|     101-Bom Preço             | HABILITADO      |     NÃO    |", clGreen},
         "H",
         false,
         1,
         "1"},
    };
    respostas[0].second = Resposta111();
    int romaneio = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++romaneio;
        Sql("DELETE FROM KAVRO_VEN.PEDIDO");
        Sql("DELETE FROM KAVRO_FIN.OCORRENCIA_CLIENTE");
        Sql("DELETE FROM KAVRO.CACHE_CADASTRO");
        Romaneio(romaneio, "F", {{9001, c.cliente, 1, "F", 0}});
        if (c.registroFora) {
            std::string url = FakeService::RefusedUrl();
            Sql("UPDATE KAVRO_NFE.PARAMETROS SET EDOC_PORTA = :p",
                oracle::Binds{{"p", Variant(url.substr(url.rfind(':') + 1))}});
        }
        manager.ClearRequests();
        linhas.clear();
        Verifica(romaneio);
        EXPECT_EQ(linhas, Tabela({c.linha}));
        EXPECT_EQ(F_ExpedicaoNovoConsultaClienteSefaz->bloqueado, c.bloqueado);
        EXPECT_EQ(F_ExpedicaoNovoConsultaClienteSefaz->qtdeNaoConsultado, 0);
        EXPECT_EQ(manager.Count(), c.registroFora ? 0 : c.pedidos);
        EXPECT_EQ(Linhas("select situacao_sefaz_expedicao from kavro_ven.pedido"), (Linhas_t{{c.situacao}}));
        EXPECT_EQ(Linhas("select count(*) from kavro_fin.ocorrencia_cliente"), (Linhas_t{{c.ocorrencias}}));
        if (c.registroFora) {
            // No answer: neither file nor file name.
            EXPECT_EQ(Linhas("select arquivo, nome_arquivo from kavro_fin.ocorrencia_cliente"),
                      (Linhas_t{{"NULL", "NULL"}}));
            Sql("UPDATE KAVRO_NFE.PARAMETROS SET EDOC_PORTA = :p",
                oracle::Binds{{"p", Variant(manager.Url().substr(manager.Url().rfind(':') + 1))}});
        }
        F_ExpedicaoNovoConsultaClienteSefaz->Free();
        F_ExpedicaoNovoConsultaClienteSefaz = nullptr;
    }
}

TEST_F(ExpedicaoTest, WhichOrdersAndCustomersAreChecked)
{
    respostas[0].second = Resposta111();
    // From the place "M" only the orders of their own place "L"; a shipping-on-behalf order gives
    // two lines, each writing its own column; an entity that ignores the registry takes no part.
    Romaneio(7, "M", {{7001, 101, 3, "L", 205}, {7002, 205, 1, "F", 0}, {7003, 500, 1, "L", 0}});
    Verifica(7);
    EXPECT_EQ(linhas, Tabela({{"|    7001|     101-Bom Preço             | HABILITADO      |     NÃO    |", clGreen},
                              {"|    7001|     205-Distribuidora de Carne| BLOQUEADO       |     SIM    |", clRed}}));
    EXPECT_EQ(Linhas("select sequencial_pedido, situacao_sefaz_expedicao, situacao_sefaz_remessa from kavro_ven.pedido "
                     "order by 1"),
              (Linhas_t{{"7001", "H", "B"}, {"7002", "NULL", "NULL"}, {"7003", "NULL", "NULL"}}));
    EXPECT_EQ(F_ExpedicaoNovoConsultaClienteSefaz->sMsg, "205");
}

TEST_F(ExpedicaoTest, AListThatAsksForNoCheckShowsNothing)
{
    Romaneio(5, "F", {{5001, 101, 2, "F", 0}});
    Verifica(5, false);
    F_ExpedicaoNovoConsultaClienteSefaz->bloqueado = true;
    F_ExpedicaoNovoConsultaClienteSefaz->qtdeNaoConsultado = 3;
    F_ExpedicaoNovoConsultaClienteSefaz->gerenciaConsultaClienteSefaz(5);
    EXPECT_FALSE(F_ExpedicaoNovoConsultaClienteSefaz->bloqueado);
    EXPECT_EQ(F_ExpedicaoNovoConsultaClienteSefaz->qtdeNaoConsultado, 0);
    EXPECT_TRUE(modals.Opened().empty());
    EXPECT_EQ(manager.Count(), 0);
}

TEST_F(ExpedicaoTest, AListWithoutAnExpeditionPlaceHasNoOneToConsult)
{
    Romaneio(6, nullptr, {{6001, 101, 1, "L", 0}});
    Verifica(6);
    EXPECT_EQ(linhas, (std::vector<Linha>{{"NÃO EXISTEM PEDIDOS PARA CONSULTAR", clWindowText}}));
    EXPECT_EQ(manager.Count(), 0);
}

TEST_F(ExpedicaoTest, ALookupThatFailsIsListedAndTheCheckGoesOn)
{
    BlocoCadastro primeiro;
    primeiro.cSit = "0";
    primeiro.IE = "1";
    BlocoCadastro ruim = primeiro;
    ruim.xNome = "A &x B";
    respostas[0].second = Resposta("112", {primeiro, ruim});
    Romaneio(8, "F", {{8001, 101, 1, "F", 0}, {8002, 205, 1, "F", 0}});
    Verifica(8);
    EXPECT_EQ(linhas, Tabela({{"***ERRO NA CONSULTA A SEFAZ***", clRed},
                              {"|    8002|     205-Distribuidora de Carne| BLOQUEADO       |     SIM    |", clRed}}));
    EXPECT_EQ(Linhas("select sequencial_pedido, situacao_sefaz_expedicao from kavro_ven.pedido order by 1"),
              (Linhas_t{{"8001", "NULL"}, {"8002", "B"}}));
    EXPECT_EQ(Linhas("select codigo_cliente from kavro_fin.ocorrencia_cliente"), (Linhas_t{{"205"}}));
    EXPECT_EQ(F_ExpedicaoNovoConsultaClienteSefaz->sMsg, "205");
}

TEST_F(ExpedicaoTest, ADatabaseFailureEndsTheCheckOnce)
{
    Sql("DROP SEQUENCE KAVRO_FIN.SQ_OCORRENCIA_CLIENTE");
    Romaneio(1, "F", {{1001, 101, 1, "F", 0}, {1002, 205, 1, "F", 0}});
    modals.On("TF_Erro", [](FormDriver& d) { d.Click("SpeedButton1"); });
    Verifica(1);
    // The error box closing made the form active again; its occurrences were to be written twice.
    EXPECT_EQ(manager.Count(), 1);
    EXPECT_EQ(modals.Opened(), (std::vector<std::string>{"TF_Erro", "TF_ExpedicaoNovoConsultaClienteSefaz"}));
    EXPECT_EQ(linhas, (std::vector<Linha>{{kSep, clBlack}, {kCab, clBlack}, {kSep, clBlack}}));
}

class ReloginTest : public ExpedicaoTest {
protected:
    void SetUp() override
    {
        ExpedicaoTest::SetUp();
        auto admin = Db().ConnectAs("SYSTEM");
        admin->Execute("ALTER USER KAVRO IDENTIFIED BY \"senha-kavro\"");
        Db().CreateUser("GERENTE", "segredo1");
        Dados(
            "INSERT INTO KAVRO_RH.FUNCIONARIO (USERNAME, LIBERA_PEDIDO_SEM_SINTEGRA) VALUES ('KAVRO', 1);\n"
            "INSERT INTO KAVRO_RH.FUNCIONARIO (USERNAME, LIBERA_PEDIDO_SEM_SINTEGRA) VALUES ('GERENTE', 1);\n");
        Application->CreateForm(F_ExpedicaoNovoConsultaClienteSefaz);
    }
    bool Libera(const std::string& usuario, const std::string& senha)
    {
        modals.On("Login", [=](FormDriver& d) {
            EXPECT_EQ(d.Text("Usuario"), "KAVRO");
            EXPECT_EQ(d.FocusedName(), "Senha");
            if (usuario != "KAVRO") {
                d.Type("Usuario", usuario);
            }
            d.Type("Senha", senha).Key("Enter");
        });
        return F_ExpedicaoNovoConsultaClienteSefaz->validarPedidosSemConsulta();
    }
};

TEST_F(ReloginTest, OnlyTheSessionUsersOwnPasswordReleases)
{
    struct Case {
        const char* name;
        const char* usuario;
        const char* senha;
        bool libera;
    };
    for (const Case& c :
         {Case{"wrong password", "KAVRO", "errada", false}, Case{"right password", "KAVRO", "SENHA-KAVRO", true},
          Case{"another user's right login", "gerente", "segredo1", false}}) {
        SCOPED_TRACE(c.name);
        if (!c.libera) {
            dialogs.Answer("Senha e usuário não combinam !", mrOk);
        }
        EXPECT_EQ(Libera(c.usuario, c.senha), c.libera);
        EXPECT_EQ(dialogs.Pending(), 0);
    }
    EXPECT_EQ(TraceText().find("senha-kavro"), std::string::npos);
    EXPECT_EQ(DataModule_Library->Database1->Params().Text().find("senha-kavro"), std::string::npos);
}

TEST_F(ReloginTest, AUserWithoutTheRightCannotRelease)
{
    Sql("UPDATE KAVRO_RH.FUNCIONARIO SET LIBERA_PEDIDO_SEM_SINTEGRA = 0 WHERE USERNAME = 'KAVRO'");
    dialogs.Answer("Usuário sem permissão para Liberar Romaneio", mrOk);
    EXPECT_THROW((void)F_ExpedicaoNovoConsultaClienteSefaz->validarPedidosSemConsulta(), EAbort);
    EXPECT_TRUE(modals.Opened().empty());
}

TEST_F(ReloginTest, TheDialogKeepsNoPassword)
{
    auto* login = NewForm<TF_ExpedicaoLogin>(Application);
    modals.On("Login", [](FormDriver& d) { d.Type("Senha", "senha-kavro").Key("Enter"); });
    login->ShowModal();
    EXPECT_TRUE(login->Conectou);
    EXPECT_EQ(login->Current_User, "KAVRO");
    EXPECT_EQ(login->Codigo_User, CodigoUsuarioBanco());
    EXPECT_TRUE(login->Senha->Text().empty());
    EXPECT_EQ(login->Database_Login->Params().IndexOfName("PASSWORD"), -1);
    EXPECT_FALSE(login->Database_Login->Connected());
    login->Free();
}

}  // namespace
}  // namespace servicostest
