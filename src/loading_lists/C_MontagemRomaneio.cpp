// The loading-list screens' shared work. Every statement runs on its own, outside a transaction
// (a list created before all its orders are refused stays, empty, among the user's unsent lists;
// a removal that fails halfway leaves the orders it took off), except the hand-over, which is
// written in one transaction on the library's connection.
#include "loading_lists/C_MontagemRomaneio.h"

#include <algorithm>

#include "db/TransactionGuard.h"
#include "loading_lists/U_DigitacaoPedidoSelecionaRomaneio.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_Componentes.h"
#include "framework/U_FuncoesBanco.h"
#include "framework/U_FuncoesTela.h"
#include "orders/U_DigitacaoPedido.h"
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"
#include "services/U_ExpedicaoNovoConsultaClienteSefaz.h"
#include "vcl/Dialogs.h"

namespace {

// The orders being taken off travel under this key of KAVRO.CLAUSULA_IN.
const int kChaveRemocao = 0;

// Every method that needs the order list goes through this function. If the list form is closed,
// it raises an exception with the message above instead of dereferencing a null pointer, and the
// calling handler stops there.
TF_DigitacaoPedido& Lista()
{
    if (F_DigitacaoPedido == nullptr) {
        throw Exception("A lista de pedidos não está aberta.");
    }
    return *F_DigitacaoPedido;
}

// A parameter the current statement may not hold (the delivery-date statements have no
// FILTRAR_DATA) is left alone.
void Define(TQuery& q, const std::string& nome, const Variant& valor, TFieldType tipo)
{
    // FindParam yields null for a name the statement lacks, and the value is then dropped without
    // error. Example: once a delivery-date statement is in Q_Pedidos, the FILTRAR_DATA value from
    // ParametrosFiltroPedidos simply goes nowhere. The type is set before the value.
    if (TParam* p = q.FindParam(nome)) {
        p->SetDataType(tipo);
        p->SetValue(valor);
    }
}

// The joins and the columns the pending orders and the list's orders share. A unit item sold by
// the kilogram is valued by its gross weight; the other unit items by their expedited quantity.
// The main screen's pending orders read an unknown expedited quantity as the ordered one and test
// the weight unit first; the list's orders, and everything of the screen by loading order, count
// such an item as nothing and test the product's own unit.
void ColunasPedido(TStringList& sql, bool pendente, bool carregamento)
{
    // Only the main screen's pending orders use NVL here. Example: an item of 10 units at 2.00
    // with a null expedited quantity adds 20.00 to those orders. Everywhere else, DECODE compares
    // the null with 0, finds no match and returns the null, so the item adds nothing to the SUM.
    const bool nvlExpedido = pendente && !carregamento;
    sql.Add("               ENTIDADE.CGC_CPF CGC_CLIENTE, ENTIDADE.NOME RAZAO_SOCIAL_CLIENTE, ENTIDADE.FANTASIA,");
    sql.Add("               CLIENTE.SEQUENCIAL_SITUACAO_CLIENTE SITUACAO_CLIENTE,");
    sql.Add("               SITUACAO_CLIENTE.DESCRICAO DESCRICAO_SITUACAO_CLIENTE,");
    sql.Add("               TABELA_PRECO.NUMERO_TABELA, TABELA_PRECO.DESCRICAO DESCRICAO_TABELA_PRECO,");
    sql.Add("               CONDICAO_PAGAMENTO.CODIGO_CONDICAO_PAGAMENTO,");
    sql.Add("               CONDICAO_PAGAMENTO.DESCRICAO DESCRICAO_CONDICAO_PAGAMENTO,");
    sql.Add("               ENTIDADE_REPRESENTANTE.NOME RAZAO_SOCIAL_REPRESENTANTE,");
    sql.Add(
        "               ESPECIE_COBRANCA.DESCRICAO DESCRICAO_ESPECIE_COBRANCA, CATEGORIA_PEDIDO.DESCRICAO_CATEGORIA,");
    sql.Add("               CLIENTE.CEP, CLIENTE.CIDADE, CLIENTE.UF, CLIENTE.BAIRRO,");
    // The pending total has no NVL, so an order whose items all yield null gets a null
    // VALOR_TOTAL. SqlPendentes' outer filter then lets it through, because NVL(VALOR_TOTAL,
    // PEDIDO_MINIMO) equals the minimum. The list's orders wrap the sum in NVL(..., 0).
    sql.Add("               (SELECT " + std::string(pendente ? "" : "NVL(") + "SUM(ROUND(CASE");
    sql.Add("                         WHEN ITEM.TIPO_UNIDADE_MEDIDA = 'U'");
    // Example: a product whose unit is 'UN' but whose weight unit is 'KG' is valued by weight on
    // the main screen and by quantity by loading order.
    sql.Add(
        carregamento
            ? "                          AND PRODUTO.CODIGO_UNIDADE_MEDIDA = 'KG'"
            : "                          AND NVL(PRODUTO.CODIGO_UNIDADE_PESO, PRODUTO.CODIGO_UNIDADE_MEDIDA) = 'KG'");
    // Example: 5 units of a product weighing 2.5 kg gross, at 4.00 per kilogram, give 5 × 2.5 ×
    // 4.00 = 50.00.
    sql.Add("                         THEN ITEM.QUANTIDADE * PRODUTO.PESO_BRUTO * ITEM.VALOR_UNITARIO");
    sql.Add("                         WHEN ITEM.TIPO_UNIDADE_MEDIDA = 'U'");
    sql.Add(nvlExpedido ? "                         THEN DECODE(NVL(ITEM.QUANTIDADE_EXPEDIDO, 0), 0, ITEM.QUANTIDADE,"
                        : "                         THEN DECODE(ITEM.QUANTIDADE_EXPEDIDO, 0, ITEM.QUANTIDADE,");
    sql.Add("                                     ITEM.QUANTIDADE_EXPEDIDO) * ITEM.VALOR_UNITARIO");
    // Each item is rounded to two decimals before the items are summed, so the total is the sum of
    // the rounded item values.
    sql.Add("                         ELSE ITEM.QUANTIDADE * ITEM.VALOR_UNITARIO END, 2))" +
            std::string(pendente ? "" : ", 0)"));
    sql.Add("                  FROM KAVRO_VEN.ITEM_PEDIDO ITEM");
    sql.Add(
        "                  LEFT JOIN KAVRO_VEN.PRODUTO PRODUTO ON PRODUTO.SEQUENCIAL_PRODUTO = "
        "ITEM.SEQUENCIAL_PRODUTO");
    sql.Add("                 WHERE ITEM.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO) VALOR_TOTAL,");
    sql.Add("               DECODE(PEDIDO.TIPO_FRETE, 'C', 'CIF', 'F', 'FOB', '') FRETE,");
    // The delivery place's address is used when the order points at one; otherwise the customer's
    // address is used, both as "street - number ,city".
    sql.Add("               NVL((SELECT LOCAL.ENDERECO || ' - ' || LOCAL.NUMERO || ' ,' || LOCAL.CIDADE");
    sql.Add("                      FROM KAVRO_FIN.LOCAL_ENTREGA LOCAL");
    sql.Add("                     WHERE LOCAL.SEQUENCIAL_LOCAL_ENTREGA = PEDIDO.SEQUENCIAL_LOCAL_ENTREGA),");
    sql.Add("                   CLIENTE.ENDERECO || ' - ' || CLIENTE.NUMERO || ' ,' || CLIENTE.CIDADE) LOCAL_ENTREGA,");
}

void JuncoesPedido(TStringList& sql)
{
    // Every join is a LEFT JOIN, so an order missing a customer, price table, payment condition or
    // representative still appears, with those columns null. The callers' WHERE clauses and
    // subqueries rely on the aliases defined here, PEDIDO above all.
    sql.Add("          FROM KAVRO_VEN.PEDIDO PEDIDO");
    sql.Add("          LEFT JOIN KAVRO_FIN.CLIENTE CLIENTE ON CLIENTE.CODIGO_CLIENTE = PEDIDO.CODIGO_CLIENTE");
    sql.Add("          LEFT JOIN KAVRO_VEN.ENTIDADE ENTIDADE ON ENTIDADE.ID_ENTIDADE = CLIENTE.ID_ENTIDADE");
    sql.Add("          LEFT JOIN KAVRO_FIN.SITUACAO_CLIENTE SITUACAO_CLIENTE");
    sql.Add("            ON SITUACAO_CLIENTE.SEQUENCIAL_SITUACAO_CLIENTE = CLIENTE.SEQUENCIAL_SITUACAO_CLIENTE");
    sql.Add("          LEFT JOIN KAVRO_VEN.TABELA_PRECO TABELA_PRECO");
    sql.Add("            ON TABELA_PRECO.SEQUENCIAL_TABELA_PRECO = PEDIDO.SEQUENCIAL_TABELA_PRECO");
    sql.Add("          LEFT JOIN KAVRO_VEN.CONDICAO_PAGAMENTO CONDICAO_PAGAMENTO");
    sql.Add("            ON CONDICAO_PAGAMENTO.SEQUENCIAL_CONDICAO_PAGAMENTO = PEDIDO.SEQUENCIAL_CONDICAO_PAGAMENTO");
    sql.Add("          LEFT JOIN KAVRO_FIN.REPRESENTANTE REPRESENTANTE");
    sql.Add("            ON REPRESENTANTE.CODIGO_REPRESENTANTE = PEDIDO.CODIGO_REPRESENTANTE");
    sql.Add("          LEFT JOIN KAVRO_VEN.ENTIDADE ENTIDADE_REPRESENTANTE");
    sql.Add("            ON ENTIDADE_REPRESENTANTE.ID_ENTIDADE = REPRESENTANTE.ID_ENTIDADE");
    sql.Add("          LEFT JOIN KAVRO_VEN.TIPO_COMISSAO TIPO_COMISSAO");
    sql.Add("            ON TIPO_COMISSAO.ID_TIPO_COMISSAO = REPRESENTANTE.ID_TIPO_COMISSAO");
    sql.Add("          LEFT JOIN KAVRO_FIN.ESPECIE_COBRANCA ESPECIE_COBRANCA");
    sql.Add("            ON ESPECIE_COBRANCA.ID_ESPECIE_COBRANCA = PEDIDO.ID_ESPECIE_COBRANCA");
    sql.Add("          LEFT JOIN KAVRO_VEN.CATEGORIA_PEDIDO CATEGORIA_PEDIDO");
    sql.Add("            ON CATEGORIA_PEDIDO.SEQUENCIAL_CATEGORIA_PEDIDO = PEDIDO.SEQUENCIAL_CATEGORIA_PEDIDO");
}

// The pending orders by sales team or by region; with the delivery-date filter the emission
// period always applies, the delivery date must lie in the filter's and the order list's
// hand-over does not restrict them. By loading order every order not cancelled is pending, the
// emission period always applies and the user's own orders are not set apart.
void SqlPendentes(TStringList& sql, const std::string& tag, bool regiao, bool filtroData, bool carregamento)
{
    // The list is cleared first, so each call writes one complete statement. Q_Pedidos later
    // copies that statement whole.
    sql.Clear();
    // Tag's comment follows SELECT directly, as in every statement this file builds.
    sql.Add("SELECT " + tag + " PENDENTE.*,");
    if (!carregamento) {
        sql.Add("       DECODE(PENDENTE.COMPOSICAO, 'S', 'Padrão', 'O', 'Sobre Preço', 'R', 'Repasse', 'M', 'Margem')");
        sql.Add("         DESCRICAO_COMPOSICAO,");
    }
    sql.Add("       KAVRO_VEN.CALCULA_PESO_ITENS_PEDIDO(PENDENTE.SEQUENCIAL_PEDIDO) PESO_TOTAL_PEDIDO");
    sql.Add("  FROM (SELECT PEDIDO.*,");
    ColunasPedido(sql, true, carregamento);
    sql.Add("               NVL((SELECT MINIMO.PEDIDO_MINIMO");
    sql.Add("                      FROM KAVRO_FIN.ESPECIE_COBRANCA_REPRES MINIMO");
    sql.Add("                     WHERE MINIMO.CODIGO_REPRESENTANTE = PEDIDO.CODIGO_REPRESENTANTE");
    sql.Add("                       AND MINIMO.ID_ESPECIE_COBRANCA = PEDIDO.ID_ESPECIE_COBRANCA), 0) PEDIDO_MINIMO,");
    sql.Add("               TIPO_COMISSAO.COMPOSICAO,");
    // Counted from the pass-through agents' orders alone, which their agent's key finds.
    sql.Add("               (SELECT COUNT(*)");
    sql.Add("                  FROM KAVRO_VEN.PEDIDO OUTRO");
    sql.Add("                  JOIN KAVRO_FIN.REPRESENTANTE OUTRO_REP");
    sql.Add("                    ON OUTRO_REP.CODIGO_REPRESENTANTE = OUTRO.CODIGO_REPRESENTANTE");
    sql.Add(
        "                  JOIN KAVRO_FIN.CLIENTE OUTRO_CLIENTE ON OUTRO_CLIENTE.CODIGO_CLIENTE = "
        "OUTRO.CODIGO_CLIENTE");
    // QTDE_MARCHANT counts other orders of the same company that are not cancelled, not on a list
    // and emitted the same day. Each counted order's representative must have the 'R' commission
    // composition and share the customer's entity. The count is grouped by region (plus the
    // delivery day on the main screen) or by sales team.
    sql.Add("                 WHERE OUTRO.CODIGO_REPRESENTANTE IN (SELECT REPASSE.CODIGO_REPRESENTANTE");
    sql.Add("                                                        FROM KAVRO_FIN.REPRESENTANTE REPASSE");
    sql.Add("                                                        JOIN KAVRO_VEN.TIPO_COMISSAO TIPO_REPASSE");
    sql.Add(
        "                                                          ON TIPO_REPASSE.ID_TIPO_COMISSAO = "
        "REPASSE.ID_TIPO_COMISSAO");
    sql.Add("                                                       WHERE TIPO_REPASSE.COMPOSICAO = 'R')");
    sql.Add("                   AND OUTRO_REP.ID_ENTIDADE = OUTRO_CLIENTE.ID_ENTIDADE");
    sql.Add("                   AND OUTRO.CODIGO_EMPRESA = PEDIDO.CODIGO_EMPRESA");
    sql.Add("                   AND NVL(OUTRO.SITUACAO, ' ') <> 'C'");
    sql.Add("                   AND OUTRO.SEQUENCIAL_ROMANEIO IS NULL");
    if (regiao) {
        sql.Add("                   AND TRUNC(OUTRO.DATA_EMISSAO) = TRUNC(PEDIDO.DATA_EMISSAO)");
        if (carregamento) {
            sql.Add(
                "                   AND OUTRO.SEQUENCIAL_REGIAO_VENDA = PEDIDO.SEQUENCIAL_REGIAO_VENDA) QTDE_MARCHANT");
        } else {
            sql.Add("                   AND OUTRO.SEQUENCIAL_REGIAO_VENDA = PEDIDO.SEQUENCIAL_REGIAO_VENDA");
            sql.Add("                   AND TRUNC(OUTRO.DATA_ENTREGA) = TRUNC(PEDIDO.DATA_ENTREGA)) QTDE_MARCHANT");
        }
    } else {
        sql.Add("                   AND TRUNC(OUTRO.DATA_EMISSAO) = TRUNC(PEDIDO.DATA_EMISSAO)");
        sql.Add("                   AND OUTRO.ID_EQUIPE_VENDA = PEDIDO.ID_EQUIPE_VENDA) QTDE_MARCHANT");
    }
    JuncoesPedido(sql);
    // Orders with a key of zero or below never appear.
    sql.Add("         WHERE PEDIDO.SEQUENCIAL_PEDIDO > 0");
    sql.Add("           AND PEDIDO.SEQUENCIAL_ROMANEIO IS NULL");
    if (carregamento) {
        sql.Add("           AND NVL(PEDIDO.SITUACAO, ' ') <> 'C'");
    } else {
        sql.Add("           AND NVL(PEDIDO.SITUACAO, ' ') NOT IN ('C', 'R', 'E')");
        sql.Add("           AND PEDIDO.FECHADO = 1");
    }
    sql.Add("           AND PEDIDO.CODIGO_EMPRESA = :CODIGO_EMPRESA");
    // With the delivery-date filter or by loading order, the emission period always restricts the
    // orders. The main screen's unfiltered statements make it depend on :FILTRAR_DATA instead,
    // where 0 turns it off.
    if (filtroData || carregamento) {
        sql.Add("           AND TRUNC(PEDIDO.DATA_EMISSAO) BETWEEN TRUNC(:DATA) AND TRUNC(:DATA_FINAL)");
    } else {
        sql.Add("           AND (:FILTRAR_DATA = 0");
        sql.Add("                OR TRUNC(PEDIDO.DATA_EMISSAO) BETWEEN TRUNC(:DATA) AND TRUNC(:DATA_FINAL))");
    }
    if (filtroData) {
        sql.Add(
            "           AND TRUNC(PEDIDO.DATA_ENTREGA) BETWEEN TRUNC(:DATA_INICIAL_FILTRO) AND "
            "TRUNC(:DATA_FINAL_FILTRO)");
    }
    if (!carregamento) {
        // A value of 0 shows the orders typed by every user; any other value shows only those
        // typed by the session's database user.
        sql.Add("           AND (:VISUALIZA_PEDIDOS_USUARIO = 0 OR PEDIDO.USUARIO_DIGITACAO = USER)");
    }
    sql.Add("           AND NVL(PEDIDO.SITUACAO_SINTEGRA, ' ') NOT IN ('N', 'B')");
    if (regiao) {
        // Region 0, or team code '0' as text, selects every region or every team.
        // ParametrosFiltroPedidos binds these from the order list's region and team.
        sql.Add(
            "           AND (:SEQUENCIAL_REGIAO_VENDA = 0 OR PEDIDO.SEQUENCIAL_REGIAO_VENDA = "
            ":SEQUENCIAL_REGIAO_VENDA)");
    } else {
        sql.Add("           AND (:CODIGO_EQUIPE_VENDA = '0'");
        sql.Add("                OR EXISTS (SELECT 1 FROM KAVRO_VEN.EQUIPE_VENDA EQUIPE");
        sql.Add("                            WHERE EQUIPE.ID_EQUIPE_VENDA = PEDIDO.ID_EQUIPE_VENDA");
        sql.Add("                              AND EQUIPE.CODIGO_EQUIPE_VENDA = :CODIGO_EQUIPE_VENDA))");
    }
    // An order without items is never pending.
    sql.Add("           AND EXISTS (SELECT 1 FROM KAVRO_VEN.ITEM_PEDIDO ITEM");
    sql.Add("                        WHERE ITEM.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO)");
    if (!filtroData) {
        // The marker sits inside the inner select, before its closing parenthesis, so text placed
        // on this line joins the inner WHERE. The delivery-date statements do not carry it.
        sql.Add("/*FILTRO_PEDIDOS*/");
    }
    sql.Add("       ) PENDENTE");
    // Example: a representative minimum of 500 for the order's charge kind drops a 320.00 order,
    // unless the customer has exactly one charge-kind row. When no minimum row exists,
    // PEDIDO_MINIMO is 0 and every non-negative total passes.
    sql.Add(" WHERE (NVL(PENDENTE.VALOR_TOTAL, PENDENTE.PEDIDO_MINIMO) >= PENDENTE.PEDIDO_MINIMO");
    sql.Add("        OR (SELECT COUNT(*) FROM KAVRO_FIN.ESPECIE_COBRANCA_CLIENTE ESPECIE_CLIENTE");
    sql.Add("             WHERE ESPECIE_CLIENTE.CODIGO_CLIENTE = PENDENTE.CODIGO_CLIENTE) = 1)");
    // CliqueTitulo looks for this exact marker and replaces everything from it to the end. The
    // ORDER BY must therefore stay on the last lines.
    sql.Add("/* Clausula ORDER BY */");
    if (carregamento) {
        sql.Add(" ORDER BY PENDENTE.SEQUENCIAL_PEDIDO");
    } else {
        sql.Add(
            " ORDER BY PENDENTE.SEQUENCIAL_PEDIDO, PENDENTE.DATA_EMISSAO, PENDENTE.VALOR_TOTAL, "
            "PENDENTE.CODIGO_CLIENTE,");
        sql.Add("          PENDENTE.FANTASIA, PENDENTE.LOCAL_ENTREGA");
    }
}

// The list's orders with their count, their Marchant orders and their batch rows, in loading
// order. The main screen counts the batch rows over the whole list and puts the orders not yet
// placed (0) last; by loading order the count is the order's own and the stored order holds.
void SqlRomaneio(TStringList& sql, const std::string& tag, bool carregamento)
{
    // The same ordering feeds ROW_NUMBER and the final ORDER BY, so POSICAO matches the row order.
    // Example: with orders 2, 0 and 1, the main screen shows 1, 2, then the 0 (sorted as 9999); by
    // loading order the 0 comes first.
    const std::string ordem =
        carregamento ? "NVL(LISTA.ORDEM_CARREGAMENTO, 0), LISTA.SEQUENCIAL_PEDIDO, LISTA.DATA_EMISSAO, "
                       "LISTA.VALOR_TOTAL, LISTA.CODIGO_CLIENTE, LISTA.FANTASIA, LISTA.LOCAL_ENTREGA"
                     : "DECODE(NVL(LISTA.ORDEM_CARREGAMENTO, 0), 0, 9999, LISTA.ORDEM_CARREGAMENTO), "
                       "LISTA.SEQUENCIAL_PEDIDO, LISTA.DATA_EMISSAO, LISTA.VALOR_TOTAL, LISTA.CODIGO_CLIENTE, "
                       "LISTA.LOCAL_ENTREGA";
    sql.Add("SELECT " + tag + " LISTA.*,");
    sql.Add("       KAVRO_VEN.CALCULA_PESO_ITENS_PEDIDO(LISTA.SEQUENCIAL_PEDIDO) PESO_TOTAL_PEDIDO,");
    sql.Add("       ROW_NUMBER() OVER (ORDER BY " + ordem + ") POSICAO,");
    // On the main screen, QDTE_EXPEDIDO is the batch count of the whole list on every row, so one
    // batched order disables removal on every row in Q_Pedido_RomaneioAfterScroll. By loading
    // order, each row carries only its own count.
    sql.Add(carregamento ? "       LISTA.ITEM_EXPEDIDO QDTE_EXPEDIDO"
                         : "       SUM(LISTA.ITEM_EXPEDIDO) OVER () QDTE_EXPEDIDO");
    sql.Add("  FROM (SELECT PEDIDO.*,");
    ColunasPedido(sql, false, carregamento);
    sql.Add("               (SELECT COUNT(*) FROM KAVRO_VEN.ITEM_PEDIDO_LOTE LOTE");
    sql.Add(
        "                  JOIN KAVRO_VEN.ITEM_PEDIDO ITEM ON ITEM.SEQUENCIAL_ITEM_PEDIDO = "
        "LOTE.SEQUENCIAL_ITEM_PEDIDO");
    sql.Add("                 WHERE ITEM.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO) ITEM_EXPEDIDO,");
    // The window count repeats the list's order count on every row; AbreRomaneio shows it in
    // Label4. MARCHANT is likewise one total for the whole list.
    sql.Add("               COUNT(*) OVER () QUANTIDADE_REGISTROS,");
    sql.Add("               SUM(CASE WHEN TIPO_COMISSAO.COMPOSICAO = 'R'");
    sql.Add("                         AND REPRESENTANTE.ID_ENTIDADE = CLIENTE.ID_ENTIDADE THEN 1 ELSE 0 END) OVER ()");
    // By loading order MARCHANT is the last column and takes no comma. On the main screen
    // ID_ENTIDADE_CLIENTE follows it.
    sql.Add(carregamento ? "                 MARCHANT" : "                 MARCHANT,");
    if (!carregamento) {
        sql.Add("               CLIENTE.ID_ENTIDADE ID_ENTIDADE_CLIENTE");
    }
    JuncoesPedido(sql);
    sql.Add("         WHERE PEDIDO.SEQUENCIAL_PEDIDO > 0");
    sql.Add("           AND PEDIDO.CODIGO_EMPRESA = :CODIGO_EMPRESA");
    sql.Add("           AND PEDIDO.SEQUENCIAL_ROMANEIO = :ROMANEIO) LISTA");
    sql.Add("/* Clausula ORDER BY */");
    sql.Add(" ORDER BY " + ordem);
}

void FormataCampos(TDataSet& d)
{
    if (TField* f = d.FindField("VALOR_TOTAL")) {
        // FindField skips fields a statement lacks, such as those of the "SELECT 1 FROM DUAL"
        // placeholder.
        f->SetDisplayFormat(",0.00");
    }
    if (TField* f = d.FindField("PESO_TOTAL_PEDIDO")) {
        f->SetDisplayFormat("###,###0.000");
    }
}

TColumn* Coluna(TDBGrid* grade, const std::string& campo, const std::string& titulo)
{
    TColumn* c = grade->Columns().Add();
    c->SetFieldName(campo);
    c->Title().SetCaption(titulo);
    return c;
}

// A group box filling its panel with a read-only, multi-select grid filling the box.
TDBGrid* CaixaGrade(TForm* form, TPanel* painel, TGroupBox*& caixa, const std::string& nomeCaixa,
                    const std::string& titulo, const std::string& nomeGrade)
{
    caixa = Cria<TGroupBox>(form, painel, nomeCaixa);
    caixa->SetCaption(titulo);
    caixa->SetAlign(alClient);
    auto* grade = Cria<TDBGrid>(form, caixa, nomeGrade);
    grade->SetAlign(alClient);
    // Multi-select is added to the grid's current options. RetiraSelecionados reads the chosen
    // rows through SelectedRows.
    grade->SetOptions(grade->Options() + TDBGridOptions{dgMultiSelect});
    grade->SetReadOnly(true);
    return grade;
}

}  // namespace

