// The Drovanti transit guide on either of its pre-printed form models: the first (vModeloFormulario
// 0) with nine product lines from row 15, the second with twelve from row 16 and a taller block.
#pragma once

class TF_CertificadoInspecao;

void ImpressaoGuiaTransitoDrovanti(TF_CertificadoInspecao*& Form);
