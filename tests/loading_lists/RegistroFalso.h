// The loading-list registry check as the screens see it, replaced through its creation function:
// the verdict a test sets, the lists it was run for and how many check forms were released. The
// release with an incomplete check (the right and the re-login) stays the real one.
#pragma once

#include <string>
#include <vector>

#include "services/U_ExpedicaoNovoConsultaClienteSefaz.h"
#include "vcl/Forms.h"

namespace romaneiotest {

struct RegistroFalso {
    bool bloqueado = false;
    double naoConsultados = 0;
    std::string sMsg;
    std::vector<double> romaneios;
    int liberadas = 0;

    void Instala()
    {
        SetCriaConsultaClienteSefaz([this](TComponent* owner) -> TF_ExpedicaoNovoConsultaClienteSefaz* {
            return NewForm<Consulta>(owner, *this);
        });
    }
    static void Remove() { SetCriaConsultaClienteSefaz({}); }

    class Consulta : public TF_ExpedicaoNovoConsultaClienteSefaz {
    public:
        Consulta(TComponent* owner, RegistroFalso& registro) : TF_ExpedicaoNovoConsultaClienteSefaz(owner), r_(registro)
        {}
        void gerenciaConsultaClienteSefaz(double romaneio) override
        {
            r_.romaneios.push_back(romaneio);
            bloqueado = r_.bloqueado;
            qtdeNaoConsultado = r_.naoConsultados;
            sMsg = r_.sMsg;
        }

    protected:
        ~Consulta() override { ++r_.liberadas; }

    private:
        RegistroFalso& r_;
    };
};

}  // namespace romaneiotest