const char* const TF_MontagemRomaneio::kMarchant =
    " É necessário criar um Romaneio para cada Pedido de Representante do tipo Marchant ! ";
const char* const TF_MontagemRomaneio::kSelecione =
    "Selecione o(s) pedido(s) mantendo a tecla CTRL pressionada e clicando na linha desejada !";

std::string TF_MontagemRomaneio::Chave(double v)
{
    // The text form of every key, stored in sequencial_romaneio and read back with StrToFloat.
    // Example: 1234.0 becomes "1234".
    return FloatToStr(v);
}

void TF_MontagemRomaneio::AcrescentaChave(std::string& lista, double chave)
{
    // Example: "" plus 7 gives "7", and then plus 9 gives "7,9".
    if (!lista.empty()) {
        lista += ',';
    }
    lista += Chave(chave);
}

std::vector<double> TF_MontagemRomaneio::Lote(int Quantidade, const std::vector<double>& Pedidos)
{
    // The count is clamped to the list's size. Example: with four keys, -3 yields none, 2 yields
    // the first two and 10 yields all four.
    const auto n = static_cast<size_t>(std::clamp(Quantidade, 0, static_cast<int>(Pedidos.size())));
    return {Pedidos.begin(), Pedidos.begin() + static_cast<std::ptrdiff_t>(n)};
}

