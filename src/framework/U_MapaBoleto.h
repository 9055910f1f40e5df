// The field maps of the boleto API integration: five string lists whose entries pair a key with a
// TDeDadosParaJSON the list owns. Built when the library loads and released when it unloads.
#pragma once

#include "framework/U_DeDadosParaJSON.h"
#include "rtl/Classes.h"

// Title fields, keyed by the dataset column (empty for API fields without a column).
extern TStringList* MapaTituloBoleto;
// The print kind, keyed by the dataset column.
extern TStringList* MapaImpressaoBoleto;
// Issuer, bank account and bank agreement fields, keyed by the API field name.
extern TStringList* MapaCedente;
extern TStringList* MapaConta;
extern TStringList* MapaConvenio;

// Load and unload of the maps; the library runs them itself, and a second call of either does
// nothing more.
void InicializaMapasBoleto();
void FinalizaMapasBoleto();
