// The Senquor sanitary certificate: ten product lines from row 12, its data block printed by the
// host's form.
#pragma once

class TF_CertificadoInspecao;

void ImpressaoCertificadoSanitarioSenquor(TF_CertificadoInspecao*& Form);