TQuery* TF_MontagemRomaneio::Permissoes()
{
    TQuery* permissao = Lista().Q_VerificaPermissao;
    // The query is opened only while it is closed, and the user parameter is bound only then.
    // Later calls reuse the open result of the order list's query.
    if (!permissao->Active()) {
        permissao->ParamByName("USUARIO")->SetAsString(UsuarioBanco());
        permissao->Open();
    }
    return permissao;
}

TF_MontagemRomaneio::TF_MontagemRomaneio(TComponent* owner, bool carregamento, const std::string& botaoEnviar)
    : TF_Single_Form5(owner), FCarregamento(carregamento)
{
    // FormCanResize lays out the panels from the width being applied, starting from these bounds.
    SetBounds(0, 0, 1000, 600);
    const std::string tag = Tag();

    pnlPedidos = Cria<TPanel>(this, this, "pnlPedidos");
    DBGrid1 = CaixaGrade(this, pnlPedidos, gbPedidos, "gbPedidos", "Pedidos", "DBGrid1");
    // Title clicks sort the pending grid on both screens; the list's grid sorts this way only by
    // loading order.
    DBGrid1->SetOptions(DBGrid1->Options() + TDBGridOptions{dgTitleClick});
    DBGrid1->SetHint(kSelecione);
    DBGrid1->SetShowHint(true);

    pnlBotoes = Cria<TPanel>(this, this, "pnlBotoes");
    pnlBotoes->SetWidth(50);
    b_Adiciona_Todos = CriaBotao<TBitBtn>(this, pnlBotoes, "b_Adiciona_Todos", ">>", "");
    b_Adiciona = CriaBotao<TBitBtn>(this, pnlBotoes, "b_Adiciona", ">", "");
    b_Remove_Todos = CriaBotao<TBitBtn>(this, pnlBotoes, "b_Remove_Todos", "<<", "");
    b_Remove = CriaBotao<TBitBtn>(this, pnlBotoes, "b_Remove", "<", "");
    // Removal stays off until Q_Pedido_RomaneioAfterOpen finds orders on an opened list.
    b_Remove_Todos->SetEnabled(false);
    b_Remove->SetEnabled(false);

    pnlRomaneio = Cria<TPanel>(this, this, "pnlRomaneio");
    DBGrid2 = CaixaGrade(this, pnlRomaneio, gbRomaneio, "gbRomaneio", "Romaneio", "DBGrid2");

    pnlOrdem = Cria<TPanel>(this, this, "pnlOrdem");
    pnlOrdem->SetWidth(50);
    b_Sobe = CriaBotao<TBitBtn>(this, pnlOrdem, "b_Sobe", "", "");
    b_Desce = CriaBotao<TBitBtn>(this, pnlOrdem, "b_Desce", "", "");
    DefineGlifo(b_Sobe, TGlifo::Sobe);
    DefineGlifo(b_Desce, TGlifo::Desce);

    pnlRodape = Cria<TPanel>(this, this, "pnlRodape");
    pnlRodape->SetHeight(90);
    Label1 = CriaRotulo(this, pnlRodape, "Label1", "Observações");
    Label1->SetWidth(70);
    Edit1 = Cria<TEdit>(this, pnlRodape, "Edit1");
    FEnviar = CriaBotao<TBitBtn>(this, pnlRodape, botaoEnviar, "&Enviar Expedição", "");
    // The caller chooses the send button's name. The button is enabled only once a list is open,
    // by AtualizaPesoBotoes or b_RomaneioClick.
    FEnviar->SetEnabled(false);
    b_Romaneio = CriaBotao<TBitBtn>(this, pnlRodape, "b_Romaneio", "Romaneio", "");
    b_Romaneio->SetEnabled(false);
    Label2 = CriaRotulo(this, pnlRodape, "Label2", "Identificar clientes por");
    rdgNomeSocialRazaoSocial = Cria<TRadioGroup>(this, pnlRodape, "rdgNomeSocialRazaoSocial");
    rdgNomeSocialRazaoSocial->Items().Add("Nome Fantasia");
    rdgNomeSocialRazaoSocial->Items().Add("Razão Social");
    rdgNomeSocialRazaoSocial->SetItemIndex(0);
    CHK_FiltroData = Cria<TCheckBox>(this, pnlRodape, "CHK_FiltroData");
    CHK_FiltroData->SetCaption("Data Entrega");
    EDT_DataInicial = Cria<TDateTimePicker>(this, pnlRodape, "EDT_DataInicial");
    EDT_DataFinal = Cria<TDateTimePicker>(this, pnlRodape, "EDT_DataFinal");
    B_Filtrar = CriaBotao<TBitBtn>(this, pnlRodape, "B_Filtrar", "Filtrar", "");
    Label3 = CriaRotulo(this, pnlRodape, "Label3", "Quantidade Pedidos");
    Label4 = CriaRotulo(this, pnlRodape, "Label4", "0");
    Label6 = CriaRotulo(this, pnlRodape, "Label6", "Peso");
    Label5 = CriaRotulo(this, pnlRodape, "Label5", "0,000");
    // The count and the weight keep their room whatever they show.
    for (TLabel* valor : {Label4, Label5}) {
        valor->SetAutoSize(false);
        valor->SetAlignment(taRightJustify);
    }
    Label4->SetWidth(40);
    Label5->SetWidth(110);

    Q_Pedidos = CriaQuery(this, "Q_Pedidos");
    // A placeholder, so Q_Pedidos holds a statement until FormShow copies the team or region one.
    Q_Pedidos->SQL().Add("SELECT 1 FROM DUAL");
    DS_Pedidos = Cria<TDataSource>(this, "DS_Pedidos");
    DS_Pedidos->SetDataSet(Q_Pedidos);
    Q_PedidosRegiao = CriaQuery(this, "Q_PedidosRegiao");
    // Four statements are built once: region or team, each with and without the delivery-date
    // filter. FormShow and B_FiltrarClick copy one of them into Q_Pedidos.
    SqlPendentes(Q_PedidosRegiao->SQL(), tag, true, false, carregamento);
    Q_PedidosEquipe = CriaQuery(this, "Q_PedidosEquipe");
    SqlPendentes(Q_PedidosEquipe->SQL(), tag, false, false, carregamento);
    Q_PedidoRegiaoFiltroData = CriaQuery(this, "Q_PedidoRegiaoFiltroData");
    SqlPendentes(Q_PedidoRegiaoFiltroData->SQL(), tag, true, true, carregamento);
    Q_PedidoEquipeFiltroData = CriaQuery(this, "Q_PedidoEquipeFiltroData");
    SqlPendentes(Q_PedidoEquipeFiltroData->SQL(), tag, false, true, carregamento);

    Q_Pedido_Romaneio = CriaQuery(this, "Q_Pedido_Romaneio");
    SqlRomaneio(Q_Pedido_Romaneio->SQL(), tag, carregamento);
    DS_Pedido_Romaneio = Cria<TDataSource>(this, "DS_Pedido_Romaneio");
    DS_Pedido_Romaneio->SetDataSet(Q_Pedido_Romaneio);

    Q_OrdemCarregamento = CriaQuery(this, "Q_OrdemCarregamento");
    // Gives one row with the list's highest loading order; MaiorOrdemCarregamento reads it.
    Q_OrdemCarregamento->SQL().Add("SELECT " + tag + " MAX(ORDEM_CARREGAMENTO) ORDEM_CARREGAMENTO");
    Q_OrdemCarregamento->SQL().Add("  FROM KAVRO_VEN.PEDIDO");
    Q_OrdemCarregamento->SQL().Add(" WHERE SEQUENCIAL_ROMANEIO = :sequencial_romaneio");

    Q_Marchant = CriaQuery(this, "Q_Marchant");
    Q_Marchant->SQL().Add("SELECT " + tag + " COUNT(*) QUANTIDADE");
    Q_Marchant->SQL().Add("  FROM KAVRO_VEN.PEDIDO PEDIDO");
    Q_Marchant->SQL().Add("  JOIN KAVRO_FIN.REPRESENTANTE REPRESENTANTE");
    Q_Marchant->SQL().Add("    ON REPRESENTANTE.CODIGO_REPRESENTANTE = PEDIDO.CODIGO_REPRESENTANTE");
    Q_Marchant->SQL().Add("  JOIN KAVRO_VEN.TIPO_COMISSAO TIPO_COMISSAO");
    Q_Marchant->SQL().Add("    ON TIPO_COMISSAO.ID_TIPO_COMISSAO = REPRESENTANTE.ID_TIPO_COMISSAO");
    Q_Marchant->SQL().Add("  JOIN KAVRO_FIN.CLIENTE CLIENTE ON CLIENTE.CODIGO_CLIENTE = PEDIDO.CODIGO_CLIENTE");
    Q_Marchant->SQL().Add(" WHERE PEDIDO.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO");
    Q_Marchant->SQL().Add("   AND TIPO_COMISSAO.COMPOSICAO = 'R'");
    Q_Marchant->SQL().Add("   AND REPRESENTANTE.ID_ENTIDADE = CLIENTE.ID_ENTIDADE");

    Q_VerificaRoteirizacao = CriaQuery(this, "Q_VerificaRoteirizacao");
    // POSSUI_ROTEIRIZACAO is 1 when any order of the list has an integration row in situation 'E'
    // or 'R'; a null situation counts as 'P'. ROTEIRIZADOR names the export layout 1 to 3 for
    // messages, and is empty otherwise.
    Q_VerificaRoteirizacao->SQL().Add("SELECT CASE WHEN EXISTS (SELECT 1");
    Q_VerificaRoteirizacao->SQL().Add("                           FROM KAVRO_VEN.PEDIDO PEDIDO");
    Q_VerificaRoteirizacao->SQL().Add("                           JOIN KAVRO_VEN.PEDIDO_INTEGRACAO INTEGRACAO");
    Q_VerificaRoteirizacao->SQL().Add(
        "                             ON INTEGRACAO.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO");
    Q_VerificaRoteirizacao->SQL().Add(
        "                          WHERE PEDIDO.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO");
    Q_VerificaRoteirizacao->SQL().Add(
        "                            AND NVL(INTEGRACAO.SITUACAO_INTEGRACAO, 'P') IN ('E', 'R'))");
    Q_VerificaRoteirizacao->SQL().Add("            THEN 1 ELSE 0 END POSSUI_ROTEIRIZACAO,");
    Q_VerificaRoteirizacao->SQL().Add("       DECODE(NVL((SELECT LAYOUT_EXPORTACAO_DADOS FROM KAVRO_VEN.PARAMETROS");
    Q_VerificaRoteirizacao->SQL().Add("                    WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA), 0),");
    Q_VerificaRoteirizacao->SQL().Add(
        "              1, 'Roteirizador', 2, 'Roteirizador Visilog', 3, 'Pathfind', '') ROTEIRIZADOR");
    Q_VerificaRoteirizacao->SQL().Add("  FROM DUAL");

    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
    OnCanResize = [this](TObject* Sender, int& w, int& h, bool& r) { FormCanResize(Sender, w, h, r); };
    b_Adiciona->OnClick = [this](TObject* Sender) { b_AdicionaClick(Sender); };
    // A double click on a pending order acts as the add button.
    DBGrid1->OnDblClick = [this](TObject* Sender) { b_AdicionaClick(Sender); };
    b_Adiciona_Todos->OnClick = [this](TObject* Sender) { b_Adiciona_TodosClick(Sender); };
    b_Remove->OnClick = [this](TObject* Sender) { b_RemoveClick(Sender); };
    b_Remove_Todos->OnClick = [this](TObject* Sender) { b_Remove_TodosClick(Sender); };
    b_Sobe->OnClick = [this](TObject* Sender) { b_SobeClick(Sender); };
    b_Desce->OnClick = [this](TObject* Sender) { b_DesceClick(Sender); };
    b_Romaneio->OnClick = [this](TObject* Sender) { b_RomaneioClick(Sender); };
    FEnviar->OnClick = [this](TObject* Sender) { b_EnviarClick(Sender); };
    DBGrid1->OnTitleClick = [this](TColumn* Column) { CliqueTitulo(Column); };
    if (carregamento) {
        DBGrid2->OnTitleClick = [this](TColumn* Column) { CliqueTitulo(Column); };
    }
    rdgNomeSocialRazaoSocial->OnClick = [this](TObject* Sender) { rdgNomeSocialRazaoSocialPropertiesChange(Sender); };
    CHK_FiltroData->OnClick = [this](TObject* Sender) { CHK_FiltroDataClick(Sender); };
    B_Filtrar->OnClick = [this](TObject* Sender) { B_FiltrarClick(Sender); };
    Q_Pedidos->AfterOpen = [this](TDataSet* d) { Q_PedidosAfterOpen(d); };
    Q_Pedido_Romaneio->AfterOpen = [this](TDataSet* d) { Q_Pedido_RomaneioAfterOpen(d); };
    Q_Pedido_Romaneio->AfterScroll = [this](TDataSet* d) { Q_Pedido_RomaneioAfterScroll(d); };

    // By loading order, the freight column shows the computed 'CIF'/'FOB' text; the main screen
    // shows the order's own code column.
    const char* const frete = carregamento ? "FRETE" : "CODIGO_MODALIDADE_FRETE";
    DBGrid1->SetDataSource(DS_Pedidos);
    Coluna(DBGrid1, "NUMERO_PEDIDO", "Pedido");
    if (carregamento) {
        Coluna(DBGrid1, "DATA_ENTREGA", "Entrega");
        Coluna(DBGrid1, "DATA_EMISSAO", "Emissão");
    } else {
        Coluna(DBGrid1, "DATA_EMISSAO", "Emissão");
        Coluna(DBGrid1, "DATA_ENTREGA", "Entrega");
    }
    Coluna(DBGrid1, "VALOR_TOTAL", "Valor");
    Coluna(DBGrid1, "CODIGO_CLIENTE", "Código");
    // This is the sixth column (index 5) in both grids. rdgNomeSocialRazaoSocialPropertiesChange
    // swaps it by that index, so a column added before it would make the swap change the wrong
    // one.
    Coluna(DBGrid1, "FANTASIA", "Nome Fantasia Cliente");
    Coluna(DBGrid1, "LOCAL_ENTREGA", "Local de Entrega");
    Coluna(DBGrid1, frete, "Frete");
    Coluna(DBGrid1, "CEP", "CEP");
    Coluna(DBGrid1, "CIDADE", "Cidade");
    Coluna(DBGrid1, "UF", "UF");
    Coluna(DBGrid1, "BAIRRO", "Bairro");
    if (!carregamento) {
        Coluna(DBGrid1, "DESCRICAO_COMPOSICAO", "Tipo Comissão");
    }
    Coluna(DBGrid1, "DATA_ENTREGA", "Previsão Embarque");
    Coluna(DBGrid1, "PESO_TOTAL_PEDIDO", "Peso Pedido");

    DBGrid2->SetDataSource(DS_Pedido_Romaneio);
    Coluna(DBGrid2, "ORDEM_CARREGAMENTO", "Ord.");
    Coluna(DBGrid2, "NUMERO_PEDIDO", "Pedido");
    Coluna(DBGrid2, "DATA_EMISSAO", "Emissão");
    Coluna(DBGrid2, "VALOR_TOTAL", "Valor");
    Coluna(DBGrid2, "CODIGO_CLIENTE", "Código");
    Coluna(DBGrid2, "FANTASIA", "Nome Fantasia Cliente");
    Coluna(DBGrid2, "LOCAL_ENTREGA", "Local de Entrega");
    Coluna(DBGrid2, frete, "Frete");
    Coluna(DBGrid2, "DATA_ENTREGA", "Previsão Embarque");
    Coluna(DBGrid2, "CIDADE", "Cidade");
    Coluna(DBGrid2, "UF", "UF");
    Coluna(DBGrid2, "BAIRRO", "Bairro");
    Coluna(DBGrid2, "PESO_TOTAL_PEDIDO", "Peso Pedido");
}

