// The Gavremo_Colvenar sanitary certificate: a lot layout.
#pragma once

class TF_CertificadoInspecao;

void ImpressaoCertificadoSanitarioGavremoColvenar(TF_CertificadoInspecao*& Form);
