// The Senquor transit guide: nine product lines from row 13, its data block printed by the host's
// form.
#pragma once

class TF_CertificadoInspecao;

void ImpressaoGuiaTransitoSenquor(TF_CertificadoInspecao*& Form);
