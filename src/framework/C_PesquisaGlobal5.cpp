// The search dialog TF_PesquisaGlobal5 as the shell creates it at start-up.
#include "framework/C_PesquisaGlobal5.h"

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

TF_PesquisaGlobal5::TF_PesquisaGlobal5(TComponent* owner) : TForm(owner)
{
    SetName("F_PesquisaGlobal5");
    SetCaption("Pesquisa ");
    SetPosition(poScreenCenter);
}

TF_PesquisaGlobal5::~TF_PesquisaGlobal5() = default;
