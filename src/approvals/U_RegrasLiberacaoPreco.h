// The rules of a price release that the release list, its record form and the bulk release sheet
// share: the user's release bands, the previous (table) price of a product, the payment
// conditions a client may take on a price table and the client search's statement.
#pragma once

#include <optional>
#include <string>

#include "rtl/Variant.h"

class TQuery;
class TStringList;

// How the user's bands are read: each band on its own (the first band holding the price accepts
// it), or one band per kind from its lowest minimum to its highest maximum where only the last
// one decides.
enum class TLeituraFaixas { PorFaixa, AgrupadasPorTipo };

enum class TResultadoFaixa {
    SemVerificacao,  // the released price is not below the previous one
    DentroDaFaixa,
    ForaDaFaixa,  // outside the bands, accepted by the user's right
    Recusada      // its warning was shown
};

struct TVerificacaoFaixa {
    double PrecoAnterior = 0;
    double PrecoLiberado = 0;
    TLeituraFaixas Leitura = TLeituraFaixas::PorFaixa;
    // The caller's query of the right to release outside the bands, opened anew for each decision.
    TQuery* PermissaoUsuario = nullptr;
    std::string Tag;
    // False: a refusal shows nothing, its message having been shown for these prices already.
    bool MostraRecusa = true;
};

// The session user's bands for a released price below the previous one. A negative released
// price is refused first (no percentage can be taken of a previous price of 0). Refusals show
// their message unless told not to; the caller decides whether a refusal ends its save.
[[nodiscard]] TResultadoFaixa VerificaFaixaLiberacao(const TVerificacaoFaixa& verificacao);

// "SELECT PERMITE_PREC_FORA_FX_LIBERACAO ..." of the session user's employee row, for
// TVerificacaoFaixa::PermissaoUsuario.
void PreparaPermissaoUsuario(TQuery& query, const std::string& tag);

struct TPrecoAnterior {
    Variant Preco;  // Null when a quantity band without amount or limit decided it
    Variant PrecoCusto;
    Variant VendaLiberada;
};

// The table's price of the product for the payment condition and the planned quantity (its
// quantity band when the table varies by quantity), with the condition's surcharge and discount
// limit; nothing when the table does not price the product.
[[nodiscard]] std::optional<TPrecoAnterior> BuscaPrecoAnterior(double Tabela, double Produto, double Condicao,
                                                               double Quantidade, const std::string& tag);

// Whether the client's situation offers the condition and the table accepts it by its kind: a
// "CA" table lists it, a "CO" table prices an item with it, a "UN" table takes any.
[[nodiscard]] bool CondicaoPermitida(double Cliente, double Tabela, double Condicao, const std::string& tag);
// The EXISTS of that rule for a statement of the client's conditions: the table is the parameter
// `tabela` (:TABELA_REGRA unless another is named) and the condition the column `colunaCondicao`.
void AdicionaRegraCondicao(TStringList& sql, const std::string& colunaCondicao,
                           const std::string& tabela = ":TABELA_REGRA");
// "SELECT `colunas`" of the payment conditions CP of the client situation of the client given
// by the parameter `cliente` (such as ":CLIENTE"), with `tag` after SELECT.
void AdicionaCondicoesCliente(TStringList& sql, const std::string& tag, const std::string& colunas,
                              const std::string& cliente);

// The client search of the record form and the bulk release sheet: the clients linked to a
// representative (code, trade name, legal name, CNPJ), once each, with the form's program tag
// after SELECT; `Filtro` follows the joins (its WHERE and ORDER BY).
[[nodiscard]] std::string SqlPesquisaClientesRepresentante(const std::string& Tag, const std::string& Filtro);
