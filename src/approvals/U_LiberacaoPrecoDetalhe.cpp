// The price-release record form.
#include "approvals/U_LiberacaoPrecoDetalhe.h"

TF_LiberacaoPrecoDetalhe* F_LiberacaoPrecoDetalhe = nullptr;

TF_LiberacaoPrecoDetalhe::TF_LiberacaoPrecoDetalhe(TComponent* owner) : TF_DetailGrid5(owner)
{
    SetName("F_LiberacaoPrecoDetalhe");
    SetCaption("Liberação de Preço");
}

TF_LiberacaoPrecoDetalhe::~TF_LiberacaoPrecoDetalhe()
{
    if (F_LiberacaoPrecoDetalhe == this) {
        F_LiberacaoPrecoDetalhe = nullptr;
    }
}
