// The card-payment checkout client: an order's payment link (create, update, read, delete), the
// link's payments, a payment by checkout order number, capture and void. Each operation builds its
// own checkout connection module, makes sure the API's access token is valid, sends one request,
// applies the answer to the order and its card-transaction history, and returns "OK" or an error
// text with every card number masked; nothing raises to the caller. The raw answer comes back
// through AJsonRetorno.
#pragma once

#include <functional>
#include <string>

#include "db/FireDAC.h"
#include "rtl/Exceptions.h"
#include "rtl/ScopeGuard.h"
#include "vcl/Forms.h"

class TTarvelonCheckoutConn;

class TCieloCheckout : public TDataModule {
public:
    explicit TCieloCheckout(TComponent* owner);

    TFDQuery* TPedido;
    TFDQuery* TDadosAPI;

    [[nodiscard]] virtual std::string CriarLinkPagamento(const std::string& AIdPedido, std::string& AJsonRetorno);
    [[nodiscard]] std::string AtualizarLinkPagamento(const std::string& AIdPedido, std::string& AJsonRetorno);
    [[nodiscard]] virtual std::string ExcluirLinkPagamento(const std::string& AIdPedido, std::string& AJsonRetorno);
    [[nodiscard]] std::string ConsultarLinkPagamento(const std::string& AIdPedido, std::string& AJsonRetorno);
    [[nodiscard]] virtual std::string ConsultarPagamentoIDLink(const std::string& AIdPedido, std::string& AJsonRetorno);
    [[nodiscard]] std::string ConsultarPagamentoCheckoutOrderNumber(const std::string& AIdPedido,
                                                                    std::string& AJsonRetorno);
    [[nodiscard]] std::string CapturarTransacao(const std::string& AIdPedido, std::string& AJsonRetorno);
    [[nodiscard]] virtual std::string CancelarTransacao(const std::string& AIdPedido, std::string& AJsonRetorno);

    // The value of the first key named `value` (case and surrounding blanks ignored), depth first;
    // an array is searched through its first element. Empty when none, when the text is not a JSON
    // object or nests too deep, and when the search meets an empty array or one whose first element
    // is no object.
    [[nodiscard]] static std::string getCamposJsonString(const std::string& json, const std::string& value);

    // The answer handlers: each fails with a message, and writes nothing when it fails. A link is
    // taken only as an http or https address, and, given the price sent (cents), only for that price.
    void TrataRetornoLink(const std::string& AIdPedido, const std::string& AJson, TCustomConnection& AConexao,
                          const std::string& AOperacao, const std::string& APrecoEnviado = "");
    void TrataRetornoPagamentosLink(const std::string& AIdPedido, const std::string& AJson, TCustomConnection& AConexao,
                                    const std::string& AOperacao);
    void TrataRetornoPagamento(const std::string& AIdPedido, const std::string& AJson, TCustomConnection& AConexao,
                               const std::string& AOperacao);
    // AValorNota: the invoiced amount in cents, as digits.
    void TrataRetornoTransacao(const std::string& AIdPedido, const std::string& AJson, TCustomConnection& AConexao,
                               const std::string& AOperacao, const std::string& AValorNota);
    [[nodiscard]] bool VigenciaAutorizacao(const std::string& AIdPedido, TCustomConnection& AConexao);
    [[nodiscard]] static int TraduzStatus(const std::string& AStatus);

protected:
    ~TCieloCheckout() override;

private:
    enum class Operacao {
        Criar,
        Atualizar,
        Excluir,
        ConsultarLink,
        PagamentosLink,
        PagamentoOrderNumber,
        Capturar,
        Cancelar
    };
    std::string executa(Operacao operacao, const std::string& AIdPedido, std::string& AJsonRetorno);
    void tokenVigente(TTarvelonCheckoutConn& modulo, const std::string& AIdPedido, const std::string& AIdAPI);
};

// How the order screens create a checkout client (without owner: the caller frees it); tests
// install a client of their own. Without one, the client above.
using TCriaCieloCheckout = std::function<TCieloCheckout*()>;
void SetCriaCieloCheckout(TCriaCieloCheckout cria);
[[nodiscard]] TCieloCheckout* CriaCieloCheckout();

// What an operation's result says to the user: the message of an error answer of the checkout
// connection (its status and short reason, not the JSON around it), else the result itself.
[[nodiscard]] std::string MensagemCheckout(const std::string& resultado);

// One checkout call on a client of its own, freed however the call ends; an error of the call
// comes back as `erro`, a carriage return and what it says.
template <class Chamada>
std::string ChamaCheckout(const std::string& erro, Chamada chamada)
{
    TCieloCheckout* checkout = CriaCieloCheckout();
    const TScopeExit libera([checkout] { checkout->Free(); });
    try {
        return chamada(*checkout);
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        throw Exception(erro + "\r" + MensagemCheckout(e.what()));
    }
}
