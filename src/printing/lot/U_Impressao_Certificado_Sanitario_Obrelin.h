// The Obrelin sanitary certificate: a lot layout.
#pragma once

class TF_CertificadoInspecao;

void ImpressaoCertificadoSanitarioObrelin(TF_CertificadoInspecao*& Form);
