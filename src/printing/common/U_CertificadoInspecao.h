// TF_CertificadoInspecao: the host's certificate form, the one class declaration the host and the
// print layouts compile against. The host owns it, fills and opens its queries, opens the print
// job and calls a print export with the address of its variable; the layouts read its components
// and write its public fields through that variable, and call VerificaDiversos after every item.
#pragma once

#include <cstdint>
#include <string>

#include "framework/C_Print_Form5.h"
#include "framework/KavroShared.h"
#include "framework/NumEdit.h"
#include "textprint/RDprint.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

class TDataSource;
class TQuery;

class KAVRO_SHARED TF_CertificadoInspecao : public TF_Print_Form5 {
public:
    explicit TF_CertificadoInspecao(TComponent* owner);

    // The components the print routines use, in this order.
    TQuery* Q_Empresa;
    TRDprint* RDprint1;
    TQuery* Q_Relatorio;
    TDBGrid* DBGrid2;
    TQuery* Q_Pedidos;
    TQuery* Q_Verifica_Imprime_Dados;
    TQuery* Q_SIF;
    TRDprint* RDprint2;
    TRadioGroup* AdrockRadioGroup1;
    TEdit* edSerie;
    TEdit* edGrau2;
    TNumEdit* edVias;
    TEdit* edGrau1;
    TEdit* edit_notas;
    TEdit* edit_consignatario;
    TEdit* edit_destino;
    TCheckBox* CheckBox1;
    TDateTimePicker* AdrockDateTimeEdit3;
    TEdit* edtPontoEmbarque;
    TEdit* edtMarca;
    TEdit* edtEstabelecimentoOrigem;
    TEdit* edtRemetente;
    TEdit* edtEmbarcador;
    TCheckBox* CheckBox2;
    TEdit* EdtSIF;
    TDBMemo* DBMemo1;
    TMemo* Memo1;
    TEdit* edObsGeral;
    TEdit* edit_embarcador;
    TEdit* edit_remetente;
    TDateTimePicker* edit_data_emissao;
    // What holds them: the order grid's source and the transfer-split tab.
    TDataSource* DS_Pedidos;
    TPageControl* PageControl1;
    TTabSheet* TabDesdobramento;

    // Public fields, in this order.
    std::int32_t vDeslocamentoColuna = 0;
    bool vImprimeDiversos = false;
    bool vDiversosVerificado = false;
    std::string vConsignatarioAnterior;
    std::string vConsignatarioAtual;
    std::string vDestinoAnterior;
    std::string vDestinoAtual;
    double vTotalQuantidade = 0;
    double vTotalPeso = 0;
    std::string vConsignatario;
    std::string vDestino;
    double vQuantidadeAcumulada = 0;
    double vPesoAcumulado = 0;
    std::int32_t vNumeroDocumento = 0;
    std::int32_t vQtdeSelecionados = 0;
    std::uint32_t vModeloFormulario = 0;

    // Takes the DIVERSOS decision once per print (until the host clears vDiversosVerificado); the
    // current report row's consignee and destination are kept on every call.
    void VerificaDiversos();
    // Carriage returns and line feeds become blanks up to the length of the text trimmed of codes
    // up to 32; the text keeps its length and is not trimmed.
    [[nodiscard]] std::string RemoveQuebraLinha(const std::string& Texto) const;
    // The new-page event of RDprint1: the host's own page header; this form prints nothing.
    void RDprint1NewPage(TObject* Sender);

    // The data blocks the form prints for the framed layouts that call it, on RDprint1 at the page
    // being printed: rows fixed, columns vDeslocamentoColuna plus the form's own; the totals of
    // vTotalQuantidade and vTotalPeso; the consignee's fallback vConsignatarioAnterior and the
    // report's current row. The inspection numbers of Q_SIF, reopened, stand five columns apart.
    // These three first set the totals to the page's running totals under "METODO_C".
    void ImprimeDadosGuiaQuintaro();
    void ImprimeDadosGuiaSenquor();
    void ImprimeDadosCertificadoSenquor();
    // The reduced guide block of the Quintaro and Senquor guides, and the Valdrek guide's: the
    // totals as the host set them, whatever calculo_faturamento says.
    void ImprimeDadosGuiaSimples();
    void ImprimeDadosGuiaValdrek();

protected:
    ~TF_CertificadoInspecao() override;
};