TF_MontagemRomaneio::~TF_MontagemRomaneio() = default;

const char* TF_MontagemRomaneio::Tag() const
{
    // Each statement is marked with the comment that matches the screen it came from.
    return FCarregamento ? "/*PRG# 6544*/" : "/*PRG# 0231*/";
}

bool TF_MontagemRomaneio::ConsultaRegistro()
{
    // In this class the check is always requested, so b_EnviarClick always runs
    // VerificaRegistroClientes.
    return true;
}

void TF_MontagemRomaneio::FormShow(TObject* Sender)
{
    TF_Single_Form5::FormShow(Sender);
    // Each showing clears the open-list and statement flags before the AntesDeAbrirPedidos hook
    // runs.
    existe_romaneio = false;
    FIsRegiao = false;
    FIsEquipe = false;
    AntesDeAbrirPedidos();

    Q_Pedidos->Close();
    // Any filter other than "R" takes the team statement. Example: "E" or an empty filter both
    // select by team.
    if (vFiltro_digitacao_pedido != "R") {
        Q_Pedidos->SQL().Assign(Q_PedidosEquipe->SQL());
        FIsEquipe = true;
    } else {
        Q_Pedidos->SQL().Assign(Q_PedidosRegiao->SQL());
        FIsRegiao = true;
    }
    // The unfiltered statement is kept as text. CHK_FiltroDataClick and B_FiltrarClick restore it
    // when the delivery-date filter is taken off.
    FSQLRomaneio = Q_Pedidos->SQL().Text();
    ParametrosFiltroPedidos();
    Q_Pedidos->Open();

    ExisteRomaneioAberto();
    AposAbrirPedidos();

    const bool filtro = CHK_FiltroData->Checked();
    EDT_DataInicial->SetEnabled(filtro);
    EDT_DataFinal->SetEnabled(filtro);
    B_Filtrar->SetEnabled(filtro);
    rdgNomeSocialRazaoSocialPropertiesChange(this);
}

