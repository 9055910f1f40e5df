// The checkout connection module and its logged request executor.
#include "services/TarvelonCheckout.API.Conn.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "framework/U_Componentes.h"
#include "net/Answer.h"
#include "rtl/SysUtils.h"
#include "shell/U_Datamodule_Library.h"

namespace {

TFDQuery* NovaConsulta(TTarvelonCheckoutConn* m, const char* name, TFDConnection* c, const std::string& sql)
{
    auto* q = Cria<TFDQuery>(m, name);
    q->SetConnection(c);
    q->SQL().SetText(sql);
    return q;
}

// A query whose posts are written at once to its table, found by its key.
TFDQuery* NovaGravavel(TTarvelonCheckoutConn* m, const char* name, TFDConnection* c, const std::string& sql,
                       const char* tabela, const char* chave)
{
    TFDQuery* q = NovaConsulta(m, name, c, sql);
    q->SetUpdateTableName(tabela);
    q->SetKeyFields(chave);
    q->SetCachedUpdates(true);
    return q;
}

// The installation's time-out of the checkout calls (KAVRO_CHECKOUT_TIMEOUT_MS), 30 s by default.
int TempoLimite()
{
    const char* v = std::getenv("KAVRO_CHECKOUT_TIMEOUT_MS");
    int ms = 0;
    return v != nullptr && TryStrToInt(v, ms) && ms > 0 ? ms : 30000;
}

std::string Agora()
{
    return FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss.zzz\"Z\"", Now());
}

}  // namespace

TTarvelonCheckoutConn::TTarvelonCheckoutConn(TComponent* owner) : TDataModule(owner)
{
    SetName("TarvelonCheckoutConn");
    FDConnection = Cria<TFDConnection>(this, "FDConnection");
    FDConnection->SetDriverName("Ora");
    FDConnection->SetLoginPrompt(false);
    FDConnection->BeforeConnect = [this](TObject* s) { FDConnectionBeforeConnect(s); };
    FDConnection->AfterConnect = [this](TObject* s) { FDConnectionAfterConnect(s); };

    TDadosAPI = NovaConsulta(
        this, "TDadosAPI", FDConnection,
        "SELECT api.id_integracao_api, api.nome, CASE WHEN substr(api.url, length(api.url), 1) = '/' THEN "
        "substr(api.url, 1, length(api.url) - 1) ELSE api.url END url, trim(api.usuario) usuario, trim(api.senha) "
        "senha, trim(api.token) token FROM kavro_mat.integracao_api api WHERE api.id_integracao_api = "
        ":id_integracao_api");

    TIntegracaoRecurso = NovaGravavel(
        this, "TIntegracaoRecurso", FDConnection,
        "SELECT id_integracao_recurso, id_integracao_api, nome_recurso, stored_procedure, frequencia, id_job,\n"
        "       ponteiro_integracao, ultima_mensagem, resolve_automatico\n"
        "  FROM kavro_mat.integracao_recurso\n"
        " WHERE UPPER(nome_recurso) = UPPER(:nome_recurso) AND id_integracao_api = :id_integracao_api\n"
        " ORDER BY id_integracao_recurso",
        "kavro_mat.integracao_recurso", "ID_INTEGRACAO_RECURSO");
    TIntegracaoRecurso->AfterPost = [this](TDataSet* d) { TIntegracaoRecursoAfterPost(d); };

    TIntegracaoLog =
        NovaGravavel(this, "TIntegracaoLog", FDConnection,
                     "SELECT id_integracao_log, id_integracao_recurso, timestamp_log, identificador, chave, situacao,\n"
                     "       resolve_integracao, id_resolve_integracao\n"
                     "  FROM kavro_mat.integracao_log\n"
                     " WHERE 1 = 0",
                     "kavro_mat.integracao_log", "ID_INTEGRACAO_LOG");
    TIntegracaoLog->AfterPost = [this](TDataSet* d) { TIntegracaoLogAfterPost(d); };

    RESTClient = Cria<TRESTClient>(this, "RESTClient");
    RESTResponse = Cria<TRESTResponse>(this, "RESTResponse");
    RESTRequest = Cria<TRESTRequest>(this, "RESTRequest");
    RESTRequest->SetClient(RESTClient);
    RESTRequest->SetResponse(RESTResponse);
    HTTPBasicAuthenticator = Cria<THTTPBasicAuthenticator>(this, "HTTPBasicAuthenticator");
    OAuth2Authenticator = Cria<TOAuth2Authenticator>(this, "OAuth2Authenticator");
    OAuth2Authenticator->SetTokenType(ttBEARER);
}

