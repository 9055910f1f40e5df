// Screen tools: enable or lock every input control inside a container in one call, F3 on a lookup
// field, export a grid
// to an XLS or XLSX file the user chooses, and keep the check boxes of a screen per database user
// (KAVRO.PREFERENCIA_USUARIO). None keeps state between calls.
#pragma once

#include <cstdint>
#include <string>

class TWinControl;
class TGroupBox;
class TcxGrid;
class TSpeedButton;

// Children first, then the control by the first kind it is: edits become read-only, other edit
// controls, buttons, radio groups, check boxes, date edits, lookup combos and grids are enabled
// or disabled; everything else (labels, panels, page controls) is left as it is.
void HabilitaControles(TWinControl* Container, bool Habilita);

// F3 in a lookup field clicks its button while the button may be used.
void ClicaComF3(std::uint16_t key, TSpeedButton* botao);
// The focus goes to the control only when it can take it (shown and enabled).
void FocaSePuder(TWinControl* controle);

// The export file the user chose, or "" when the dialog was cancelled or an existing file is not
// to be replaced.
[[nodiscard]] std::string EscolheArquivoExportacao();
// ".XLS" and ".XLSX" (without case) export every record; another extension fails with
// "Extensão de arquivo não suportada!" and writes nothing.
void ExportaGridExcel(TcxGrid* Grid);

// The user's private temporary folder, ending with the folder separator.
[[nodiscard]] std::string PastaTemporaria();

// Form names a screen: letters, digits, "_", "-" and "."; any other name is refused before a
// statement runs or a file is written.
void GravaPreferenciasForm(const std::string& Form, TGroupBox* Caixa);
void LePreferenciasForm(const std::string& Form, TGroupBox* Caixa);
