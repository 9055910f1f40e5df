// The order form's header statements: the opening's species and freight checks, the credit's
// registry look-ups, the customer's and the agent's look-ups and searches (regions, teams, tables,
// conditions, species, sections, addresses) and the header fields' checks and searches.
#include "orders/U_DigitacaoPedidoDetalheComum.h"

#include <string>

#include "rtl/Classes.h"

namespace detalhe_pedido {

namespace {

// The company's tables only, when the tables are per company.
const char* const kTabelaDaEmpresa = " AND T.CODIGO_EMPRESA = :EMPRESA";

// The categories of the mode (agent, customer or both); empty for a mode outside 0 to 3. The
// customer's default proposes from every category, the look-up and the check from active ones.
std::string SqlCategorias(int modo, const std::string& restricao, bool teste, bool soAtivas = true)
{
    if (modo < 0 || modo > 3) {
        return "";
    }
    const bool uniao = modo >= 2;
    auto ramo = [&](bool doAgente, bool marcado) {
        std::string sql = std::string("SELECT ") + (marcado ? std::string(kTag) + " " : std::string()) +
                          "CP.SEQUENCIAL_CATEGORIA_PEDIDO \"Código\", CP.DESCRICAO_CATEGORIA \"Descrição\","
                          " X.\"DEFAULT\" \"Padrão\"";
        if (uniao) {
            sql += std::string(", CP.CATEGORIA_DEFAULT \"Principal\", '") + (doAgente ? "R" : "C") + "' TIPO";
        }
        if (teste) {
            sql += ", CP.FATURAMENTO_PRODUTO_FALTA";
        }
        sql += std::string(" FROM KAVRO_VEN.CATEGORIA_PEDIDO CP JOIN KAVRO_VEN.") +
               (doAgente ? "CATEGORIA_PEDIDO_REPRESENTANTE" : "CATEGORIA_PEDIDO_CLIENTE") +
               " X ON X.SEQUENCIAL_CATEGORIA_PEDIDO = CP.SEQUENCIAL_CATEGORIA_PEDIDO WHERE X." +
               (doAgente ? "CODIGO_REPRESENTANTE = :REPRESENTANTE" : "CODIGO_CLIENTE = :CLIENTE") +
               (soAtivas ? " AND CP.ATIVA = 1" : "");
        if (!restricao.empty()) {
            sql += " AND " + restricao;
        }
        return sql;
    };
    if (!uniao) {
        return ramo(modo == 0, true) + " ORDER BY X.\"DEFAULT\" DESC, CP.CATEGORIA_DEFAULT DESC";
    }
    // The agent's categories first in mode 2, the customer's in mode 3.
    return std::string("SELECT ") + kTag + " * FROM (" + ramo(true, false) + " UNION " + ramo(false, false) +
           ") ORDER BY TIPO " + (modo == 2 ? "DESC" : "ASC") + ", \"Padrão\" DESC, \"Principal\" DESC";
}

// The price table `tabela` accepts the condition `condicao` (both SQL expressions).
std::string TabelaAceitaCondicao(const std::string& tabela, const std::string& condicao)
{
    return "(EXISTS (SELECT 1 FROM KAVRO_VEN.TABELA_PRECO_CONDICAO TC"
           " JOIN KAVRO_VEN.TABELA_PRECO TA ON TA.SEQUENCIAL_TABELA_PRECO = TC.SEQUENCIAL_TABELA_PRECO"
           " WHERE TC.SEQUENCIAL_CONDICAO_PAGAMENTO = " +
           condicao + " AND TA.NUMERO_TABELA = " + tabela +
           " AND TA.TIPO_PRECO = 'CA')"
           " OR EXISTS (SELECT 1 FROM KAVRO_VEN.ITEM_PRECO IP"
           " JOIN KAVRO_VEN.TABELA_PRECO TA ON TA.SEQUENCIAL_TABELA_PRECO = IP.SEQUENCIAL_TABELA_PRECO"
           " WHERE IP.SEQUENCIAL_CONDICAO_PAGAMENTO = " +
           condicao + " AND TA.NUMERO_TABELA = " + tabela +
           " AND TA.TIPO_PRECO = 'CO')"
           " OR EXISTS (SELECT 1 FROM KAVRO_VEN.TABELA_PRECO TA WHERE TA.NUMERO_TABELA = " +
           tabela + " AND TA.TIPO_PRECO = 'UN'))";
}

// The customer's region as asked: the one bound to `regiao`, the agent's (the IN-clause rows of
// key 2), or any ("").
std::string RegiaoDoCliente(RegiaoCliente regiao, const std::string& bind)
{
    if (regiao == RegiaoCliente::Informada) {
        return "C.SEQUENCIAL_REGIAO_VENDA = :" + bind;
    }
    if (regiao == RegiaoCliente::DoAgente) {
        return "C.SEQUENCIAL_REGIAO_VENDA IN (SELECT NUMERO FROM KAVRO.CLAUSULA_IN WHERE CHAVE = 2)";
    }
    return "";
}

}  // namespace

// ---- The opening and the credit

// The customer's state by the customer's own code.
std::string SqlUfCliente()
{
    return "Select c.uf from KAVRO_FIN.cliente c where c.codigo_cliente = :p_codigo_cliente";
}

// How many of the customer's own species the payment condition allows.
void SqlQuantidadeEspeciesPermitidas(TStringList& sql)
{
    sql.Add(std::string("SELECT ") + kTag + " COUNT(*) QTD");
    sql.Add("  FROM KAVRO_FIN.ESPECIE_COBRANCA EC");
    sql.Add("  JOIN KAVRO_FIN.ESPECIE_COBRANCA_CLIENTE ECC ON ECC.ID_ESPECIE_COBRANCA = EC.ID_ESPECIE_COBRANCA");
    sql.Add(" WHERE ECC.CODIGO_CLIENTE = :CLIENTE");
    sql.Add(
        "   AND KAVRO_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA(EC.ID_ESPECIE_COBRANCA, "
        ":SEQUENCIAL_CONDICAO_PAGAMENTO) = 1");
}

// Whether the user sees the order's freight.
void SqlVisualizaFrete(TStringList& sql)
{
    sql.Add(" SELECT /*PRG#270*/ visualiza_frete_pedido ");
    sql.Add("   FROM KAVRO_RH.funcionario");
    sql.Add("WHERE username = USER");
}

// The agent the user is, with its default sale.
void SqlAgenteUsuario(TStringList& sql)
{
    sql.Add(
        "SELECT e.codigo_entidade, r.codigo_representante, r.tipo_agente, e.fantasia, r.venda_padrao FROM "
        "KAVRO_FIN.representante r, KAVRO_VEN.entidade e, KAVRO_RH.funcionario f WHERE r.id_entidade = "
        "e.id_entidade AND e.id_entidade = f.id_entidade AND f.username = USER");
}

// The customer's species rows, and whether the typed one is among them.
void SqlEspecieDoCliente(TStringList& sql)
{
    sql.Add("SELECT /*PRG# 0263*/ COUNT(*) LINHAS,");
    sql.Add("       NVL(SUM(CASE WHEN ID_ESPECIE_COBRANCA = :ESPECIE THEN 1 ELSE 0 END), 0) ACHOU");
    sql.Add("  FROM KAVRO_FIN.ESPECIE_COBRANCA_CLIENTE");
    sql.Add(" WHERE CODIGO_CLIENTE = :CODIGO_CLIENTE");
}

// Whether the typed species is the agent's.
void SqlEspecieDoAgente(TStringList& sql)
{
    sql.Add("SELECT COUNT(*) ACHOU FROM KAVRO_FIN.ESPECIE_COBRANCA_REPRES");
    sql.Add(" WHERE CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE AND ID_ESPECIE_COBRANCA = :ESPECIE");
}

// Whether the category has the customer consulted at the registry.
void SqlCategoriaConsultaSefaz(TStringList& sql)
{
    sql.Add(std::string("SELECT ") + kTag + " 1 FROM KAVRO_VEN.CATEGORIA_PEDIDO C");
    sql.Add(" WHERE C.SEQUENCIAL_CATEGORIA_PEDIDO = :categoria");
    sql.Add("   AND NVL(C.CONSULTA_SIT_CLIENTE_SEFAZ, 1) = 1");
}

// The client's occurrence of an order released by hand from the registry hold.
void SqlInsereOcorrenciaHabilitacao(TStringList& sql)
{
    sql.Add(std::string("INSERT ") + kTag + " INTO KAVRO_FIN.OCORRENCIA_CLIENTE");
    sql.Add("  (SEQUENCIAL_OCORRENCIA_CLIENTE, CODIGO_CLIENTE, DATA, TIPO_CONSULTA, TIPO_OCORRENCIA,");
    sql.Add("   HISTORICO, DATA_CRIACAO, USUARIO)");
    sql.Add("VALUES (KAVRO_FIN.SQ_OCORRENCIA_CLIENTE.NEXTVAL, :CODIGO_CLIENTE, SYSDATE, 'O', 0,");
    sql.Add("        :HISTORICO, SYSDATE, USER)");
}

// ---- The customer and the agent

// The agents of the customer in its sales region, each with how many the customer has.
void SqlAgentesCliente(TStringList& sql)
{
    sql.Add(std::string("SELECT ") + kTag + " E.CODIGO_ENTIDADE, ER.CODIGO_ENTIDADE ENTIDADE_REPRESENTANTE,");
    sql.Add("       COUNT(*) OVER (PARTITION BY E.CODIGO_ENTIDADE) QTDE_AGENTE");
    sql.Add("  FROM KAVRO_VEN.ENTIDADE E");
    sql.Add("  JOIN KAVRO_FIN.CLIENTE C ON C.ID_ENTIDADE = E.ID_ENTIDADE");
    sql.Add("  JOIN KAVRO_FIN.CLIENTE_REPRESENTANTE CR ON CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE");
    sql.Add("  JOIN KAVRO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = CR.CODIGO_REPRESENTANTE");
    sql.Add("  JOIN KAVRO_VEN.ENTIDADE ER ON ER.ID_ENTIDADE = R.ID_ENTIDADE");
    sql.Add("  JOIN KAVRO_FIN.REGIAO_REPRESENTANTE RR ON RR.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE");
    sql.Add("  JOIN KAVRO_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = RR.SEQUENCIAL_REGIAO_VENDA");
    sql.Add(" WHERE E.CODIGO_ENTIDADE = :CODIGO_ENTIDADE");
    sql.Add("   AND CR.DATA_EXCLUSAO IS NULL AND CR.USUARIO_EXCLUSAO IS NULL");
    // A region that users work in, whoever they are; each of its users would count the agent again.
    sql.Add("   AND EXISTS (SELECT 1 FROM KAVRO_FIN.REGIAO_USUARIO RU");
    sql.Add("                WHERE RU.SEQUENCIAL_REGIAO_VENDA = RV.SEQUENCIAL_REGIAO_VENDA)");
    sql.Add("   AND RR.SEQUENCIAL_REGIAO_VENDA = :SEQUENCIAL_REGIAO_VENDA");
}

// The agent's sales regions.
void SqlRegioesAgente(TStringList& sql)
{
    sql.Add(std::string("SELECT ") + kTag + " RR.SEQUENCIAL_REGIAO_VENDA");
    sql.Add("  FROM KAVRO_FIN.REGIAO_REPRESENTANTE RR");
    sql.Add(" WHERE RR.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE");
}

// The customer's species the payment condition allows, its default first.
void SqlEspeciesCliente(TStringList& sql)
{
    sql.Add(std::string("SELECT ") + kTag +
            " E.ID_ESPECIE_COBRANCA, E.DESCRICAO, EC.PADRAO, E.TIPO, E.VALIDA_MINIMO_PARCELAS,");
    sql.Add("       E.VALOR_MINIMO_PARCELA");
    sql.Add("  FROM KAVRO_FIN.ESPECIE_COBRANCA E");
    sql.Add("  JOIN KAVRO_FIN.ESPECIE_COBRANCA_CLIENTE EC ON EC.ID_ESPECIE_COBRANCA = E.ID_ESPECIE_COBRANCA");
    sql.Add(" WHERE KAVRO_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA(E.ID_ESPECIE_COBRANCA,");
    sql.Add("       :SEQUENCIAL_CONDICAO_PAGAMENTO) = 1 AND EC.CODIGO_CLIENTE = :CLIENTE");
    sql.Add(" ORDER BY NVL(EC.PADRAO, 0) DESC");
}

// The agent's species.
void SqlEspeciesAgente(TStringList& sql)
{
    sql.Add(std::string("SELECT ") + kTag + " E.ID_ESPECIE_COBRANCA, E.DESCRICAO, E.TIPO, E.VALIDA_MINIMO_PARCELAS,");
    sql.Add("       E.VALOR_MINIMO_PARCELA");
    sql.Add("  FROM KAVRO_FIN.ESPECIE_COBRANCA E");
    sql.Add("  JOIN KAVRO_FIN.ESPECIE_COBRANCA_REPRES ECR ON ECR.ID_ESPECIE_COBRANCA = E.ID_ESPECIE_COBRANCA");
    sql.Add(" WHERE ECR.CODIGO_REPRESENTANTE = :REPRESENTANTE");
}

// The customer's section with its price table.
void SqlSecaoCliente(TStringList& sql)
{
    sql.Add(std::string("SELECT ") + kTag + " S.DESCRICAO DESCRICAO_SECAO, T.NUMERO_TABELA,");
    sql.Add("       T.DESCRICAO DESCRICAO_TABELA");
    sql.Add("  FROM KAVRO_VEN.SECAO_COMERCIAL S");
    sql.Add("  JOIN KAVRO_VEN.SECAO_COMERCIAL_CLIENTE SC ON SC.ID_SECAO_COMERCIAL = S.ID_SECAO_COMERCIAL");
    sql.Add("  JOIN KAVRO_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = SC.SEQUENCIAL_TABELA_PRECO");
    sql.Add(" WHERE SC.CODIGO_CLIENTE = :CODIGO_CLIENTE AND S.ID_SECAO_COMERCIAL = :ID_SECAO_COMERCIAL");
}

// The user's sales team of that code.
void SqlEquipeVenda(TStringList& sql)
{
    sql.Add("SELECT EV.ID_EQUIPE_VENDA, EV.DESCRICAO");
    sql.Add("  FROM KAVRO_VEN.EQUIPE_VENDA EV");
    sql.Add("  JOIN KAVRO_VEN.EQUIPE_VENDA_USUARIO EU ON EU.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA");
    sql.Add(" WHERE EU.USERNAME = USER AND EV.CODIGO_EQUIPE_VENDA = :CODIGO_EQUIPE_VENDA");
}

// The user's sales teams the agent is a member of (any agent for 0).
void SqlEquipesAgente(TStringList& sql)
{
    sql.Add("SELECT DISTINCT EV.ID_EQUIPE_VENDA, EV.CODIGO_EQUIPE_VENDA, EV.DESCRICAO");
    sql.Add("  FROM KAVRO_VEN.EQUIPE_VENDA EV");
    sql.Add("  JOIN KAVRO_VEN.EQUIPE_VENDA_MEMBRO M ON M.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA");
    sql.Add("  JOIN KAVRO_VEN.EQUIPE_VENDA_USUARIO EU ON EU.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA");
    sql.Add(" WHERE (:CODIGO_REPRESENTANTE = 0 OR M.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE)");
    sql.Add("   AND EU.USERNAME = USER");
}

// The search of the customers: the agent's when asked, in the region typed or in the agent's
// regions (the IN-clause rows of key 2).
std::string SqlPesquisaCliente(bool doAgente, RegiaoCliente regiao)
{
    std::string sql = std::string("SELECT ") + kTag +
                      " DISTINCT E.CODIGO_ENTIDADE \"Código\", E.FANTASIA \"Fantasia\", E.NOME \"Razão Social\","
                      " E.CPF_CNPJ \"CNPJ\" FROM KAVRO_FIN.CLIENTE C, KAVRO_FIN.CLIENTE_REPRESENTANTE CR,"
                      " KAVRO_VEN.V_ENTIDADE E WHERE CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE"
                      " AND C.ID_ENTIDADE = E.ID_ENTIDADE";
    if (doAgente) {
        sql +=
            " AND CR.DATA_EXCLUSAO IS NULL AND CR.USUARIO_EXCLUSAO IS NULL"
            " AND CR.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE";
    }
    if (const std::string naRegiao = RegiaoDoCliente(regiao, "SEQUENCIAL_REGIAO_VENDA"); !naRegiao.empty()) {
        sql += " AND " + naRegiao;
    }
    return sql + " ORDER BY E.FANTASIA ";
}

// Whether the entity is a customer of the agent, in the regions asked.
void SqlClienteDoAgente(TStringList& sql, RegiaoCliente regiao)
{
    sql.Add(std::string("SELECT ") + kTag + " 1 FROM KAVRO_FIN.CLIENTE_REPRESENTANTE CR");
    sql.Add("  JOIN KAVRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = CR.CODIGO_CLIENTE");
    sql.Add("  JOIN KAVRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE");
    sql.Add(" WHERE CR.CODIGO_REPRESENTANTE = :REPRESENTANTE AND E.CODIGO_ENTIDADE = :ENTIDADE_CLIENTE");
    sql.Add("   AND CR.DATA_EXCLUSAO IS NULL AND CR.USUARIO_EXCLUSAO IS NULL");
    if (const std::string naRegiao = RegiaoDoCliente(regiao, "REGIAO"); !naRegiao.empty()) {
        sql.Add("   AND " + naRegiao);
    }
}

// The customer's default category, of the agent's or the customer's in the mode's order.
std::string SqlCategoriasPadrao(int modo)
{
    return SqlCategorias(modo, "", false, false);
}

// The customer's price tables, its default first, in the company when asked.
void SqlTabelasPadraoCliente(TStringList& sql, bool daEmpresa)
{
    sql.Add(std::string("SELECT ") + kTag +
            " T.Numero_Tabela, T.Descricao, T.TIPO_QTDE_NEGOCIADA, T.VARIACAO_UNIDADE_VENDIDA");
    sql.Add("  FROM KAVRO_FIN.CLIENTE_TABELA_PRECO C");
    sql.Add("  JOIN KAVRO_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = C.SEQUENCIAL_TABELA_PRECO");
    sql.Add(std::string(" WHERE C.CODIGO_CLIENTE = :CLIENTE AND NVL(T.CANCELADO, 0) <> 1") +
            (daEmpresa ? kTabelaDaEmpresa : ""));
    sql.Add(" ORDER BY NVL(C.PADRAO, 0) DESC");
}

// The agent's price tables with how many there are, in the company when asked.
void SqlTabelasPadraoAgente(TStringList& sql, bool daEmpresa)
{
    sql.Add(std::string("SELECT ") + kTag +
            " T.Numero_Tabela, T.Descricao, T.TIPO_QTDE_NEGOCIADA, T.VARIACAO_UNIDADE_VENDIDA,");
    sql.Add("       COUNT(1) OVER () qtde_tabela");
    sql.Add("  FROM KAVRO_VEN.TABELA_PRECO T");
    sql.Add(
        "  JOIN KAVRO_VEN.TABELA_PRECO_REPRESENTANTE TP ON TP.SEQUENCIAL_TABELA_PRECO = "
        "T.SEQUENCIAL_TABELA_PRECO");
    sql.Add(std::string(" WHERE TP.CODIGO_REPRESENTANTE = :REPRESENTANTE AND NVL(T.CANCELADO, 0) <> 1") +
            (daEmpresa ? kTabelaDaEmpresa : ""));
}

// The conditions the customer's situation allows that the price table takes, the principal ones
// when asked.
void SqlCondicoesCliente(TStringList& sql, bool principal)
{
    sql.Add(std::string("SELECT ") + kTag + " P.CODIGO_CONDICAO_PAGAMENTO, P.DESCRICAO");
    sql.Add("  FROM KAVRO_VEN.CONDICAO_PAGAMENTO P, KAVRO_FIN.CLIENTE C, KAVRO_FIN.CONDICAO_SITUACAO S");
    sql.Add(" WHERE C.CODIGO_CLIENTE = :CLIENTE");
    sql.Add("   AND C.SEQUENCIAL_SITUACAO_CLIENTE = S.SEQUENCIAL_SITUACAO_CLIENTE");
    sql.Add("   AND S.SEQUENCIAL_CONDICAO_PAGAMENTO = P.SEQUENCIAL_CONDICAO_PAGAMENTO");
    sql.Add("   AND " + TabelaAceitaCondicao(":NUMERO_TABELA", "P.SEQUENCIAL_CONDICAO_PAGAMENTO"));
    if (principal) {
        sql.Add("   AND S.PRINCIPAL = 1");
    }
}

// The species of the customer's, or else the agent's, own list.
std::string SqlEspeciesProprias(bool doCliente)
{
    return std::string("SELECT ID_ESPECIE_COBRANCA FROM ") +
           (doCliente ? "KAVRO_FIN.ESPECIE_COBRANCA_CLIENTE" : "KAVRO_FIN.ESPECIE_COBRANCA_REPRES") + " WHERE " +
           (doCliente ? "CODIGO_CLIENTE" : "CODIGO_REPRESENTANTE") + " = :CODIGO";
}

// The postal code and its city of the customer's entity, or of the customer's own detail.
void SqlCepCliente(TStringList& sql, bool daEntidade)
{
    sql.Add("SELECT A.CEP, CI.ID_CIDADE, CI.DESCRICAO, CI.CODIGO_MUNICIPIO_IBGE");
    sql.Add(std::string("  FROM ") +
            (daEntidade ? "KAVRO_VEN.ENTIDADE A JOIN KAVRO_FIN.CLIENTE CL ON CL.ID_ENTIDADE = A.ID_ENTIDADE"
                        : "KAVRO_FIN.CLIENTE A"));
    sql.Add("  LEFT JOIN KAVRO_FIN.CEP CE ON CE.CEP = A.CEP");
    sql.Add("  LEFT JOIN KAVRO_FIN.CIDADE CI ON CI.ID_CIDADE = CE.CODIGO_CIDADE");
    sql.Add(daEntidade ? " WHERE A.CODIGO_ENTIDADE = :CODIGO_ENTIDADE" : " WHERE A.CODIGO_CLIENTE = :CODIGO_CLIENTE");
}

// The search of the agents of the user's sales teams, of the team typed when asked.
std::string SqlPesquisaAgenteEquipe(bool comEquipe)
{
    std::string sql =
        "SELECT DISTINCT /*PRG#270*/ E.CODIGO_ENTIDADE \"Código\", R.NOME_FANTASIA \"Nome Fantasia\",\n"
        "       R.RAZAO_SOCIAL \"Razão Social\"\n"
        "  FROM KAVRO_FIN.REPRESENTANTE R\n"
        "  JOIN KAVRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE\n"
        "  JOIN KAVRO_VEN.EQUIPE_VENDA_MEMBRO M ON M.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE\n"
        "  JOIN KAVRO_VEN.EQUIPE_VENDA eqp ON eqp.ID_EQUIPE_VENDA = M.ID_EQUIPE_VENDA\n"
        "  JOIN KAVRO_VEN.EQUIPE_VENDA_USUARIO EU ON EU.ID_EQUIPE_VENDA = eqp.ID_EQUIPE_VENDA\n"
        " WHERE EU.USERNAME = USER";
    if (comEquipe) {
        sql += "\n AND eqp.codigo_equipe_venda    = :CODIGO_EQUIPE_VENDA";
    }
    return sql;
}

// The search of the agents of the sales regions: of the region typed, of the user's regions, of the
// customer typed, as asked.
std::string SqlPesquisaAgenteRegiao(bool comRegiao, bool doUsuario, bool doCliente)
{
    std::string sql =
        "SELECT DISTINCT /*PRG#270*/ E.CODIGO_ENTIDADE \"Código\", E.FANTASIA \"Nome Fantasia\"\n"
        "  FROM KAVRO_FIN.REGIAO_REPRESENTANTE RR\n"
        "  JOIN KAVRO_FIN.REGIAO_USUARIO RU ON RU.SEQUENCIAL_REGIAO_VENDA = RR.SEQUENCIAL_REGIAO_VENDA\n"
        "  JOIN KAVRO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = RR.CODIGO_REPRESENTANTE\n"
        "  JOIN KAVRO_VEN.V_ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE\n"
        " WHERE 1 = 1";
    if (comRegiao) {
        sql += "\n   AND RR.SEQUENCIAL_REGIAO_VENDA = :SEQUENCIAL_REGIAO_VENDA";
    }
    if (doUsuario) {
        sql += "\n   AND RU.USUARIO = USER";
    }
    if (doCliente) {
        sql +=
            "\n   AND EXISTS (SELECT 1 FROM KAVRO_FIN.CLIENTE_REPRESENTANTE CR\n"
            "                 JOIN KAVRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = CR.CODIGO_CLIENTE\n"
            "                 JOIN KAVRO_VEN.ENTIDADE EC ON EC.ID_ENTIDADE = C.ID_ENTIDADE\n"
            "                WHERE CR.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE\n"
            "                  AND CR.USUARIO_EXCLUSAO IS NULL AND CR.DATA_EXCLUSAO IS NULL\n"
            "                  AND EC.CODIGO_ENTIDADE = :CODIGO_ENTIDADE_CLIENTE)";
    }
    return sql;
}

// Whether the agent typed works in a sales region: the region typed, the user's, as asked.
void SqlAgenteDaRegiao(TStringList& sql, bool comRegiao, bool doUsuario)
{
    sql.Add("SELECT /*PRG#270*/ 1");
    sql.Add("  FROM KAVRO_FIN.REGIAO_REPRESENTANTE RR");
    sql.Add("  JOIN KAVRO_FIN.REGIAO_USUARIO RU ON RU.SEQUENCIAL_REGIAO_VENDA = RR.SEQUENCIAL_REGIAO_VENDA");
    sql.Add("  JOIN KAVRO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = RR.CODIGO_REPRESENTANTE");
    sql.Add("  JOIN KAVRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE");
    sql.Add(" WHERE E.CODIGO_ENTIDADE = :CODIGO_ENTIDADE_REPRESENTANTE");
    if (comRegiao) {
        sql.Add("   AND RR.SEQUENCIAL_REGIAO_VENDA = :SEQUENCIAL_REGIAO_VENDA");
    }
    if (doUsuario) {
        sql.Add("   AND RU.USUARIO = USER");
    }
}

// The agent typed among the user's sales teams, of the team typed when asked.
void SqlAgenteDaEquipe(TStringList& sql, bool comEquipe)
{
    sql.Add("SELECT /*PRG#270*/ DISTINCT R.CODIGO_REPRESENTANTE, R.RAZAO_SOCIAL, R.NOME_FANTASIA");
    sql.Add("  FROM KAVRO_FIN.REPRESENTANTE R");
    sql.Add("  JOIN KAVRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE");
    sql.Add("  JOIN KAVRO_VEN.EQUIPE_VENDA_MEMBRO M ON M.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE");
    sql.Add("  JOIN KAVRO_VEN.EQUIPE_VENDA eqp ON eqp.ID_EQUIPE_VENDA = M.ID_EQUIPE_VENDA");
    sql.Add("  JOIN KAVRO_VEN.EQUIPE_VENDA_USUARIO EU ON EU.ID_EQUIPE_VENDA = eqp.ID_EQUIPE_VENDA");
    sql.Add(" WHERE EU.USERNAME = USER AND E.CODIGO_ENTIDADE = :CODIGO_ENTIDADE_REPRESENTANTE");
    if (comEquipe) {
        sql.Add("   AND eqp.codigo_equipe_venda = :CODIGO_EQUIPE_VENDA");
    }
}

// The search of the customer's sections.
std::string SqlPesquisaSecao()
{
    return std::string("SELECT ") + kTag +
           " S.descricao \"Descrição\", S.id_secao_comercial \"Código\"\n"
           "  FROM KAVRO_VEN.secao_comercial S\n"
           " WHERE S.id_secao_comercial IN (SELECT SC.id_secao_comercial\n"
           "                                  FROM KAVRO_VEN.secao_comercial_cliente SC\n"
           "                                 WHERE SC.codigo_cliente = :CODIGO_CLIENTE)";
}

// The search of the user's sales teams.
std::string SqlPesquisaEquipeVenda()
{
    return "SELECT DISTINCT EV.CODIGO_EQUIPE_VENDA \"Código\", EV.DESCRICAO \"Descrição\"\n"
           "  FROM KAVRO_VEN.EQUIPE_VENDA EV\n"
           "  JOIN KAVRO_VEN.EQUIPE_VENDA_USUARIO EU ON EU.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA\n"
           " WHERE EU.USERNAME = USER\n"
           " ORDER BY EV.DESCRICAO";
}

// ---- The header fields

// How many registry holds the shipping customer has.
void SqlBloqueioSefazCliente(TStringList& sql)
{
    sql.Add(std::string("SELECT ") + kTag + " COUNT(*) QTD FROM KAVRO_FIN.HISTORICO_BLOQUEIO_CLIENTE");
    sql.Add(" WHERE TIPO_MOTIVO = 7 AND CODIGO_CLIENTE = :CODIGO_CLIENTE");
}

// The price table of that number, when it is the customer's, or the agent's for a customer without
// tables of its own, in the order's company when the tables are per company.
void SqlTabelaClienteAgente(TStringList& sql)
{
    sql.Add(std::string("SELECT ") + kTag + " T.NUMERO_TABELA, T.TIPO_PRECO,");
    sql.Add("       NVL(T.TIPO_QTDE_NEGOCIADA, 'I') TIPO_QTDE_NEGOCIADA,");
    sql.Add("       NVL(T.VARIACAO_UNIDADE_VENDIDA, 0) VARIACAO_UNIDADE_VENDIDA");
    sql.Add("  FROM KAVRO_VEN.TABELA_PRECO T");
    sql.Add(" WHERE T.NUMERO_TABELA = :NUMERO_TABELA");
    sql.Add("   AND ((EXISTS (SELECT 1 FROM KAVRO_VEN.TABELA_PRECO_REPRESENTANTE TR");
    sql.Add("                  WHERE TR.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO");
    sql.Add("                    AND TR.CODIGO_REPRESENTANTE = :REPRESENTANTE)");
    sql.Add("         AND NOT EXISTS (SELECT 1 FROM KAVRO_FIN.CLIENTE_TABELA_PRECO CT");
    sql.Add("                          WHERE CT.CODIGO_CLIENTE = :CLIENTE))");
    sql.Add("        OR EXISTS (SELECT 1 FROM KAVRO_FIN.CLIENTE_TABELA_PRECO CLT");
    sql.Add("                    WHERE CLT.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO");
    sql.Add("                      AND CLT.CODIGO_CLIENTE = :CLIENTE))");
    sql.Add("   AND (:DESCENTRALIZADA <> 1 OR T.CODIGO_EMPRESA = :CODIGO_EMPRESA)");
}

// The currency index of the company's price table of that number, with its negotiation.
void SqlIndiceTabela(TStringList& sql)
{
    sql.Add("SELECT I.DESCRICAO, I.CODIGO_INDICE, NVL(P.TIPO_QTDE_NEGOCIADA, 'I') TIPO_QTDE_NEGOCIADA,");
    sql.Add("       NVL(P.VARIACAO_UNIDADE_VENDIDA, 0) VARIACAO_UNIDADE_VENDIDA");
    sql.Add("  FROM KAVRO_VEN.TABELA_PRECO P, KAVRO_FIN.INDICE I");
    sql.Add(" WHERE P.NUMERO_TABELA = :NUMERO_TABELA AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA");
    sql.Add("   AND P.CODIGO_INDICE = I.CODIGO_INDICE");
}

// Whether the customer's situation allows the condition, with instalments, in the company.
void SqlCondicaoPermitida(TStringList& sql)
{
    sql.Add("SELECT /*PRG# 270*/ 1 FROM KAVRO_FIN.CONDICAO_SITUACAO S");
    sql.Add("  JOIN KAVRO_FIN.CLIENTE C ON C.SEQUENCIAL_SITUACAO_CLIENTE = S.SEQUENCIAL_SITUACAO_CLIENTE");
    sql.Add(" WHERE S.SEQUENCIAL_CONDICAO_PAGAMENTO = :CONDICAO AND C.CODIGO_CLIENTE = :CLIENTE");
    sql.Add("   AND EXISTS (SELECT 1 FROM KAVRO_VEN.PARCELA_CONDICAO PC");
    sql.Add("                WHERE PC.SEQUENCIAL_CONDICAO_PAGAMENTO = S.SEQUENCIAL_CONDICAO_PAGAMENTO)");
    sql.Add("   AND (S.CODIGO_EMPRESA IS NULL OR S.CODIGO_EMPRESA = :EMPRESA)");
}

// The customer's species the condition allows, its default first.
void SqlEspeciePadraoCliente(TStringList& sql)
{
    sql.Add(std::string("SELECT ") + kTag + " EC.ID_ESPECIE_COBRANCA");
    sql.Add("  FROM KAVRO_FIN.ESPECIE_COBRANCA_CLIENTE ECC");
    sql.Add("  JOIN KAVRO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = ECC.ID_ESPECIE_COBRANCA");
    sql.Add(" WHERE ECC.CODIGO_CLIENTE = :CODIGO_CLIENTE");
    sql.Add(
        "   AND KAVRO_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA(EC.ID_ESPECIE_COBRANCA, "
        ":SEQUENCIAL_CONDICAO_PAGAMENTO) = 1");
    sql.Add(" ORDER BY NVL(ECC.PADRAO, 0) DESC");
}

// The species of the customer's latest invoiced order of the category in the company.
void SqlEspecieUltimoPedido(TStringList& sql)
{
    sql.Add("SELECT P.ID_ESPECIE_COBRANCA");
    sql.Add("  FROM KAVRO_VEN.PEDIDO P");
    sql.Add(" WHERE P.CODIGO_CLIENTE = :CODIGO_CLIENTE AND P.SEQUENCIAL_CATEGORIA_PEDIDO = :CATEGORIA");
    sql.Add("   AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA AND P.SITUACAO = 'F'");
    sql.Add("   AND P.DATA_CRIACAO = (SELECT MAX(P2.DATA_CRIACAO) FROM KAVRO_VEN.PEDIDO P2");
    sql.Add("                          WHERE P2.CODIGO_CLIENTE = P.CODIGO_CLIENTE");
    sql.Add("                            AND P2.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO");
    sql.Add("                            AND P2.CODIGO_EMPRESA = P.CODIGO_EMPRESA AND P2.SITUACAO = 'F')");
}

// The species when the condition allows it.
void SqlEspeciePermitida(TStringList& sql)
{
    sql.Add("SELECT DESCRICAO, TIPO, VALIDA_MINIMO_PARCELAS, VALOR_MINIMO_PARCELA");
    sql.Add("  FROM KAVRO_FIN.ESPECIE_COBRANCA WHERE ID_ESPECIE_COBRANCA = :ID_ESPECIE_COBRANCA");
    sql.Add("   AND KAVRO_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA(ID_ESPECIE_COBRANCA, :CONDICAO) = 1");
}

// The shipping customer's name, when it is the agent's customer.
void SqlClienteRemessa(TStringList& sql)
{
    sql.Add("SELECT /*PRG#270*/ E.NOME");
    sql.Add("  FROM KAVRO_FIN.CLIENTE C");
    sql.Add("  JOIN KAVRO_FIN.CLIENTE_REPRESENTANTE CR ON CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE");
    sql.Add("  JOIN KAVRO_VEN.V_ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE");
    sql.Add(" WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE_REMESSA");
    sql.Add("   AND CR.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE");
    sql.Add("   AND CR.DATA_EXCLUSAO IS NULL AND CR.USUARIO_EXCLUSAO IS NULL");
}

// The customer's return invoice, open and of a category that asks for a bulletin.
void SqlNotaDevolucao(TStringList& sql)
{
    sql.Add("SELECT /*PRG#270*/ N.NOTA_ENTRADA, N.SERIE");
    sql.Add("  FROM KAVRO_MAT.NOTA_ENTRADA N");
    sql.Add("  JOIN KAVRO_MAT.CATEGORIA_NOTA_ENTRADA CN ON CN.ID_CATEGORIA_NOTA_ENTRADA = N.ID_CATEGORIA_NOTA_ENTRADA");
    sql.Add(" WHERE N.SEQUENCIAL_NOTA_ENTRADA = :NOTA_DEVOLUCAO");
    sql.Add("   AND NVL(N.SITUACAO, ' ') NOT IN ('F', 'C')");
    sql.Add("   AND CN.SOLICITAR_BOLETIM_OCORRENCIA = 1");
    sql.Add("   AND N.CODIGO_CLIENTE = :CODIGO_CLIENTE");
}

// The search of the categories the mode offers that the order's company may use.
std::string SqlPesquisaCategorias(int modo)
{
    return SqlCategorias(
        modo,
        "((CP.PERMISSAO_EMPRESA = 1 AND EXISTS (SELECT 1 FROM KAVRO_VEN.CATEGORIA_PEDIDO_EMPRESA CE"
        " WHERE CE.SEQUENCIAL_CATEGORIA_PEDIDO = CP.SEQUENCIAL_CATEGORIA_PEDIDO AND CE.CODIGO_EMPRESA = :EMPRESA))"
        " OR CP.PERMISSAO_EMPRESA = 0)",
        false);
}

// The category typed, when the mode offers it, with whether it invoices missing products.
std::string SqlCategoriaDoPedido(int modo)
{
    return SqlCategorias(modo, "CP.SEQUENCIAL_CATEGORIA_PEDIDO = :PEDIDO", true);
}

// The price table's occurrences, the latest first, of the company's table when asked.
void SqlOcorrenciasTabela(TStringList& sql, bool daEmpresa)
{
    sql.Add(std::string("SELECT ") + kTag + " O.SITUACAO FROM KAVRO_VEN.OCORRENCIA_TABELA_PRECO O");
    sql.Add("  JOIN KAVRO_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = O.SEQUENCIAL_TABELA_PRECO");
    sql.Add(" WHERE T.NUMERO_TABELA = :NUMERO_TABELA");
    if (daEmpresa) {
        sql.Add("   AND T.CODIGO_EMPRESA = :CODIGO_EMPRESA");
    }
    sql.Add(" ORDER BY O.DATA DESC");
}

// The price table's name, of the company's table when asked.
void SqlDescricaoTabela(TStringList& sql, bool daEmpresa)
{
    sql.Add("SELECT DESCRICAO FROM KAVRO_VEN.TABELA_PRECO WHERE NUMERO_TABELA = :NUMERO_TABELA");
    if (daEmpresa) {
        sql.Add("AND (CODIGO_EMPRESA = :CODIGO_EMPRESA)");
    }
}

// Whether the price table takes the condition.
std::string SqlTabelaAceitaCondicao()
{
    return std::string("SELECT ") + kTag + " 1 FROM DUAL WHERE " + TabelaAceitaCondicao(":NUMERO_TABELA", ":CONDICAO");
}

// The search of the conditions the customer's situation allows, with instalments, in the company,
// that the price table takes.
std::string SqlPesquisaCondicao()
{
    return std::string("SELECT ") + kTag +
           " DISTINCT P.descricao \"Descrição\", P.Codigo_Condicao_Pagamento \"Código\""
           " FROM KAVRO_VEN.Condicao_Pagamento P"
           " JOIN KAVRO_FIN.Condicao_Situacao S ON S.Sequencial_Condicao_Pagamento = P.Sequencial_Condicao_Pagamento"
           " JOIN KAVRO_FIN.Cliente C ON S.Sequencial_Situacao_Cliente = C.Sequencial_Situacao_Cliente"
           " WHERE C.Codigo_Cliente = :CODIGO_CLIENTE"
           " AND EXISTS (SELECT 1 FROM KAVRO_VEN.Parcela_Condicao PC"
           " WHERE PC.Sequencial_Condicao_Pagamento = P.Sequencial_Condicao_Pagamento)"
           " AND (S.codigo_empresa IS NULL OR S.codigo_empresa = :CODIGO_EMPRESA) AND " +
           TabelaAceitaCondicao(":NUMERO_TABELA", "P.Sequencial_Condicao_Pagamento");
}

// Whether the species is in the customer's, or else the agent's, own list.
std::string SqlEspecieDoClienteOuAgente(bool doCliente)
{
    return std::string("SELECT ") + kTag + " 1 FROM " +
           (doCliente ? "KAVRO_FIN.ESPECIE_COBRANCA_CLIENTE WHERE CODIGO_CLIENTE = :CODIGO"
                      : "KAVRO_FIN.ESPECIE_COBRANCA_REPRES WHERE CODIGO_REPRESENTANTE = :CODIGO") +
           " AND ID_ESPECIE_COBRANCA = :ESPECIE";
}

// The search of the customer's, or else the agent's, species the condition allows.
std::string SqlPesquisaEspecies(bool doCliente)
{
    return std::string("SELECT ") + kTag +
           " DISTINCT C.descricao \"Descrição\", C.id_especie_cobranca \"Código\","
           " CASE C.TIPO WHEN 'CO' THEN 'Cobrança' WHEN 'CA' THEN 'Carteira' WHEN 'CH' THEN 'Cheque-Pré'"
           " WHEN 'AV' THEN 'À Vista' WHEN 'CT' THEN 'Cartão de Crédito' ELSE C.TIPO END \"Tipo\""
           " FROM KAVRO_FIN.Especie_Cobranca C" +
           (doCliente ? " JOIN KAVRO_FIN.Especie_Cobranca_Cliente EC ON EC.Id_Especie_Cobranca = C.Id_Especie_Cobranca"
                        " WHERE EC.Codigo_Cliente = :CODIGO"
                      : " JOIN KAVRO_FIN.Especie_Cobranca_Repres CR ON CR.Id_Especie_Cobranca = C.Id_Especie_Cobranca"
                        " WHERE CR.Codigo_Representante = :CODIGO") +
           " AND KAVRO_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA(C.id_especie_cobranca, :CONDICAO) = 1";
}

// The agent's, the customer's and the condition's discounts with their limits, and the customer's
// free-zone registration with the category's free-zone rate for its state.
void SqlDescontos(TStringList& sql)
{
    sql.Add(std::string("SELECT ") + kTag + " NVL(R.DESCONTO_PROMOCIONAL, 0) DESCONTO_PROMOCIONAL,");
    sql.Add("       NVL(R.DESCONTO_CONCEDIDO, 0) DESCONTO_CONCEDIDO, NVL(R.DESCONTO_ESPECIAL, 0) DESCONTO_ESPECIAL,");
    sql.Add("       NVL(C.PERMITIR_DESCONTO_ESPECIAL, 0) CLIENTE_PERMITE_ESPECIAL,");
    for (const char* f : {"DESCONTO_PROMOCIONAL VALOR_DESCONTO_PROMOCIONAL", "DESCONTO_PROMOCIONAL_ATE",
                          "DESCONTO_ESPECIAL VALOR_DESCONTO_ESPECIAL", "DESCONTO_ESPECIAL_ATE", "DESCONTO_FINANCEIRO",
                          "DESCONTO_FINANCEIRO_ATE"}) {
        const std::string texto(f);
        const auto espaco = texto.find(' ');
        const std::string funcao = texto.substr(0, espaco);
        const std::string nome = espaco == std::string::npos ? funcao : texto.substr(espaco + 1);
        sql.Add("       NVL(KAVRO_VEN.PKG_CONDICAO_DESCONTO." + funcao +
                "(:EMPRESA, :REPRESENTANTE, :CLIENTE, :ESPECIE, :CONDICAO), 0) " + nome + ",");
    }
    sql.Add("       C.SUFRAMA, C.DATA_VALIDADE_SUFRAMA,");
    sql.Add("       NVL((SELECT MAX(I.DESCONTO_SUFRAMA) FROM KAVRO_VEN.ITEM_GRUPO_ICMS I");
    sql.Add("             WHERE I.SEQUENCIAL_CATEGORIA_PEDIDO = :CATEGORIA");
    sql.Add("               AND I.DESTINO = E.CODIGO_REGIAO_UF), 0) ALIQUOTA_SUFRAMA");
    sql.Add("  FROM KAVRO_FIN.REPRESENTANTE R");
    sql.Add("  JOIN KAVRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = :CLIENTE");
    sql.Add("  LEFT JOIN KAVRO_MAT.ESTADO E ON E.UF = C.UF");
    sql.Add(" WHERE R.CODIGO_REPRESENTANTE = :REPRESENTANTE");
}

// The search of the customer's delivery locations.
std::string SqlPesquisaLocalEntrega()
{
    return "SELECT /*PRG#270*/ L.SEQUENCIAL_LOCAL_ENTREGA \"Local\", L.ENDERECO \"Endereço\", L.NUMERO \"Número\",\n"
           "       L.BAIRRO \"Bairro\", L.CIDADE \"Cidade\"\n"
           "  FROM KAVRO_FIN.LOCAL_ENTREGA L\n"
           " WHERE L.CODIGO_CLIENTE = :CODIGO_CLIENTE";
}

// The customer's own order number written into the order.
std::string SqlGravaPedidoCliente()
{
    return "update KAVRO_VEN.pedido set PEDIDO_CLIENTE = :PEDIDO_CLIENTE where sequencial_pedido = :sequencial_pedido";
}

// The search of the ports.
std::string SqlPesquisaPorto()
{
    return "SELECT /*PRG#270*/ P.SEQUENCIAL_PORTO \"Código\", P.DESCRICAO \"Descrição\", P.UF \"UF\"\n"
           "  FROM KAVRO_VEN.PORTO P\n"
           " ORDER BY P.DESCRICAO";
}

// The search of the shipping customers, the agent's when asked.
std::string SqlPesquisaClienteRemessa(bool doAgente)
{
    std::string sql =
        "SELECT DISTINCT /*PRG#270*/ C.CODIGO_CLIENTE \"Código\", E.FANTASIA \"Fantasia\", E.NOME \"Razão Social\",\n"
        "       E.CPF_CNPJ \"CNPJ\"\n"
        "  FROM KAVRO_FIN.CLIENTE_REPRESENTANTE CR\n"
        "  JOIN KAVRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = CR.CODIGO_CLIENTE\n"
        "  JOIN KAVRO_VEN.V_ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE";
    if (doAgente) {
        sql +=
            "\n WHERE CR.DATA_EXCLUSAO IS NULL AND CR.USUARIO_EXCLUSAO IS NULL\n"
            "   AND CR.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE";
    }
    return sql + "\n ORDER BY E.FANTASIA";
}

// The search of the company's open return invoices of a category that asks for a bulletin.
std::string SqlPesquisaNotaDevolucao()
{
    return "SELECT /*PRG#270*/ N.SEQUENCIAL_NOTA_ENTRADA \"Chave\", N.ESPECIE \"Espécie\", N.SERIE \"Série\",\n"
           "       N.NOTA_ENTRADA \"Documento\", N.DATA_EMISSAO \"Data Emissão\", N.DATA_ENTRADA \"Data Entrada\",\n"
           "       N.CODIGO_CLIENTE \"Código Cliente\", C.RAZAO_SOCIAL \"Razão Social\", C.CGC \"CNPJ\"\n"
           "  FROM KAVRO_MAT.NOTA_ENTRADA N\n"
           "  JOIN KAVRO_MAT.CATEGORIA_NOTA_ENTRADA CN ON CN.ID_CATEGORIA_NOTA_ENTRADA = N.ID_CATEGORIA_NOTA_ENTRADA\n"
           "  JOIN KAVRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE\n"
           " WHERE NVL(N.SITUACAO, ' ') NOT IN ('F', 'C')\n"
           "   AND CN.SOLICITAR_BOLETIM_OCORRENCIA = 1\n"
           "   AND N.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
           " ORDER BY N.DATA_ENTRADA DESC";
}

}  // namespace detalhe_pedido
