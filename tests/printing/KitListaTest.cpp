// The list layouts' shared pieces, once for every layout: the per-invoice composition statements
// with Oracle's answers, and the rebuilding of the printed orders from the order grid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/Query.h"
#include "rtl/Exceptions.h"
#include "printing/common/U_ConsultasLista.h"
#include "printing/list/U_Impressao_Guia_Transito_Vimaru.h"
#include "shell/KavroVendas.h"
#include "support/PrintFixture.h"

namespace {

// The composition statements as they are written, a line of text each. The per-product
// statement's pieces go out joined with nothing between them.
const char* const kPorNota = R"( SELECT TMP.*
      , DECODE(CONSIGNATARIO_INI, CONSIGNATARIO_FIM, CONSIGNATARIO_INI, 'DIVERSOS') CONSIGNATARIO
      , DECODE(DESTINO_INI, DESTINO_FIM, DESTINO_INI, 'DIVERSOS') DESTINO
      , DECODE(ENDERECO_DESTINO_INI, ENDERECO_DESTINO_FIM, ENDERECO_DESTINO_INI, 'DIVERSOS') ENDERECO_DESTINO
 FROM (
       SELECT
              DECODE(C.DESCRICAO,NULL,NVL(PROD.DESCRICAO_CERTIFICADO,PROD.DESCRICAO_FATURAMENTO), C.DESCRICAO) DESCRICAO
            , PROD.ESPECIE_VOLUME NATUREZA_VOLUME
            , EMPRESA.CIDADE||' - '||EMPRESA.UF PONTO_EMBARQUE
            , EMPRESA.CIDADE
            , EMPRESA.ENDERECO||' '||EMPRESA.NUMERO ENDERECO_ORIGEM
            , EMPRESA.RAZAO_SOCIAL REMETENTE
            , MAX(NVL(NOTA.MARCA, ' ')) MARCA
            , MIN(CLIENTE.RAZAO_SOCIAL) CONSIGNATARIO_INI
            , MAX(CLIENTE.RAZAO_SOCIAL) CONSIGNATARIO_FIM
            , EMPRESA.ESTABELECIMENTO_ORIGEM
            , EMPRESA.RAZAO_SOCIAL EMBARCADOR
            , SUBSTR(KAVRO_FRO.DESCRICAO_EQUIPAMENTO(ROMANEIO.CODIGO_VEICULO),1,100)||' PLACA: '||ROMANEIO.PLACA_VEICULO MEIO_TRANSPORTE
            , ROMANEIO.PLACA_VEICULO
            , MIN(CLIENTE.CIDADE||' - '||CLIENTE.UF) DESTINO_INI
            , MAX(CLIENTE.CIDADE||' - '||CLIENTE.UF) DESTINO_FIM
            , MIN(CLIENTE.ENDERECO||' '||CLIENTE.NUMERO) ENDERECO_DESTINO_INI
            , MAX(CLIENTE.ENDERECO||' '||CLIENTE.NUMERO) ENDERECO_DESTINO_FIM
            , TO_CHAR(ROMANEIO.DATA_SAIDA, 'HH24:MI') HORA_LACRE
            , ROMANEIO.NUMERO_LACRE
            , NOTA.NOTA_SAIDA NOTAS
            , DECODE(NVL(C.QUANTIDADE,0), 0, SUM(ITEM.QUANTIDADE), SUM(ITEM.QUANTIDADE) * NVL(C.QUANTIDADE,0)) QUANTIDADE
            , DECODE(SUM(ITEM.PESO),0,0,DECODE(NVL(C.PERCENTUAL,0),0, SUM(ITEM.PESO), (SUM(ITEM.PESO) * NVL(C.PERCENTUAL,0))/100)) PESO
            , COUNT(*) OVER() QUANTIDADE_TOTAL
            , SUM(DECODE(SUM(ITEM.PESO),0,0,DECODE(NVL(C.PERCENTUAL,0),0, SUM(ITEM.PESO), (SUM(ITEM.PESO) * NVL(C.PERCENTUAL,0))/100))) OVER() PESO_TOTAL
            , NOTA.DATA_EMISSAO
            , PROD.SIF
            , PROD.CODIGO_PRODUTO
            , PED.SEQUENCIAL_PEDIDO
         FROM KAVRO_MAT.NOTA_SAIDA NOTA
            , KAVRO_FIN.CLIENTE
            , KAVRO_FIS.EMPRESA
            , KAVRO_VEN.ROMANEIO
            , KAVRO_VEN.ITEM_SAIDA_PRODUTO ITEM
            , KAVRO_VEN.PRODUTO PROD
            , KAVRO_VEN.PEDIDO PED
            , KAVRO_VEN.COMPOSICAO_CERTIFICADO C
        WHERE NOTA.CODIGO_CLIENTE = CLIENTE.CODIGO_CLIENTE
          AND NOTA.CODIGO_EMPRESA = EMPRESA.CODIGO_EMPRESA
          AND NOTA.SEQUENCIAL_ROMANEIO = ROMANEIO.SEQUENCIAL_ROMANEIO
          AND NOTA.SEQUENCIAL_NOTA_SAIDA = ITEM.SEQUENCIAL_NOTA_SAIDA
          AND NOTA.SEQUENCIAL_PEDIDO = PED.SEQUENCIAL_PEDIDO
          AND ITEM.SEQUENCIAL_PRODUTO = PROD.SEQUENCIAL_PRODUTO
          AND PED.SEQUENCIAL_ROMANEIO = ROMANEIO.SEQUENCIAL_ROMANEIO
          AND ITEM.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO(+)
          AND PED.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM KAVRO.CLAUSULA_IN WHERE CHAVE=0)
          AND (NOTA.SITUACAO = 'G' OR NOTA.SITUACAO = 'I')
        GROUP BY PROD.DESCRICAO_CERTIFICADO
               , PROD.DESCRICAO_FATURAMENTO
               , PROD.ESPECIE_VOLUME
               , PROD.CODIGO_PRODUTO
               , EMPRESA.CIDADE||' - '||EMPRESA.UF
               , EMPRESA.CIDADE
               , EMPRESA.ENDERECO||' '||EMPRESA.NUMERO
               , EMPRESA.RAZAO_SOCIAL
               , EMPRESA.ESTABELECIMENTO_ORIGEM
               , EMPRESA.RAZAO_SOCIAL
               , ROMANEIO.NUMERO_LACRE
               , ROMANEIO.DATA_SAIDA
               , ROMANEIO.CODIGO_VEICULO
               , ROMANEIO.PLACA_VEICULO
               , NOTA.DATA_EMISSAO
               , NOTA.NOTA_SAIDA
               , PED.SEQUENCIAL_PEDIDO
               , PROD.SIF
               , C.QUANTIDADE
               , C.PERCENTUAL
               , C.DESCRICAO
       ) TMP
 ORDER BY NOTAS, CODIGO_PRODUTO)";

