// The Fonsaro transit guide: a lot guide that sets its own page.
#pragma once

class TF_CertificadoInspecao;

void ImpressaoGuiaTransitoFonsaro(TF_CertificadoInspecao*& Form);
