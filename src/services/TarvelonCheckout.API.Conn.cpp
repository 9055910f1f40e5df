// The checkout connection module and its logged request executor.
#include "services/TarvelonCheckout.API.Conn.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "framework/U_Componentes.h"
#include "net/Answer.h"
#include "net/Http.h"
#include "rtl/SysUtils.h"
#include "shell/U_Datamodule_Library.h"

namespace {

// Creates the query through Cria with the module and the given name, points it at connection c and
// sets sql as its text; it is not opened here.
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
    // Cached updates, together with the table name and key, let an append or edit be written by
    // ApplyUpdates. The AfterPost handlers set in the constructor make that call right after each
    // Post.
    TFDQuery* q = NovaConsulta(m, name, c, sql);
    q->SetUpdateTableName(tabela);
    q->SetKeyFields(chave);
    q->SetCachedUpdates(true);
    return q;
}

// The installation's time-out of the checkout calls (KAVRO_CHECKOUT_TIMEOUT_MS), 30 s by default.
int TempoLimite()
{
    // An unset variable, text that is not a whole number, zero and negatives all give 30000:
    // "5000" gives 5 s, while "0" or "abc" gives 30 s. It is read on every request, so a change
    // takes effect on the next call.
    const char* v = std::getenv("KAVRO_CHECKOUT_TIMEOUT_MS");
    int ms = 0;
    return v != nullptr && TryStrToInt(v, ms) && ms > 0 ? ms : 30000;
}

std::string Agora()
{
    // Date and time with milliseconds, a literal T between them and a literal Z after, from Now().
    // One value fills every createdDate of the expired-link answer.
    return FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss.zzz\"Z\"", Now());
}

// An outside text as one short line: control characters and runs of blanks become one blank, and
// past `limite` characters it is cut.
std::string Linha(const std::string& texto, std::size_t limite = 160)
{
    // Works on code points, so the cut never splits a multi-byte character and limite counts
    // characters, not bytes.
    std::u32string saida;
    for (char32_t c : ToUtf32(texto)) {
        // Control characters, DEL, the space and U+00A0 count as blank. A blank is added only
        // after a non-blank, so leading blanks vanish and runs collapse: "a\r\n\t b" becomes "a
        // b".
        const bool branco = c < 0x20 || c == 0x7F || c == U' ' || c == 0xA0;
        if (branco) {
            if (!saida.empty() && saida.back() != U' ') {
                saida += U' ';
            }
        } else {
            saida += c;
        }
    }
    // The loop can leave at most one trailing blank, and this drops it.
    while (!saida.empty() && saida.back() == U' ') {
        saida.pop_back();
    }
    // The dots come after the cut, so a long text returns limite plus three characters, 163 with
    // the default.
    if (saida.size() > limite) {
        saida = saida.substr(0, limite) + U"...";
    }
    return FromUtf32(saida);
}