const char* const kPorProduto = R"(SELECT TMP.*
      , DECODE(NOTA_INI, NOTA_FIM, TO_CHAR(NOTA_INI), NOTA_INI||' a '||NOTA_FIM) NOTAS
      , DECODE(CONSIGNATARIO_INI, CONSIGNATARIO_FIM, CONSIGNATARIO_INI, 'DIVERSOS') CONSIGNATARIO
      , DECODE(DESTINO_INI, DESTINO_FIM, DESTINO_INI, 'DIVERSOS') DESTINO
      , DECODE(ENDERECO_DESTINO_INI, ENDERECO_DESTINO_FIM, ENDERECO_DESTINO_INI, 'DIVERSOS') ENDERECO_DESTINO
   FROM (
           SELECT
                DECODE(C.DESCRICAO,NULL,NVL(PROD.DESCRICAO_CERTIFICADO,PROD.DESCRICAO_FATURAMENTO), C.DESCRICAO) DESCRICAO
                , PROD.ESPECIE_VOLUME NATUREZA_VOLUME
                , EMPRESA.CIDADE||' - '||EMPRESA.UF PONTO_EMBARQUE
                , EMPRESA.CIDADE
                , EMPRESA.ENDERECO||' '||EMPRESA.NUMERO ENDERECO_ORIGEM
                , EMPRESA.RAZAO_SOCIAL REMETENTE
                , MAX(NVL(NOTA.MARCA, ' ')) MARCA
                , MIN(CLIENTE.RAZAO_SOCIAL) CONSIGNATARIO_INI
                , MAX(CLIENTE.RAZAO_SOCIAL) CONSIGNATARIO_FIM
                , EMPRESA.ESTABELECIMENTO_ORIGEM
                , EMPRESA.RAZAO_SOCIAL EMBARCADOR
                , SUBSTR(KAVRO_FRO.DESCRICAO_EQUIPAMENTO(ROMANEIO.CODIGO_VEICULO),1,100)||' PLACA: '||ROMANEIO.PLACA_VEICULO MEIO_TRANSPORTE
                , ROMANEIO.PLACA_VEICULO
                , MIN(CLIENTE.CIDADE||' - '||CLIENTE.UF) DESTINO_INI
                , MAX(CLIENTE.CIDADE||' - '||CLIENTE.UF) DESTINO_FIM
                , MIN(CLIENTE.ENDERECO||' '||CLIENTE.NUMERO) ENDERECO_DESTINO_INI
                , MAX(CLIENTE.ENDERECO||' '||CLIENTE.NUMERO) ENDERECO_DESTINO_FIM
                , TO_CHAR(ROMANEIO.DATA_SAIDA, 'HH24:MI') HORA_LACRE
                , ROMANEIO.NUMERO_LACRE
                , MIN(MIN(NOTA.NOTA_SAIDA)) OVER() NOTA_INI
                , MAX(MAX(NOTA.NOTA_SAIDA)) OVER() NOTA_FIM
                , DECODE(NVL(C.QUANTIDADE,0), 0, SUM(ITEM.QUANTIDADE), SUM(ITEM.QUANTIDADE) * NVL(C.QUANTIDADE,0)) QUANTIDADE
                , DECODE(SUM(ITEM.PESO),0,0,DECODE(NVL(C.PERCENTUAL,0),0, SUM(ITEM.PESO), (SUM(ITEM.PESO) * NVL(C.PERCENTUAL,0))/100)) PESO
                , COUNT(*) OVER() QUANTIDADE_TOTAL
                , SUM(DECODE(SUM(ITEM.PESO),0,0,DECODE(NVL(C.PERCENTUAL,0),0, SUM(ITEM.PESO), (SUM(ITEM.PESO) * NVL(C.PERCENTUAL,0))/100))) OVER() PESO_TOTAL
                , NOTA.DATA_EMISSAO
                , EMPRESA.SIF
                , PROD.SEQUENCIAL_PRODUTO
                , PED.SEQUENCIAL_PEDIDO
                , PROD.CODIGO_PRODUTO
             FROM KAVRO_MAT.NOTA_SAIDA NOTA
                , KAVRO_FIN.CLIENTE
                , KAVRO_FIS.EMPRESA
                , KAVRO_VEN.ROMANEIO
                , KAVRO_VEN.ITEM_SAIDA_PRODUTO ITEM
                , KAVRO_VEN.PRODUTO PROD
                , KAVRO_VEN.PEDIDO PED
                , KAVRO_VEN.COMPOSICAO_CERTIFICADO C
            WHERE NOTA.CODIGO_CLIENTE = CLIENTE.CODIGO_CLIENTE
              AND NOTA.CODIGO_EMPRESA = EMPRESA.CODIGO_EMPRESA
              AND NOTA.SEQUENCIAL_ROMANEIO = ROMANEIO.SEQUENCIAL_ROMANEIO
              AND NOTA.SEQUENCIAL_NOTA_SAIDA = ITEM.SEQUENCIAL_NOTA_SAIDA
              AND NOTA.SEQUENCIAL_PEDIDO = PED.SEQUENCIAL_PEDIDO
              AND ITEM.SEQUENCIAL_PRODUTO = PROD.SEQUENCIAL_PRODUTO
              AND PED.SEQUENCIAL_ROMANEIO = ROMANEIO.SEQUENCIAL_ROMANEIO
              AND ITEM.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO(+)
              AND PED.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM KAVRO.CLAUSULA_IN WHERE CHAVE=0)
              AND (NOTA.SITUACAO = 'G' OR NOTA.SITUACAO = 'I')
            GROUP BY PROD.DESCRICAO_CERTIFICADO
                  , PROD.DESCRICAO_FATURAMENTO
                   , PROD.ESPECIE_VOLUME
                   , PROD.SEQUENCIAL_PRODUTO
                   , PROD.CODIGO_PRODUTO
                   , EMPRESA.CIDADE||' - '||EMPRESA.UF
                   , EMPRESA.CIDADE
                   , EMPRESA.ENDERECO||' '||EMPRESA.NUMERO
                   , EMPRESA.RAZAO_SOCIAL
                   , EMPRESA.ESTABELECIMENTO_ORIGEM
                   , EMPRESA.RAZAO_SOCIAL
                   , ROMANEIO.NUMERO_LACRE
                   , ROMANEIO.DATA_SAIDA
                   , ROMANEIO.CODIGO_VEICULO
                   , ROMANEIO.PLACA_VEICULO
                   , NOTA.DATA_EMISSAO
                   , PED.SEQUENCIAL_PEDIDO
                   , EMPRESA.SIF
                   , C.QUANTIDADE
                   , C.PERCENTUAL
                   , C.DESCRICAO
           ) TMP ORDER BY CODIGO_PRODUTO)";

