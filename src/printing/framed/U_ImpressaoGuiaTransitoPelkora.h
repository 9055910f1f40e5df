// The Pelkora transit guide: twelve product lines from row 12, the block from the row under them on
// every page.
#pragma once

class TF_CertificadoInspecao;

void ImpressaoGuiaTransitoPelkora(TF_CertificadoInspecao*& Form);
