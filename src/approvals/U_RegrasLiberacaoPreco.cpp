// The shared rules of a price release.
#include "approvals/U_RegrasLiberacaoPreco.h"

#include <vector>

#include "db/Query.h"
#include "framework/U_FuncoesBanco.h"
#include "framework/U_FuncoesTexto.h"
#include "rtl/SysUtils.h"
#include "vcl/Dialogs.h"

namespace {

// One of the user's bands: the range Minimo to Maximo, both ends inclusive, and its kind; kind "V"
// measures the drop in currency, and every other kind measures it in percent.
struct TFaixa {
    double Minimo;
    double Maximo;
    std::string Tipo;
};

// Reads the bands linked to the session user, matching the user names after trimming both sides.
// PorFaixa gives one entry per band, ordered by minimum. Grouped gives one entry per TIPO_FAIXA
// spanning the lowest minimum to the highest maximum. For example, two percentage bands 0–5 and
// 5–10 plus one "V" band 0–50 give two grouped entries, 0–10 and 0–50, and their order is not
// fixed because both minima are 0.
std::vector<TFaixa> LeFaixas(TLeituraFaixas leitura, const std::string& tag)
{
    auto q = NovaQuery();
    TStringList& sql = q->SQL();
    if (leitura == TLeituraFaixas::PorFaixa) {
        sql.Add("SELECT " + tag + " F.PERCENTUAL_MINIMO, F.PERCENTUAL_MAXIMO, F.TIPO_FAIXA");
    } else {
        sql.Add("SELECT " + tag + " MIN(F.PERCENTUAL_MINIMO) PERCENTUAL_MINIMO,");
        sql.Add("       MAX(F.PERCENTUAL_MAXIMO) PERCENTUAL_MAXIMO, F.TIPO_FAIXA");
    }
    sql.Add("  FROM KAVRO_VEN.FAIXA_LIBERACAO_PRECO F");
    sql.Add("  JOIN KAVRO_VEN.FAIXA_LIBERACAO_PRECO_USER U");
    sql.Add("    ON U.ID_FAIXA_LIBERACAO_PRECO = F.ID_FAIXA_LIBERACAO_PRECO");
    sql.Add(" WHERE TRIM(U.USUARIO) = TRIM(USER)");
    if (leitura == TLeituraFaixas::PorFaixa) {
        sql.Add(" ORDER BY F.PERCENTUAL_MINIMO");
    } else {
        sql.Add(" GROUP BY F.TIPO_FAIXA");
        sql.Add(" ORDER BY MIN(F.PERCENTUAL_MINIMO)");
    }
    q->Open();
    std::vector<TFaixa> faixas;
    // No rows gives an empty vector, which VerificaFaixaLiberacao treats as a user with no bands.
    for (; !q->Eof(); q->Next()) {
        faixas.push_back({q->FieldByName("PERCENTUAL_MINIMO")->AsFloat(),
                          q->FieldByName("PERCENTUAL_MAXIMO")->AsFloat(), q->FieldByName("TIPO_FAIXA")->AsString()});
    }
    return faixas;
}

// Runs the caller's query again on every call, so a right granted or withdrawn in the meantime
// counts at once.
bool PermiteForaDaFaixa(TQuery& permissao)
{
    permissao.Close();
    permissao.Open();
    // A missing row or an empty value grants nothing; any other value than 0 does.
    return !permissao.IsEmpty() && !permissao.Fields(0)->IsNull() && permissao.Fields(0)->AsFloat() != 0;
}

// Returns Recusada whether or not the message is shown, so callers do not branch on MostraRecusa.
// The negative-price refusal passes mtError; every other refusal uses the mtWarning default.
TResultadoFaixa Recusada(const TVerificacaoFaixa& v, const std::string& texto, TMsgDlgType tipo = mtWarning)
{
    if (v.MostraRecusa) {
        MessageDlg(texto, tipo, {mbOK}, 0);
    }
    return TResultadoFaixa::Recusada;
}

}  // namespace

// Replaces any earlier text of the caller's query and only prepares it; PermiteForaDaFaixa opens
// it when a decision needs it.
void PreparaPermissaoUsuario(TQuery& query, const std::string& tag)
{
    query.SQL().Clear();
    query.SQL().Add("SELECT " + tag + " PERMITE_PREC_FORA_FX_LIBERACAO");
    query.SQL().Add("  FROM KAVRO_RH.FUNCIONARIO");
    query.SQL().Add(" WHERE USERNAME = TRIM(USER)");
}