void TF_MontagemRomaneio::ParametrosFiltroPedidos()
{
    TF_DigitacaoPedido& lista = Lista();
    if (FIsEquipe) {
        // The team code is trimmed. The region text must convert to an integer, such as "12", or
        // StrToInt raises.
        Define(*Q_Pedidos, "CODIGO_EQUIPE_VENDA", Variant(Trim(lista.EqpVenda())), ftString);
    }
    if (FIsRegiao) {
        Define(*Q_Pedidos, "SEQUENCIAL_REGIAO_VENDA", Variant(StrToInt(lista.RegVenda())), ftInteger);
    }
    Define(*Q_Pedidos, "CODIGO_EMPRESA", lista.ComboEmpresa->KeyValue(), ftInteger);
    // On the main screen with the list's table closed, both dates stay 0.
    TDateTime inicio = 0;
    TDateTime fim = 0;
    if (FCarregamento) {
        // By loading order the period is the one the list's date editors show now.
        inicio = lista.Data->Date();
        fim = lista.DataFinal->Date();
    } else if (lista.MainTable->Active()) {
        inicio = lista.MainTable->FieldByName("DATA")->AsDateTime();
        fim = lista.MainTable->FieldByName("DATA_FINAL")->AsDateTime();
    }
    Define(*Q_Pedidos, "DATA", Variant::FromDateTime(inicio), ftDate);
    Define(*Q_Pedidos, "DATA_FINAL", Variant::FromDateTime(fim), ftDate);
    Define(*Q_Pedidos, "FILTRAR_DATA", Variant(FFiltrarData), ftInteger);
}

void TF_MontagemRomaneio::RecarregaPedidos()
{
    Q_Pedidos->Close();
    ParametrosFiltroPedidos();
    Q_Pedidos->Open();
}

void TF_MontagemRomaneio::Q_PedidosAfterOpen(TDataSet* DataSet)
{
    FormataCampos(*DataSet);
    // Adding is possible only while pending orders exist.
    const bool comPedidos = !DataSet->IsEmpty();
    b_Adiciona->SetEnabled(comPedidos);
    b_Adiciona_Todos->SetEnabled(comPedidos);
}

void TF_MontagemRomaneio::Q_Pedido_RomaneioAfterOpen(TDataSet* DataSet)
{
    FormataCampos(*DataSet);
    const bool comPedidos = !DataSet->IsEmpty();
    b_Remove->SetEnabled(comPedidos);
    b_Remove_Todos->SetEnabled(comPedidos);
    if (FCarregamento) {
        // By loading order, the exit button stays off while the list holds orders.
        B_Sair->SetEnabled(!comPedidos);
    }
}

void TF_MontagemRomaneio::Q_Pedido_RomaneioAfterScroll(TDataSet* DataSet)
{
    // AtualizaPesoBotoes, Renumera, RetiraSelecionados and b_Remove_TodosClick set FPercorrendo
    // while they walk the list. This keeps each First or Next from running the highest-order
    // query.
    if (FPercorrendo || !DataSet->Active() || DataSet->IsEmpty()) {
        return;
    }
    const bool semLote = DataSet->FieldByName("QDTE_EXPEDIDO")->AsInteger() == 0;
    b_Remove->SetEnabled(semLote);
    b_Remove_Todos->SetEnabled(semLote);
    const int ordemAtual = DataSet->FieldByName("ORDEM_CARREGAMENTO")->AsInteger();
    // Example: on a list ordered 1 to 4, row 1 disables Up and row 4 disables Down. A list with a
    // single order at 1 disables both.
    b_Sobe->SetEnabled(ordemAtual != 1);
    b_Desce->SetEnabled(ordemAtual != MaiorOrdemCarregamento());
}

void TF_MontagemRomaneio::rdgNomeSocialRazaoSocialPropertiesChange(TObject* /*Sender*/)
{
    const bool razao = rdgNomeSocialRazaoSocial->ItemIndex() == 1;
    for (TDBGrid* grade : {DBGrid1, DBGrid2}) {
        // Index 5 is the customer-name column in both grids, as the constructor lays them out.
        TColumn* c = grade->Columns()[5];
        c->SetFieldName(razao ? "RAZAO_SOCIAL_CLIENTE" : "FANTASIA");
        c->Title().SetCaption(razao ? "Razão Social" : "Nome Fantasia");
    }
}

void TF_MontagemRomaneio::CHK_FiltroDataClick(TObject* /*Sender*/)
{
    const bool filtro = CHK_FiltroData->Checked();
    if (filtro) {
        // Checking the box sets both dates to today; unchecking sets them to the zero date.
        EDT_DataInicial->SetDate(Date());
        EDT_DataFinal->SetDate(Date());
    } else {
        EDT_DataInicial->SetDate(0);
        EDT_DataFinal->SetDate(0);
    }
    EDT_DataInicial->SetEnabled(filtro);
    EDT_DataFinal->SetEnabled(filtro);
    B_Filtrar->SetEnabled(filtro);
    // Unchecking takes an applied filter off: the button that would restore the period is
    // disabled with the box.
    if (!filtro && !FSQLRomaneio.empty() && Q_Pedidos->SQL().Text() != FSQLRomaneio) {
        Q_Pedidos->Close();
        Q_Pedidos->SQL().SetText(FSQLRomaneio);
        ParametrosFiltroPedidos();
        Q_Pedidos->Open();
    }
}

void TF_MontagemRomaneio::B_FiltrarClick(TObject* /*Sender*/)
{
    Q_Pedidos->Close();
    if (CHK_FiltroData->Checked()) {
        if (FIsRegiao) {
            // With neither flag set, the statement in Q_Pedidos is left as it is before the filter
            // dates are bound.
            Q_Pedidos->SQL().Assign(Q_PedidoRegiaoFiltroData->SQL());
        } else if (FIsEquipe) {
            Q_Pedidos->SQL().Assign(Q_PedidoEquipeFiltroData->SQL());
        }
        Define(*Q_Pedidos, "DATA_INICIAL_FILTRO", Variant::FromDateTime(EDT_DataInicial->Date()), ftDate);
        Define(*Q_Pedidos, "DATA_FINAL_FILTRO", Variant::FromDateTime(EDT_DataFinal->Date()), ftDate);
    } else {
        // With the box unchecked, the kept unfiltered statement comes back with its parameters
        // bound again.
        Q_Pedidos->SQL().SetText(FSQLRomaneio);
        ParametrosFiltroPedidos();
    }
    Q_Pedidos->Open();
}

void TF_MontagemRomaneio::CliqueTitulo(TColumn* Column)
{
    const TCursor anterior = Screen->Cursor();
    TScopeExit cursor([anterior] { Screen->SetCursor(anterior); });
    Screen->SetCursor(crHourGlass);
    // The clicked column's grid decides which query is sorted.
    TQuery* q = &Column->Grid() == DBGrid2 ? Q_Pedido_Romaneio : Q_Pedidos;
    q->Close();
    TStringList& sql = q->SQL();
    int marca = -1;
    // The search runs from the end, so it finds the last marker.
    for (int i = sql.Count() - 1; i >= 0; --i) {
        if (sql[i].find("/* Clausula ORDER BY */") != std::string::npos) {
            marca = i;
            break;
        }
    }
    // A marker on the first line, or no marker at all, keeps the whole text and appends a WHERE
    // marker line before the new ORDER BY.
    if (marca > 0) {
        while (sql.Count() > marca) {
            sql.Delete(sql.Count() - 1);
        }
    } else {
        sql.Add("/* Clausula WHERE */");
    }
    sql.Add("/* Clausula ORDER BY */");
    // Example: clicking "Valor" gives ORDER BY "VALOR_TOTAL". The quoted name must match the
    // field's case, and each click replaces the previous sort, always ascending. Parameters stay
    // as they were bound.
    sql.Add("ORDER BY \"" + Column->FieldName() + "\"");
    q->Open();
}