TTarvelonCheckoutConn::~TTarvelonCheckoutConn() = default;

void TTarvelonCheckoutConn::FDConnectionBeforeConnect(TObject* /*Sender*/)
{
    if (DataModule_Library == nullptr) {
        throw EDatabaseError("Não foi possível conectar ao banco de dados.");
    }
    const TStringList& p = DataModule_Library->Database1->Params();
    FDConnection->Params().SetValues("Database", p.Values("SERVER NAME"));
    FDConnection->Params().SetValues("User_Name", p.Values("USER NAME"));
    FDConnection->Params().SetValues("Password", p.Values("PASSWORD"));
}

void TTarvelonCheckoutConn::FDConnectionAfterConnect(TObject* /*Sender*/)
{
    // The login is done: the password stays only in the database component it came from.
    FDConnection->Params().SetValues("Password", "");
    HabilitaPapelAplicacao(*FDConnection);
}

void TTarvelonCheckoutConn::TIntegracaoRecursoAfterPost(TDataSet* DataSet)
{
    DataSet->ApplyUpdates();
    DataSet->CommitUpdates();
}

void TTarvelonCheckoutConn::TIntegracaoLogAfterPost(TDataSet* DataSet)
{
    DataSet->ApplyUpdates();
    DataSet->CommitUpdates();
}

