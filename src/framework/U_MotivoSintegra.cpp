// The reason dialog. Esc reaches "&Ok" through the single-window base's menu item, so an empty
// reason is refused there too.
#include "framework/U_MotivoSintegra.h"

#include "framework/U_Componentes.h"
#include "framework/U_FuncoesTela.h"
#include "vcl/Dialogs.h"

// Collects a reason in a memo. Ok sets ok before closing, Cancelar closes with ok left false, and
// FormClose checks the memo whenever ok is set.
TF_MotivoSintegra* F_MotivoSintegra = nullptr;

TF_MotivoSintegra::TF_MotivoSintegra(TComponent* owner) : TF_Single_Form5(owner)
{
    SetName("F_MotivoSintegra");
    SetCaption("Motivo para Liberação do Pedido");
    B_Sair->SetCaption("&Ok");
    B_Sair->SetHint("Ok e Fechar a tela");
    B_Sair->OnClick = [this](TObject* s) { B_SairClick(s); };

    SpeedButton1 = Cria<TSpeedButton>(this, ToolBar1, "SpeedButton1");
    SpeedButton1->SetCaption("&Cancelar");
    SpeedButton1->SetHint("Cancelar");
    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };

    Memo1 = Cria<TMemo>(this, this, "Memo1");
    Memo1->SetAlign(alClient);

    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
}

TF_MotivoSintegra::~TF_MotivoSintegra() = default;

void TF_MotivoSintegra::FormShow(TObject* Sender)
{
    TF_Single_Form5::FormShow(Sender);
    // Reset on every showing, so a reused dialog starts unconfirmed.
    ok = false;
}

void TF_MotivoSintegra::B_SairClick(TObject* Sender)
{
    TF_Single_Form5::B_SairClick(Sender);
    // Set before Close so that FormClose, which Close triggers, sees a confirmed close and checks
    // the memo.
    ok = true;
    Close();
}

void TF_MotivoSintegra::SpeedButton1Click(TObject* /*Sender*/)
{
    Close();
}

void TF_MotivoSintegra::FormClose(TObject* /*Sender*/, TCloseAction& /*Action*/)
{
    // Only an empty memo is refused, and only on a confirmed close; the callback handed to Recusa
    // clears ok again.
    if (ok && Memo1->Text().empty()) {
        Recusa("Informe um Motivo!", mtWarning, [this] { ok = false; });
    }
}
