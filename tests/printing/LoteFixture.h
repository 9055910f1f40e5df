// The world of the lot layouts' tests: the print fixture's order 10 with a lot of the company's
// plant behind each of its products 1 to 3 (lots 701 to 703, SIF 1234) and one of another plant
// (lot 799, SIF 9999, product 1), and the checks of a lot page: its crossed-out rows and its
// observation lines.
#pragma once

#include <functional>
#include <string>

#include "support/OracleFixture.h"
#include "support/PrintFixture.h"

namespace lotetest {

class LoteTest : public printtest::PrintTest {
protected:
    void SetUp() override;

    // Report rows of order 10 whose products go round 1, 2, 3, with the plates and SIF 1234; `obs`
    // is every row's OBSERVACAO_CERTIFICADO; `muda` changes row i (1-based).
    void Itens(int n, const std::string& obs = "", const std::function<void(int i, printtest::Valores&)>& muda = {});
    // A text of `n` characters whose every block of 120 starts with its own letter: "A", "B", ...
    [[nodiscard]] static std::string Texto(int n, int largura = 120);
    // The lots 701, 702, 703 and 799 as (id, kind, document) rows.
    void ExpectLotes(const oracle::test::Rows& rows);
    // Rows `de` to `ate` of `page` hold `largura` "x" at `col`.
    void ExpectRiscadas(int page, int de, int ate, int col = 8, int largura = 120, CallSite where = CallSite::Here());
};

}  // namespace lotetest
