// The Lunavik transit guide.
#pragma once

class TF_CertificadoInspecao;

void ImpressaoGuiaTransitoLunavik(TF_CertificadoInspecao*& Form);
