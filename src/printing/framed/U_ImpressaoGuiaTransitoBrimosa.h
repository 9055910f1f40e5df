// The Brimosa transit guide: the Brimosa certificate's wide form for a guide, one frame row less
// for products.
#pragma once

class TF_CertificadoInspecao;

void ImpressaoGuiaTransitoBrimosa(TF_CertificadoInspecao*& Form);
