// The postal-code client as the registry dialog uses it: one SOAP call per lookup with the
// installation's authentication value and the session's identification, the answer kept in the
// city and postal-code tables, and a result code in place of every failure.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "CepFake.h"
#include "ServicosFixture.h"
#include "net/Http.h"
#include "net/SoapRpc.h"
#include "services/U_CEP.h"

using nettest::FakeService;
using nettest::Reply;

namespace servicostest {
namespace {

class CepTest : public ServicosTest {
protected:
    // Each test gets the endpoint URL of its own fake service, with a trailing slash, plus an
    // installation authentication value and a fresh CEP form.
    void SetUp() override
    {
        ServicosTest::SetUp();
        setenv("KAVRO_CEP_URL", (servico.Url() + "/").c_str(), 1);
        setenv("KAVRO_CEP_HASH", "hash-da-instalacao", 1);
        cep = NewForm<TF_CEP>(Application);
    }

    void Responde(const std::vector<CepStruct>& itens)
    {
        // Every POST to the endpoint from now on gets a ConsultaCep answer holding these items.
        servico.On("POST", kCepEndpoint, Reply{200, RespostaCep("ConsultaCep", itens), "text/xml; charset=utf-8"});
    }

    FakeService servico;
    TF_CEP* cep = nullptr;
};

TEST_F(CepTest, AKnownCodeInANewCityStoresTheCityAndThePostalCode)
{
    // Two draws advance the city sequence, so the test can expect the new city to get id 3 and
    // code "3".
    Dados("SELECT KAVRO_FIN.SQ_CIDADE.NEXTVAL FROM DUAL;\nSELECT KAVRO_FIN.SQ_CIDADE.NEXTVAL FROM DUAL;\n");
    Responde({kSe});
    ASSERT_EQ(cep->Consulta("01001-000"), 0);

    auto pedidos = servico.Requests();
    ASSERT_EQ(pedidos.size(), 1u);
    // The SOAPAction header value carries its own double quotes.
    EXPECT_EQ(pedidos[0].Header("SOAPAction"), "\"urn:U_KDX-IKDXCep#ConsultaCep\"");
    pugi::xml_document enviado;
    ASSERT_TRUE(enviado.load_string(pedidos[0].body.c_str()));
    auto args = net::xml::Elements(net::xml::Find(enviado, "ConsultaCep"));
    // Exactly three arguments, in this order: authentication value, code, session identification.
    ASSERT_EQ(args.size(), 3u);
    EXPECT_STREQ(args[0].name(), "pHashAut");
    EXPECT_STREQ(args[0].child_value(), "hash-da-instalacao");
    EXPECT_STREQ(args[1].name(), "cep");
    // The hyphen of the typed code is not sent.
    EXPECT_STREQ(args[1].child_value(), "01001000");
    EXPECT_STREQ(args[2].name(), "pInfo");
    EXPECT_STREQ(args[2].child_value(), "SR:kavro-db CL:kavro-client DB:KAVRO U:kavro UC:KAVRO");

    // The code kept in Dados has the hyphen back, while the query sent the bare digits.
    EXPECT_EQ(cep->Dados.CEP, "01001-000");
    EXPECT_EQ(cep->Dados.Municipio, "SAO PAULO");
    EXPECT_EQ(cep->Dados.IDCidade, 3);
    EXPECT_EQ(Linhas("select id_cidade, codigo, descricao, uf, codigo_municipio_ibge from kavro_fin.cidade"),
              (std::vector<std::vector<std::string>>{{"3", "3", "SAO PAULO", "SP", "3550308"}}));
    EXPECT_EQ(Linhas("select cep, logradouro, codigo_cidade, bairro from kavro_fin.cep"),
              (std::vector<std::vector<std::string>>{{"01001-000", "PRACA DA SE", "3", "SE"}}));
    // The trace names the call, never the authentication value.
    EXPECT_EQ(TraceText().find("hash-da-instalacao"), std::string::npos);
}

TEST_F(CepTest, OnlyTheSeparatorIsRemovedAndKnownRowsAreNotStoredAgain)
{
    // City 7 and the postal code already exist, the code's street with the text 'ANTIGA', so the
    // lookup must reuse them instead of inserting or overwriting.
    Dados(
        "INSERT INTO KAVRO_FIN.CIDADE (ID_CIDADE, CODIGO, DESCRICAO, UF) VALUES (7, '7', 'SAO PAULO', 'SP');\n"
        "INSERT INTO KAVRO_FIN.CEP (CEP, LOGRADOURO, CODIGO_CIDADE) VALUES ('01001-000', 'ANTIGA', 7);\n");
    Responde({kSe});
    // An eight-digit code used to lose its sixth digit.
    for (const char* digitado : {"01001-000", "01001000"}) {
        SCOPED_TRACE(digitado);
        servico.ClearRequests();
        ASSERT_EQ(cep->Consulta(digitado), 0);
        pugi::xml_document enviado;
        ASSERT_TRUE(enviado.load_string(servico.Requests().at(0).body.c_str()));
        EXPECT_STREQ(net::xml::Find(enviado, "cep").child_value(), "01001000");
        EXPECT_EQ(cep->Dados.IDCidade, 7);
    }
    // Still one city and the old street text, so neither lookup inserted or updated a row.
    EXPECT_EQ(Linhas("select count(*) from kavro_fin.cidade"), (std::vector<std::vector<std::string>>{{"1"}}));
    EXPECT_EQ(Linhas("select logradouro from kavro_fin.cep"), (std::vector<std::vector<std::string>>{{"ANTIGA"}}));
}

TEST_F(CepTest, AnUnknownCodeGivesMinusOneAndEveryFailureNine)
{
    // An answer with no items gives -1, leaves Dados empty and creates no city.
    Responde({});
    EXPECT_EQ(cep->Consulta("99999-999"), -1);
    EXPECT_TRUE(cep->Dados.CEP.empty());
    EXPECT_TRUE(cep->Dados.Municipio.empty());
    EXPECT_EQ(Linhas("select count(*) from kavro_fin.cidade"), (std::vector<std::vector<std::string>>{{"0"}}));

    // Three failures, each giving 9: a SOAP fault, a refused connection, and no service URL set at
    // all.
    servico.On("POST", kCepEndpoint, FalhaSoap("hash inválido"));
    EXPECT_EQ(cep->Consulta("01001-000"), 9);
    setenv("KAVRO_CEP_URL", FakeService::RefusedUrl().c_str(), 1);
    EXPECT_EQ(cep->Consulta("01001-000"), 9);
    unsetenv("KAVRO_CEP_URL");
    EXPECT_EQ(cep->Consulta("01001-000"), 9);
    EXPECT_EQ(Linhas("select count(*) from kavro_fin.cep"), (std::vector<std::vector<std::string>>{{"0"}}));
}

TEST_F(CepTest, HostileAnswersGiveNineAndStoreNothing)
{
    // The 200 000 opening and 200 000 closing item tags are inserted just before the closing
    // return tag of an empty answer.
    const std::string vazia = RespostaCep("ConsultaCep", {});
    const std::size_t fim = vazia.find("</return>");
    std::string fundo;
    for (int i = 0; i < 200000; ++i) {
        fundo += "<item>";
    }
    for (int i = 0; i < 200000; ++i) {
        fundo += "</item>";
    }
    Reply gotejando{200, RespostaCep("ConsultaCep", {kSe}), "text/xml"};
    // With 100 ms of drip, the whole answer cannot arrive within the 300 ms cap set below.
    gotejando.dripMs = 100;
    // One byte past kMaxAnswerBytes, sent chunked so no length is announced before the body.
    Reply grande{200, std::string(net::kMaxAnswerBytes + 1, ' ') + RespostaCep("ConsultaCep", {kSe}), "text/xml"};
    grande.chunked = true;
    struct Case {
        const char* name;
        Reply resposta;
    };
    const Case cases[] = {
        {"items nested 200 000 deep", Reply{200, vazia.substr(0, fim) + fundo + vazia.substr(fim), "text/xml"}},
        {"a byte at a time", gotejando},
        {"past the answer's cap", grande},
    };
    // The 30 s asked for wait 300 ms here.
    net::SetTimeoutCap(300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        servico.On("POST", kCepEndpoint, c.resposta);
        EXPECT_EQ(cep->Consulta("01001-000"), 9);
    }
    // None of the three answers stored a postal code.
    EXPECT_EQ(Linhas("select count(*) from kavro_fin.cep"), (std::vector<std::vector<std::string>>{{"0"}}));
}

TEST_F(CepTest, TheAddressSearchListsTheCodesWithTheirSeparator)
{
    // A second item, whose code 01002000 is expected back in the list as 01002-000.
    CepStruct outro{"3550308", "01002000", "RUA DIREITA", "SP", "SAO PAULO", "SE"};
    servico.On("POST", kCepEndpoint,
               Reply{200, RespostaCep("ConsultaEndereco", {kSe, outro}), "text/xml; charset=utf-8"});
    // The dialog script types address, city and state, searches, moves down the list and cancels.
    modals.On("Pesquisa CEP", [](FormDriver& d) {
        d.Type("edtEnd", "praca").Type("edtMunic", "sao paulo").Type("edtUf", "sp");
        d.Click("B_Localiza");
        d.Key("Down");
        d.Click("B_Cancela");
    });
    // Cancelling the search gives -2 after exactly one request.
    EXPECT_EQ(cep->Pesquisa(), -2);
    ASSERT_EQ(servico.Count(), 1);
    pugi::xml_document enviado;
    ASSERT_TRUE(enviado.load_string(servico.Requests()[0].body.c_str()));
    pugi::xml_node op = net::xml::Find(enviado, "ConsultaEndereco");
    std::vector<std::string> nomes;
    for (const auto& a : net::xml::Elements(op)) {
        nomes.push_back(a.name());
    }
    EXPECT_EQ(nomes,
              (std::vector<std::string>{"pHashAut", "endereco", "bairro", "nome_munic", "uf", "limit", "pInfo"}));
    // The typed "praca" is sent upper-cased.
    EXPECT_STREQ(net::xml::Child(op, "endereco").child_value(), "PRACA");
    EXPECT_STREQ(net::xml::Child(op, "limit").child_value(), "30");
    // limit is sent as 30 with an explicit xsd:int type.
    EXPECT_STREQ(net::xml::Child(op, "limit").attribute("xsi:type").value(), "xsd:int");
    ASSERT_EQ(cep->CDS->RecordCount(), 2);
    cep->CDS->First();
    EXPECT_EQ(cep->CDS->FieldByName("Cep")->AsString(), "01001-000");
    cep->CDS->Next();
    EXPECT_EQ(cep->CDS->FieldByName("Cep")->AsString(), "01002-000");
}

TEST_F(CepTest, OkOnTheSearchLooksUpTheChosenCode)
{
    // The handler picks the operation of its answer from the request body, so the address search
    // and the follow-up code lookup each get a matching answer.
    servico.Handle("POST", kCepEndpoint, [](const nettest::Recorded& r) {
        bool endereco = r.body.find("ConsultaEndereco") != std::string::npos;
        return Reply{200, RespostaCep(endereco ? "ConsultaEndereco" : "ConsultaCep", {kSe}), "text/xml; charset=utf-8"};
    });
    modals.On("Pesquisa CEP", [](FormDriver& d) {
        d.Type("edtEnd", "praca").Click("B_Localiza");
        d.Click("B_OK");
    });
    // OK gives 0, fills Dados with the chosen code's street, and costs a second request: the
    // search, then the code lookup.
    EXPECT_EQ(cep->Pesquisa(), 0);
    EXPECT_EQ(cep->Dados.Endereco, "PRACA DA SE");
    EXPECT_EQ(servico.Count(), 2);
}

}  // namespace
}  // namespace servicostest