// Splits texto at each separator. A trailing separator adds no empty last piece, an empty text
// gives an empty vector, and two separators in a row give an empty piece between them.
std::vector<std::string> LinhasDe(const std::string& texto, const std::string& quebra)
{
    std::vector<std::string> linhas;
    std::size_t inicio = 0;
    for (std::size_t fim; (fim = texto.find(quebra, inicio)) != std::string::npos; inicio = fim + quebra.size()) {
        linhas.push_back(texto.substr(inicio, fim - inicio));
    }
    if (inicio < texto.size()) {
        linhas.push_back(texto.substr(inicio));
    }
    return linhas;
}

// The per-invoice statement with the invoice item count: its lines 1 to 4, the count, lines 5 to
// 34, the observation (its trailing blank included), lines 35 to 58, line 59 with a blank before
// the second "||", lines 60 to 69, the observation again, lines 70 to 75.
std::vector<std::string> ComItensNota(std::vector<std::string> linhas)
{
    linhas.insert(linhas.begin() + 69, "               , PED.OBSERVACAO_CERTIFICADO ");
    linhas[58] = "               , EMPRESA.ENDERECO||' ' ||EMPRESA.NUMERO";
    linhas.insert(linhas.begin() + 34, "            , PED.OBSERVACAO_CERTIFICADO ");
    linhas.insert(linhas.begin() + 4, "      , COUNT(1) OVER(PARTITION BY NOTAS) QTDE_ITEM_NOTA");
    return linhas;
}

