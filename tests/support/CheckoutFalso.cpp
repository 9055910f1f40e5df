/*
 * Makes the checkout client that tests see: while a CheckoutFalso lives, its constructor passes
 * SetCriaCieloCheckout a factory that builds a TCieloCheckoutFalso with NewForm and no owner, and
 * its destructor clears that factory. Each client adds one to criados when built and one to
 * liberados when destroyed. Each client holds a reference to the CheckoutFalso, so it must be
 * freed before that object is. All four operations go through responde.
 */
#include "support/CheckoutFalso.h"

#include "rtl/Exceptions.h"
#include "services/Cielo.API.Checkout.h"
#include "vcl/Forms.h"

namespace {

class TCieloCheckoutFalso : public TCieloCheckout {
public:
    TCieloCheckoutFalso(TComponent* owner, CheckoutFalso& falso) : TCieloCheckout(owner), falso_(falso)
    {
        ++falso_.criados;
    }

    std::string CriarLinkPagamento(const std::string& AIdPedido, std::string& AJsonRetorno) override
    {
        return responde("CriarLinkPagamento", AIdPedido, AJsonRetorno);
    }
    std::string ConsultarPagamentoIDLink(const std::string& AIdPedido, std::string& AJsonRetorno) override
    {
        return responde("ConsultarPagamentoIDLink", AIdPedido, AJsonRetorno);
    }
    std::string CancelarTransacao(const std::string& AIdPedido, std::string& AJsonRetorno) override
    {
        return responde("CancelarTransacao", AIdPedido, AJsonRetorno);
    }
    std::string ExcluirLinkPagamento(const std::string& AIdPedido, std::string& AJsonRetorno) override
    {
        return responde("ExcluirLinkPagamento", AIdPedido, AJsonRetorno);
    }

protected:
    ~TCieloCheckoutFalso() override { ++falso_.liberados; }

private:
    std::string responde(const std::string& operacao, const std::string& pedido, std::string& json)
    {
        falso_.chamadas.push_back(operacao + " " + pedido);
        // operator[] adds a default entry for an operation the test never set, so that operation
        // answers "OK" with empty JSON and no error.
        const RespostaCheckout resposta = falso_.respostas[operacao];
        if (!resposta.erro.empty()) {
            throw Exception(resposta.erro);
        }
        json = resposta.json;
        return resposta.resultado;
    }
    CheckoutFalso& falso_;
};

}  // namespace

CheckoutFalso::CheckoutFalso()
{
    SetCriaCieloCheckout([this]() -> TCieloCheckout* { return NewForm<TCieloCheckoutFalso>(nullptr, *this); });
}

CheckoutFalso::~CheckoutFalso()
{
    SetCriaCieloCheckout(nullptr);
}
