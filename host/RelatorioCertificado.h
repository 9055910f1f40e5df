// The statements of the host's certificate form: the report of the orders under key 0 of
// KAVRO.CLAUSULA_IN (one row per order and product, every column the layouts read), the company,
// its print switches, the orders and the inspection numbers of their lots.
#pragma once

namespace host {

extern const char* const kRelatorioCertificado;
extern const char* const kEmpresaCertificado;       // :CODIGO_EMPRESA
extern const char* const kImprimeDadosCertificado;  // :CODIGO_EMPRESA
extern const char* const kPedidosCertificado;
extern const char* const kSifCertificado;
extern const char* const kSerieCertificado;  // :SEQUENCIAL_PEDIDO
extern const char* const kCidadeAvulso;      // :CODIGO_EMPRESA

}  // namespace host
