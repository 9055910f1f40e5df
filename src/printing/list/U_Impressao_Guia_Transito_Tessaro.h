// The Tessaro transit guide: the list layout on RDprint2 at S17cpp, the company's billing date as
// issue date whatever the form's date, the transfer split's filled edits over the report, the
// plant's inspection number from the installation's settings and the memo's observation cut to 72
// characters.
#pragma once

class TF_CertificadoInspecao;

void ImpressaoGuiaTransitoTessaro(TF_CertificadoInspecao*& Form);
