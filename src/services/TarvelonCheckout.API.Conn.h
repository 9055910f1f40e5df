// The generic client of the outside APIs the integration tables describe: a database connection of
// its own (built from Database1's parameters), the API's address and credentials from
// KAVRO_MAT.INTEGRACAO_API, one JSON request over the REST components, and a row in
// kavro_mat.integracao_log for every request whose resource is configured. Logging never changes a
// request's outcome, and no full card number reaches a log row or an error answer.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "db/FireDAC.h"
#include "net/REST.h"
#include "vcl/Forms.h"

enum TAutenticacao { BASIC, OAUTH2 };

class TTarvelonCheckoutConn : public TDataModule {
public:
    explicit TTarvelonCheckoutConn(TComponent* owner);

    TFDConnection* FDConnection;
    TFDQuery* TDadosAPI;
    TFDQuery* TIntegracaoRecurso;
    TFDQuery* TIntegracaoLog;
    TRESTClient* RESTClient;
    TRESTRequest* RESTRequest;
    TRESTResponse* RESTResponse;
    THTTPBasicAuthenticator* HTTPBasicAuthenticator;
    TOAuth2Authenticator* OAuth2Authenticator;

    // "OK", or the error answer (JsonErro) of what failed: an error status with its reason phrase and
    // what the body says in a line, or why no answer came. AJsonRetorno gets the answer body (empty
    // without one), AStatusCode the status (unchanged without an answer). Redirects are followed
    // within the API's host only.
    [[nodiscard]] std::string RequestJson(const std::string& AIdAPI, const std::string& AOperacao,
                                          const std::string& AServico, const std::string& ARecurso,
                                          const std::string& Aid_integracao, const nlohmann::ordered_json& AJson,
                                          const std::string& AParametro, int& AStatusCode, std::string& AJsonRetorno,
                                          const std::string& AMetodoLog, TAutenticacao AAutenticacao,
                                          bool AVerificaVigencia, bool ADataVigente);
    // The answer of the last request was refused, or what it asks could not be recorded: its log
    // row, if it has one, says the integration is pending, with `AMotivo` as its message, and so
    // does its resource's last message. Like the log itself, this never fails.
    void RegistraRecusa(const std::string& AMotivo);
    // Why the last request failed, in a line ("HTTP 401 Unauthorized: ...", "tempo esgotado sem
    // resposta do servidor"); empty after one that succeeded.
    [[nodiscard]] const std::string& MotivoFalha() const { return motivoFalha_; }
    [[nodiscard]] bool RecursoHabilitado(const std::string& AIdAPI, const std::string& ANomeRecurso);
    [[nodiscard]] std::string RetornaNomeServico(const std::string& AIdAPI, const std::string& ANomeRecurso);
    [[nodiscard]] static std::string RetornaOperacao(const std::string& AOperacao);
    [[nodiscard]] static nlohmann::ordered_json RetornaHeadJson(const std::string& ADocumento,
                                                                const std::string& AOperacao,
                                                                const std::string& Aid_integracao);

    void FDConnectionBeforeConnect(TObject* Sender);
    void FDConnectionAfterConnect(TObject* Sender);
    void TIntegracaoRecursoAfterPost(TDataSet* DataSet);
    void TIntegracaoLogAfterPost(TDataSet* DataSet);

    // The expired-link answer: a link's payments with status "EXPIRED", dated now.
    [[nodiscard]] static std::string JsonLinkExpirado();
    // The error answer: "errorCode" the HTTP status of the answer that came (0 when none did).
    [[nodiscard]] static std::string JsonErro(const std::string& mensagem, int AStatusCode = 0);

protected:
    ~TTarvelonCheckoutConn() override;

private:
    void GravaLogIntegracao(const std::string& AIdAPI, const std::string& ARecurso, const std::string& ALetra,
                            int AStatusCode, const std::string& AChave, const std::string& AEnvio,
                            const std::string& ARetorno);
    [[nodiscard]] static TRESTRequestMethod MetodoHTTP(const std::string& letra);
    [[nodiscard]] double ProximoValorSequence(const std::string& nome);

    std::string motivoFalha_;
    // The log row of the last request and its resource, 0 when it left none.
    double idLog_ = 0;
    Variant idRecursoLog_;
};
