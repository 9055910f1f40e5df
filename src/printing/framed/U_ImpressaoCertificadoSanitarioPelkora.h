// The Pelkora sanitary certificate: eleven product lines from row 12, the block below them on every
// page.
#pragma once

class TF_CertificadoInspecao;

void ImpressaoCertificadoSanitarioPelkora(TF_CertificadoInspecao*& Form);
