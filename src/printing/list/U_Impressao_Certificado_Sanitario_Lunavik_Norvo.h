// The Lunavik_Norvo sanitary certificate.
#pragma once

class TF_CertificadoInspecao;

void ImpressaoCertificadoSanitarioLunavikNorvo(TF_CertificadoInspecao*& Form);