// Builds the composition data and prepares the form. Each test calls Composicao itself.
class KitLista : public printtest::PrintTest {
protected:
    // Order 10: invoice 1001 with P1 (composition "CORTE X", factor 2, 50 %) and P2 (no
    // composition, no certificate description), 1002 with P1, and 1003 cancelled.
    void Composicao()
    {
        MundoNotas();
        // Items 61 and 62 are both P1 on invoice 1001, so they sum to quantity 5 and weight 5.
        // Item 64 gives P1 quantity 1 and weight 0 on 1002. Item 65 sits on the cancelled invoice
        // 1003 and never appears.
        Roda(
            R"(INSERT INTO KAVRO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO_CERTIFICADO, DESCRICAO_FATURAMENTO, ESPECIE_VOLUME) VALUES (201, 'P1', 'CERT P1', 'FAT P1', 'CX');
INSERT INTO KAVRO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO_FATURAMENTO, ESPECIE_VOLUME) VALUES (202, 'P2', 'FAT P2', 'SC');
INSERT INTO KAVRO_VEN.COMPOSICAO_CERTIFICADO (SEQUENCIAL_PRODUTO, DESCRICAO, QUANTIDADE, PERCENTUAL) VALUES (201, 'CORTE X', 2, 50);
INSERT INTO KAVRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, CODIGO_CLIENTE, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, NOTA_SAIDA, DATA_EMISSAO, SITUACAO) VALUES (51, 10, 1, 1, 1, 1001, DATE '2024-02-20', 'G');
INSERT INTO KAVRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, CODIGO_CLIENTE, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, NOTA_SAIDA, DATA_EMISSAO, SITUACAO) VALUES (52, 10, 1, 1, 1, 1002, DATE '2024-02-20', 'I');
INSERT INTO KAVRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, CODIGO_CLIENTE, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, NOTA_SAIDA, DATA_EMISSAO, SITUACAO) VALUES (53, 10, 1, 1, 1, 1003, DATE '2024-02-21', 'C');
INSERT INTO KAVRO_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PRODUTO, QUANTIDADE, PESO) VALUES (61, 51, 201, 3, 3);
INSERT INTO KAVRO_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PRODUTO, QUANTIDADE, PESO) VALUES (62, 51, 201, 2, 2);
INSERT INTO KAVRO_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PRODUTO, QUANTIDADE, PESO) VALUES (63, 51, 202, 4, 40);
INSERT INTO KAVRO_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PRODUTO, QUANTIDADE, PESO) VALUES (64, 52, 201, 1, 0);
INSERT INTO KAVRO_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PRODUTO, QUANTIDADE, PESO) VALUES (65, 53, 202, 9, 9);
UPDATE KAVRO_VEN.PEDIDO SET OBSERVACAO_CERTIFICADO = 'MANTER CONGELADO' WHERE SEQUENCIAL_PEDIDO = 10;)");
        // Prepared after the inserts, so the form sees the new rows.
        Prepara();
    }
};

