// The Gavremo_Pradune transit guide: a lot guide.
#pragma once

class TF_CertificadoInspecao;

void ImpressaoGuiaTransitoGavremoPradune(TF_CertificadoInspecao*& Form);
