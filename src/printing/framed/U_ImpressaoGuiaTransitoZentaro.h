// The Zentaro transit guide: the framed layout with ten product lines from row 15 whatever the
// products are, its block on rows 26 to 36 of every page.
#pragma once

class TF_CertificadoInspecao;

void ImpressaoGuiaTransitoZentaro(TF_CertificadoInspecao*& Form);