TEST_F(KitLista, ThePerInvoiceStatementGivesOraclesAnswers)
{
    Composicao();
    for (bool comItens : {false, true}) {
        SCOPED_TRACE(comItens ? "with the invoice item count" : "per invoice");
        TQuery& q = *form->Q_Relatorio;
        AbreRelatorioPorNota(q, comItens);
        struct Linha {
            double nota;
            const char* descricao;
            double quantidade;
            double peso;
            const char* natureza;
            int itensNota;
        };
        // For 1001 P1, quantity 5 × factor 2 = 10 and weight 5 × 50 / 100 = 2.5. P2 has no
        // composition and no certificate description, so it keeps 4 and 40 and falls back to "FAT
        // P2". For 1002 P1, quantity 1 × 2 = 2 and its zero weight stays 0. Rows come in invoice
        // order, then product code.
        const Linha esperadas[] = {
            {1001, "CORTE X", 10, 2.5, "CX", 2},
            {1001, "FAT P2", 4, 40, "SC", 2},
            {1002, "CORTE X", 2, 0, "CX", 1},
        };
        q.First();
        for (const Linha& e : esperadas) {
            ASSERT_FALSE(q.Eof());
            EXPECT_EQ(q.FieldByName("NOTAS")->AsFloat(), e.nota);
            EXPECT_EQ(q.FieldByName("DESCRICAO")->AsString(), e.descricao);
            EXPECT_DOUBLE_EQ(q.FieldByName("QUANTIDADE")->AsFloat(), e.quantidade);
            EXPECT_DOUBLE_EQ(q.FieldByName("PESO")->AsFloat(), e.peso);
            EXPECT_EQ(q.FieldByName("NATUREZA_VOLUME")->AsString(), e.natureza);
            // Every row carries the same window totals: 3 rows and 2.5 + 40 + 0 = 42.5.
            EXPECT_EQ(q.FieldByName("QUANTIDADE_TOTAL")->AsInteger(), 3);
            EXPECT_DOUBLE_EQ(q.FieldByName("PESO_TOTAL")->AsFloat(), 42.5);
            EXPECT_EQ(q.FieldByName("MEIO_TRANSPORTE")->AsString(), "TRUCK BAU PLACA: ABC1D23");
            // The statement formats the seal time as HH24:MI, without seconds.
            EXPECT_EQ(q.FieldByName("HORA_LACRE")->AsString(), "14:30");
            EXPECT_EQ(q.FieldByName("NUMERO_LACRE")->AsString(), "L77");
            EXPECT_EQ(q.FieldByName("CONSIGNATARIO")->AsString(), "CLIENTE A");
            EXPECT_EQ(q.FieldByName("DESTINO")->AsString(), "CAMPO GRANDE - MS");
            EXPECT_EQ(q.FieldByName("ENDERECO_DESTINO")->AsString(), "RUA A 10");
            EXPECT_EQ(q.FieldByName("ENDERECO_ORIGEM")->AsString(), "RODOVIA KM 5");
            EXPECT_EQ(q.FieldByName("PONTO_EMBARQUE")->AsString(), "DOURADOS - MS");
            EXPECT_EQ(q.FieldByName("REMETENTE")->AsString(), "FRIGORIFICO TESTE");
            EXPECT_EQ(q.FieldByName("ESTABELECIMENTO_ORIGEM")->AsString(), "77");
            // No invoice has a mark, so NVL gives one blank.
            EXPECT_EQ(q.FieldByName("MARCA")->AsString(), " ");
            if (comItens) {
                // The count partitions by invoice: 1001 has two rows and 1002 has one.
                EXPECT_EQ(q.FieldByName("QTDE_ITEM_NOTA")->AsInteger(), e.itensNota);
                EXPECT_EQ(q.FieldByName("OBSERVACAO_CERTIFICADO")->AsString(), "MANTER CONGELADO");
            } else {
                // Without the count, the field is absent from the result, not empty.
                EXPECT_EQ(q.FindField("QTDE_ITEM_NOTA"), nullptr);
            }
            q.Next();
        }
        EXPECT_TRUE(q.Eof());
    }
}

