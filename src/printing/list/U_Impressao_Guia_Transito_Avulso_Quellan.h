// The standalone transit guide: items and values typed into the host's standalone form.
#pragma once

class TF_CertificadoInspecaoAvulsa;

void ImpressaoGuiaTransitoAvulsoQuellan(TF_CertificadoInspecaoAvulsa*& Form);
