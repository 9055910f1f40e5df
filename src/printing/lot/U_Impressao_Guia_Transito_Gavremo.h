// The Gavremo transit guide: the lot guide on its reference member.
#pragma once

class TF_CertificadoInspecao;

void ImpressaoGuiaTransitoGavremo(TF_CertificadoInspecao*& Form);
