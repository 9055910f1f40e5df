// The Harbelia transit guide: the list layout on RDprint2 at 68 lines of eight to the inch, the
// number of volumes and the packing on the item rows, the company's billing date as issue date, the
// plant's inspection number from the installation's settings and the memo's observation justified
// to 74 characters; the form's DIVERSOS decision is cleared when it ends.
#pragma once

class TF_CertificadoInspecao;

void ImpressaoGuiaTransitoHarbelia(TF_CertificadoInspecao*& Form);
