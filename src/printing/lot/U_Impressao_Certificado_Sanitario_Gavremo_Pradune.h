// The Gavremo_Pradune sanitary certificate: a lot layout.
#pragma once

class TF_CertificadoInspecao;

void ImpressaoCertificadoSanitarioGavremoPradune(TF_CertificadoInspecao*& Form);
