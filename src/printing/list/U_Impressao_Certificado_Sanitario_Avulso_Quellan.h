// The standalone sanitary certificate: items and values typed into the host's standalone form.
#pragma once

class TF_CertificadoInspecaoAvulsa;

void ImpressaoCertificadoSanitarioAvulsoQuellan(TF_CertificadoInspecaoAvulsa*& Form);
