// The runs of statement text that several layouts' statements share, kept once as named fragments,
// and the line list a statement is built from. Fragments hold their lines without indentation: a
// statement sends the same tokens whether its lines are joined by line breaks or by blanks.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "framework/KavroShared.h"

using TFragmentoSql = std::span<const char* const>;

// A statement's lines in order, from lines of its own and fragments.
class KAVRO_SHARED TLinhasSql {
public:
    TLinhasSql& Add(const char* Linha);
    TLinhasSql& Add(TFragmentoSql Fragmento);

    [[nodiscard]] const std::vector<std::string>& Linhas() const { return linhas_; }
    // The statement as one line, its lines a blank apart.
    [[nodiscard]] std::string Texto() const;

private:
    std::vector<std::string> linhas_;
};

// The certificate-composition statements: an inner select of the printed orders' invoice items by
// product (KAVRO.CLAUSULA_IN key 0), its composition (COMPOSICAO_CERTIFICADO) splitting quantity and
// weight, and an outer select over it (TMP).

// Outer columns: the consignee, the destination and its address, or "DIVERSOS" where the rows
// differ.
inline constexpr const char* kSqlConsignatarioDestinoOuDiversos[] = {
    ", DECODE(CONSIGNATARIO_INI, CONSIGNATARIO_FIM, CONSIGNATARIO_INI, 'DIVERSOS') CONSIGNATARIO",
    ", DECODE(DESTINO_INI, DESTINO_FIM, DESTINO_INI, 'DIVERSOS') DESTINO",
    ", DECODE(ENDERECO_DESTINO_INI, ENDERECO_DESTINO_FIM, ENDERECO_DESTINO_INI, 'DIVERSOS') ENDERECO_DESTINO",
};

// The inner select's first columns: the product's certificate description and packing, the company
// as shipping point, origin, sender and shipper, the brand, the customers' range of names, cities and
// addresses, and the load list's vehicle, plate, departure time and seal.
inline constexpr const char* kSqlProdutoEmbarque[] = {
    "DECODE(C.DESCRICAO,NULL,NVL(PROD.DESCRICAO_CERTIFICADO,PROD.DESCRICAO_FATURAMENTO), C.DESCRICAO) DESCRICAO",
    ", PROD.ESPECIE_VOLUME NATUREZA_VOLUME",
    ", EMPRESA.CIDADE||' - '||EMPRESA.UF PONTO_EMBARQUE",
    ", EMPRESA.CIDADE",
    ", EMPRESA.ENDERECO||' '||EMPRESA.NUMERO ENDERECO_ORIGEM",
    ", EMPRESA.RAZAO_SOCIAL REMETENTE",
    ", MAX(NVL(NOTA.MARCA, ' ')) MARCA",
    ", MIN(CLIENTE.RAZAO_SOCIAL) CONSIGNATARIO_INI",
    ", MAX(CLIENTE.RAZAO_SOCIAL) CONSIGNATARIO_FIM",
    ", EMPRESA.ESTABELECIMENTO_ORIGEM",
    ", EMPRESA.RAZAO_SOCIAL EMBARCADOR",
    (", SUBSTR(KAVRO_FRO.DESCRICAO_EQUIPAMENTO(ROMANEIO.CODIGO_VEICULO),1,100)||' PLACA: '||ROMANEIO.PLACA_VEICULO "
     "MEIO_TRANSPORTE"),
    ", ROMANEIO.PLACA_VEICULO",
    ", MIN(CLIENTE.CIDADE||' - '||CLIENTE.UF) DESTINO_INI",
    ", MAX(CLIENTE.CIDADE||' - '||CLIENTE.UF) DESTINO_FIM",
    ", MIN(CLIENTE.ENDERECO||' '||CLIENTE.NUMERO) ENDERECO_DESTINO_INI",
    ", MAX(CLIENTE.ENDERECO||' '||CLIENTE.NUMERO) ENDERECO_DESTINO_FIM",
    ", TO_CHAR(ROMANEIO.DATA_SAIDA, 'HH24:MI') HORA_LACRE",
    ", ROMANEIO.NUMERO_LACRE",
};