TEST_F(KitLista, ThePerProductStatementSumsEveryInvoiceAndJoinsTheirNumbers)
{
    Composicao();
    TQuery& q = *form->Q_Relatorio;
    MontaRelatorioComposicaoVimaru(q);
    // The pieces are joined with no line break, so the statement is a single line.
    ASSERT_EQ(q.SQL().Count(), 1);
    q.First();
    EXPECT_EQ(q.FieldByName("DESCRICAO")->AsString(), "CORTE X");
    EXPECT_EQ(q.FieldByName("NOTAS")->AsString(), "1001 a 1002");
    // P1 across both invoices: quantity (5 + 1) × 2 = 12 and weight (5 + 0) × 50 / 100 = 2.5.
    EXPECT_DOUBLE_EQ(q.FieldByName("QUANTIDADE")->AsFloat(), 12);
    EXPECT_DOUBLE_EQ(q.FieldByName("PESO")->AsFloat(), 2.5);
    EXPECT_EQ(q.FieldByName("SIF")->AsString(), "1234");
    q.Next();
    EXPECT_EQ(q.FieldByName("DESCRICAO")->AsString(), "FAT P2");
    EXPECT_DOUBLE_EQ(q.FieldByName("PESO")->AsFloat(), 40);
    // Two product rows, P1 and P2.
    EXPECT_EQ(q.FieldByName("QUANTIDADE_TOTAL")->AsInteger(), 2);
    q.Next();
    EXPECT_TRUE(q.Eof());

    // A single invoice prints as its number alone.
    Roda("UPDATE KAVRO_MAT.NOTA_SAIDA SET SITUACAO = 'C' WHERE NOTA_SAIDA = 1002;");
    MontaRelatorioComposicaoVimaru(q);
    // Only invoice 1001 remains, so NOTA_INI equals NOTA_FIM and DECODE prints the number alone.
    EXPECT_EQ(q.FieldByName("NOTAS")->AsString(), "1001");
}

