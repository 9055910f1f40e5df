// The Lunavik sanitary certificate.
#pragma once

class TF_CertificadoInspecao;

void ImpressaoCertificadoSanitarioLunavik(TF_CertificadoInspecao*& Form);
