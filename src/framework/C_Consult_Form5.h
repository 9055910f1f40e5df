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

// The statement rewrite of a title click: everything from the last ORDER BY marker line on is
// replaced (without one, a WHERE marker line is added first) by the marker and the ORDER BY line.
void ReescreveOrdenacao(TStringList& sql, const std::string& fieldName);
// The whole title click on a query: waiting cursor, rewrite, reopen, cursor restored also on a
// failure (the statement stays rewritten).
void OrdenaPorColuna(TCustomQuery& query, const std::string& fieldName);
