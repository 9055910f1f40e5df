// The QuintaroMorbesca transit guide: twelve product lines from row 11, the data block on rows 24
// to 36 of every page with the inspection numbers of the document's lots.
#pragma once

class TF_CertificadoInspecao;

void ImpressaoGuiaTransitoQuintaroMorbesca(TF_CertificadoInspecao*& Form);
