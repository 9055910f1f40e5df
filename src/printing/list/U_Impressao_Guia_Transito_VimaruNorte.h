// The VimaruNorte transit guide: the report as the host opened it, every block value from the
// report row, the parameter edits and the DIVERSOS decision; the memo's observation with its " X"
// filler in eight display lines.
#pragma once

class TF_CertificadoInspecao;

void ImpressaoGuiaTransitoVimaruNorte(TF_CertificadoInspecao*& Form);