std::string TTarvelonCheckoutConn::JsonErro(const std::string& mensagem)
{
    nlohmann::ordered_json j;
    j["errorCode"] = "404";
    j["status"] = "Erro";
    j["message"] = net::MaskCardNumbers(mensagem);
    // The message may hold an answer's bytes that are no UTF-8.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string TTarvelonCheckoutConn::JsonLinkExpirado()
{
    const std::string agora = Agora();
    nlohmann::ordered_json pagamento;
    pagamento["$id"] = "3";
    pagamento["price"] = "0";
    pagamento["numberOfPayments"] = "1";
    pagamento["createdDate"] = agora;
    pagamento["status"] = "EXPIRED";
    nlohmann::ordered_json pedido;
    pedido["$id"] = "2";
    pedido["orderNumber"] = "";
    pedido["createdDate"] = agora;
    pedido["payment"] = pagamento;
    nlohmann::ordered_json j;
    j["$id"] = "1";
    j["productId"] = "";
    j["createdDate"] = agora;
    j["orders"] = nlohmann::ordered_json::array({pedido});
    return j.dump();
}

TRESTRequestMethod TTarvelonCheckoutConn::MetodoHTTP(const std::string& letra)
{
    switch (letra.empty() ? ' ' : letra[0]) {
        case 'I':
            return rmPOST;
        case 'U':
            return rmPUT;
        case 'G':
            return rmGET;
        case 'D':
            return rmDELETE;
        default:
            return rmPATCH;
    }
}

std::string TTarvelonCheckoutConn::RetornaOperacao(const std::string& AOperacao)
{
    if (AOperacao == "D") {
        return "delete";
    }
    if (AOperacao == "I") {
        return "insert";
    }
    return "update";
}

nlohmann::ordered_json TTarvelonCheckoutConn::RetornaHeadJson(const std::string& ADocumento,
                                                              const std::string& AOperacao,
                                                              const std::string& Aid_integracao)
{
    nlohmann::ordered_json j;
    j["documento"] = ADocumento;
    j["operacao"] = AOperacao;
    const double id = StrToFloat(Aid_integracao);
    // A whole number goes out as a JSON integer.
    if (id == std::trunc(id) && std::fabs(id) < 9.0e15) {
        j["id_integracao"] = static_cast<std::int64_t>(id);
    } else {
        j["id_integracao"] = id;
    }
    return j;
}

double TTarvelonCheckoutConn::ProximoValorSequence(const std::string& nome)
{
    try {
        TFDQuery q(nullptr);
        q.SetConnection(FDConnection);
        q.SQL().SetText("SELECT " + Trim(nome) + ".NEXTVAL SEQUENCIAL FROM DUAL");
        q.Open();
        return q.FieldByName("SEQUENCIAL")->AsFloat();
    } catch (const std::exception&) {
        throw Exception("Sequence " + Trim(nome) + " não existe!");
    }
}

bool TTarvelonCheckoutConn::RecursoHabilitado(const std::string& AIdAPI, const std::string& ANomeRecurso)
{
    TFDQuery q(nullptr);
    q.SetConnection(FDConnection);
    q.SQL().SetText(
        "SELECT COUNT(*) FROM kavro_mat.integracao_recurso r\n"
        "  JOIN kavro_mat.integracao_api a ON a.id_integracao_api = r.id_integracao_api\n"
        " WHERE UPPER(r.nome_recurso) = UPPER(:nome_recurso) AND r.id_integracao_api = :id_integracao_api\n"
        "   AND a.url IS NOT NULL");
    q.ParamByName("nome_recurso")->SetAsString(ANomeRecurso);
    q.ParamByName("id_integracao_api")->SetAsString(AIdAPI);
    q.Open();
    return q.Fields(0)->AsInteger() > 0;
}

std::string TTarvelonCheckoutConn::RetornaNomeServico(const std::string& AIdAPI, const std::string& ANomeRecurso)
{
    TFDQuery q(nullptr);
    q.SetConnection(FDConnection);
    q.SQL().SetText(
        "SELECT r.stored_procedure FROM kavro_mat.integracao_recurso r\n"
        "  JOIN kavro_mat.integracao_api a ON a.id_integracao_api = r.id_integracao_api\n"
        " WHERE UPPER(r.nome_recurso) = UPPER(:nome_recurso) AND r.id_integracao_api = :id_integracao_api\n"
        "   AND a.url IS NOT NULL\n"
        " ORDER BY r.id_integracao_recurso");
    q.ParamByName("nome_recurso")->SetAsString(ANomeRecurso);
    q.ParamByName("id_integracao_api")->SetAsInteger(StrToInt(Trim(AIdAPI)));
    q.Open();
    return q.IsEmpty() ? ANomeRecurso : q.Fields(0)->AsString();
}

void TTarvelonCheckoutConn::GravaLogIntegracao(const std::string& AIdAPI, const std::string& ARecurso,
                                               const std::string& ALetra, int AStatusCode, const std::string& AChave,
                                               const std::string& AEnvio, const std::string& ARetorno)
{
    try {
        std::string situacao = "ERRO DESCONHECIDO";
        std::string mensagem = "Integração com pendências";
        int resolve = 1;
        if (AStatusCode >= 200 && AStatusCode <= 299) {
            situacao = "Integração Concluida";
            mensagem = "Integração OK";
            resolve = 0;
        } else if (AStatusCode >= 300 && AStatusCode <= 414) {
            situacao = "Integração Pendente (Cliente)";
        } else if (AStatusCode >= 500 && AStatusCode <= 511) {
            situacao = "Integração Pendente (Servidor)";
        } else if (AStatusCode == 10061) {
            situacao = "Conexão Recusada (Servidor não está online)";
            mensagem = "Não Houve Integração";
        }
        static const char* const palavras[] = {"INCLUSÃO", "ALTERAÇÃO", "CONSULTA", "EXCLUSÃO", "PATCH"};
        const char* palavra = palavras[MetodoHTTP(ALetra) == rmPOST     ? 0
                                       : MetodoHTTP(ALetra) == rmPUT    ? 1
                                       : MetodoHTTP(ALetra) == rmGET    ? 2
                                       : MetodoHTTP(ALetra) == rmDELETE ? 3
                                                                        : 4];

        TIntegracaoRecurso->Close();
        TIntegracaoRecurso->ParamByName("nome_recurso")->SetAsString(ARecurso);
        TIntegracaoRecurso->ParamByName("id_integracao_api")->SetAsString(AIdAPI);
        TIntegracaoRecurso->Open();
        if (!TIntegracaoRecurso->IsEmpty()) {
            const double id = ProximoValorSequence("kavro_mat.sq_integracao_log");
            TIntegracaoLog->Close();
            TIntegracaoLog->Open();
            TIntegracaoLog->Append();
            TIntegracaoLog->FieldByName("ID_INTEGRACAO_LOG")->SetAsFloat(id);
            TIntegracaoLog->FieldByName("ID_INTEGRACAO_RECURSO")
                ->SetValue(TIntegracaoRecurso->FieldByName("ID_INTEGRACAO_RECURSO")->Value());
            TIntegracaoLog->FieldByName("TIMESTAMP_LOG")->SetAsDateTime(Now());
            TIntegracaoLog->FieldByName("IDENTIFICADOR")->SetAsString(palavra);
            TIntegracaoLog->FieldByName("CHAVE")->SetAsString(AChave);
            TIntegracaoLog->FieldByName("SITUACAO")->SetAsString(situacao);
            TIntegracaoLog->FieldByName("RESOLVE_INTEGRACAO")->SetAsInteger(resolve);
            TIntegracaoLog->Post();

            TFDQuery textos(nullptr);
            textos.SetConnection(FDConnection);
            textos.SQL().SetText(
                "update kavro_mat.integracao_log set json_envio = :json_envio, json_retorno = :json_retorno, "
                "mensagem_retorno = :mensagem_retorno where id_integracao_log = :id_integracao_log");
            const std::string retorno = net::MaskCardNumbers(ARetorno);
            textos.ParamByName("json_envio")->SetAsString(net::MaskCardNumbers(AEnvio));
            textos.ParamByName("json_retorno")->SetAsString(retorno);
            textos.ParamByName("mensagem_retorno")->SetAsString(retorno);
            textos.ParamByName("id_integracao_log")->SetAsFloat(id);
            textos.ExecSQL();

            TIntegracaoRecurso->Edit();
            TIntegracaoRecurso->FieldByName("PONTEIRO_INTEGRACAO")->SetAsDateTime(Now());
            TIntegracaoRecurso->FieldByName("ULTIMA_MENSAGEM")->SetAsString(mensagem);
            TIntegracaoRecurso->Post();
        }
    } catch (...) {
        // The log serves the request; a failure to write it is not the request's.
    }
    try {
        TIntegracaoRecurso->Close();
        TIntegracaoLog->Close();
    } catch (...) {
    }
}

std::string TTarvelonCheckoutConn::RequestJson(const std::string& AIdAPI, const std::string& AOperacao,
                                               const std::string& AServico, const std::string& ARecurso,
                                               const std::string& Aid_integracao, const nlohmann::ordered_json& AJson,
                                               const std::string& AParametro, int& AStatusCode,
                                               std::string& AJsonRetorno, const std::string& AMetodoLog,
                                               TAutenticacao AAutenticacao, bool AVerificaVigencia, bool ADataVigente)
{
    AJsonRetorno.clear();
    std::string resultado = "OK";
    try {
        const std::string corpo = AJson.dump();
        const std::string letraLog = AMetodoLog.substr(0, 1);
        try {
            TDadosAPI->Close();
            TDadosAPI->ParamByName("id_integracao_api")->SetAsString(AIdAPI);
            TDadosAPI->Open();
            if (TDadosAPI->IsEmpty() || TDadosAPI->FieldByName("url")->IsNull()) {
                AStatusCode = 500;
                AJsonRetorno = JsonErro("URL API não informado.");
                throw Exception("URL API não informado.");
            }
            RESTClient->ResetToDefaults();
            RESTRequest->ResetToDefaults();
            RESTResponse->ResetToDefaults();
            RESTClient->SetBaseURL(TDadosAPI->FieldByName("url")->AsString());
            RESTClient->SetConnectTimeout(TempoLimite());
            RESTClient->SetReadTimeout(TempoLimite());
            if (AAutenticacao == BASIC) {
                HTTPBasicAuthenticator->ResetToDefaults();
                HTTPBasicAuthenticator->SetUsername(TDadosAPI->FieldByName("usuario")->AsString());
                HTTPBasicAuthenticator->SetPassword(TDadosAPI->FieldByName("senha")->AsString());
                RESTClient->SetAuthenticator(HTTPBasicAuthenticator);
            } else {
                OAuth2Authenticator->ResetToDefaults();
                OAuth2Authenticator->SetTokenType(ttBEARER);
                OAuth2Authenticator->SetAccessToken(TDadosAPI->FieldByName("token")->AsString());
                RESTClient->SetAuthenticator(OAuth2Authenticator);
            }
            RESTRequest->SetMethod(MetodoHTTP(AOperacao.substr(0, 1)));
            RESTRequest->AddBody(corpo, "application/json");
            RESTRequest->SetResource(AParametro.empty() ? AServico : AServico + "/" + AParametro);
            try {
                RESTRequest->Execute();
                AJsonRetorno = RESTResponse->Content();
                AStatusCode = RESTResponse->StatusCode();
                if (AStatusCode > 299) {
                    if (AVerificaVigencia && RESTResponse->Content().empty() && AStatusCode == 404 && !ADataVigente) {
                        AJsonRetorno = JsonLinkExpirado();
                    } else {
                        throw Exception(RESTResponse->Content());
                    }
                }
            } catch (const std::exception&) {
                throw Exception("Erro ao executar " + RESTResponse->Content());
            }
            GravaLogIntegracao(AIdAPI, ARecurso, letraLog, AStatusCode, Aid_integracao, corpo, RESTResponse->Content());
        } catch (const std::exception& e) {
            resultado = JsonErro(e.what());
            GravaLogIntegracao(AIdAPI, ARecurso, letraLog, AStatusCode, Aid_integracao, corpo, resultado);
        }
    } catch (const std::exception& e) {
        resultado = JsonErro(e.what());
    }
    return resultado;
}
