// The criterion dialog. Only exists while the item form does: it edits the item form's criterion.
#include "order_items/U_DigitacaoPedidoDetalheProdutoCriterioExpedicao.h"

#include "framework/U_Componentes.h"
#include "framework/U_FuncoesTela.h"
#include "order_items/U_DigitacaoPedidoDetalheProduto.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"
#include "vcl/Dialogs.h"
#include "vcl/StdCtrls.h"

// The destructor clears this pointer only while it still points at the dialog being destroyed, so
// a dialog stored here later is not cleared by an older one.
TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao* F_DigitacaoPedidoDetalheProdutoCriterioExpedicao = nullptr;

namespace {

// Each editor gets a caption label named "lbl" plus its own name and is bound to `campo` of the
// item form's DS_CriterioExpedicao. The item form must therefore exist before this dialog is
// built.
TDBEdit* Editor(TComponent* owner, TWinControl* parent, const std::string& nome, const std::string& titulo,
                const char* campo)
{
    CriaRotulo(owner, parent, "lbl" + nome, titulo);
    auto* e = Cria<TDBEdit>(owner, parent, nome);
    e->SetDataField(campo);
    e->SetDataSource(F_DigitacaoPedidoDetalheProduto->DS_CriterioExpedicao);
    return e;
}

}  // namespace

TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao::TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao(TComponent* owner)
    : TF_DetailGrid5(owner)
{
    SetName("F_DigitacaoPedidoDetalheProdutoCriterioExpedicao");
    SetCaption("Detalhes Critério Expedição");
    SetClientWidth(330);
    SetClientHeight(170);
    pnlData = Cria<TPanel>(this, this, "pnlData");
    AdrockDBDateTimeEdit1 = Editor(this, pnlData, "AdrockDBDateTimeEdit1", "Data Inicial", "DATA_INICIAL");
    AdrockDBDateTimeEdit2 = Editor(this, pnlData, "AdrockDBDateTimeEdit2", "Data Final", "DATA_FINAL");
    // The lot number sits on its own panel so that FormShow can hide the dates without hiding the
    // lot. The quantity is placed straight on the form.
    pnlNumeroLote = Cria<TPanel>(this, this, "pnlNumeroLote");
    DBEdit1 = Editor(this, pnlNumeroLote, "DBEdit1", "Número Lote", "NUMERO_LOTE");
    DBEdit4 = Editor(this, this, "DBEdit4", "Quantidade", "QUANTIDADE");
    SetActiveControl(AdrockDBDateTimeEdit1);

    // The inherited show handler runs first, then this dialog's defaults and its choice of panels.
    auto baseShow = OnShow;
    OnShow = [this, baseShow](TObject* s) {
        baseShow(s);
        FormShow(s);
    };
    // The save button goes through the criterion checks before the base save stores the criterion.
    B_Grava->OnClick = [this](TObject* s) { B_GravaClick(s); };
}

TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao::~TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao()
{
    if (F_DigitacaoPedidoDetalheProdutoCriterioExpedicao == this) {
        F_DigitacaoPedidoDetalheProdutoCriterioExpedicao = nullptr;
    }
}

// A new criterion starts with today as both its initial and final date. The dates are shown only
// for criterion types "P" and "V". The lot number and the quantity are shown for every type.
void TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao::FormShow(TObject* /*Sender*/)
{
    TQuery* criterios = F_DigitacaoPedidoDetalheProduto->Q_CriterioExpedicao;
    if (criterios->State() == dsInsert) {
        const TDateTime hoje = Date();
        criterios->FieldByName("DATA_INICIAL")->SetAsDateTime(hoje);
        criterios->FieldByName("DATA_FINAL")->SetAsDateTime(hoje);
    }
    const std::string tipo = F_DigitacaoPedidoDetalheProduto->TipoCriterio();
    pnlData->SetVisible(tipo == "P" || tipo == "V");
    pnlNumeroLote->SetVisible(true);
    DBEdit4->SetVisible(true);
}

// Types "P" and "V" need both dates, with the final date not before the initial one. Every other
// type needs a lot number.
void TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao::B_GravaClick(TObject* Sender)
{
    const std::string tipo = F_DigitacaoPedidoDetalheProduto->TipoCriterio();
    if (tipo == "P" || tipo == "V") {
        const std::string inicial = Trim(AdrockDBDateTimeEdit1->Text());
        const std::string final = Trim(AdrockDBDateTimeEdit2->Text());
        if (inicial.empty()) {
            Recusa("Data Inicial Deve Ser Preenchida.", mtInformation, AdrockDBDateTimeEdit1);
        }
        if (final.empty()) {
            Recusa("Data Final Deve Ser Preenchida.", mtInformation, AdrockDBDateTimeEdit2);
        }
        // The dates are compared after parsing, not as text. Equal dates pass, as on a new
        // criterion where both start as today. A final date of 05/01 against an initial date of
        // 10/01 is refused, with the focus on the initial date.
        if (StrToDate(final) < StrToDate(inicial)) {
            Recusa("Data Inicial Deve Ser Menor Que a Data Final", mtInformation, AdrockDBDateTimeEdit1);
        }
    } else if (Trim(DBEdit1->Text()).empty()) {
        Recusa("Número do Lote dev ser Preenchido.", mtInformation, DBEdit1);
    }
    TF_DetailGrid5::B_GravaClick(Sender);
}
