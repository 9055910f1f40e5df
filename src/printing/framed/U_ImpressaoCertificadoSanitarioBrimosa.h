// The Brimosa sanitary certificate: the wide form, products from row 15 with an optional production
// and validity line under each, the data block on rows 38 to 51 of every page.
#pragma once

class TF_CertificadoInspecao;
struct TEstadoImpressao;

void ImpressaoCertificadoSanitarioBrimosa(TF_CertificadoInspecao*& Form);

// The data block of the Brimosa forms, which the Brimosa guide prints too.
void ImprimeDadosCertificadoBrimosa(TEstadoImpressao& E);
