// Component makers of the screens.
#include "framework/U_Componentes.h"

#include "grid/Column.h"
#include "grid/Grid.h"
#include "grid/TableView.h"
#include "vcl/Buttons.h"
#include "vcl/DBGrids.h"
#include "vcl/StdCtrls.h"

TMenuItem* CriaItemMenu(TComponent* owner, TMenu* menu, const std::string& name, const std::string& caption,
                        const std::string& shortCut)
{
    // The item is owned by `owner` and appended after the menu's existing items; an empty shortCut
    // leaves it with none.
    auto* item = Cria<TMenuItem>(owner, name);
    item->SetCaption(caption);
    if (!shortCut.empty()) {
        item->SetShortCut(TextToShortCut(shortCut));
    }
    menu->Items()->Add(item);
    return item;
}

TLabel* CriaRotulo(TComponent* owner, TWinControl* parent, const std::string& name, const std::string& caption,
                   TWinControl* foco)
{
    auto* rotulo = Cria<TLabel>(owner, parent, name);
    rotulo->SetCaption(caption);
    // Without `foco` the label has no control for its accelerator.
    if (foco != nullptr) {
        rotulo->SetFocusControl(foco);
    }
    return rotulo;
}

TcxGridLevel* CriaNivelGrade(TcxGrid* grade, const std::string& name, TcxCustomGridView* view)
{
    // Takes no owner: the level comes from the grid's own collection, appended after the existing
    // levels.
    TcxGridLevel* nivel = grade->Levels().Add();
    nivel->SetName(name);
    nivel->SetGridView(view);
    return nivel;
}

TcxGridDBColumn* CriaColunaGrade(TcxGridDBTableView* view, const std::string& field, const std::string& caption)
{
    TcxGridDBColumn* coluna = view->CreateColumn();
    // The name joins the view's name and the field: view "tvItens" and field "CODIGO" give
    // "tvItensCODIGO", so a field shown twice in one view gives two columns of one name.
    coluna->SetName(view->Name() + field);
    coluna->DataBinding().SetFieldName(field);
    coluna->SetCaption(caption);
    return coluna;
}

TColumn* CriaColunaDBGrid(TDBGrid* grade, const std::string& field, const std::string& caption)
{
    // The column is added to the grid's collection and given no name.
    TColumn* coluna = grade->Columns().Add();
    coluna->SetFieldName(field);
    coluna->Title().SetCaption(caption);
    return coluna;
}

namespace {

// One stock icon name for each of the 18 glyphs; the empty text after the switch is reached only
// by a value outside the enumeration.
const char* stock(TGlifo glifo)
{
    switch (glifo) {
        case TGlifo::Pesquisa:
            return "search";
        case TGlifo::Primeira:
            return "first";
        case TGlifo::Anterior:
            return "prior";
        case TGlifo::Proxima:
            return "next";
        case TGlifo::Ultima:
            return "last";
        case TGlifo::Inclui:
            return "add";
        case TGlifo::Exclui:
            return "remove";
        case TGlifo::Altera:
            return "change";
        case TGlifo::Expande:
            return "expand";
        case TGlifo::Retrai:
            return "collapse";
        case TGlifo::MarcaTodos:
            return "select-all";
        case TGlifo::DesmarcaTodos:
            return "select-none";
        case TGlifo::InverteSelecao:
            return "invert";
        case TGlifo::Planilha:
            return "spreadsheet";
        case TGlifo::Sobe:
            return "up";
        case TGlifo::Desce:
            return "down";
        case TGlifo::Lojas:
            return "stores";
        case TGlifo::Atualiza:
            return "refresh";
    }
    return "";
}

}  // namespace

// Both overloads set the same stock icon, one for each kind of button.
void DefineGlifo(TSpeedButton* botao, TGlifo glifo)
{
    botao->Glyph().SetStock(stock(glifo));
}

void DefineGlifo(TBitBtn* botao, TGlifo glifo)
{
    botao->Glyph().SetStock(stock(glifo));
}

TSpeedButton* CriaBotaoPesquisa(TComponent* owner, TWinControl* parent, const std::string& name,
                                const std::string& hint)
{
    // The caption stays empty, so the button shows only the glyph.
    auto* botao = CriaBotao<TSpeedButton>(owner, parent, name, "", hint);
    DefineGlifo(botao, TGlifo::Pesquisa);
    return botao;
}

void DispoeEmLinhas(TWinControl* container, std::vector<std::vector<TControl*>> linhas)
{
    // The rows are moved into the container, which keeps them.
    container->SetRows(std::move(linhas));
}
