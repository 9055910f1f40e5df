// The registry client as its owners and its dialog use it: the document manager's request with
// its headers and Basic login, the day-long cache, the one- and several-registration answers, the
// component route with its settings file and client certificate, every failure turned into -1 with
// its message, and a trace that never holds a secret.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <pugixml.hpp>

#include "CepFake.h"
#include "RegistroFake.h"
#include "ServicosFixture.h"
#include "net/Http.h"
#include "net/SoapRpc.h"
#include "rtl/Files.h"
#include "rtl/SysUtils.h"
#include "services/U_SEFAZ.h"

using nettest::FakeService;
using nettest::Reply;
using nettest::Transport;

namespace servicostest {
namespace {

using Linhas_t = std::vector<std::vector<std::string>>;

const char* const kConsultado = "22333444000190";

class SefazTest : public ServicosTest {
protected:
    void SetUp() override
    {
        ServicosTest::SetUp();
        Dados(
            "INSERT INTO KAVRO_FIS.EMPRESA (CODIGO_EMPRESA, CGC, UF) VALUES (1, '11.222.333/0001-81', 'MS');\n"
            "INSERT INTO KAVRO_NFE.PARAMETROS (CODIGO_EMPRESA, EDOC_HOST, EDOC_PORTA, EDOC_GRUPO, EDOC_USUARIO,\n"
            "  EDOC_SENHA, MENSAGEIRO) VALUES (1, 'http://127.0.0.1', 1, 'GRUPO1', 'edoc', 'segredo-edoc', 'S');\n"
            "INSERT INTO KAVRO_FIN.CLIENTE (CODIGO_CLIENTE, CGC, INSCRICAO_ESTADUAL, UF, TIPO_PESSOA)\n"
            "  VALUES (101, '22.333.444/0001-90', '283.456.789', 'SP', 'J');\n");
        sefaz = NewForm<TF_SEFAZ>(Application);
    }

    // The company's route goes to this service: host as given, port from its address.
    void Rota(const FakeService& s, const std::string& host = "")
    {
        std::string url = s.Url();
        std::size_t colon = url.rfind(':');
        oracle::Binds b{{"h", Variant(host.empty() ? url.substr(0, colon) : host)},
                        {"p", Variant(url.substr(colon + 1))}};
        Sql("UPDATE KAVRO_NFE.PARAMETROS SET EDOC_HOST = :h, EDOC_PORTA = :p", b);
    }

    int Consulta() { return sefaz->ConsultaCNPJ(1, kConsultado, "SP"); }

