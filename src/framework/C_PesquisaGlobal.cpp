// The search dialog TF_PesquisaGlobal as the shell creates it at start-up.
#include "framework/C_PesquisaGlobal.h"

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

TF_PesquisaGlobal::TF_PesquisaGlobal(TComponent* owner) : TForm(owner)
{
    SetName("F_PesquisaGlobal");
    SetCaption("Pesquisa ");
    SetPosition(poScreenCenter);
}

TF_PesquisaGlobal::~TF_PesquisaGlobal() = default;
