// The Valdrek transit guide: nine product lines from row 15, its data block printed by the host's
// form, the order's observation added to Memo1 for the print.
#pragma once

class TF_CertificadoInspecao;

void ImpressaoGuiaTransitoValdrek(TF_CertificadoInspecao*& Form);
