// The rules the four Lunavik layouts share: S17cpp on their printer, the document's consignee,
// sender and shipper from the first report row and the override edits, the issue date of the
// form's editor or of the report, and the block values they print alike (the brand, the
// "Temp.: " line, the origin, the plate, the shipping point cut to 21 characters).
#pragma once

#include <optional>
#include <string>

#include "framework/KavroShared.h"
#include "printing/common/U_LayoutLista.h"
#include "printing/common/U_ObservacaoMemo.h"

// The Preparacao hook: FonteTamanhoPadrao := S17cpp on the layout's printer; it stays so after
// the print.
KAVRO_SHARED void PaginaLunavik(TEstadoImpressao& E, const TLayoutLista& Layout);

// The PrimeiraLinha hook of the certificates: the consignee is edit_consignatario trimmed when not
// blank, else CONSIGNATARIO; sender and shipper are SIF_EMPRESA, " - " and the name, which is
// edit_remetente (edit_embarcador) as typed when not blank, else REMETENTE for both; then the
// issue date.
KAVRO_SHARED void PrimeiraLinhaLunavik(TEstadoImpressao& E, const TLayoutLista& Layout);
// On the first report row, a guide's observation: the memo joined with the row's OBSERVACAO_CERTIFICADO
// (MemoComObservacao, the memo trimmed first when `AparaMemo`), its own text given back as `Devolucao` says when the
// call ends.
KAVRO_SHARED void ObservacaoPedidoNoMemo(TEstadoImpressao& E, TDevolucaoMemo Devolucao, bool AparaMemo = true);
// On the first report row, the guides' first-row values: the observation in the memo (ObservacaoPedidoNoMemo);
// consignee, sender name and shipper name, each its edit as typed when not blank, else CONSIGNATARIO, REMETENTE and
// EMBARCADOR.
KAVRO_SHARED void PrimeiraLinhaGuia(TEstadoImpressao& E, TDevolucaoMemo Devolucao, bool AparaMemo = true);
// The Lunavik guides: PrimeiraLinhaGuia, then the issue date. The block puts the current row's SIF_EMPRESA before the
// names (RemetenteSifLunavik, EmbarcadorSifLunavik).
KAVRO_SHARED void PrimeiraLinhaGuiaLunavik(TEstadoImpressao& E, TDevolucaoMemo Devolucao);
// The issue date: edit_data_emissao when set, else the first report row's DATA_EMISSAO.
KAVRO_SHARED void DataEmissaoLunavik(TEstadoImpressao& E);

// The memo's text (trimmed first when `AparaMemo`), a blank and an order's observation, trimmed
// together; none when the observation is blank (the memo then prints as typed).
[[nodiscard]] KAVRO_SHARED std::optional<std::string> MemoComObservacao(const std::string& Memo,
                                                                        const std::string& Observacao,
                                                                        bool AparaMemo = true);
// The memo's text, a blank and OBSERVACAO_CERTIFICADO of the order focused in the host's order
// grid (Q_Pedidos), trimmed together.
[[nodiscard]] KAVRO_SHARED std::string ObservacaoMemoPedido(const TEstadoImpressao& E);

// With the transfer split checked its edit, else SIF_EMPRESA of the row current now, " - " and the
// document's sender (shipper) name.
KAVRO_SHARED std::string RemetenteSifLunavik(const TEstadoImpressao& E);
KAVRO_SHARED std::string EmbarcadorSifLunavik(const TEstadoImpressao& E);
// The split's edtMarca, else NOME_FANTASIA, " - S.I.F.: " and SIF_EMPRESA.
KAVRO_SHARED std::string MarcaLunavik(const TEstadoImpressao& E);
// "Temp.: ", edGrau1, a blank and edGrau2.
KAVRO_SHARED std::string TemperaturaLunavik(const TEstadoImpressao& E);
// The split's edtEstabelecimentoOrigem, else ESTABELECIMENTO_ORIGEM.
KAVRO_SHARED std::string OrigemLunavik(const TEstadoImpressao& E);
// PLACA_VEICULO.
KAVRO_SHARED std::string PlacaVeiculo(const TEstadoImpressao& E);
// The first 21 characters of the split's edtPontoEmbarque, else of PONTO_EMBARQUE; the second
// reads the edit only in a block that ends a page of items.
KAVRO_SHARED std::string PontoEmbarqueLunavik(const TEstadoImpressao& E);
KAVRO_SHARED std::string PontoEmbarqueItensLunavik(const TEstadoImpressao& E);