TResultadoFaixa VerificaFaixaLiberacao(const TVerificacaoFaixa& v)
{
    if (v.PrecoLiberado < 0) {
        return Recusada(v, "O Preço Liberado não pode ser negativo. Por favor, verifique!", mtError);
    }
    // Equal or higher released prices need no band. Past this point PrecoAnterior > PrecoLiberado
    // >= 0, so PrecoAnterior is positive and the division below never divides by zero.
    if (!(v.PrecoAnterior > v.PrecoLiberado)) {
        return TResultadoFaixa::SemVerificacao;
    }
    const double diferenca = v.PrecoAnterior - v.PrecoLiberado;
    // Example: previous 20.00 and released 18.50 give diferenca 1.50, percentual 7.5 and valor
    // 1.50. Both values are rounded to 2 decimals before being compared with the band limits.
    const double percentual = ArredondaDecimais(diferenca / v.PrecoAnterior * 100, 2);
    const double valor = ArredondaDecimais(diferenca, 2);

    const std::vector<TFaixa> faixas = LeFaixas(v.Leitura, v.Tag);
    // Without bands, only the user's right to release outside the bands can accept the price.
    if (faixas.empty()) {
        if (PermiteForaDaFaixa(*v.PermissaoUsuario)) {
            return TResultadoFaixa::ForaDaFaixa;
        }
        return Recusada(v, "Usuário não tem permissão para liberação de preço.");
    }
    // Example with PorFaixa bands 0–5 and 5–10 and a 7.5% drop: the first band misses and is not
    // the last, so the loop continues; the second band holds the price and returns DentroDaFaixa.
    for (size_t i = 0; i < faixas.size(); ++i) {
        const TFaixa& faixa = faixas[i];
        const bool porValor = faixa.Tipo == "V";
        const double medida = porValor ? valor : percentual;
        const bool contem = faixa.Minimo <= medida && medida <= faixa.Maximo;
        const bool ultima = i + 1 == faixas.size();
        // Read band by band, the first that holds the price decides; grouped, only the last one.
        if (contem && (v.Leitura == TLeituraFaixas::PorFaixa || ultima)) {
            return TResultadoFaixa::DentroDaFaixa;
        }
        // A band that misses is skipped unless it is the last; the right is read only once, after
        // the last band has missed.
        if (!ultima) {
            continue;
        }
        if (PermiteForaDaFaixa(*v.PermissaoUsuario)) {
            return TResultadoFaixa::ForaDaFaixa;
        }
        // The refusal message names the released price when the deciding band is by value, and
        // otherwise the percentage, for example "7.5%".
        const std::string medidaTexto =
            porValor ? FormatFloat("R$ ##,###,##0.0000", v.PrecoLiberado) : FloatToStr(percentual) + "%";
        return Recusada(v, "Usuário não tem permissão de liberação de preço de " + medidaTexto);
    }
    return TResultadoFaixa::Recusada;
}

