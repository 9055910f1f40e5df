// The checkout's world: the library's session with its own password (the checkout connects by
// itself with Database1's parameters and enables the role), the integration rows of one API on an
// HTTPS fake whose CA is trusted, its nine resources, a charge species of this checkout and one
// order with two items; recording stand-ins of the order and replication packages.
#pragma once

#include <string>

#include "ServicosFixture.h"

namespace servicostest {

class CheckoutTest : public ServicosTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Text of the only log row's columns, in the order asked.
    [[nodiscard]] std::vector<std::vector<std::string>> Log(const std::string& colunas);
    [[nodiscard]] std::vector<std::string> Chamadas(const std::string& rotina);

    std::unique_ptr<nettest::FakeService> api;
    double valorPreAutorizacao = 150.0;
};

}  // namespace servicostest
