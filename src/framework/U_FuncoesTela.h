// Screen tools: enable or lock every input control inside a container in one call, F3 on a lookup
// field, the focus, a refusal, export a grid to an XLS or XLSX file the user chooses, and keep the
// check boxes of a screen per database user (KAVRO.PREFERENCIA_USUARIO). None keeps state between
// calls.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "vcl/Dialogs.h"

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
// F3 runs the lookup whatever its button's state: the lookup itself sees to what it needs.
void PesquisaComF3(std::uint16_t key, const std::function<void()>& pesquisa);
// The focus goes to the control only when it can take it (shown and enabled); nullptr is none.
void FocaSePuder(TWinControl* controle);
// The focus goes to the first control of the list that can take it; that control, or nullptr
// when none can. A null entry is passed over.
TWinControl* FocaPrimeiro(std::initializer_list<TWinControl*> controles);
// The same, where a control whose SetFocus fails (the focused control's exit refuses to let go) is
// passed over like one that cannot take the focus.
TWinControl* FocaPrimeiroQueAceite(std::initializer_list<TWinControl*> controles);

// A refusal: the message, then Abort, so the action stops without an error box of its own. This
// one is MessageDlg of that type with OK alone; then, when `foco` is given, the focus goes to it if
// it can take it.
[[noreturn]] void Recusa(const std::string& texto, TMsgDlgType tipo, TWinControl* foco = nullptr);
// The same with `depois` run between the message and the abort: what the screen puts right before
// the action stops (a field opened again, the focus moved, its flags put back).
[[noreturn]] void Recusa(const std::string& texto, TMsgDlgType tipo, const std::function<void()>& depois);
// The application's message box with that title and those MB_ flags; `depois`, when given, runs
// between the message and the abort.
[[noreturn]] void Recusa(const std::string& texto, const std::string& titulo, unsigned flags,
                         const std::function<void()>& depois = {});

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
