// The values of the per-page data block and of the item rows, each from its usual source: the
// host form's edits and overrides, the report row current when the block prints, the page totals
// and the document's reference values. A layout that deviates names the variant it takes; a value
// that is not here belongs to its layout. Each is a TValorBloco or a TCondicaoBloco of a block table.
#pragma once

#include <string>

#include "framework/KavroShared.h"
#include "printing/common/U_CursorPagina.h"

// Invoice numbers: edit_notas when not empty, else NOTAS.
KAVRO_SHARED std::string NotasBloco(const TEstadoImpressao& E);
// The report's NOTAS alone.
KAVRO_SHARED std::string NotasRelatorio(const TEstadoImpressao& E);
KAVRO_SHARED std::string Serie(const TEstadoImpressao& E);
// Page totals: weight ",0.000"; quantity ",0.00" (or ",0.000", the variant of some blocks).
KAVRO_SHARED std::string PesoPagina(const TEstadoImpressao& E);
KAVRO_SHARED std::string QuantidadePagina(const TEstadoImpressao& E);
KAVRO_SHARED std::string QuantidadePaginaTresDecimais(const TEstadoImpressao& E);
// edGrau1, a blank and edGrau2.
KAVRO_SHARED std::string Temperatura(const TEstadoImpressao& E);
// With the transfer split checked (CheckBox2) the split's edit, else the report's value.
KAVRO_SHARED std::string PontoEmbarque(const TEstadoImpressao& E);
KAVRO_SHARED std::string Marca(const TEstadoImpressao& E);
// The split's edit, else ESTABELECIMENTO_ORIGEM when not empty, else MARCA, " - S.I.F ", SIF.
KAVRO_SHARED std::string EstabelecimentoOrigem(const TEstadoImpressao& E);
// The lot layouts' origin: the split's edit, else ESTABELECIMENTO_ORIGEM when not empty, else
// "SIF - " and EdtSIF when its trimmed text is not empty, else "SIF - " and SIF; the variant
// without the EdtSIF step.
KAVRO_SHARED std::string EstabelecimentoOrigemSif(const TEstadoImpressao& E);
KAVRO_SHARED std::string EstabelecimentoOrigemSifRelatorio(const TEstadoImpressao& E);
// The split's edit, else the layout's fixed sender (shipper), else the report's REMETENTE (EMBARCADOR).
KAVRO_SHARED std::string Remetente(const TEstadoImpressao& E);
KAVRO_SHARED std::string Embarcador(const TEstadoImpressao& E);
// edit_consignatario when not empty, else "DIVERSOS" while vImprimeDiversos is set, else the
// document's reference consignee.
KAVRO_SHARED std::string Consignatario(const TEstadoImpressao& E);
// As Consignatario, a typed consignee cut to its first kConsignatarioCurto characters.
inline constexpr int kConsignatarioCurto = 34;
KAVRO_SHARED std::string ConsignatarioCurto(const TEstadoImpressao& E);
// edit_destino when not empty, else "DIVERSOS" while vImprimeDiversos is set, else DESTINO of the
// report row current now.
KAVRO_SHARED std::string Destino(const TEstadoImpressao& E);
// "RODOVIARIO - " and PLACA_VEICULO; or the report's MEIO_TRANSPORTE.
KAVRO_SHARED std::string TransporteRodoviario(const TEstadoImpressao& E);
KAVRO_SHARED std::string MeioTransporte(const TEstadoImpressao& E);
// "ROD: " and PLACAS (the vehicle's and the trailers' plates) or PLACA_VEICULO alone.
KAVRO_SHARED std::string TransportePlacas(const TEstadoImpressao& E);
KAVRO_SHARED std::string TransportePlacaVeiculo(const TEstadoImpressao& E);
// The seal time of AdrockDateTimeEdit3 in the long time format; the report's NUMERO_LACRE.
KAVRO_SHARED std::string HoraLacre(const TEstadoImpressao& E);
KAVRO_SHARED std::string NumeroLacre(const TEstadoImpressao& E);
// The value of edVias, "00".
KAVRO_SHARED std::string Vias(const TEstadoImpressao& E);
// The place of issue: CIDADE of Q_Empresa (the variant with "," after it) or of the report.
KAVRO_SHARED std::string CidadeEmpresa(const TEstadoImpressao& E);
KAVRO_SHARED std::string CidadeEmpresaVirgula(const TEstadoImpressao& E);
KAVRO_SHARED std::string CidadeRelatorio(const TEstadoImpressao& E);
KAVRO_SHARED std::string CidadeRelatorioVirgula(const TEstadoImpressao& E);
// The issue date (the document's, or today's when it has none): day, month name, year.
KAVRO_SHARED std::string DiaEmissao(const TEstadoImpressao& E);
KAVRO_SHARED std::string MesEmissao(const TEstadoImpressao& E);
KAVRO_SHARED std::string AnoEmissao4(const TEstadoImpressao& E);
KAVRO_SHARED std::string AnoEmissao2(const TEstadoImpressao& E);
[[nodiscard]] KAVRO_SHARED TDateTime DataEmissao(const TEstadoImpressao& E);

// The item row's values: DESCRICAO, the item's PESO ",0.000" and QUANTIDADE ",0.00" (as the loop
// read them into the state), NATUREZA_VOLUME.
KAVRO_SHARED std::string Descricao(const TEstadoImpressao& E);
KAVRO_SHARED std::string PesoItem(const TEstadoImpressao& E);
KAVRO_SHARED std::string QuantidadeItem(const TEstadoImpressao& E);
KAVRO_SHARED std::string NaturezaVolume(const TEstadoImpressao& E);

// Conditions.
KAVRO_SHARED bool Comestivel(const TEstadoImpressao& E);  // the edible variant
KAVRO_SHARED bool NaoComestivel(const TEstadoImpressao& E);
KAVRO_SHARED bool ComHoraLacre(const TEstadoImpressao& E);    // the seal time is not 0
KAVRO_SHARED bool ComVias(const TEstadoImpressao& E);         // edVias is greater than 0
KAVRO_SHARED bool ComTemperatura(const TEstadoImpressao& E);  // edGrau1 is not "0"
KAVRO_SHARED bool SobMetodoC(const TEstadoImpressao& E);      // the state's MetodoC
KAVRO_SHARED bool ForaMetodoC(const TEstadoImpressao& E);
KAVRO_SHARED bool ComDesdobramento(const TEstadoImpressao& E);  // the transfer split (CheckBox2) is checked
KAVRO_SHARED bool SemDesdobramento(const TEstadoImpressao& E);
// The establishment of origin prints: the split is checked, or outside "METODO_C".
KAVRO_SHARED bool ComOrigem(const TEstadoImpressao& E);

// The company's print switches (Q_Verifica_Imprime_Dados): IMPRIME_DADOS_CERTIFICADO is 1; and the
// guides' reduced block, IMPRIME_DADOS_CERTIFICADO 1 with SOMA_FRETE_NOTA 0.
[[nodiscard]] KAVRO_SHARED bool ImprimeDadosCertificado(const TF_CertificadoInspecao& Form);
[[nodiscard]] KAVRO_SHARED bool BlocoReduzido(const TF_CertificadoInspecao& Form);
// IMPRIME_DADOS_CERTIFICADO of Q_Verifica_Imprime_Dados is 1, read now.
KAVRO_SHARED bool ComDadosCertificado(const TEstadoImpressao& E);
KAVRO_SHARED bool SemDadosCertificado(const TEstadoImpressao& E);

// The value of edVias as the layouts read it.
[[nodiscard]] KAVRO_SHARED double ValorVias(const TF_CertificadoInspecao& Form);
