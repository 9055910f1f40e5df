// The Drovanti sanitary certificate: ten product lines from row 14, the block below them on every
// page.
#pragma once

class TF_CertificadoInspecao;

void ImpressaoCertificadoSanitarioDrovanti(TF_CertificadoInspecao*& Form);
