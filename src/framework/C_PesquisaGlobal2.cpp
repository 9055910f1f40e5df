// The search dialog TF_PesquisaGlobal2 as the shell creates it at start-up.
#include "framework/C_PesquisaGlobal2.h"

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(TComponent* owner) : TForm(owner)
{
    SetName("F_PesquisaGlobal2");
    SetCaption("Pesquisa ");
    SetPosition(poScreenCenter);
}

TF_PesquisaGlobal2::~TF_PesquisaGlobal2() = default;
