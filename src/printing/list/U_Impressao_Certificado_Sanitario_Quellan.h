// The Quellan sanitary certificate: a page per invoice, each invoice closed with its observation
// at the foot of the item area.
#pragma once

class TF_CertificadoInspecao;

void ImpressaoCertificadoSanitarioQuellan(TF_CertificadoInspecao*& Form);
