// The Quintaro transit guide: twelve product lines from row 11, its data block printed by the
// host's form.
#pragma once

class TF_CertificadoInspecao;

void ImpressaoGuiaTransitoQuintaro(TF_CertificadoInspecao*& Form);
