// The Quellan transit guide: every invoice of the orders chosen in the host's grid on pages of its
// own, the memo's observation with its " X" filler.
#pragma once

class TF_CertificadoInspecao;

void ImpressaoGuiaTransitoQuellan(TF_CertificadoInspecao*& Form);