// The statements once went out as lines without their indentation and the per-product pieces
// joined by blanks; the Quellan certificate's observation lines lost their trailing blank. Each
// layout sends them as written, line for line and character for character.
TEST_F(KitLista, TheCompositionStatementsGoOutAsWritten)
{
    Composicao();
    // Removing the line breaks and concatenating the lines yields one string, matching the single
    // line the Vimaru guide sends.
    const std::vector<std::string> porProduto{[] {
        std::string texto;
        for (const std::string& peca : LinhasDe(kPorProduto, "\n")) {
            texto += peca;
        }
        return texto;
    }()};
    struct Caso {
        const char* nome;
        printtest::PrintExport exportacao;
        std::vector<std::string> linhas;
    };
    const Caso casos[] = {
        {"the VimaruNorte certificate", ex_impressao_certificado_sanitario_vimarunorte, LinhasDe(kPorNota, "\n")},
        {"the Quellan guide", ex_impressao_guia_transito_quellanbeef, LinhasDe(kPorNota, "\n")},
        {"the Quellan certificate", ex_impressao_certificado_sanitario_quellan, ComItensNota(LinhasDe(kPorNota, "\n"))},
        {"the Vimaru guide", ex_impressao_guia_transito_vimaru, porProduto},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Prepara();
        // Each layout runs on the second printer while the recording captures every statement
        // sent.
        Chama(c.exportacao, &TF_CertificadoInspecao::RDprint2);
        std::vector<std::string> enviadas;
        // Only the composition statements select TMP.*, and each layout must send exactly one.
        for (const std::string& sql : recording->Statements) {
            if (sql.find("TMP.*") != std::string::npos) {
                enviadas.push_back(sql);
            }
        }
        ASSERT_EQ(enviadas.size(), 1u);
        const std::vector<std::string> linhas = LinhasDe(enviadas[0], "\n");
        // On a size mismatch, the whole sent statement is printed to show where the lines part.
        ASSERT_EQ(linhas.size(), c.linhas.size()) << enviadas[0];
        for (std::size_t i = 0; i < linhas.size(); ++i) {
            EXPECT_EQ(linhas[i], c.linhas[i]) << "line " << i + 1;
        }
    }
}