// What an error answer's body says, in a line: the message of a JSON answer (of its first element
// when it is a list, as the checkout's errors are), the title of a page, the first line of a text;
// nothing for a page without title or a body that says nothing.
std::string MotivoDoCorpo(const std::string& corpo, const std::string& tipo)
{
    // Blanks around the body are ignored, so an empty or all-blank body says nothing.
    const std::string texto = Trim(corpo);
    if (texto.empty()) {
        return {};
    }
    // The first character alone decides the JSON path. A body that starts so but yields no message
    // returns empty rather than falling through to the text rules.
    if (texto[0] == '{' || texto[0] == '[') {
        try {
            nlohmann::ordered_json j = net::json::Parse(texto);
            static const char* const chaves[] = {"message",     "mensagem", "error_description", "error", "detail",
                                                 "description", "title"};
            // The answer, then the object of its first key named so, and so on: a few levels at most.
            const nlohmann::ordered_json* no = &j;
            // Four levels bound the descent. Example: {"error":{"message":"Token inválido"}} has
            // no message at the top, so level 0 takes error, an object, and level 1 returns its
            // message.
            for (int nivel = 0; nivel < 4; ++nivel) {
                // An empty array stays as it is, then fails the object test and gives nothing.
                if (no->is_array() && !no->empty()) {
                    no = &no->front();
                }
                if (!no->is_object()) {
                    return {};
                }
                const nlohmann::ordered_json* dentro = nullptr;
                // Keys are tried in the order of chaves, not of the object:
                // {"title":"A","message":"B"} yields B. For one key, the first case-insensitive
                // match in the object wins.
                for (const char* chave : chaves) {
                    for (auto it = no->begin(); it != no->end() && dentro == nullptr; ++it) {
                        if (SameText(it.key(), chave)) {
                            dentro = &it.value();
                        }
                    }
                    if (dentro != nullptr) {
                        break;
                    }
                }
                if (dentro == nullptr) {
                    return {};
                }
                // A string is flattened by Linha and a number comes back as its JSON text, such as
                // 42. Any other value becomes the next level, where a boolean or null then fails
                // the object test.
                if (dentro->is_string()) {
                    return Linha(dentro->get<std::string>());
                }
                if (dentro->is_number()) {
                    return dentro->dump();
                }
                no = dentro;
            }
        } catch (const net::EAnswerError&) {
            // Not JSON after all: read as a text below.
        }
        // Reached after a parse error or after four levels with neither a string nor a number.
        return {};
    }
    const std::string minusculo = LowerCase(texto);
    // The tags are searched in the lowercase copy and the title is cut from the original text
    // between the > of <title and </title. If any of the three marks is missing, the result is
    // empty. Example: <html><title>502 Bad Gateway</title> gives 502 Bad Gateway.
    if (texto[0] == '<' || Pos("html", LowerCase(tipo)) > 0) {
        const auto inicio = minusculo.find("<title");
        const auto fecha = inicio == std::string::npos ? inicio : minusculo.find('>', inicio);
        const auto fim = fecha == std::string::npos ? fecha : minusculo.find("</title", fecha);
        return fim == std::string::npos ? std::string() : Linha(texto.substr(fecha + 1, fim - fecha - 1));
    }
    // Plain text is taken only up to the first CR or LF, then made one line. A body without a line
    // break is taken whole, up to Linha's limit.
    return Linha(texto.substr(0, texto.find_first_of("\r\n")));
}

// An error answer in a line: its status with the reason phrase of its status line, then what its
// body says.
std::string ResumoDaResposta(const TRESTResponse& r)
{
    // The number comes from StatusCode, not from the status line.
    std::string resumo = "HTTP " + std::to_string(r.StatusCode());
    // "HTTP/1.1 500 Internal Server Error": the words after the code.
    const std::string& linha = r.StatusText();
    // In "HTTP/1.1 500 Internal Server Error", codigo is the space after HTTP/1.1 and frase the
    // one after 500, which leaves Internal Server Error, cut at 60. A line with fewer than two
    // spaces adds no phrase.
    const auto codigo = linha.find(' ');
    const auto frase = codigo == std::string::npos ? codigo : linha.find(' ', codigo + 1);
    if (frase != std::string::npos) {
        const std::string palavras = Linha(linha.substr(frase + 1), 60);
        if (!palavras.empty()) {
            resumo += " " + palavras;
        }
    }
    std::string motivo = MotivoDoCorpo(r.Content(), r.ContentType());
    // A 3xx whose body says nothing gets a fixed reason, so a redirect never shows as a bare
    // status.
    if (r.StatusCode() >= 300 && r.StatusCode() <= 399 && motivo.empty()) {
        motivo = "redirecionamento para outro endereço, não seguido";
    }
    // Example: HTTP 404 Not Found: Pedido não encontrado, or only HTTP 404 Not Found when the body
    // gives no reason.
    return motivo.empty() ? resumo : resumo + ": " + motivo;
}

