// TF_CertificadoInspecaoAvulsa: the host's standalone-certificate form, whose items and header
// values the user types; the standalone certificate and guide print from it alone. One class
// declaration for the host and the layouts, as the certificate form's.
#pragma once

#include <string>

#include "framework/KavroShared.h"
#include "textprint/RDprint.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

class TQuery;

class KAVRO_SHARED TF_CertificadoInspecaoAvulsa : public TForm {
public:
    explicit TF_CertificadoInspecaoAvulsa(TComponent* owner);

    TEdit* Edit1;
    TEdit* Edit2;
    TEdit* Edit3;
    TEdit* Edit4;
    TEdit* Edit5;
    TEdit* Edit6;
    TEdit* Edit7;
    TQuery* Q_Certificado_Avulsa;
    TRDprint* RDprint1;
    TEdit* Edit9;
    TEdit* Edit8;
    TQuery* Q_Empresa;
    TEdit* Edit10;
    TEdit* Edit11;
    TEdit* Edit12;
    TEdit* Edit13;
    TEdit* Edit14;
    TEdit* Edit15;
    TMemo* Memo1;

    // As the certificate form's: line breaks become blanks, the text keeps its length.
    [[nodiscard]] std::string RemoveQuebraLinha(const std::string& Texto) const;

protected:
    ~TF_CertificadoInspecaoAvulsa() override;
};
