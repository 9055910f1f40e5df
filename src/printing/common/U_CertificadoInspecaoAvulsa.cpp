// The standalone-certificate form: labelled edits, the item query and its own text printer.
#include "printing/common/U_CertificadoInspecaoAvulsa.h"

#include "db/Query.h"
#include "framework/U_Componentes.h"
#include "framework/U_FuncoesBanco.h"
#include "printing/common/U_FormatosImpressao.h"

// Each table entry pairs the member to fill with its component name and the label text; the loop
// creates the edits in table order (Edit9 before Edit8), and Edit11 gets an empty hint.
TF_CertificadoInspecaoAvulsa::TF_CertificadoInspecaoAvulsa(TComponent* owner) : TForm(owner)
{
    SetName("F_CertificadoInspecaoAvulsa");
    SetCaption("Certificado Inspeção Avulsa");
    struct TEditRotulado {
        TEdit** edit;
        const char* nome;
        const char* rotulo;  // the label the user sees beside it, kept as its hint
    };
    const TEditRotulado edits[] = {
        {&Edit1, "Edit1", "Marca ou Letreiro:"},
        {&Edit2, "Edit2", "Consignatário:"},
        {&Edit3, "Edit3", "Meio de Transporte:"},
        {&Edit4, "Edit4", "Destino:"},
        {&Edit5, "Edit5", "Hora de Lacração do veículo:"},
        {&Edit6, "Edit6", "Nº dop Lacre:"},
        {&Edit7, "Edit7", "Quantidade de via(s):"},
        {&Edit9, "Edit9", "Série"},
        {&Edit8, "Edit8", "Nota Fiscal Nº "},
        {&Edit10, "Edit10", "Graus"},
        {&Edit11, "Edit11", ""},
        {&Edit12, "Edit12", "Ponto de Embarque:"},
        {&Edit13, "Edit13", "Remetente:"},
        {&Edit14, "Edit14", "Estabelecimento de Origem:"},
        {&Edit15, "Edit15", "Embarcador:"},
    };
    for (const TEditRotulado& e : edits) {
        *e.edit = Cria<TEdit>(this, this, e.nome);
        (*e.edit)->SetHint(e.rotulo);
    }
    // The item query only receives its statement here and is not opened; when the print runs on
    // the standalone form, TEstadoImpressao::Relatorio reads DESCRICAO, PESO, VOLUME and NATUREZA
    // from it.
    Q_Certificado_Avulsa = CriaQuery(this, "Q_Certificado_Avulsa");
    Q_Certificado_Avulsa->SQL().Add("SELECT DESCRICAO, PESO, VOLUME, NATUREZA FROM KAVRO_VEN.TEMP_CERTIFICADO_AVULSA");
    // Q_Empresa is created without any SQL.
    Q_Empresa = CriaQuery(this, "Q_Empresa");
    RDprint1 = Cria<TRDprint>(this, "RDprint1");
    // The page is 44 rows by 136 columns in the S17cpp font; the standalone layouts place their
    // lines within these bounds.
    RDprint1->SetTamanhoQteLinhas(44);
    RDprint1->SetTamanhoQteColunas(136);
    RDprint1->SetFonteTamanhoPadrao(S17cpp);
    Memo1 = Cria<TMemo>(this, this, "Memo1");
    Memo1->SetHint("Observação");
}

TF_CertificadoInspecaoAvulsa::~TF_CertificadoInspecaoAvulsa() = default;

std::string TF_CertificadoInspecaoAvulsa::RemoveQuebraLinha(const std::string& Texto) const
{
    // Delegates to TrocaQuebrasDeLinha.
    return TrocaQuebrasDeLinha(Texto);
}
