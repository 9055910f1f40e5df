// The VimaruNorte sanitary certificate: every invoice of the orders chosen in the host's grid on
// pages of its own.
#pragma once

class TF_CertificadoInspecao;

void ImpressaoCertificadoSanitarioVimaruNorte(TF_CertificadoInspecao*& Form);