// Why a request got no answer.
std::string SemResposta(const ERESTException& e)
{
    // Only TLS failures and the final fallback carry the library's message, cut to 120 characters;
    // every other kind gets a fixed text. Transfer and any kind not listed share the last return.
    switch (e.Kind()) {
        case net::Failure::Timeout:
            return "tempo esgotado sem resposta do servidor";
        case net::Failure::Connect:
            return "conexão recusada pelo servidor";
        case net::Failure::Resolve:
            return "servidor não encontrado";
        case net::Failure::Tls:
            return "falha na conexão segura com o servidor (" + Linha(e.Message(), 120) + ")";
        case net::Failure::TooLarge:
            return "resposta do servidor acima do limite de tamanho";
        case net::Failure::Malformed:
            return "endereço do serviço inválido";
        case net::Failure::Transfer:
            break;
    }
    return "a conexão com o servidor foi interrompida (" + Linha(e.Message(), 120) + ")";
}

}  // namespace

TTarvelonCheckoutConn::TTarvelonCheckoutConn(TComponent* owner) : TDataModule(owner)
{
    SetName("TarvelonCheckoutConn");
    FDConnection = Cria<TFDConnection>(this, "FDConnection");
    // Oracle driver with no login prompt, because BeforeConnect copies the credentials in.
    FDConnection->SetDriverName("Ora");
    FDConnection->SetLoginPrompt(false);
    FDConnection->BeforeConnect = [this](TObject* s) { FDConnectionBeforeConnect(s); };
    FDConnection->AfterConnect = [this](TObject* s) { FDConnectionAfterConnect(s); };

    // One row per API. The URL loses a single trailing slash, and user, password and token are
    // trimmed, since RequestJson uses them as they come.
    TDadosAPI = NovaConsulta(
        this, "TDadosAPI", FDConnection,
        "SELECT api.id_integracao_api, api.nome, CASE WHEN substr(api.url, length(api.url), 1) = '/' THEN "
        "substr(api.url, 1, length(api.url) - 1) ELSE api.url END url, trim(api.usuario) usuario, trim(api.senha) "
        "senha, trim(api.token) token FROM kavro_mat.integracao_api api WHERE api.id_integracao_api = "
        ":id_integracao_api");

    // Several rows can match a name and API, and the ORDER BY makes the lowest id the row a log is
    // attached to. Its posts go straight to the table through the AfterPost handler.
    TIntegracaoRecurso = NovaGravavel(
        this, "TIntegracaoRecurso", FDConnection,
        "SELECT id_integracao_recurso, id_integracao_api, nome_recurso, stored_procedure, frequencia, id_job,\n"
        "       ponteiro_integracao, ultima_mensagem, resolve_automatico\n"
        "  FROM kavro_mat.integracao_recurso\n"
        " WHERE UPPER(nome_recurso) = UPPER(:nome_recurso) AND id_integracao_api = :id_integracao_api\n"
        " ORDER BY id_integracao_recurso",
        "kavro_mat.integracao_recurso", "ID_INTEGRACAO_RECURSO");
    TIntegracaoRecurso->AfterPost = [this](TDataSet* d) { TIntegracaoRecursoAfterPost(d); };

    // WHERE 1 = 0 opens it empty, so it serves only to append new log rows, never to read old
    // ones.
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
    // One request bound to one client and one response; RequestJson resets all three before each
    // call.
    RESTRequest->SetClient(RESTClient);
    RESTRequest->SetResponse(RESTResponse);
    HTTPBasicAuthenticator = Cria<THTTPBasicAuthenticator>(this, "HTTPBasicAuthenticator");
    OAuth2Authenticator = Cria<TOAuth2Authenticator>(this, "OAuth2Authenticator");
    // RequestJson sets Bearer again after each reset.
    OAuth2Authenticator->SetTokenType(ttBEARER);
}

TTarvelonCheckoutConn::~TTarvelonCheckoutConn() = default;

void TTarvelonCheckoutConn::FDConnectionBeforeConnect(TObject* /*Sender*/)
{
    // Without the library data module there are no credentials to copy, so connecting fails with a
    // database error.
    if (DataModule_Library == nullptr) {
        throw EDatabaseError("Não foi possível conectar ao banco de dados.");
    }
    const TStringList& p = DataModule_Library->Database1->Params();
    // Server name, user and password come from the library's Database1 parameters on each connect,
    // so this connection logs in as that one does.
    FDConnection->Params().SetValues("Database", p.Values("SERVER NAME"));
    FDConnection->Params().SetValues("User_Name", p.Values("USER NAME"));
    FDConnection->Params().SetValues("Password", p.Values("PASSWORD"));
}

