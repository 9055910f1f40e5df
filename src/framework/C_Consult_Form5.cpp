// Consultation base: B_Localiza makes the focused editor hand its value over before a search, and
// a title click re-sorts the grid's query through the statement's ORDER BY marker.
#include "framework/C_Consult_Form5.h"

#include <algorithm>

#include "framework/U_Componentes.h"
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"

// Adds the search, details, print and chart buttons to the single-window toolbar; the chart button
// starts hidden.
TF_Consult_Form5::TF_Consult_Form5(TComponent* owner) : TF_Single_Form5(owner)
{
    SetBorderIcons({biSystemMenu, biMinimize, biMaximize});
    B_Sair->SetHint("Fechar a janela");

    ToolButton1 = Cria<TToolButton>(this, ToolBar1, "ToolButton1");
    ToolButton1->SetStyle(tbsDivider);

    B_Localiza = CriaBotao<TToolButton>(this, ToolBar1, "B_Localiza", "&Localizar", "Localiza um registro");
    B_Localiza->OnClick = [this](TObject* Sender) { B_LocalizaClick(Sender); };
    b_detalhe = CriaBotao<TToolButton>(this, ToolBar1, "b_detalhe", "&Detalhes", "Exibir detalhes do item selecionado");
    b_imprime = CriaBotao<TToolButton>(this, ToolBar1, "b_imprime", "&Imprime", "Imprimir os dados da consulta");
    b_grafico = CriaBotao<TToolButton>(this, ToolBar1, "b_grafico", "&Gráfico", "Exibir o gráfico da consulta");
    b_grafico->SetVisible(false);

    PrintDialog1 = Cria<TPrintDialog>(this, "PrintDialog1");
}

TF_Consult_Form5::~TF_Consult_Form5() = default;

void TF_Consult_Form5::B_LocalizaClick(TObject* /*Sender*/)
{
    SetActiveControl(nullptr);
}

void TF_Consult_Form5::CliqueTitulo(TColumn* Column)
{
    // The grid's dataset must be a query; otherwise this throws and names the column.
    auto* query = dynamic_cast<TCustomQuery*>(Column->Grid().DataSet());
    if (query == nullptr) {
        throw Exception("A coluna " + Column->FieldName() + " não está ligada a uma consulta.");
    }
    OrdenaPorColuna(*query, Column->FieldName());
}

int UltimaLinhaCom(const TStringList& sql, const std::string& marca)
{
    for (int i = sql.Count() - 1; i >= 0; --i) {
        if (Pos(marca, sql[i]) > 0) {
            return i;
        }
    }
    return -1;
}

void ReescreveOrdenacao(TStringList& sql, const std::string& fieldName, TMarcaWhere regra, const std::string& direcao)
{
    // The WHERE marker is searched for in the whole statement, not per line.
    const bool temWhere = Pos(MarcaWhere, sql.Text()) > 0;
    const int k = std::max(UltimaLinhaCom(sql, MarcaOrderBy), 0);
    if (k > 0) {
        while (sql.Count() > k) {
            sql.Delete(sql.Count() - 1);
        }
    }
    if (regra == TMarcaWhere::SemOrderBy ? k == 0 : !temWhere) {
        sql.Add(MarcaWhere);
    }
    sql.Add(MarcaOrderBy);
    std::string linha = "ORDER BY " + NomeEntreAspas(fieldName);
    if (!direcao.empty()) {
        linha += " " + direcao;
    }
    sql.Add(linha);
}

void OrdenaPorColuna(TCustomQuery& query, const std::string& fieldName, TMarcaWhere regra, const std::string& direcao)
{
    // The scope guard restores the cursor even when Open throws.
    Screen->SetCursor(crSQLWait);
    const TScopeExit cursor([] { Screen->SetCursor(crDefault); });
    // The rewrite is done on a copy, so the query's statement changes only once the rewrite has
    // finished.
    TStringList linhas;
    linhas.Assign(query.SQL());
    ReescreveOrdenacao(linhas, fieldName, regra, direcao);
    query.Close();
    query.SQL().Assign(linhas);
    query.Open();
}

// For example, a"b becomes "a""b".
std::string NomeEntreAspas(const std::string& nome)
{
    std::string entreAspas(1, '"');
    entreAspas += StringReplace(nome, "\"", "\"\"", {rfReplaceAll});
    entreAspas += '"';
    return entreAspas;
}