void TF_MontagemRomaneio::ExisteRomaneioAberto()
{
    // Looks for unsent lists owned by the session's database user; the list button is shown and
    // enabled only when one exists.
    auto q = NovaQuery("SELECT " + std::string(Tag()) +
                       " 1 FROM kavro_ven.romaneio WHERE usuario_visto = USER AND expedido = 0");
    q->Open();
    const bool existe = !q->IsEmpty();
    b_Romaneio->SetEnabled(existe);
    b_Romaneio->SetVisible(existe);
}

void TF_MontagemRomaneio::MostraNumeroRomaneio()
{
    gbRomaneio->SetCaption(" Romaneio Número - " + sequencial_romaneio);
}

void TF_MontagemRomaneio::AtualizaPesoBotoes()
{
    // clausula_in is rebuilt as the comma list of the list's order keys; here only whether it is
    // empty matters.
    clausula_in.clear();
    {
        const TRestoreValue<bool> percorrendo(FPercorrendo, true);
        for (Q_Pedido_Romaneio->First(); !Q_Pedido_Romaneio->Eof(); Q_Pedido_Romaneio->Next()) {
            AcrescentaChave(clausula_in, Q_Pedido_Romaneio->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat());
        }
    }
    if (!clausula_in.empty()) {
        // By the list's key: a pasted list of keys would stop at Oracle's 1000 expressions.
        auto peso = NovaQuery();
        if (FCarregamento) {
            // The gross weight: weighed items by their quantity, the others by the product's.
            peso->SQL().Add("SELECT " + std::string(Tag()) + " NVL(SUM(CASE WHEN ITEM.TIPO_UNIDADE_MEDIDA = 'P'");
            peso->SQL().Add("                     THEN NVL(ITEM.QUANTIDADE, 0)");
            peso->SQL().Add(
                "                     ELSE NVL(PRODUTO.PESO_BRUTO, 0) * NVL(ITEM.QUANTIDADE, 0) END), 0) PESO");
            peso->SQL().Add("  FROM KAVRO_VEN.PEDIDO PEDIDO");
            peso->SQL().Add("  JOIN KAVRO_VEN.ITEM_PEDIDO ITEM ON ITEM.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO");
            peso->SQL().Add(
                "  LEFT JOIN KAVRO_VEN.PRODUTO PRODUTO ON PRODUTO.SEQUENCIAL_PRODUTO = ITEM.SEQUENCIAL_PRODUTO");
            peso->SQL().Add(" WHERE PEDIDO.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO");
        } else {
            peso->SQL().Add("SELECT SUM(KAVRO_VEN.CALCULA_PESO_ITENS_PEDIDO(SEQUENCIAL_PEDIDO)) PESO");
            peso->SQL().Add("  FROM KAVRO_VEN.PEDIDO");
            peso->SQL().Add(" WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO");
        }
        peso->ParamByName("SEQUENCIAL_ROMANEIO")->SetAsFloat(StrToFloat(sequencial_romaneio));
        peso->Open();
        Label5->SetCaption(FormatFloat("###,###,##0.000", peso->FieldByName("PESO")->AsFloat()) + " KG");
    }
    // Once the weight is shown, sending is enabled, exit is disabled and the list is reopened.
    B_Sair->SetEnabled(false);
    FEnviar->SetEnabled(true);
    AbreRomaneio();
}

void TF_MontagemRomaneio::AbreRomaneio()
{
    Q_Pedido_Romaneio->Close();
    // The company comes from the order list's combo, not from an order.
    Define(*Q_Pedido_Romaneio, "CODIGO_EMPRESA", Lista().ComboEmpresa->KeyValue(), ftInteger);
    Define(*Q_Pedido_Romaneio, "ROMANEIO", Variant(StrToFloat(sequencial_romaneio)), ftFloat);
    Q_Pedido_Romaneio->Open();
    Label4->SetCaption(Q_Pedido_Romaneio->FieldByName("QUANTIDADE_REGISTROS")->AsString());
}

void TF_MontagemRomaneio::Renumera()
{
    const TRestoreValue<bool> percorrendo(FPercorrendo, true);
    // ordem is a member and ends one above the order count. Example: orders stored as 0, 2 and 5
    // become 1, 2 and 3 in the grid's current row order; on the main screen unplaced orders sort
    // last and take the highest numbers.
    ordem = 1;
    for (Q_Pedido_Romaneio->First(); !Q_Pedido_Romaneio->Eof(); Q_Pedido_Romaneio->Next()) {
        AtualizaOrdemCarregamento(Q_Pedido_Romaneio->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat(), ordem);
        ++ordem;
    }
}

int TF_MontagemRomaneio::MaiorOrdemCarregamento()
{
    Q_OrdemCarregamento->Close();
    Q_OrdemCarregamento->ParamByName("sequencial_romaneio")->SetAsFloat(StrToFloat(sequencial_romaneio));
    Q_OrdemCarregamento->Open();
    // Read, then closed again, so each call sees the list as it stands now.
    const int maior = Q_OrdemCarregamento->FieldByName("ORDEM_CARREGAMENTO")->AsInteger();
    Q_OrdemCarregamento->Close();
    return maior;
}

void TF_MontagemRomaneio::AtualizaOrdemCarregamento(double Pedido, int Ordem)
{
    // An order someone else put on another list meanwhile keeps its place there.
    auto q = NovaQuery();
    q->SQL().Add("UPDATE " + std::string(Tag()) + " KAVRO_VEN.PEDIDO SET ORDEM_CARREGAMENTO = :ORDEM_CARREGAMENTO");
    q->SQL().Add(" WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO");
    q->SQL().Add("   AND (SEQUENCIAL_ROMANEIO IS NULL OR SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO)");
    q->ParamByName("ORDEM_CARREGAMENTO")->SetAsInteger(Ordem);
    q->ParamByName("SEQUENCIAL_PEDIDO")->SetAsFloat(Pedido);
    q->ParamByName("SEQUENCIAL_ROMANEIO")->SetAsFloat(StrToFloat(sequencial_romaneio));
    q->ExecSQL();
}

void TF_MontagemRomaneio::CriaRomaneio()
{
    // The current pending row is the anchor. Its freight, company, emission date, region and order
    // key seed the new list.
    TDataSet* ancora = Q_Pedidos;
    Variant frete = ancora->FieldByName("CODIGO_MODALIDADE_FRETE")->Value();
    const Variant empresa = ancora->FieldByName("CODIGO_EMPRESA")->Value();
    if (frete.IsNull()) {
        auto padrao = NovaQuery("SELECT " + std::string(Tag()) +
                                " FRETE_PADRAO FROM KAVRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");
        Define(*padrao, "CODIGO_EMPRESA", empresa, ftInteger);
        padrao->Open();
        // The freight comes from the order's own code, else the company's default, else "0" when
        // the company has no parameters row.
        frete = padrao->IsEmpty() ? Variant("0") : padrao->FieldByName("FRETE_PADRAO")->Value();
    }

    bool novo = true;
    // Only users with ALTERAR_PEDIDOS = 1 are asked. Every other user always gets a new list.
    if (Permissoes()->FieldByName("ALTERAR_PEDIDOS")->AsInteger() == 1) {
        novo = MessageDlg("Deseja gerar um novo romaneio? ", mtConfirmation, {mbYes, mbNo}) == mrYes;
    }
    if (!novo) {
        // The scope guard clears the global pointer before freeing the selector, even when Abort
        // or a refusal leaves this method early.
        F_DigitacaoPedidoSelecionaRomaneio = NewForm<TF_DigitacaoPedidoSelecionaRomaneio>(this);
        TScopeExit libera([] {
            TF_DigitacaoPedidoSelecionaRomaneio* seletor = F_DigitacaoPedidoSelecionaRomaneio;
            F_DigitacaoPedidoSelecionaRomaneio = nullptr;
            seletor->Free();
        });
        TF_MontagemRomaneio* tela = Global() != nullptr ? Global() : this;
        F_DigitacaoPedidoSelecionaRomaneio->vFiltroDigitacaoPedido = tela->vFiltro_digitacao_pedido;
        F_DigitacaoPedidoSelecionaRomaneio->ShowModal();
        // Cancelling aborts silently, with no list chosen and nothing written.
        if (F_DigitacaoPedidoSelecionaRomaneio->cancela) {
            Abort();
        }
        // The chosen list's key is read from sequencial_romaneio after the selector closes.
        const double escolhido = StrToFloat(sequencial_romaneio);
        ValidaRomaneioIntegrado(escolhido);
        Q_Marchant->Close();
        Q_Marchant->ParamByName("SEQUENCIAL_ROMANEIO")->SetAsFloat(escolhido);
        Q_Marchant->Open();
        const bool comMarchant = Q_Marchant->FieldByName("QUANTIDADE")->AsInteger() > 0;
        Q_Marchant->Close();
        // A chosen list that already holds a Marchant order, meaning an 'R' representative who is
        // also the customer, is refused with kMarchant.
        if (comMarchant) {
            Recusa(kMarchant, mtError);
        }
        return;
    }

    // The key is drawn from the sequence before the insert. USUARIO_VISTO records the session
    // user, which the open-list search, the list picker and ExcluiRomaneioVazio filter on.
    const double romaneio_ = ProximoSequencial("Kavro_Ven.SQ_Romaneio");
    // A null company is kept as 0.
    codigo_empresa = empresa.IsNull() ? 0 : empresa.AsInteger();
    auto insere = NovaQuery();
    insere->SQL().Add("Insert " + std::string(Tag()) + " Into Kavro_Ven.Romaneio");
    insere->SQL().Add(
        "  (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, DATA_SAIDA, SEQUENCIAL_REGIAO_VENDA, USUARIO_VISTO,");
    insere->SQL().Add("   CODIGO_OBJETO_CUSTO, CODIGO_MODALIDADE_FRETE)");
    insere->SQL().Add("VALUES (:SEQUENCIAL_ROMANEIO, :CODIGO_EMPRESA, SYSDATE, :DATA_SAIDA, :SEQUENCIAL_REGIAO_VENDA,");
    insere->SQL().Add("        :USUARIO_VISTO, :CODIGO_OBJETO_CUSTO, :CODIGO_MODALIDADE_FRETE)");
    Define(*insere, "SEQUENCIAL_ROMANEIO", Variant(romaneio_), ftFloat);
    Define(*insere, "CODIGO_EMPRESA", empresa, ftInteger);
    Define(*insere, "DATA_SAIDA", ancora->FieldByName("DATA_EMISSAO")->Value(), ftDateTime);
    Define(*insere, "SEQUENCIAL_REGIAO_VENDA", ancora->FieldByName("SEQUENCIAL_REGIAO_VENDA")->Value(), ftFloat);
    Define(*insere, "USUARIO_VISTO", Variant(UsuarioBanco()), ftString);
    Define(*insere, "CODIGO_OBJETO_CUSTO", ObjetoCustoPedido(ancora->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat()),
           ftFloat);
    Define(*insere, "CODIGO_MODALIDADE_FRETE", frete, ftFloat);
    insere->ExecSQL();
    // The key is stored only after the insert has run.
    sequencial_romaneio = Chave(romaneio_);
}