void TTarvelonCheckoutConn::FDConnectionAfterConnect(TObject* /*Sender*/)
{
    // The login is done: the password stays only in the database component it came from.
    FDConnection->Params().SetValues("Password", "");
    HabilitaPapelAplicacao(*FDConnection, " BEGIN KAVRO.SET_NLS_PARAMETERS; END;");
}

void TTarvelonCheckoutConn::TIntegracaoRecursoAfterPost(TDataSet* DataSet)
{
    // ApplyUpdates writes the cached post to the table at once, and CommitUpdates clears the
    // change log so the next Post does not send it again.
    DataSet->ApplyUpdates();
    DataSet->CommitUpdates();
}

void TTarvelonCheckoutConn::TIntegracaoLogAfterPost(TDataSet* DataSet)
{
    // The same for the log table: each appended row is inserted as soon as it is posted.
    DataSet->ApplyUpdates();
    DataSet->CommitUpdates();
}

std::string TTarvelonCheckoutConn::JsonErro(const std::string& mensagem, int AStatusCode)
{
    nlohmann::ordered_json j;
    // errorCode is the status as text, "0" when no answer came, and the message is masked before
    // it is stored.
    j["errorCode"] = std::to_string(AStatusCode);
    j["status"] = "Erro";
    j["message"] = net::MaskCardNumbers(mensagem);
    // The message may hold an answer's bytes that are no UTF-8.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string TTarvelonCheckoutConn::JsonLinkExpirado()
{
    const std::string agora = Agora();
    nlohmann::ordered_json pagamento;
    // Shaped like a link answer: a product with one order whose payment is EXPIRED, with price 0,
    // one installment and empty productId and orderNumber. RequestJson returns it in place of an
    // empty 404.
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
    // Whole-text match, unlike MetodoHTTP: only "D" and "I" are recognised, and "Delete" or any
    // other text gives update.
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
    // Example: "123" is sent as 123 rather than 123.0, and "12.5" stays a double. The bound just
    // under 2^53, about 9.007e15, keeps the cast to int64 exact.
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
        // The trimmed name is concatenated into the SQL, not bound as a parameter.
        q.SQL().SetText("SELECT " + Trim(nome) + ".NEXTVAL SEQUENCIAL FROM DUAL");
        q.Open();
        return q.FieldByName("SEQUENCIAL")->AsFloat();
    } catch (const std::exception&) {
        throw Exception("Sequence " + Trim(nome) + " não existe!");
    }
}

bool TTarvelonCheckoutConn::RecursoHabilitado(const std::string& AIdAPI, const std::string& ANomeRecurso)
{
    // Counts only resources whose API has a URL, matching the name in any case.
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
    // Unlike RecursoHabilitado, the id is bound as an integer taken from the trimmed text.
    q.ParamByName("id_integracao_api")->SetAsInteger(StrToInt(Trim(AIdAPI)));
    q.Open();
    // With no row the resource name itself is the service; with several, the lowest id's
    // stored_procedure.
    return q.IsEmpty() ? ANomeRecurso : q.Fields(0)->AsString();
}

