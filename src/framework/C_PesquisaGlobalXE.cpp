// The search dialog TF_PesquisaGlobalXE as the shell creates it at start-up.
#include "framework/C_PesquisaGlobalXE.h"

TF_PesquisaGlobalXE* F_PesquisaGlobalXE = nullptr;

TF_PesquisaGlobalXE::TF_PesquisaGlobalXE(TComponent* owner) : TForm(owner)
{
    SetName("F_PesquisaGlobalXE");
    SetCaption("Pesquisa ");
    SetPosition(poScreenCenter);
}

TF_PesquisaGlobalXE::~TF_PesquisaGlobalXE() = default;
