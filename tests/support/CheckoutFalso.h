// A checkout client for the order screens' tests, installed as the one the screens create while
// it lives: each operation is recorded, answers with the test's result and JSON, and raises only
// when the test gives it an error text. Clients created and freed are counted.
#pragma once

#include <map>
#include <string>
#include <vector>

struct RespostaCheckout {
    std::string resultado = "OK";
    std::string json;
    std::string erro;  // not empty: the operation raises it
};

class CheckoutFalso {
public:
    CheckoutFalso();
    ~CheckoutFalso();
    CheckoutFalso(const CheckoutFalso&) = delete;
    CheckoutFalso& operator=(const CheckoutFalso&) = delete;

    // By operation: "CriarLinkPagamento", "ConsultarPagamentoIDLink", "CancelarTransacao", "ExcluirLinkPagamento".
    std::map<std::string, RespostaCheckout> respostas;
    // The operations called, in order, each with the order it was given: "CancelarTransacao 1001".
    std::vector<std::string> chamadas;
    int criados = 0;
    int liberados = 0;
};
