// The search dialog TF_PesquisaGlobal2, a library-wide single instance created at start-up and freed
// at shut-down. This build holds the form alone; its search (Open) joins it with the search dialogs.
#pragma once

#include "vcl/Forms.h"

class TF_PesquisaGlobal2 : public TForm {
public:
    explicit TF_PesquisaGlobal2(TComponent* owner);

protected:
    ~TF_PesquisaGlobal2() override;
};

extern TF_PesquisaGlobal2* F_PesquisaGlobal2;