    TF_SEFAZ* sefaz = nullptr;
};

TEST_F(SefazTest, AFreshAnswerComesFromTheDocumentManagerAndIsCached)
{
    FakeService manager;
    manager.On("GET", kConsCad, Reply{200, Resposta111(), "text/xml; charset=utf-8"});
    Rota(manager);
    GravaProgresso(sefaz->LProgresso);
    ASSERT_EQ(Consulta(), 0);

    ASSERT_EQ(manager.Count(), 1);
    const nettest::Recorded r = manager.Requests()[0];
    EXPECT_EQ(r.query, "grupo=GRUPO1&cnpj=11.222.333%2F0001-81&CNPJConsCad=22333444000190&UF=SP");
    EXPECT_EQ(r.Header("encode"), "true");
    EXPECT_EQ(r.Header("cnpj"), "11.222.333/0001-81");
    EXPECT_EQ(r.Header("grupo"), "GRUPO1");
    EXPECT_EQ(r.Header("Authorization"), "Basic ZWRvYzpzZWdyZWRvLWVkb2M=");
    EXPECT_EQ(sefaz->IdHTTP1->ReadTimeout(), 12000);

    const TXMLCadastro& c = sefaz->XMLCadastro;
    EXPECT_EQ(c.SituacaoRetorno, "111");
    EXPECT_EQ(c.SituacaoCadastro, "1");
    EXPECT_EQ(c.Nome, "ACME & FILHOS LTDA");
    EXPECT_EQ(c.Endereco, "RUA DAS FLORES, SALA 2");
    EXPECT_EQ(c.Cidade, "SAO PAULO");
    EXPECT_EQ(c.CEP, "01001-000");
    EXPECT_EQ(c.IE, "283456789");
    EXPECT_EQ(c.XML, Resposta111());
    EXPECT_EQ(sefaz->R_endereco1->Caption(), "RUA DAS FLORES, SALA 2 100 CENTRO SAO PAULO-SP");
    EXPECT_EQ(Linhas("select cnpj, uf, data from KAVRO.CACHE_CADASTRO"),
              (Linhas_t{{kConsultado, "SP", DateTimeToStr(Momento())}}));
    EXPECT_EQ(progresso,
              (std::vector<std::string>{"Incializando variáveis de ambiente", "Manager eDoc Consultando Sefaz",
                                        "Analisando retorno", "Retorno: 111 - Consulta cadastro com uma ocorrência"}));
    std::string texto = TraceText();
    for (const char* segredo : {"segredo-edoc", "ZWRvYzpzZWdyZWRvLWVkb2M", "edoc:"}) {
        EXPECT_EQ(texto.find(segredo), std::string::npos) << segredo << " in\n" << texto;
    }
}

TEST_F(SefazTest, AnAnswerIsReusedForADayAndThenReplaced)
{
    FakeService manager;
    BlocoCadastro inativo;
    inativo.cSit = "0";
    manager.On("GET", kConsCad, Reply{200, Resposta111(inativo), "text/xml"});
    Rota(manager);
    oracle::Binds velho{{"xml", Variant(Resposta111())}, {"data", Variant(Momento() - 25.0 / 24)}};
    Sql("INSERT INTO KAVRO.CACHE_CADASTRO (CNPJ, UF, XML, DATA) VALUES ('22333444000190', 'SP', :xml, :data)", velho);
    EXPECT_EQ(Consulta(), 1);
    EXPECT_EQ(manager.Count(), 1);
    EXPECT_EQ(Linhas("select data from KAVRO.CACHE_CADASTRO"), (Linhas_t{{DateTimeToStr(Momento())}}));

    Agora(Momento() + 23.0 / 24);
    EXPECT_EQ(Consulta(), 1);
    EXPECT_EQ(manager.Count(), 1);
    EXPECT_EQ(sefaz->XMLCadastro.SituacaoCadastro, "0");

    // A cached text without a status is no answer.
    Sql("UPDATE KAVRO.CACHE_CADASTRO SET XML = '<erro/>'");
    EXPECT_EQ(Consulta(), 1);
    EXPECT_EQ(manager.Count(), 2);
}

TEST_F(SefazTest, OnlyAnswersOfAtMost4000CharactersAreCached)
{
    FakeService manager;
    Rota(manager);
    for (int tamanho : {4000, 4001}) {
        SCOPED_TRACE(tamanho);
        Sql("DELETE FROM KAVRO.CACHE_CADASTRO");
        std::string xml = Resposta111();
        // Padding in a tag nobody reads; "ç" counts as one character.
        std::string pad = "<pad>" + std::string(static_cast<std::size_t>(tamanho - Length(xml) - 12), 'x') + "ç</pad>";
        xml.insert(xml.size() - std::string("</retConsCad>").size(), pad);
        ASSERT_EQ(Length(xml), tamanho);
        manager.On("GET", kConsCad, Reply{200, xml, "text/xml; charset=utf-8"});
        EXPECT_EQ(Consulta(), 0);
        EXPECT_EQ(Linhas("select count(*) from KAVRO.CACHE_CADASTRO"), (Linhas_t{{tamanho == 4000 ? "1" : "0"}}));
    }
}

TEST_F(SefazTest, SeveralRegistrationsAreWalkedUntilAnEnabledOrTheCustomersOwn)
{
    FakeService manager;
    Rota(manager);
    BlocoCadastro primeiro;
    primeiro.cSit = "0";
    primeiro.IE = "111";
    primeiro.xNome = "FILIAL VELHA";
    BlocoCadastro segundo;
    segundo.IE = "222";
    segundo.xNome = "FILIAL NOVA";
    segundo.CEP = "79000100";
    BlocoCadastro doCliente = primeiro;
    doCliente.IE = "283456789";
    doCliente.xNome = "DO CLIENTE";
    BlocoCadastro semEndereco = primeiro;
    semEndereco.ender = false;
    semEndereco.xNome = "SEM ENDERECO";
    struct Case {
        const char* name;
        std::vector<BlocoCadastro> blocos;
        int resultado;
        const char* nome;
        const char* cep;
    };
    const Case cases[] = {
        {"second block enabled", {primeiro, segundo}, 0, "FILIAL NOVA", "79000-100"},
        {"customer's registration first", {doCliente, segundo}, 1, "DO CLIENTE", "01001-000"},
        {"none enabled, none the customer's", {primeiro, primeiro}, 1, "FILIAL VELHA", "01001-000"},
        {"a block without address keeps the address", {primeiro, semEndereco}, 1, "SEM ENDERECO", "01001-000"},
        {"no block at all", {}, -1, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sql("DELETE FROM KAVRO.CACHE_CADASTRO");
        manager.On("GET", kConsCad, Reply{200, Resposta("112", c.blocos), "text/xml"});
        EXPECT_EQ(Consulta(), c.resultado);
        EXPECT_EQ(sefaz->XMLCadastro.Nome, c.nome);
        EXPECT_EQ(sefaz->XMLCadastro.CEP, c.cep);
    }
}

TEST_F(SefazTest, TheCityComesFromTheCityTableWhenTheAnswerGivesOnlyItsCode)
{
    FakeService manager;
    Rota(manager);
    Dados(
        "INSERT INTO KAVRO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF, CODIGO_MUNICIPIO_IBGE) VALUES (1, 'SÃO PAULO', 'SP', "
        "'3550308');\n");
    struct Case {
        const char* name;
        const char* xMun;
        const char* cMun;
        const char* cidade;
    };
    for (const Case& c :
         {Case{"city -", "-", "3550308", "SÃO PAULO"}, Case{"no city tag", "", "3550308", "SÃO PAULO"},
          Case{"unknown code", "-", "9999999", ""}, Case{"named city", "OSASCO", "3550308", "OSASCO"}}) {
        SCOPED_TRACE(c.name);
        Sql("DELETE FROM KAVRO.CACHE_CADASTRO");
        BlocoCadastro b;
        b.xMun = c.xMun;
        b.cMun = c.cMun;
        manager.On("GET", kConsCad, Reply{200, Resposta111(b), "text/xml"});
        EXPECT_EQ(Consulta(), 0);
        EXPECT_EQ(sefaz->XMLCadastro.Cidade, c.cidade);
    }
}

TEST_F(SefazTest, TheBaseAddressFollowsTheHostAsTyped)
{
    FakeService manager;
    manager.On("GET", kConsCad, Reply{200, Resposta111(), "text/xml"});
    struct Case {
        const char* host;
        int resultado;
    };
    // A leading blank is kept in the address, which the transport refuses; "HTTP" is not "http".
    for (const Case& c : {Case{"http://127.0.0.1", 0}, Case{"127.0.0.1", 0}, Case{" http://127.0.0.1", -1},
                          Case{"HTTP://127.0.0.1", -1}}) {
        SCOPED_TRACE(c.host);
        Sql("DELETE FROM KAVRO.CACHE_CADASTRO");
        Rota(manager, c.host);
        EXPECT_EQ(Consulta(), c.resultado) << sefaz->XMLCadastro.MotivoRetorno;
    }
}

TEST_F(SefazTest, EveryFailureGivesMinusOneWithItsMessage)
{
    struct Case {
        const char* name;
        Transport transport;
        const nettest::KeyPair* certificado;
        bool confiaCa;
        Reply resposta;
        int esperado;
        const char* motivo;
    };
    Reply gotejando{200, Resposta111(), "text/xml"};
    gotejando.dripMs = 100;
    const Case cases[] = {
        {"HTTP 500", Transport::Http, nullptr, false, Reply{500, "falhou"}, -1, "HTTP/1.1 500 Internal Server Error"},
        {"time-out", Transport::Http, nullptr, false, Reply{200, Resposta111(), "text/xml", 1500}, -1,
         "Read timed out."},
        {"a byte at a time", Transport::Http, nullptr, false, gotejando, -1, "Read timed out."},
        {"untrusted certificate", Transport::Https, &nettest::Pki().Server(), false, Reply{200, Resposta111()}, -1, ""},
        {"host-name mismatch", Transport::Https, &nettest::Pki().LocalhostOnly(), true, Reply{200, Resposta111()}, -1,
         ""},
        {"test CA trusted", Transport::Https, &nettest::Pki().Server(), true, Reply{200, Resposta111()}, 0,
         "Consulta cadastro com uma ocorrência"},
        {"exception text", Transport::Http, nullptr, false, Reply{200, "EspdManNFeException|Certificado vencido;"}, -1,
         "Certificado vencido"},
        {"invalid entity", Transport::Http, nullptr, false, Reply{200, Resposta111(BlocoCadastro{"1", "A & B"})}, -1,
         "Invalid HTML encoded character (& B) at position 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The 12000 ms asked for wait 300 ms here; the handshakes of the other cases keep their time.
        net::SetTimeoutCap(c.resposta.delayMs > 0 || c.resposta.dripMs > 0 ? 300 : 0);
        c.confiaCa ? (void)setenv("KAVRO_CA_FILE", nettest::Pki().CaFile().c_str(), 1)
                   : (void)unsetenv("KAVRO_CA_FILE");
        Sql("DELETE FROM KAVRO.CACHE_CADASTRO");
        FakeService manager(c.transport, c.certificado);
        manager.On("GET", kConsCad, c.resposta);
        Rota(manager);
        EXPECT_EQ(Consulta(), c.esperado);
        EXPECT_TRUE(sefaz->XMLCadastro.SituacaoCadastro.empty() || c.esperado == 0);
        if (*c.motivo != '\0') {
            EXPECT_EQ(sefaz->XMLCadastro.MotivoRetorno, c.motivo);
        } else {
            EXPECT_FALSE(sefaz->XMLCadastro.MotivoRetorno.empty());
        }
    }
    Rota(FakeService());
    unsetenv("KAVRO_CA_FILE");
    EXPECT_EQ(Consulta(), -1);
    EXPECT_FALSE(sefaz->XMLCadastro.MotivoRetorno.empty());
}

TEST_F(SefazTest, WithoutRouteSettingsNothingIsAsked)
{
    Sql("DELETE FROM KAVRO_NFE.PARAMETROS");
    GravaProgresso(sefaz->LProgresso);
    EXPECT_EQ(Consulta(), -1);
    EXPECT_EQ(sefaz->XMLCadastro.MotivoRetorno, "Parametros NFE não configurado para a empresa");
    EXPECT_TRUE(trace.empty());
    // A failure before the request (here the company's session value) is the connection's.
    HostRun("BEGIN KAVRO.PKG_KAVRO.SET_EMPRESA(NULL); END;");
    oracle::Routine quebrada;
    quebrada.name = "KAVRO.PKG_KAVRO.GET_EMPRESA";
    quebrada.isFunction = true;
    quebrada.body = [](oracle::Call&) -> Variant {
        throw EDBEngineError(4068, "ORA-04068: existing state of packages discarded");
    };
    Db().Code().Register(quebrada);
    EXPECT_EQ(Consulta(), -1);
    EXPECT_EQ(progresso.back(), "Conexão com eDoc falhou");
}

TEST_F(SefazTest, AFailureInTheSeveralRegistrationsWalkReachesTheOwner)
{
    FakeService manager;
    Rota(manager);
    BlocoCadastro ruim;
    ruim.cSit = "0";
    ruim.xNome = "A &x B";
    BlocoCadastro bom = ruim;
    bom.xNome = "PRIMEIRA";
    bom.IE = "999";
    // The first block is read with the answer; the walk meets the bad entity in the second.
    manager.On("GET", kConsCad, Reply{200, Resposta("112", {bom, ruim}), "text/xml"});
    try {
        (void)Consulta();
        ADD_FAILURE() << "no failure";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Invalid HTML encoded character (&x B) at position 3");
    }
}

TEST(HTMLDecodeTest, KnownEntitiesDecodeAndAnyOtherAmpersandFails)
{
    EXPECT_EQ(HTMLDecode("A &amp; B &lt;&gt; &quot;x&quot; &#231;&#128512;"), "A & B <> \"x\" ç😀");
    struct Case {
        const char* texto;
        const char* mensagem;
    };
    for (const Case& c : {Case{"ab &nbsp; c", "Invalid HTML encoded character (&nbsp;) at position 4"},
                          Case{"çã&", "Invalid HTML encoded character (&) at position 3"},
                          Case{"&#12a;", "Invalid HTML encoded character (&#12a;) at position 1"}}) {
        SCOPED_TRACE(c.texto);
        try {
            (void)HTMLDecode(c.texto);
            ADD_FAILURE();
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.mensagem);
        }
    }
}

// The component route: settings file beside the host, the company's certificate.
class ComponenteTest : public SefazTest {
protected:
    void SetUp() override
    {
        pasta = std::filesystem::temp_directory_path() / ("kavro-nfe-" + std::to_string(::getpid()));
        std::filesystem::create_directories(pasta);
        SetHostExeFolder(pasta.string());
        SefazTest::SetUp();
        oracle::Binds b{{"c", Variant(nettest::Pki().ClientP12())}, {"s", Variant(nettest::Pki().ClientPassword())}};
        Sql("UPDATE KAVRO_NFE.PARAMETROS SET MENSAGEIRO = 'N', CAMINHO_CERTIFICADO = :c, SENHA_CERTIFICADO = :s", b);
    }
    void TearDown() override
    {
        SetspdNFeFactory({});
        SefazTest::TearDown();
        SetHostExeFolder("");
        std::filesystem::remove_all(pasta);
    }
    void Configuracao(const std::string& url, const std::string& tempo = "5000")
    {
        std::ofstream(pasta / "nfeConfig.ini") << "[CONSULTACADASTRO]\nURL=" << url << "\nTimeoutMs=" << tempo << "\n";
    }
    static std::string Envelope(const std::string& corpo)
    {
        return "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
               "<nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro4\">" +
               corpo + "</nfeResultMsg></soap:Body></soap:Envelope>";
    }
    std::filesystem::path pasta;
};

class DuploNFe : public TspdNFe {
public:
    DuploNFe(TComponent* owner, std::vector<std::string>& eventos) : TspdNFe(owner), eventos_(eventos) {}
    void SetAtualizarArquivoServidores(bool v) override
    {
        eventos_.push_back(std::string("AtualizarArquivoServidores ") + (v ? "true" : "false"));
        TspdNFe::SetAtualizarArquivoServidores(v);
    }
    void LoadConfig(const std::string& f) override { eventos_.push_back("LoadConfig " + ExtractFileName(f)); }
    void SetCNPJ(const std::string& v) override { eventos_.push_back("CNPJ " + v); }
    void SetUF(const std::string& v) override { eventos_.push_back("UF " + v); }
    void SetCaminhoCertificado(const std::string& v) override
    {
        eventos_.push_back("CaminhoCertificado " + ExtractFileName(v));
    }
    void SetSenhaCertificado(const std::string& v) override
    {
        eventos_.push_back(std::string("SenhaCertificado ") + (v.empty() ? "vazia" : "dada"));
    }
    std::string ConsultarCadastro(const std::string& d, const std::string& t, const std::string& u) override
    {
        eventos_.push_back("ConsultarCadastro " + d + " " + t + " " + u);
        return Resposta111();
    }

private:
    std::vector<std::string>& eventos_;
};

TEST_F(ComponenteTest, TheComponentIsConfiguredFromItsFileThenAsked)
{
    std::vector<std::string> eventos;
    SetspdNFeFactory([&eventos](TComponent* owner) { return new DuploNFe(owner, eventos); });
    sefaz->Free();
    sefaz = NewForm<TF_SEFAZ>(Application);
    EXPECT_EQ(sefaz->spdNFe->VersaoManual(), vm60);
    EXPECT_EQ(sefaz->spdNFe->Ambiente(), akHomologacao);
    EXPECT_EQ(sefaz->spdNFe->TipoCertificado(), ckMemory);

    // Without the settings file nothing configures the component.
    EXPECT_EQ(Consulta(), 0);
    EXPECT_EQ(eventos, (std::vector<std::string>{"ConsultarCadastro 22333444000190 CNPJ SP"}));
    eventos.clear();
    Sql("DELETE FROM KAVRO.CACHE_CADASTRO");
    Configuracao("https://127.0.0.1:1/nfe");
    EXPECT_EQ(Consulta(), 0);
    EXPECT_EQ(eventos, (std::vector<std::string>{"AtualizarArquivoServidores false", "LoadConfig nfeConfig.ini",
                                                 "CNPJ 11.222.333/0001-81", "UF MS", "CaminhoCertificado cliente.p12",
                                                 "SenhaCertificado dada", "ConsultarCadastro 22333444000190 CNPJ SP"}));
}

TEST_F(ComponenteTest, TheRealComponentAsksWithTheClientCertificate)
{
    setenv("KAVRO_CA_FILE", nettest::Pki().CaFile().c_str(), 1);
    FakeService sefazFake(Transport::HttpsClientCert);
    sefazFake.On("POST", "/ws/cadconsultacadastro4.asmx",
                 Reply{200, Envelope(Resposta111()), "application/soap+xml; charset=utf-8"});
    Configuracao(sefazFake.Url() + "/ws/cadconsultacadastro4.asmx");
    ASSERT_EQ(Consulta(), 0) << sefaz->XMLCadastro.MotivoRetorno;
    EXPECT_EQ(sefaz->XMLCadastro.Nome, "ACME & FILHOS LTDA");
    ASSERT_EQ(sefazFake.Count(), 1);
    pugi::xml_document enviado;
    ASSERT_TRUE(enviado.load_string(sefazFake.Requests()[0].body.c_str()));
    pugi::xml_node inf = net::xml::Find(enviado, "infCons");
    EXPECT_STREQ(net::xml::Find(enviado, "Envelope").attribute("xmlns:soap12").value(),
                 "http://www.w3.org/2003/05/soap-envelope");
    EXPECT_EQ(net::xml::ChildText(inf, "xServ"), "CONS-CAD");
    EXPECT_EQ(net::xml::ChildText(inf, "UF"), "SP");
    EXPECT_EQ(net::xml::ChildText(inf, "CNPJ"), kConsultado);
    EXPECT_EQ(TraceText().find(nettest::Pki().ClientPassword()), std::string::npos);

    // Without a configured URL the component refuses before anything is sent.
    Sql("DELETE FROM KAVRO.CACHE_CADASTRO");
    Configuracao("");
    EXPECT_EQ(Consulta(), -1);
    EXPECT_EQ(sefaz->XMLCadastro.MotivoRetorno,
              "URL da consulta de cadastro não configurada ([CONSULTACADASTRO] URL do nfeConfig.ini)");
    EXPECT_EQ(sefazFake.Count(), 1);
}

// The component's time-out is the deadline of the whole query, 0 or less its default; an answer
// nested past the limit or past its cap fails with its reason. Only the trickling answer meets a
// short time-out: the others are refused for what they hold, however long a loaded machine takes
// to read them.
TEST_F(ComponenteTest, HostileAnswersOfTheComponentFailWithTheirReason)
{
    setenv("KAVRO_CA_FILE", nettest::Pki().CaFile().c_str(), 1);
    FakeService sefazFake(Transport::HttpsClientCert);
    const std::string caminho = "/ws/cadconsultacadastro4.asmx";
    Reply gotejando{200, Envelope(Resposta111()), "application/soap+xml"};
    gotejando.dripMs = 100;
    std::string fundo;
    for (int i = 0; i < 200000; ++i) {
        fundo += "<a>";
    }
    for (int i = 0; i < 200000; ++i) {
        fundo += "</a>";
    }
    Reply grande{200, Envelope(Resposta111() + std::string(net::kMaxAnswerBytes, ' ')), "application/soap+xml"};
    grande.chunked = true;
    struct Case {
        const char* name;
        const char* tempo;
        Reply resposta;
        const char* motivo;
    };
    const Case cases[] = {
        {"a byte at a time", "1000", gotejando, "Falha na comunicação com a SEFAZ: Read timed out."},
        {"nested 200 000 deep", "120000", Reply{200, Envelope(fundo + Resposta111()), "application/soap+xml"},
         "Falha na consulta de cadastro: Resposta XML com mais de 64 níveis de aninhamento"},
        {"past the answer's cap", "120000", grande,
         "Falha na comunicação com a SEFAZ: Resposta acima do limite de 4194304 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Configuracao(sefazFake.Url() + caminho, c.tempo);
        sefazFake.On("POST", caminho, c.resposta);
        EXPECT_EQ(Consulta(), -1);
        EXPECT_EQ(sefaz->XMLCadastro.MotivoRetorno, c.motivo);
    }

    sefazFake.On("POST", caminho, Reply{200, Envelope(Resposta111()), "application/soap+xml"});
    for (const char* tempo : {"0", "-5"}) {
        SCOPED_TRACE(tempo);
        Sql("DELETE FROM KAVRO.CACHE_CADASTRO");
        Configuracao(sefazFake.Url() + caminho, tempo);
        EXPECT_EQ(Consulta(), 0) << sefaz->XMLCadastro.MotivoRetorno;
        EXPECT_EQ(sefaz->spdNFe->TimeoutMs(), net::kDefaultTimeoutMs);
    }
}

// The dialog: the registry's address or the postal service's.
class DialogoTest : public SefazTest {
protected:
    void SetUp() override
    {
        SefazTest::SetUp();
        Rota(manager);
        setenv("KAVRO_CEP_URL", cep.Url().c_str(), 1);
        setenv("KAVRO_CEP_HASH", "hash-da-instalacao", 1);
    }
    FakeService manager;
    FakeService cep;
};

TEST_F(DialogoTest, ThePostalAddressCanBeChosenAndTheRegistryVerdictStays)
{
    for (const char* cSit : {"1", "0"}) {
        SCOPED_TRACE(cSit);
        Sql("DELETE FROM KAVRO.CACHE_CADASTRO");
        BlocoCadastro b;
        b.cSit = cSit;
        manager.On("GET", kConsCad, Reply{200, Resposta111(b), "text/xml"});
        cep.On("POST", kCepEndpoint, Reply{200, RespostaCep("ConsultaCep", {kSe}), "text/xml"});
        modals.On("Consulta Cadastro", [](FormDriver& d) {
            EXPECT_EQ(d.Text("edDocumento"), kConsultado);
            EXPECT_FALSE(d.Find<TPanel>("Panel1").Visible());
            d.Pick("cmbUF", "SP").Click("cxButton1");
            EXPECT_TRUE(d.Find<TPanel>("Panel1").Visible());
            EXPECT_EQ(d.Find<TLabel>("LProgresso").Caption(), "Escolha o endereço e clique em \"Confirmar\".");
            EXPECT_EQ(d.Find<TRadioButton>("R_endereco2").Caption(), "PRACA DA SE SE SAO PAULO-SP");
            d.Click("R_endereco2").Click("b_confirmar");
        });
        // A registration not enabled used to be reported as enabled once the postal code was found.
        EXPECT_EQ(sefaz->ConsultaNovoCNPJ(1, kConsultado), std::string(cSit) == "1" ? 0 : 1);
        EXPECT_EQ(sefaz->XMLCadastro.Endereco, "PRACA DA SE");
        EXPECT_EQ(sefaz->XMLCadastro.Cidade, "SAO PAULO");
        EXPECT_TRUE(sefaz->XMLCadastro.Numero.empty());
    }
}

TEST_F(DialogoTest, AnUnknownOrUnreachablePostalCodeIsTold)
{
    manager.On("GET", kConsCad, Reply{200, Resposta111(), "text/xml"});
    cep.On("POST", kCepEndpoint, Reply{200, RespostaCep("ConsultaCep", {}), "text/xml"});
    modals.On("Consulta Cadastro", [](FormDriver& d) {
        d.Pick("cmbUF", "SP").Click("cxButton1");
        EXPECT_FALSE(d.Find<TRadioButton>("R_endereco2").Enabled());
        EXPECT_EQ(d.Find<TRadioButton>("R_endereco2").Caption(), "CEP não encontrado!");
        d.Click("b_confirmar");
    });
    EXPECT_EQ(sefaz->ConsultaNovoCNPJ(1, kConsultado), 3);
    EXPECT_EQ(sefaz->XMLCadastro.Endereco, "RUA DAS FLORES, SALA 2");

    cep.On("POST", kCepEndpoint, FalhaSoap("fora do ar"));
    dialogs.Answer("Deseja efetuar nova consulta?", mrYes).Answer("Deseja efetuar nova consulta?", mrNo);
    modals.On("Consulta Cadastro", [](FormDriver& d) {
        d.Pick("cmbUF", "SP").Click("cxButton1");
        EXPECT_TRUE(d.Form().Visible());
        EXPECT_EQ(d.FocusedName(), "cmbUF");
        d.Click("cxButton1");
    });
    EXPECT_EQ(sefaz->ConsultaNovoCNPJ(1, kConsultado), 9);
    EXPECT_EQ(sefaz->LProgresso->Caption(),
              "Problema de comunicação com WebService CEP. Verifique sua conexão com a Internet e tente consultar "
              "novamente.");
}

}  // namespace
}  // namespace servicostest
