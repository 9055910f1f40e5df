// The Vimaru transit guide, printed from the per-product composition statement.
#pragma once

class TF_CertificadoInspecao;
class TQuery;

void ImpressaoGuiaTransitoVimaru(TF_CertificadoInspecao*& Form);

// The report replaced by the per-product composition statement: closed, its SQL cleared, the
// whole statement added as one line, opened. Its rows come by product code; NOTAS is the lowest
// invoice number of the result, or the lowest, " a " and the highest.
void MontaRelatorioComposicaoVimaru(TQuery& Relatorio);
