// The Zentaro sanitary certificate: the framed layout on its reference member.
#pragma once

class TF_CertificadoInspecao;

void ImpressaoCertificadoSanitarioZentaro(TF_CertificadoInspecao*& Form);
