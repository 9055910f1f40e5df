// The statements the layouts share, on the orders the host wrote into KAVRO.CLAUSULA_IN under key
// 0 or on one order: the edible-product check and the stamping of the document into the incoming
// lots (KAVRO_PCP.LOTE_ENTRADA); and the billing-method switch of the system's parameters. Each runs
// on a query of its own, freed however it ends; none opens a transaction or commits.
#pragma once

#include <string>

#include "framework/KavroShared.h"

class TF_CertificadoInspecao;

inline constexpr const char* kSemProdutos = "Não há produtos para imprimir!";

// COMESTIVEL of the first row (1 edible) of the products invoiced to the key-0 orders. Without a
// row: "Não há produtos para imprimir!" in an error box and the silent abort. `Tag` is the
// layout's program tag, placed right after SELECT.
[[nodiscard]] KAVRO_SHARED int VerificaComestivel(const std::string& Tag);
// The same check on the products invoiced to one order (the lot layouts ask it of the first report
// row's order): as the lot layouts' statement has it, `Pedido` bound.
[[nodiscard]] KAVRO_SHARED int VerificaComestivelPedido(int Pedido, const std::string& Tag = "");

// The global parameter calculo_faturamento equals "METODO_C" (a missing one does not).
[[nodiscard]] KAVRO_SHARED bool CalculoMetodoC();

// "G" when the form's document kind is the transit guide (item 0), else "C".
[[nodiscard]] KAVRO_SHARED std::string TipoDocumento(const TF_CertificadoInspecao& Form);

// Every lot of the key-0 orders' items whose plant is the order's company gets the document kind
// and number; lots of other plants stay as they are. `Tag` goes right after the inner SELECT.
KAVRO_SHARED void CarimbaLotes(const std::string& Tipo, int NumeroDocumento, const std::string& Tag = "");
// The same for the lots of one order's product (a lot layout's report row). `TagUpdate` goes right
// after UPDATE.
KAVRO_SHARED void CarimbaLotesProduto(const std::string& Tipo, int NumeroDocumento, int Pedido, int Produto,
                                      const std::string& Tag = "", const std::string& TagUpdate = "");
