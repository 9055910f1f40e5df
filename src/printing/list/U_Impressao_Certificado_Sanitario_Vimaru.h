// The Vimaru sanitary certificate: the list layout on its reference member.
#pragma once

class TF_CertificadoInspecao;

void ImpressaoCertificadoSanitarioVimaru(TF_CertificadoInspecao*& Form);