// The inner query's Q is the table price. When the table varies by quantity
// (VARIACAO_UNIDADE_VENDIDA = 1), Q is the price less its discount percentage when discounts are
// allowed, plus the amount of the quantity band. The outer query adds the condition's surcharge
// and subtracts its discount limit, each as a percentage of Q rounded to PRECISAO decimals. For
// example, Q 100, ACRESCIMO 10, LIMITE_DESCONTO 5 and PRECISAO 2 give 100 + 10.00 − 5.00 = 105.00.
std::optional<TPrecoAnterior> BuscaPrecoAnterior(double Tabela, double Produto, double Condicao, double Quantidade,
                                                 const std::string& tag)
{
    auto q = NovaQuery();
    TStringList& sql = q->SQL();
    sql.Add("SELECT " + tag + " P.Q");
    sql.Add("       + CASE WHEN P.ACRESCIMO = 0 THEN 0 ELSE ROUND(P.Q * P.ACRESCIMO / 100, P.PRECISAO) END");
    sql.Add("       - CASE WHEN P.LIMITE_DESCONTO = 0 THEN 0");
    sql.Add("              ELSE ROUND(P.Q * P.LIMITE_DESCONTO / 100, P.PRECISAO) END PRECO,");
    sql.Add("       P.PRECO_CUSTO, P.VENDA_LIBERADA");
    sql.Add("  FROM (SELECT CASE WHEN NVL(V.VARIACAO_UNIDADE_VENDIDA, 0) = 1 THEN");
    sql.Add("                 CASE WHEN NVL(V.PERMITE_DESCONTO, 0) = 1 THEN V.PRECO - V.PRECO * V.DESCONTO / 100");
    sql.Add("                      ELSE V.PRECO END");
    // A band is taken when the quantity is within its limit or when the next limit is null.
    // Example: FAIXA1 10, FAIXA2 50, FAIXA3 null. A quantity of 30 gets VLR_DESCONTO_FAIXA2
    // because 30 <= 50. A quantity of 80 also gets VLR_DESCONTO_FAIXA2, because FAIXA3 is null.
    sql.Add("                 + CASE WHEN :QUANTIDADE <= V.FAIXA1 OR V.FAIXA2 IS NULL THEN V.VLR_DESCONTO_FAIXA");
    sql.Add("                        WHEN :QUANTIDADE <= V.FAIXA2 OR V.FAIXA3 IS NULL THEN V.VLR_DESCONTO_FAIXA2");
    sql.Add("                        WHEN :QUANTIDADE <= V.FAIXA3 OR V.FAIXA4 IS NULL THEN V.VLR_DESCONTO_FAIXA3");
    sql.Add("                        WHEN :QUANTIDADE <= V.FAIXA4 OR V.FAIXA5 IS NULL THEN V.VLR_DESCONTO_FAIXA4");
    sql.Add("                        WHEN :QUANTIDADE <= V.FAIXA5 OR V.FAIXA6 IS NULL THEN V.VLR_DESCONTO_FAIXA5");
    sql.Add("                        ELSE V.VLR_DESCONTO_FAIXA6 END");
    sql.Add("               ELSE NVL(V.PRECO, 0) END Q,");
    sql.Add("               NVL(V.PRECO_CUSTO, 0) PRECO_CUSTO, V.VENDA_LIBERADA,");
    sql.Add("               NVL(C.ACRESCIMO, 0) ACRESCIMO, NVL(C.PRECISAO, 0) PRECISAO,");
    sql.Add("               NVL(C.LIMITE_DESCONTO, 0) LIMITE_DESCONTO");
    sql.Add("          FROM KAVRO_VEN.V_TABELA_PRECO_VARIACAO V");
    // The LEFT JOIN keeps the price when the table has no row for the condition; the NVLs then
    // make surcharge, precision and limit 0, so PRECO equals Q.
    sql.Add("          LEFT JOIN KAVRO_VEN.TABELA_PRECO_CONDICAO C");
    sql.Add("            ON C.SEQUENCIAL_TABELA_PRECO = V.SEQUENCIAL_TABELA_PRECO");
    sql.Add("           AND C.SEQUENCIAL_CONDICAO_PAGAMENTO = :CONDICAO");
    sql.Add("         WHERE V.SEQUENCIAL_TABELA_PRECO = :TABELA");
    sql.Add("           AND V.SEQUENCIAL_PRODUTO = :PRODUTO) P");
    q->ParamByName("QUANTIDADE")->SetAsFloat(Quantidade);
    q->ParamByName("CONDICAO")->SetAsFloat(Condicao);
    q->ParamByName("TABELA")->SetAsFloat(Tabela);
    q->ParamByName("PRODUTO")->SetAsFloat(Produto);
    q->Open();
    if (q->IsEmpty()) {
        return std::nullopt;
    }
    // The values are passed on as Variants, so a Null PRECO reaches the caller as Null.
    return TPrecoAnterior{q->FieldByName("PRECO")->Value(), q->FieldByName("PRECO_CUSTO")->Value(),
                          q->FieldByName("VENDA_LIBERADA")->Value()};
}

