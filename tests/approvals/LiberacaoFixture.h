// The price-release world on the order world: client 10 (entity 10) with agents 20 and 21, the
// price tables 300 ("CA", condition "30", product 1 priced 100 for it) and 400 (varying by
// quantity) of company 1 and 300 of company 2, products 1001 and 1002, the host's price-release
// functions (KAVRO_VEN.PKG_TABELA_PRECO.PRECO_MINIMO answers `precoMinimo` per product) and the
// release list created as the order form creates it, for company 1.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "approvals/U_LiberacaoPreco.h"
#include "rtl/Variant.h"
#include "support/FormDriver.h"
#include "support/Pedidos.h"

namespace liberacaotest {

class LiberacaoTest : public pedidostest::PedidosTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A band of VEND1's: percentages, or amounts with kind "V".
    void Faixa(double minimo, double maximo, const std::string& tipo = "P");
    // VEND1's right to release outside the bands.
    void Permissao(bool permite);
    // The list's rows of KAVRO_VEN.LIBERACAO_PRECO, as `colunas` of them ordered by the release.
    [[nodiscard]] pedidostest::Linhas Liberacoes(const std::string& colunas);

    // A search that F3 in `campo` opens: the caller's statement holds `condicao`, its parameters
    // are bound to `binds`, and it shows `linhas`.
    struct Pesquisa {
        const char* campo;
        std::string condicao;
        std::map<std::string, Variant> binds;
        std::vector<std::vector<std::string>> linhas;
    };
    // Each search opened in `d` and cancelled, checked against its case.
    void ConferePesquisas(FormDriver& d, const std::vector<Pesquisa>& pesquisas);

    TF_LiberacaoPreco* lista = nullptr;
    // What PRECO_MINIMO gives per product (0 otherwise).
    std::map<double, double> precoMinimo;
};

}  // namespace liberacaotest