TEST_F(KitLista, TheRefillWritesTheGridsSelectedOrdersAsNumbers)
{
    Roda(R"(INSERT INTO KAVRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA) VALUES (11, 1);
INSERT INTO KAVRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA) VALUES (12, 1);
INSERT INTO KAVRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA) VALUES (13, 1);
INSERT INTO KAVRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA) VALUES (14, 1);)");
    Selecionados({10, 11, 12, 13, 14});
    Prepara();
    TQuery& pedidos = *form->Q_Pedidos;
    // Rows 2, 4 and 5 of the five, the grid left on row 3.
    form->DBGrid2->SelectedRows().Clear();
    // Each selection starts from the first order and moves linha − 1 rows, so rows 2, 4 and 5 are
    // orders 11, 13 and 14.
    for (int linha : {2, 4, 5}) {
        pedidos.First();
        pedidos.MoveBy(linha - 1);
        form->DBGrid2->SelectedRows().SetCurrentRowSelected(true);
    }
    pedidos.First();
    // Row 3 is order 12. The refill must leave the grid on it.
    pedidos.MoveBy(2);
    RefazSelecaoPedidos(*form);
    // Only the selected orders go into key 0, as numbers, with the text and date columns NULL.
    oracle::test::ExpectRows(Host(), "SELECT NUMERO, CARACTER, DATA FROM KAVRO.CLAUSULA_IN WHERE CHAVE = 0 ORDER BY 1",
                             {{Variant(11), Variant::Null(), Variant::Null()},
                              {Variant(13), Variant::Null(), Variant::Null()},
                              {Variant(14), Variant::Null(), Variant::Null()}});
    // The refill moves through the grid's rows but puts the cursor back on order 12.
    EXPECT_EQ(pedidos.FieldByName("SEQUENCIAL_PEDIDO")->AsInteger(), 12);

    MundoNotas();
    form->DBGrid2->SelectedRows().Clear();
    RefazSelecaoPedidos(*form);
    // With no row selected, key 0 is left empty.
    oracle::test::ExpectRows(Host(), "SELECT COUNT(*) FROM KAVRO.CLAUSULA_IN WHERE CHAVE = 0", {{Variant(0)}});
    AbreRelatorioPorNota(*form->Q_Relatorio, false);
    // The per-invoice statement keeps only orders listed under key 0, so it returns nothing.
    EXPECT_TRUE(form->Q_Relatorio->IsEmpty());
}

// The billing date never stops a print: no date, a failing function or a company code that is not
// a whole number give today's date (07/03/2024); only a whole code goes into the statement.
TEST_F(KitLista, TheBillingDateFallsBackToTodayWhateverGoesWrong)
{
    enum class Resposta { Data, Nula, Erro };
    Resposta resposta = Resposta::Data;
    // The fake billing function answers with a date, with NULL or with an error, as the case sets.
    // It also checks that the company code arrives as the whole number 1.
    Faturamento([&resposta](oracle::Call& call) {
        EXPECT_EQ(call.args.at(0).AsInteger(), 1);
        if (resposta == Resposta::Erro) {
            throw Exception("ORA-20001: sem faturamento");
        }
        return resposta == Resposta::Nula ? Variant::Null() : Variant::FromDateTime(EncodeDate(2024, 3, 1));
    });
    // The exact text the recording must count, including its inner and trailing blanks.
    const std::string linha = "SELECT Kavro_ven.pkg_nota_saida.data_faturamento(1) Data_Faturamento   FROM dual ";
    struct Caso {
        const char* nome;
        Resposta resposta;
        double empresa;
        TDateTime data;
        int consultas;
    };
    // Every fallback gives 07/03/2024. A code of 1.5 sends no query at all, so the fake's check on
    // the argument is never reached.
    const Caso casos[] = {
        {"the company's billing date", Resposta::Data, 1, EncodeDate(2024, 3, 1), 1},
        {"a NULL date", Resposta::Nula, 1, EncodeDate(2024, 3, 7), 1},
        {"a failing function", Resposta::Erro, 1, EncodeDate(2024, 3, 7), 1},
        {"a company code that is not whole", Resposta::Data, 1.5, EncodeDate(2024, 3, 7), 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        resposta = c.resposta;
        Linhas(1, [&c](int, printtest::Valores& v) { v["CODIGO_EMPRESA"] = Variant(c.empresa); });
        Prepara();
        // Cleared after Prepara, so the count covers only DataFaturamento's own query.
        recording->Statements.clear();
        form->Q_Relatorio->First();
        EXPECT_EQ(DataFaturamento(*form->Q_Relatorio), c.data);
        EXPECT_EQ(recording->Count(linha), c.consultas);
        // Empties the report table so the next case's Linhas starts from no rows.
        Roda("DELETE FROM KAVRO.TESTE_RELATORIO;");
    }
}

}  // namespace
