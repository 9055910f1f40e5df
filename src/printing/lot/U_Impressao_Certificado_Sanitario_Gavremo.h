// The Gavremo sanitary certificate: the lot layout on its reference member.
#pragma once

class TF_CertificadoInspecao;

void ImpressaoCertificadoSanitarioGavremo(TF_CertificadoInspecao*& Form);