void TTarvelonCheckoutConn::GravaLogIntegracao(const std::string& AIdAPI, const std::string& ARecurso,
                                               const std::string& ALetra, int AStatusCode, const std::string& AChave,
                                               const std::string& AEnvio, const std::string& ARetorno)
{
    try {
        // These defaults hold for a status in none of the bands below, such as 0 when no answer
        // came, or 415 to 499.
        std::string situacao = "ERRO DESCONHECIDO";
        std::string mensagem = "Integração com pendências";
        int resolve = 1;
        // Example: 201 is concluded with resolve 0. 404 is client-pending and 503 server-pending,
        // both with resolve 1 and the pendências message. 10061 gets the refused-connection texts.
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
        // The identifier follows the HTTP method of ALetra's first letter, so G logs CONSULTA and
        // an unknown letter logs PATCH.
        const char* palavra = palavras[MetodoHTTP(ALetra) == rmPOST     ? 0
                                       : MetodoHTTP(ALetra) == rmPUT    ? 1
                                       : MetodoHTTP(ALetra) == rmGET    ? 2
                                       : MetodoHTTP(ALetra) == rmDELETE ? 3
                                                                        : 4];

        TIntegracaoRecurso->Close();
        TIntegracaoRecurso->ParamByName("nome_recurso")->SetAsString(ARecurso);
        TIntegracaoRecurso->ParamByName("id_integracao_api")->SetAsString(AIdAPI);
        TIntegracaoRecurso->Open();
        // Without a matching resource row nothing is logged and idLog_ stays 0.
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
            // Kept so RegistraRecusa can reach this exact log row and its resource after the
            // request.
            idLog_ = id;
            idRecursoLog_ = TIntegracaoRecurso->FieldByName("ID_INTEGRACAO_RECURSO")->Value();

            // The request and answer texts are not in the log query's SELECT, so a separate update
            // writes them on the posted row. Both are masked, and the answer fills json_retorno
            // and mensagem_retorno alike.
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

            // The resource records when it was last used and with what outcome.
            TIntegracaoRecurso->Edit();
            TIntegracaoRecurso->FieldByName("PONTEIRO_INTEGRACAO")->SetAsDateTime(Now());
            TIntegracaoRecurso->FieldByName("ULTIMA_MENSAGEM")->SetAsString(mensagem);
            TIntegracaoRecurso->Post();
        }
    } catch (...) {
        // The log serves the request; a failure to write it is not the request's.
    }
    // Closed separately, so both queries are closed for the next call even when something above
    // failed.
    try {
        TIntegracaoRecurso->Close();
        TIntegracaoLog->Close();
    } catch (...) {
    }
}

void TTarvelonCheckoutConn::RegistraRecusa(const std::string& AMotivo)
{
    // idLog_ is 0 when the last RequestJson logged nothing, for lack of a resource row or through
    // a failure before the log. There is then no row to mark.
    if (idLog_ == 0) {
        return;
    }
    try {
        const std::string pendente = "Integração com pendências";
        TFDQuery log(nullptr);
        log.SetConnection(FDConnection);
        // Marks the logged row pending and needing resolution whatever its status was, and
        // replaces its return message with the masked reason.
        log.SQL().SetText(
            "update kavro_mat.integracao_log set situacao = :situacao, resolve_integracao = 1, "
            "mensagem_retorno = :mensagem_retorno where id_integracao_log = :id_integracao_log");
        log.ParamByName("situacao")->SetAsString(pendente);
        log.ParamByName("mensagem_retorno")->SetAsString(net::MaskCardNumbers(AMotivo));
        log.ParamByName("id_integracao_log")->SetAsFloat(idLog_);
        log.ExecSQL();
        TFDQuery recurso(nullptr);
        recurso.SetConnection(FDConnection);
        // The resource's last message is set to match.
        recurso.SQL().SetText(
            "update kavro_mat.integracao_recurso set ultima_mensagem = :ultima_mensagem "
            "where id_integracao_recurso = :id_integracao_recurso");
        recurso.ParamByName("ultima_mensagem")->SetAsString(pendente);
        recurso.ParamByName("id_integracao_recurso")->SetValue(idRecursoLog_);
        recurso.ExecSQL();
    } catch (...) {
        // As the log it mends: a failure to write it is not the request's.
    }
}