// tabela and colunaCondicao are pasted into the text as they are, so each must be a parameter or
// column the caller's statement can resolve; the caller binds the parameter.
void AdicionaRegraCondicao(TStringList& sql, const std::string& colunaCondicao, const std::string& tabela)
{
    sql.Add("   AND EXISTS (SELECT 1 FROM KAVRO_VEN.TABELA_PRECO_CONDICAO TC");
    sql.Add(
        "                 JOIN KAVRO_VEN.TABELA_PRECO TR ON TR.SEQUENCIAL_TABELA_PRECO = TC.SEQUENCIAL_TABELA_PRECO");
    sql.Add("                WHERE TR.TIPO_PRECO = 'CA' AND TR.SEQUENCIAL_TABELA_PRECO = " + tabela);
    sql.Add("                  AND TC.SEQUENCIAL_CONDICAO_PAGAMENTO = " + colunaCondicao);
    sql.Add("               UNION ALL");
    sql.Add("               SELECT 1 FROM KAVRO_VEN.ITEM_PRECO IP");
    sql.Add(
        "                 JOIN KAVRO_VEN.TABELA_PRECO TR ON TR.SEQUENCIAL_TABELA_PRECO = IP.SEQUENCIAL_TABELA_PRECO");
    sql.Add("                WHERE TR.TIPO_PRECO = 'CO' AND TR.SEQUENCIAL_TABELA_PRECO = " + tabela);
    sql.Add("                  AND IP.SEQUENCIAL_CONDICAO_PAGAMENTO = " + colunaCondicao);
    sql.Add("               UNION ALL");
    sql.Add("               SELECT 1 FROM KAVRO_VEN.TABELA_PRECO TR");
    sql.Add("                WHERE TR.TIPO_PRECO = 'UN' AND TR.SEQUENCIAL_TABELA_PRECO = " + tabela + ")");
}

void AdicionaCondicoesCliente(TStringList& sql, const std::string& tag, const std::string& colunas,
                              const std::string& cliente)
{
    // An empty tag adds no space, and a non-empty tag is followed by exactly one space.
    sql.Add("SELECT " + tag + (tag.empty() ? "" : " ") + colunas);
    sql.Add("  FROM KAVRO_FIN.CLIENTE CL");
    sql.Add("  JOIN KAVRO_FIN.CONDICAO_SITUACAO CS ON CS.SEQUENCIAL_SITUACAO_CLIENTE = CL.SEQUENCIAL_SITUACAO_CLIENTE");
    sql.Add("  JOIN KAVRO_VEN.CONDICAO_PAGAMENTO CP");
    sql.Add("    ON CP.SEQUENCIAL_CONDICAO_PAGAMENTO = CS.SEQUENCIAL_CONDICAO_PAGAMENTO");
    sql.Add(" WHERE CL.CODIGO_CLIENTE = " + cliente);
}

// Counts the conditions offered by the client's situation that equal Condicao and pass the table
// rule. COUNT(*) always yields one row, so an unknown client reads 0 and returns false.
bool CondicaoPermitida(double Cliente, double Tabela, double Condicao, const std::string& tag)
{
    auto q = NovaQuery();
    TStringList& sql = q->SQL();
    AdicionaCondicoesCliente(sql, tag, "COUNT(*) QTDE", ":CLIENTE");
    sql.Add("   AND CP.SEQUENCIAL_CONDICAO_PAGAMENTO = :CONDICAO");
    AdicionaRegraCondicao(sql, "CP.SEQUENCIAL_CONDICAO_PAGAMENTO");
    q->ParamByName("CLIENTE")->SetAsFloat(Cliente);
    q->ParamByName("CONDICAO")->SetAsFloat(Condicao);
    // TABELA_REGRA is the parameter name AdicionaRegraCondicao uses by default.
    q->ParamByName("TABELA_REGRA")->SetAsFloat(Tabela);
    q->Open();
    return q->FieldByName("QTDE")->AsFloat() > 0;
}

// The join to CLIENTE_REPRESENTANTE yields one row per link, and DISTINCT folds a client linked to
// several representatives into a single row. The last join line ends in a newline, so Filtro
// starts on a line of its own.
std::string SqlPesquisaClientesRepresentante(const std::string& Tag, const std::string& Filtro)
{
    return "SELECT " + Tag +
           " DISTINCT E.CODIGO_ENTIDADE \"Código\", E.FANTASIA \"Fantasia\", E.NOME \"Razão Social\",\n"
           "       E.CPF_CNPJ \"CNPJ\"\n"
           "  FROM KAVRO_VEN.V_ENTIDADE E\n"
           "  JOIN KAVRO_FIN.CLIENTE C ON C.ID_ENTIDADE = E.ID_ENTIDADE\n"
           "  JOIN KAVRO_FIN.CLIENTE_REPRESENTANTE CR ON CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE\n" +
           Filtro;
}
