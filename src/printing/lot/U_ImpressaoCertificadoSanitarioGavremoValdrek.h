// The GavremoValdrek sanitary certificate: a lot layout.
#pragma once

class TF_CertificadoInspecao;

void ImpressaoCertificadoSanitarioGavremoValdrek(TF_CertificadoInspecao*& Form);
