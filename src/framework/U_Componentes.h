// Component makers of the screens: a component created owned by its form, named and, for a
// control, placed on its parent, in one call. The form's member of the same name takes the result;
// a failure leaves nothing behind that the owner does not free.
#pragma once

#include <string>
#include <vector>

#include "rtl/Component.h"
#include "vcl/Controls.h"
#include "vcl/Menus.h"

class TBitBtn;
class TColumn;
class TDBGrid;
class TLabel;
class TSpeedButton;
class TcxCustomGridView;
class TcxGrid;
class TcxGridDBColumn;
class TcxGridDBTableView;
class TcxGridLevel;

// A control owned by `owner` on `parent` (nullptr: not placed yet).
template <class T>
T* Cria(TComponent* owner, TWinControl* parent, const std::string& name)
{
    auto* component = new T(owner);
    component->SetName(name);
    if (parent != nullptr) {
        component->SetParent(parent);
    }
    return component;
}

// A component without a parent: queries, data sources, menus, dialogs, translators.
template <class T>
T* Cria(TComponent* owner, const std::string& name)
{
    auto* component = new T(owner);
    component->SetName(name);
    return component;
}

// A tool, speed or plain button with its caption and hint.
template <class T>
T* CriaBotao(TComponent* owner, TWinControl* parent, const std::string& name, const std::string& caption,
             const std::string& hint)
{
    T* botao = Cria<T>(owner, parent, name);
    botao->SetCaption(caption);
    botao->SetHint(hint);
    return botao;
}

// A label with its caption; `foco`, when given, is the control its accelerator focuses.
TLabel* CriaRotulo(TComponent* owner, TWinControl* parent, const std::string& name, const std::string& caption,
                   TWinControl* foco = nullptr);

// An item appended to `menu`; shortCut is a key text such as "Ctrl+S" or "Esc", empty for none.
TMenuItem* CriaItemMenu(TComponent* owner, TMenu* menu, const std::string& name, const std::string& caption,
                        const std::string& shortCut = "");

// A level of `grade` named `name` that shows `view`.
TcxGridLevel* CriaNivelGrade(TcxGrid* grade, const std::string& name, TcxCustomGridView* view);

// A column of `view` bound to `field` with its caption, named after the view and the field.
TcxGridDBColumn* CriaColunaGrade(TcxGridDBTableView* view, const std::string& field, const std::string& caption);

// A column of a data grid bound to `field` with its title (the grid then shows only its own columns).
TColumn* CriaColunaDBGrid(TDBGrid* grade, const std::string& field, const std::string& caption);

// What a button shows it does: a glyph of the window system's stock, beside its caption or alone.
enum class TGlifo {
    Pesquisa,
    Primeira,
    Anterior,
    Proxima,
    Ultima,
    Inclui,
    Exclui,
    Altera,
    Expande,
    Retrai,
    MarcaTodos,
    DesmarcaTodos,
    InverteSelecao,
    Planilha,
    Sobe,
    Desce,
    Lojas,
    Atualiza
};
void DefineGlifo(TSpeedButton* botao, TGlifo glifo);
void DefineGlifo(TBitBtn* botao, TGlifo glifo);

// The lookup button beside a field: a speed button with the search glyph.
TSpeedButton* CriaBotaoPesquisa(TComponent* owner, TWinControl* parent, const std::string& name,
                                const std::string& hint = "");

// The rows in which `container` shows the controls it holds: each row a label, what it names and
// what stands beside it (nullptr an empty cell), in columns the window system lines up; a number
// of a data text stands to the right of its column. For the screens the window system's own
// placing does not read right.
void DispoeEmLinhas(TWinControl* container, std::vector<std::vector<TControl*>> linhas);
