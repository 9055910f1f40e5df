// The Restova sanitary certificate: a lot layout that sets its own page.
#pragma once

class TF_CertificadoInspecao;

void ImpressaoCertificadoSanitarioRestova(TF_CertificadoInspecao*& Form);