// The quantity and the weight of a product's line by its composition (the quantity times the
// composition's, the weight's percentage), the number of lines and the weight of them all.
inline constexpr const char* kSqlQuantidadePeso[] = {
    ", DECODE(NVL(C.QUANTIDADE,0), 0, SUM(ITEM.QUANTIDADE), SUM(ITEM.QUANTIDADE) * NVL(C.QUANTIDADE,0)) QUANTIDADE",
    ", DECODE(SUM(ITEM.PESO),0,0,DECODE(NVL(C.PERCENTUAL,0),0, SUM(ITEM.PESO), (SUM(ITEM.PESO) * "
    "NVL(C.PERCENTUAL,0))/100)) PESO",
    ", COUNT(*) OVER() QUANTIDADE_TOTAL",
    ", SUM(DECODE(SUM(ITEM.PESO),0,0,DECODE(NVL(C.PERCENTUAL,0),0, SUM(ITEM.PESO), (SUM(ITEM.PESO) * "
    "NVL(C.PERCENTUAL,0))/100))) OVER() PESO_TOTAL",
};

// The inner select's FROM and WHERE: the printed orders' generated or printed invoices, with their
// customer, company, load list, items, products and the products' compositions where there are.
inline constexpr const char* kSqlNotasDosPedidos[] = {
    "FROM KAVRO_MAT.NOTA_SAIDA NOTA",
    ", KAVRO_FIN.CLIENTE",
    ", KAVRO_FIS.EMPRESA",
    ", KAVRO_VEN.ROMANEIO",
    ", KAVRO_VEN.ITEM_SAIDA_PRODUTO ITEM",
    ", KAVRO_VEN.PRODUTO PROD",
    ", KAVRO_VEN.PEDIDO PED",
    ", KAVRO_VEN.COMPOSICAO_CERTIFICADO C",
    "WHERE NOTA.CODIGO_CLIENTE = CLIENTE.CODIGO_CLIENTE",
    "AND NOTA.CODIGO_EMPRESA = EMPRESA.CODIGO_EMPRESA",
    "AND NOTA.SEQUENCIAL_ROMANEIO = ROMANEIO.SEQUENCIAL_ROMANEIO",
    "AND NOTA.SEQUENCIAL_NOTA_SAIDA = ITEM.SEQUENCIAL_NOTA_SAIDA",
    "AND NOTA.SEQUENCIAL_PEDIDO = PED.SEQUENCIAL_PEDIDO",
    "AND ITEM.SEQUENCIAL_PRODUTO = PROD.SEQUENCIAL_PRODUTO",
    "AND PED.SEQUENCIAL_ROMANEIO = ROMANEIO.SEQUENCIAL_ROMANEIO",
    "AND ITEM.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO(+)",
    "AND PED.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM KAVRO.CLAUSULA_IN WHERE CHAVE=0)",
    "AND (NOTA.SITUACAO = 'G' OR NOTA.SITUACAO = 'I')",
};

// The GROUP BY terms of the company's and the load list's columns (kSqlProdutoEmbarque) and of the
// invoice's issue date.
inline constexpr const char* kSqlAgrupaEmbarque[] = {
    ", EMPRESA.CIDADE||' - '||EMPRESA.UF",
    ", EMPRESA.CIDADE",
    ", EMPRESA.ENDERECO||' '||EMPRESA.NUMERO",
    ", EMPRESA.RAZAO_SOCIAL",
    ", EMPRESA.ESTABELECIMENTO_ORIGEM",
    ", EMPRESA.RAZAO_SOCIAL",
    ", ROMANEIO.NUMERO_LACRE",
    ", ROMANEIO.DATA_SAIDA",
    ", ROMANEIO.CODIGO_VEICULO",
    ", ROMANEIO.PLACA_VEICULO",
    ", NOTA.DATA_EMISSAO",
};

// The GROUP BY terms of the composition.
inline constexpr const char* kSqlAgrupaComposicao[] = {
    ", C.QUANTIDADE",
    ", C.PERCENTUAL",
    ", C.DESCRICAO",
};
