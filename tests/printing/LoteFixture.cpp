// The lot layouts' test world.
#include "LoteFixture.h"

#include <gtest/gtest.h>

namespace lotetest {

void LoteTest::SetUp()
{
    // The base setup runs first because the inserts below name order 10 and product 1 without
    // inserting them.
    PrintTest::SetUp();
    // Each of products 1 to 3 gets one item of order 10, one item lot and one lot with SIF 1234.
    // Lot 799 also hangs on item lot 1001, so product 1 ends up with two lots, the second under
    // SIF 9999.
    Roda(R"(INSERT INTO KAVRO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, DESCRICAO, COMESTIVEL) VALUES (2, 'PRODUTO 2', 1);
INSERT INTO KAVRO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, DESCRICAO, COMESTIVEL) VALUES (3, 'PRODUTO 3', 1);
INSERT INTO KAVRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO) VALUES (101, 10, 1);
INSERT INTO KAVRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO) VALUES (102, 10, 2);
INSERT INTO KAVRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO) VALUES (103, 10, 3);
INSERT INTO KAVRO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO) VALUES (1001, 101);
INSERT INTO KAVRO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO) VALUES (1002, 102);
INSERT INTO KAVRO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO) VALUES (1003, 103);
INSERT INTO KAVRO_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_ITEM_PEDIDO_LOTE, CODIGO_SIF) VALUES (701, 1001, '1234');
INSERT INTO KAVRO_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_ITEM_PEDIDO_LOTE, CODIGO_SIF) VALUES (702, 1002, '1234');
INSERT INTO KAVRO_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_ITEM_PEDIDO_LOTE, CODIGO_SIF) VALUES (703, 1003, '1234');
INSERT INTO KAVRO_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_ITEM_PEDIDO_LOTE, CODIGO_SIF) VALUES (799, 1001, '9999');)");
    form->vNumeroDocumento = 4711;
}

void LoteTest::Itens(int n, const std::string& obs, const std::function<void(int i, printtest::Valores&)>& muda)
{
    Linhas(n, [&](int i, printtest::Valores& v) {
        // Products cycle by row: i=1 gives 1, i=3 gives 3, i=4 gives 1 again.
        v["SEQUENCIAL_PRODUTO"] = Variant((i - 1) % 3 + 1);
        v["PLACAS"] = Variant("ABC1D23 / XYZ9W87");
        v["PLACA_VEICULO"] = Variant("ABC1D23");
        v["SIF"] = Variant("1234");
        // An empty `obs` leaves the field unset rather than storing an empty string.
        if (!obs.empty()) {
            v["OBSERVACAO_CERTIFICADO"] = Variant(obs);
        }
        // `muda` runs after the defaults are filled in, so it can override any of them for row i.
        if (muda) {
            muda(i, v);
        }
    });
}

std::string LoteTest::Texto(int n, int largura)
{
    std::string texto;
    for (int i = 0; i < n; ++i) {
        // The letter is the block index: with largura 120, characters 0 to 119 are 'A' and 120 to
        // 239 are 'B'.
        texto += static_cast<char>('A' + i / largura);
    }
    return texto;
}

void LoteTest::ExpectLotes(const oracle::test::Rows& rows)
{
    // ORDER BY 1 makes `rows` match in id order: 701, 702, 703, 799.
    oracle::test::ExpectRows(
        Host(), "SELECT ID_LOTE_ENTRADA, TIPO_DOCUMENTO, NUMERO_DOCUMENTO FROM KAVRO_PCP.LOTE_ENTRADA ORDER BY 1",
        rows);
}

void LoteTest::ExpectRiscadas(int page, int de, int ate, int col, int largura, CallSite where)
{
    // The range is inclusive, and when de is greater than ate nothing is checked.
    for (int row = de; row <= ate; ++row) {
        ExpectPageText(Impressora(), page, row, col, std::string(largura, 'x'), where);
    }
}

}  // namespace lotetest
