// The search dialog TF_PesquisaGlobalXE, a library-wide single instance created at start-up and freed
// at shut-down. This build holds the form alone; its search (Open) joins it with the search dialogs.
#pragma once

#include "vcl/Forms.h"

class TF_PesquisaGlobalXE : public TForm {
public:
    explicit TF_PesquisaGlobalXE(TComponent* owner);

protected:
    ~TF_PesquisaGlobalXE() override;
};

extern TF_PesquisaGlobalXE* F_PesquisaGlobalXE;