Variant TF_MontagemRomaneio::ObjetoCustoPedido(double Pedido)
{
    auto q = NovaQuery();
    q->SQL().Add("SELECT /*PRG# 0231*/ CATEGORIA.CODIGO_OBJETO_CUSTO");
    q->SQL().Add("  FROM KAVRO_VEN.PEDIDO PEDIDO");
    q->SQL().Add("  JOIN KAVRO_VEN.CATEGORIA_PEDIDO CATEGORIA");
    q->SQL().Add("    ON CATEGORIA.SEQUENCIAL_CATEGORIA_PEDIDO = PEDIDO.SEQUENCIAL_CATEGORIA_PEDIDO");
    q->SQL().Add(" WHERE PEDIDO.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO");
    q->SQL().Add("   AND PEDIDO.SEQUENCIAL_CATEGORIA_PEDIDO IS NOT NULL");
    q->ParamByName("SEQUENCIAL_PEDIDO")->SetAsFloat(Pedido);
    q->Open();
    // An order without a category gives null, and the new list is inserted without a cost object.
    return q->IsEmpty() ? Variant::Null() : q->FieldByName("CODIGO_OBJETO_CUSTO")->Value();
}

void TF_MontagemRomaneio::ValidaRomaneioIntegrado(double Romaneio)
{
    Q_VerificaRoteirizacao->Close();
    Q_VerificaRoteirizacao->ParamByName("SEQUENCIAL_ROMANEIO")->SetAsFloat(Romaneio);
    Define(*Q_VerificaRoteirizacao, "CODIGO_EMPRESA", Lista().ComboEmpresa->KeyValue(), ftInteger);
    Q_VerificaRoteirizacao->Open();
    const bool integrado = Q_VerificaRoteirizacao->FieldByName("POSSUI_ROTEIRIZACAO")->AsInteger() == 1;
    const std::string roteirizador = Q_VerificaRoteirizacao->FieldByName("ROTEIRIZADOR")->AsString();
    Q_VerificaRoteirizacao->Close();
    if (!integrado) {
        return;
    }
    auto direito = NovaQuery("SELECT PERMITE_ALTERAR_ROM_INTEGRADO FROM KAVRO_RH.FUNCIONARIO WHERE USERNAME = USER");
    direito->Open();
    if (direito->FieldByName("PERMITE_ALTERAR_ROM_INTEGRADO")->AsInteger() != 1) {
        Recusa("Atenção! Usuário sem permissão para alterar a carga de um romaneio que já foi integrado no " +
                   roteirizador + "! Verifique!",
               mtWarning);
    }
}

void TF_MontagemRomaneio::MostraRoteirizacaoRomaneio(double Romaneio)
{
    Q_VerificaRoteirizacao->Close();
    Q_VerificaRoteirizacao->ParamByName("SEQUENCIAL_ROMANEIO")->SetAsFloat(Romaneio);
    Define(*Q_VerificaRoteirizacao, "CODIGO_EMPRESA", Lista().ComboEmpresa->KeyValue(), ftInteger);
    Q_VerificaRoteirizacao->Open();
    // The move buttons are allowed when the list is not integrated, or when the user holds the
    // permission. The six buttons then follow that one value until the next scroll sets removal
    // and order again.
    bool libera = Q_VerificaRoteirizacao->FieldByName("POSSUI_ROTEIRIZACAO")->AsInteger() != 1;
    Q_VerificaRoteirizacao->Close();
    if (!libera) {
        auto direito =
            NovaQuery("SELECT PERMITE_ALTERAR_ROM_INTEGRADO FROM KAVRO_RH.FUNCIONARIO WHERE USERNAME = USER");
        direito->Open();
        libera = direito->FieldByName("PERMITE_ALTERAR_ROM_INTEGRADO")->AsInteger() == 1;
    }
    for (TBitBtn* b : {b_Adiciona_Todos, b_Adiciona, b_Remove_Todos, b_Remove, b_Sobe, b_Desce}) {
        b->SetEnabled(libera);
    }
}

void TF_MontagemRomaneio::IncluiLote(const std::vector<double>& Pedidos, const std::string& Romaneio,
                                     const Variant& OrdemCarregamento)
{
    TF_DigitacaoPedido& lista = Lista();
    // The production setting is read once for the whole batch.
    const bool producaoEncomenda = lista.Q_Empresa->FieldByName("UTILIZA_PRODUCAO_ENCOMENDA")->AsInteger() == 1;
    for (double pedido : Pedidos) {
        // Locate moves Q_Pedidos' cursor onto the order, and the checks below read that row.
        if (!Q_Pedidos->Locate("SEQUENCIAL_PEDIDO", Variant(pedido))) {
            continue;  // no longer pending: someone else took it meanwhile
        }
        const std::string producao = Q_Pedidos->FieldByName("SITUACAO_PRODUCAO")->AsString();
        // Example: a company that uses made-to-order production skips an order in situation "EP"
        // after the message. "ES", "FI" or an empty situation pass, and with the setting off any
        // situation passes.
        if (!producao.empty() && producaoEncomenda && producao != "ES" && producao != "FI") {
            MessageDlg("Atenção! Pedido " + Chave(pedido) +
                           " está em produção! É necessário fazer a Liberação para Expedição antes de incluir no "
                           "Romaneio.",
                       mtInformation, {mbOK});
            continue;
        }
        // The order list's overdue-customer check also says who put the order on the list, and when.
        if (!lista.validaClienteInadimplenteRomaneio(Q_Pedidos->FieldByName("CODIGO_CLIENTE")->AsFloat(),
                                                     Q_Pedidos->FieldByName("CODIGO_EMPRESA")->AsFloat())) {
            continue;
        }
        auto q = NovaQuery();
        q->SQL().Add("update /*PRG# 0231*/ kavro_ven.pedido set");
        q->SQL().Add("       SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO,");
        // A null loading order leaves the stored one unchanged, and the SET clause and its
        // parameter exist only when a value is given.
        if (!OrdemCarregamento.IsNull()) {
            q->SQL().Add("       ORDEM_CARREGAMENTO = :ORDEM_CARREGAMENTO,");
        }
        q->SQL().Add("       USUARIO_INCLUSAO_ROMANEIO = :USUARIO_INCLUSAO_ROMANEIO,");
        q->SQL().Add("       DATA_INCLUSAO_ROMANEIO = :DATA_INCLUSAO_ROMANEIO");
        // Pending when the screen read it, the order may have gone on another list since: it stays there.
        q->SQL().Add(" WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO");
        q->SQL().Add("   AND SEQUENCIAL_ROMANEIO IS NULL");
        q->ParamByName("SEQUENCIAL_ROMANEIO")->SetAsFloat(StrToFloat(Romaneio));
        if (!OrdemCarregamento.IsNull()) {
            q->ParamByName("ORDEM_CARREGAMENTO")->SetAsInteger(OrdemCarregamento.AsInteger());
        }
        q->ParamByName("USUARIO_INCLUSAO_ROMANEIO")->SetAsString(lista.usuarioInclusaoRomaneio);
        q->ParamByName("DATA_INCLUSAO_ROMANEIO")->SetAsDateTime(lista.dataInclusaoRomaneio);
        q->ParamByName("SEQUENCIAL_PEDIDO")->SetAsFloat(pedido);
        // When the order has gone onto another list meanwhile, no row is updated and no error
        // follows.
        q->ExecSQL();
    }
}

void TF_MontagemRomaneio::RetiraSelecionados()
{
    // Every selected order is looked at before any changes: an invoiced one stops them all.
    std::vector<double> pedidos;
    {
        const TRestoreValue<bool> percorrendo(FPercorrendo, true);
        for (Q_Pedido_Romaneio->First(); !Q_Pedido_Romaneio->Eof(); Q_Pedido_Romaneio->Next()) {
            // Only rows selected in the list's grid are gathered.
            if (!DBGrid2->SelectedRows().CurrentRowSelected()) {
                continue;
            }
            const double pedido = Q_Pedido_Romaneio->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat();
            if (Q_Pedido_Romaneio->FieldByName("SITUACAO")->AsString() == "F") {
                Recusa("Operação não Permitida! O Pedido (" + Chave(pedido) + "), está Faturado!", mtError);
            }
            pedidos.push_back(pedido);
        }
    }
    // The keys go into the shared table under kChaveRemocao only after every selected order has
    // passed the check.
    for (double pedido : pedidos) {
        InsereClausulaIn(kChaveRemocao, Variant(pedido));
    }
    auto q = NovaQuery();
    q->SQL().Add("UPDATE " + std::string(Tag()) +
                 " KAVRO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = NULL, ORDEM_CARREGAMENTO = 0");
    // The literal 0 here must match kChaveRemocao, under which the keys were just written. Removed
    // orders also return to loading order 0.
    q->SQL().Add(" WHERE SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM KAVRO.CLAUSULA_IN WHERE CHAVE = 0)");
    q->ExecSQL();
}

void TF_MontagemRomaneio::ExcluiRomaneioVazio()
{
    auto q = NovaQuery();
    // The list is deleted only while it belongs to the session user and holds no orders; by
    // loading order, it must also have no item rows.
    q->SQL().Add("DELETE " + std::string(Tag()) + " FROM KAVRO_VEN.ROMANEIO ROMANEIO");
    q->SQL().Add(" WHERE ROMANEIO.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO");
    q->SQL().Add("   AND ROMANEIO.USUARIO_VISTO = :USUARIO");
    q->SQL().Add("   AND NOT EXISTS (SELECT 1 FROM KAVRO_VEN.PEDIDO PEDIDO");
    q->SQL().Add("                    WHERE PEDIDO.SEQUENCIAL_ROMANEIO = ROMANEIO.SEQUENCIAL_ROMANEIO)");
    if (FCarregamento) {
        q->SQL().Add("   AND NOT EXISTS (SELECT 1 FROM KAVRO_VEN.ITEM_ROMANEIO ITEM");
        q->SQL().Add("                    WHERE ITEM.SEQUENCIAL_ROMANEIO = ROMANEIO.SEQUENCIAL_ROMANEIO)");
    }
    q->ParamByName("SEQUENCIAL_ROMANEIO")->SetAsFloat(StrToFloat(sequencial_romaneio));
    q->ParamByName("USUARIO")->SetAsString(UsuarioBanco());
    q->ExecSQL();
}

