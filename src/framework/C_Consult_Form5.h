// The consultation form base: the search, details, print and chart buttons on the single-window
// form, and the title-click sorting rewrite of a query's statement, which the record base shares.
#pragma once

#include <string>

#include "db/Query.h"
#include "framework/C_Form5.h"
#include "vcl/DBGrids.h"
#include "vcl/Dialogs.h"

class TF_Consult_Form5 : public TF_Single_Form5 {
public:
    explicit TF_Consult_Form5(TComponent* owner);

    TToolButton* ToolButton1;
    TToolButton* B_Localiza;
    TToolButton* b_detalhe;
    TToolButton* b_imprime;
    TToolButton* b_grafico;
    TPrintDialog* PrintDialog1;

    void B_LocalizaClick(TObject* Sender);
    // Sorts the query behind the column's grid by the column's field.
    void CliqueTitulo(TColumn* Column);

protected:
    ~TF_Consult_Form5() override;
};

// The marker lines after which the search and filter rewrites write their condition and their
// sort, and the last line that holds one (-1 when none does).
inline constexpr const char* MarcaWhere = "/* Clausula WHERE */";
inline constexpr const char* MarcaOrderBy = "/* Clausula ORDER BY */";
[[nodiscard]] int UltimaLinhaCom(const TStringList& sql, const std::string& marca);
// A field name as the rewrites write it: in double quotes, a double quote inside it doubled.
[[nodiscard]] std::string NomeEntreAspas(const std::string& nome);

// When a title click adds the WHERE marker line: the dialog and record bases whenever no ORDER BY
// marker line was found, the list base only when the statement holds no WHERE marker at all.
enum class TMarcaWhere { SemOrderBy, SemWhere };

// The statement rewrite of a title click: everything from the last ORDER BY marker line on is
// replaced (the WHERE marker line added by the rule) by the marker and the ORDER BY line; `direcao`,
// when given, follows the quoted field name after a blank.
void ReescreveOrdenacao(TStringList& sql, const std::string& fieldName, TMarcaWhere regra = TMarcaWhere::SemOrderBy,
                        const std::string& direcao = "");
// The whole title click on a query: waiting cursor, rewrite, reopen, cursor restored also on a
// failure (the statement stays rewritten).
void OrdenaPorColuna(TCustomQuery& query, const std::string& fieldName, TMarcaWhere regra = TMarcaWhere::SemOrderBy,
                     const std::string& direcao = "");