std::string TTarvelonCheckoutConn::RequestJson(const std::string& AIdAPI, const std::string& AOperacao,
                                               const std::string& AServico, const std::string& ARecurso,
                                               const std::string& Aid_integracao, const nlohmann::ordered_json& AJson,
                                               const std::string& AParametro, int& AStatusCode,
                                               std::string& AJsonRetorno, const std::string& AMetodoLog,
                                               TAutenticacao AAutenticacao, bool AVerificaVigencia, bool ADataVigente)
{
    // Each call starts clean: the answer, the failure reason and the log row remembered from a
    // previous request are cleared.
    AJsonRetorno.clear();
    motivoFalha_.clear();
    idLog_ = 0;
    idRecursoLog_ = Variant();
    std::string resultado = "OK";
    // The status of the answer that came, 0 while none did.
    int statusRecebido = 0;
    // This outer try catches failures before the logged part, such as the body failing to dump.
    // Such a failure is returned but never logged.
    try {
        const std::string corpo = AJson.dump();
        // The log's word comes from AMetodoLog and the HTTP method from AOperacao, so the two may
        // differ.
        const std::string letraLog = AMetodoLog.substr(0, 1);
        try {
            TDadosAPI->Close();
            TDadosAPI->ParamByName("id_integracao_api")->SetAsString(AIdAPI);
            TDadosAPI->Open();
            // For a missing API row or a null URL, status 500 is reported and AJsonRetorno already
            // holds the error JSON. The throw then takes the common error path, which logs the
            // call as server-pending.
            if (TDadosAPI->IsEmpty() || TDadosAPI->FieldByName("url")->IsNull()) {
                AStatusCode = 500;
                statusRecebido = 500;
                AJsonRetorno = JsonErro("URL API não informado.", statusRecebido);
                throw Exception("URL API não informado.");
            }
            // Resetting all three components keeps the headers, body or authenticator of the
            // previous request from carrying over.
            RESTClient->ResetToDefaults();
            RESTRequest->ResetToDefaults();
            RESTResponse->ResetToDefaults();
            RESTClient->SetBaseURL(TDadosAPI->FieldByName("url")->AsString());
            RESTClient->SetConnectTimeout(TempoLimite());
            RESTClient->SetReadTimeout(TempoLimite());
            // BASIC sends the stored user and password; any other choice sends the stored token as
            // a bearer token.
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
            // With a parameter the resource is service/parameter, such as links/abc; without one
            // it is just the service.
            RESTRequest->SetResource(AParametro.empty() ? AServico : AServico + "/" + AParametro);
            try {
                // When no answer comes, AStatusCode keeps the caller's value and statusRecebido
                // stays 0, so the error JSON carries errorCode 0.
                RESTRequest->Execute();
            } catch (const ERESTException& e) {
                motivoFalha_ = SemResposta(e);
                throw Exception("Erro ao executar: " + motivoFalha_);
            }
            // The raw body is handed back even when the status is an error.
            AJsonRetorno = RESTResponse->Content();
            AStatusCode = RESTResponse->StatusCode();
            statusRecebido = AStatusCode;
            if (AStatusCode > 299) {
                // The one error tolerated: validity is checked, the link's date is not current,
                // and a 404 comes with an empty body. The expired-link JSON then replaces the
                // answer and the call returns OK with 404 in AStatusCode.
                if (AVerificaVigencia && RESTResponse->Content().empty() && AStatusCode == 404 && !ADataVigente) {
                    AJsonRetorno = JsonLinkExpirado();
                } else {
                    // The status and a short reason: never the server's page itself.
                    motivoFalha_ = ResumoDaResposta(*RESTResponse);
                    throw Exception("Erro ao executar: " + motivoFalha_);
                }
            }
            GravaLogIntegracao(AIdAPI, ARecurso, letraLog, AStatusCode, Aid_integracao, corpo, RESTResponse->Content());
        } catch (const std::exception& e) {
            // A reason already set, for no answer or an error status, is kept; otherwise the
            // exception text becomes the reason.
            if (motivoFalha_.empty()) {
                motivoFalha_ = e.what();
            }
            // In this path the log stores this error JSON as the answer, not the server's body.
            resultado = JsonErro(e.what(), statusRecebido);
            GravaLogIntegracao(AIdAPI, ARecurso, letraLog, AStatusCode, Aid_integracao, corpo, resultado);
        }
    } catch (const std::exception& e) {
        motivoFalha_ = e.what();
        resultado = JsonErro(e.what(), statusRecebido);
    }
    // "OK" on success, otherwise the error JSON; no exception reaches the caller.
    return resultado;
}
