// The registry check of a loading list before it goes to expedition: every customer its orders are
// invoiced to or shipped on behalf of is looked up, listed with its outcome in a coloured table,
// recorded as an occurrence, blocked when the registry reports it not enabled, and written into the
// order. The verdict stays in bloqueado, sMsg and qtdeNaoConsultado for the caller, who creates the
// form into F_ExpedicaoNovoConsultaClienteSefaz and releases it. The check runs once per showing.
#pragma once

#include <functional>
#include <string>

#include "framework/C_Form5.h"
#include "vcl/ComCtrls.h"
#include "vcl/StdCtrls.h"

class TF_SEFAZ;

class TF_ExpedicaoNovoConsultaClienteSefaz : public TF_Single_Form5 {
public:
    explicit TF_ExpedicaoNovoConsultaClienteSefaz(TComponent* owner);

    TLabel* lblConsultandoRomaneio;
    TProgressBar* barraProgressoConsulta;
    TRichEdit* redtResultado;
    TF_SEFAZ* F_SEFAZ = nullptr;

    bool bloqueado = false;
    double romaneioConsulta = 0;
    double qtdeNaoConsultado = 0;
    std::string sMsg;

    // Shows the form, which runs the check, when the list asks for one; else clears the verdict.
    virtual void gerenciaConsultaClienteSefaz(double romaneio);
    void executaConsultaSefaz();
    // Whether the session user may release the list without a complete check (warning and the
    // silent abort without the right).
    [[nodiscard]] virtual bool validarPedidosSemConsulta();

    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormActivate(TObject* Sender);

protected:
    ~TF_ExpedicaoNovoConsultaClienteSefaz() override;

private:
    void ConsultaClientesRomaneio(double romaneio);
    [[nodiscard]] bool RomaneioExigeConsulta(double romaneio);
    [[nodiscard]] std::string UltimoBloqueioCliente(double cliente);
    void GravaOcorrenciaSefazRomaneio(double cliente, const std::string& cgc, const std::string& historico);
    void BloqueiaClienteSefazRomaneio(double cliente);
    void AtualizaSituacaoSefazPedido(const std::string& situacao, int tipo, double pedido);
    void AdicionaLinhaResultado(const std::string& texto, TColor cor, TFontStyles estilo);
    void LimpaResultado();

    bool consultou_ = false;
};

extern TF_ExpedicaoNovoConsultaClienteSefaz* F_ExpedicaoNovoConsultaClienteSefaz;

// How the loading-list screens create the check, owned by Owner: the form itself unless another
// creation was installed (an empty function puts the form back).
using TCriaConsultaClienteSefaz = std::function<TF_ExpedicaoNovoConsultaClienteSefaz*(TComponent* Owner)>;
void SetCriaConsultaClienteSefaz(TCriaConsultaClienteSefaz cria);
[[nodiscard]] TF_ExpedicaoNovoConsultaClienteSefaz* CriaConsultaClienteSefaz(TComponent* Owner);
