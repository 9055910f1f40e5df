// The Kastrel sanitary certificate: the list layout on RDprint1's reduced page, mostly through
// Imp, with the company's billing date as its issue date.
#pragma once

class TF_CertificadoInspecao;

void ImpressaoCertificadoSanitarioKastrel(TF_CertificadoInspecao*& Form);