void TF_MontagemRomaneio::FechaRomaneio()
{
    Q_Pedido_Romaneio->Close();
    Label4->SetCaption("0");
    Label5->SetCaption("0,000");
    gbRomaneio->SetCaption("Romaneio");
    B_Sair->SetEnabled(true);
    FEnviar->SetEnabled(false);
    b_Romaneio->SetEnabled(false);
    b_Romaneio->SetVisible(false);
    b_Remove->SetEnabled(false);
    b_Remove_Todos->SetEnabled(false);
}

void TF_MontagemRomaneio::b_RemoveClick(TObject* /*Sender*/)
{
    sequencial_pedido = 0;
    // The key-0 rows are cleared before the work, and by the guard on any exit. Rows left from an
    // earlier run are not removed along with these, and a refusal leaves none behind.
    LimpaClausulaIn(kChaveRemocao);
    TScopeExit limpa([] { LimpaClausulaIn(kChaveRemocao); });
    if (!Q_Pedido_Romaneio->Active() || DBGrid2->SelectedRows().Count() == 0) {
        Recusa(kSelecione, mtError);
    }
    RetiraSelecionados();
    RecarregaPedidos();
    AbreRomaneio();
    // When orders remain, the weight and buttons are refreshed, both grids reload and the orders
    // are renumbered 1 to n. A last reopen shows the new numbers. An emptied list is deleted and
    // the panel reset.
    if (!Q_Pedido_Romaneio->IsEmpty()) {
        AtualizaPesoBotoes();
        RecarregaPedidos();
        AbreRomaneio();
        Renumera();
        AbreRomaneio();
    } else {
        ExcluiRomaneioVazio();
        FechaRomaneio();
    }
}

void TF_MontagemRomaneio::b_Remove_TodosClick(TObject* /*Sender*/)
{
    LimpaClausulaIn(kChaveRemocao);
    TScopeExit limpa([] { LimpaClausulaIn(kChaveRemocao); });
    if (Q_Pedido_Romaneio->Active()) {
        TBookmarkList& selecao = DBGrid2->SelectedRows();
        // The grid's selection is replaced by every row, except that by loading order an order
        // with batch rows stays unselected.
        selecao.Clear();
        const TRestoreValue<bool> percorrendo(FPercorrendo, true);
        for (Q_Pedido_Romaneio->First(); !Q_Pedido_Romaneio->Eof(); Q_Pedido_Romaneio->Next()) {
            // By loading order an order already in batches stays on the list.
            if (!FCarregamento || Q_Pedido_Romaneio->FieldByName("QDTE_EXPEDIDO")->AsInteger() == 0) {
                selecao.SetCurrentRowSelected(true);
            }
        }
    }
    if (Q_Pedido_Romaneio->Active()) {
        RetiraSelecionados();
        RecarregaPedidos();
        AbreRomaneio();
        if (Q_Pedido_Romaneio->IsEmpty()) {
            ExcluiRomaneioVazio();
        }
    }
    // The panel is reset even when batched orders stay on the list.
    FechaRomaneio();
}

void TF_MontagemRomaneio::ReposicionaRegistro()
{
    // The current order's key is kept, so the cursor can return to it after the reopen.
    const Variant foco = Q_Pedido_Romaneio->Active() && !Q_Pedido_Romaneio->IsEmpty()
                             ? Q_Pedido_Romaneio->FieldByName("SEQUENCIAL_PEDIDO")->Value()
                             : Variant::Null();
    AbreRomaneio();
    if (!foco.IsNull()) {
        (void)Q_Pedido_Romaneio->Locate("SEQUENCIAL_PEDIDO", foco);
    }
}

void TF_MontagemRomaneio::Move(const char* Procedimento)
{
    if (!Q_Pedido_Romaneio->Active() || Q_Pedido_Romaneio->IsEmpty()) {
        return;
    }
    auto q = NovaQuery();
    q->SQL().Add("BEGIN");
    // The package procedure gets the list and order keys, and the block commits right after it.
    q->SQL().Add(std::string(Procedimento) + "(:SEQUENCIAL_ROMANEIO, :SEQUENCIAL_PEDIDO);");
    q->SQL().Add("COMMIT;");
    q->SQL().Add("END;");
    q->ParamByName("SEQUENCIAL_ROMANEIO")->SetAsFloat(Q_Pedido_Romaneio->FieldByName("SEQUENCIAL_ROMANEIO")->AsFloat());
    q->ParamByName("SEQUENCIAL_PEDIDO")->SetAsFloat(Q_Pedido_Romaneio->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat());
    q->ExecSQL();
    ReposicionaRegistro();
}

void TF_MontagemRomaneio::b_SobeClick(TObject* /*Sender*/)
{
    Move("KAVRO_VEN.PKG_PEDIDO.ADIANTA_ORDEM_CARREGAMENTO");
}

void TF_MontagemRomaneio::b_DesceClick(TObject* /*Sender*/)
{
    Move("KAVRO_VEN.PKG_PEDIDO.RETARDA_ORDEM_CARREGAMENTO");
}

void TF_MontagemRomaneio::b_RomaneioClick(TObject* /*Sender*/)
{
    // The picker lists the session user's unsent lists; a null result means nothing was chosen.
    const Variant escolhido = F_PesquisaGlobal5->Open("SELECT " + std::string(Tag()) +
                                                          " SEQUENCIAL_ROMANEIO \"Romaneio\", DATA \"Data\"\n"
                                                          "  FROM KAVRO_VEN.ROMANEIO\n"
                                                          " WHERE USUARIO_VISTO = USER\n"
                                                          "   AND EXPEDIDO = 0",
                                                      1, 1, 1, pgWordSearch, "");
    if (escolhido.IsNull()) {
        return;
    }
    const double lista = escolhido.AsFloat();
    // The integration check runs before the chosen key replaces sequencial_romaneio.
    ValidaRomaneioIntegrado(lista);
    sequencial_romaneio = Chave(lista);
    if (FCarregamento) {
        // The open-list flag is set here only by loading order.
        existe_romaneio = true;
    }
    AbreRomaneio();
    MostraNumeroRomaneio();
    MostraRoteirizacaoRomaneio(lista);
    B_Sair->SetEnabled(false);
    FEnviar->SetEnabled(true);
}

void TF_MontagemRomaneio::VerificaRegistroClientes(double Romaneio)
{
    // A check form is created for each call. The guard clears the global pointer and frees the
    // form on every exit.
    F_ExpedicaoNovoConsultaClienteSefaz = CriaConsultaClienteSefaz(this);
    TScopeExit libera([] {
        TF_ExpedicaoNovoConsultaClienteSefaz* consulta = F_ExpedicaoNovoConsultaClienteSefaz;
        F_ExpedicaoNovoConsultaClienteSefaz = nullptr;
        consulta->Free();
    });
    TF_ExpedicaoNovoConsultaClienteSefaz& consulta = *F_ExpedicaoNovoConsultaClienteSefaz;
    consulta.gerenciaConsultaClienteSefaz(Romaneio);
    // Blocked customers refuse the list. If some orders could not be checked, the user must
    // confirm, and validarPedidosSemConsulta must then agree, or the send aborts.
    if (consulta.bloqueado) {
        Recusa("OPERAÇÃO NÃO PERMITIDA! O Romaneio (" + Chave(Romaneio) + ") possui Cliente(s) Bloqueado(s). \r" +
                   consulta.sMsg,
               mtError);
    }
    if (consulta.qtdeNaoConsultado > 0) {
        if (MessageDlg("Existem pedidos que não puderam ser consultados na Sefaz. Deseja Liberar o Romaneio para "
                       "Expedição?",
                       mtConfirmation, {mbYes, mbNo}) != mrYes) {
            Abort();
        }
        if (!consulta.validarPedidosSemConsulta()) {
            Abort();
        }
    }
}

void TF_MontagemRomaneio::b_EnviarClick(TObject* /*Sender*/)
{
    TF_DigitacaoPedido& lista = Lista();
    const double romaneio_ = StrToFloat(sequencial_romaneio);
    // A failed freight check aborts before anything is written.
    if (!lista.ValidaTipoFretePedidoRomaneio(romaneio_)) {
        Abort();
    }
    if (ConsultaRegistro()) {
        VerificaRegistroClientes(romaneio_);
    }

    {
        // OrdenaParaEnvio and the update share the transaction on the order list's connection,
        // which Commit ends.
        TTransactionGuard transacao(lista.MainTable->GetConnection());
        OrdenaParaEnvio(romaneio_);
        auto q = NovaQuery();
        q->SQL().Add("UPDATE " + std::string(Tag()) +
                     " KAVRO_VEN.ROMANEIO SET EXPEDIDO = 1, OBSERVACOES = :OBSERVACOES");
        q->SQL().Add(" WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO");
        q->ParamByName("OBSERVACOES")->SetAsString(Edit1->Text());
        q->ParamByName("SEQUENCIAL_ROMANEIO")->SetAsFloat(romaneio_);
        q->ExecSQL();
        transacao.Commit();
    }

    gbRomaneio->SetCaption("Romaneio");
    B_Sair->SetEnabled(true);
    FEnviar->SetEnabled(false);
    ExisteRomaneioAberto();
    Q_Pedido_Romaneio->Close();
    // The list went to expedition: the count and the weight are those of no list.
    Label4->SetCaption("0");
    Label5->SetCaption("0,000");
    Edit1->SetText("");
}

void TF_MontagemRomaneio::AjustaPaineisRomaneio(int Largura)
{
    // Example: width 1000 with 50-pixel button columns gives halves of 450. The pending panel
    // spans 0–450, the buttons 450–500, the list 500–940 and the order buttons 940–990. The height
    // is the client height less the 90-pixel footer, and never below 0.
    const int metade = (Largura - pnlBotoes->Width() - pnlOrdem->Width()) / 2;
    const int altura = std::max(0, ClientHeight() - pnlRodape->Height());
    pnlPedidos->SetBounds(0, 0, metade, altura);
    pnlBotoes->SetBounds(metade, 0, pnlBotoes->Width(), altura);
    pnlRomaneio->SetBounds(metade + pnlBotoes->Width(), 0, metade - 10, altura);
    pnlOrdem->SetBounds(pnlRomaneio->Left() + pnlRomaneio->Width(), 0, pnlOrdem->Width(), altura);
    Label1->SetLeft(pnlRomaneio->Left());
    Edit1->SetLeft(Label1->Left() + Label1->Width());
    Edit1->SetWidth(pnlRomaneio->Width() - Label1->Width());
    pnlRodape->SetBounds(0, altura, Largura, pnlRodape->Height());
}

void TF_MontagemRomaneio::FormCanResize(TObject* /*Sender*/, int& NewWidth, int& /*NewHeight*/, bool& /*Resize*/)
{
    // The layout uses the width being applied, while the height comes from the current client
    // height.
    AjustaPaineisRomaneio(NewWidth);
}
