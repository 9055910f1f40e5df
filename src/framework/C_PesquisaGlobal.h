// The search dialog TF_PesquisaGlobal, a library-wide single instance created at start-up and freed
// at shut-down. This build holds the form alone; its search (Open) joins it with the search dialogs.
#pragma once

#include "vcl/Forms.h"

class TF_PesquisaGlobal : public TForm {
public:
    explicit TF_PesquisaGlobal(TComponent* owner);

protected:
    ~TF_PesquisaGlobal() override;
};

extern TF_PesquisaGlobal* F_PesquisaGlobal;
