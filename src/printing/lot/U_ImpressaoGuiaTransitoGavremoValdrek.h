// The GavremoValdrek transit guide: a lot guide.
#pragma once

class TF_CertificadoInspecao;

void ImpressaoGuiaTransitoGavremoValdrek(TF_CertificadoInspecao*& Form);
