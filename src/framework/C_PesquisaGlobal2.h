// The search dialog TF_PesquisaGlobal2: the wrapped statement and the search of TF_PesquisaGlobal5
// with a button of its own on the search panel and "Contendo" first among the operators; it never
// chooses a row by itself, lists and shows a ROWID column, and has no order field. One instance,
// created at start-up and freed at shut-down.
#pragma once

#include "framework/C_PesquisaGlobal5.h"
#include "vcl/Buttons.h"

class TF_PesquisaGlobal2 : public TForm, public TPesquisaPorCampo, public TCamposPesquisa {
public:
    explicit TF_PesquisaGlobal2(TComponent* owner);

    TQuery* Query;
    TSpeedButton* B_Pesquisa;

    // SQL, the 1-based result column, the preset field and the preset operator ("Contendo",
    // "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"), the style; the chosen row's
    // column or Null.
    Variant Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);

    void B_PesquisaClick(TObject* Sender);
    void Word_SearchChange(TObject* Sender);
    void FormShow(TObject* Sender);
    void DBGrid1KeyDown(TObject* Sender, Word& Key, TShiftState Shift);

protected:
    ~TF_PesquisaGlobal2() override;
};

extern TF_PesquisaGlobal2* F_PesquisaGlobal2;
