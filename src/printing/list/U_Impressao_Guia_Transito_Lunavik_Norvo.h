// The Lunavik_Norvo transit guide.
#pragma once

class TF_CertificadoInspecao;

void ImpressaoGuiaTransitoLunavikNorvo(TF_CertificadoInspecao*& Form);
