// Component makers of the screens.
#include "framework/U_Componentes.h"

#include "grid/Column.h"
#include "grid/Grid.h"
#include "grid/TableView.h"
#include "vcl/DBGrids.h"
#include "vcl/StdCtrls.h"

TMenuItem* CriaItemMenu(TComponent* owner, TMenu* menu, const std::string& name, const std::string& caption,
                        const std::string& shortCut)
{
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
    if (foco != nullptr) {
        rotulo->SetFocusControl(foco);
    }
    return rotulo;
}

TcxGridLevel* CriaNivelGrade(TcxGrid* grade, const std::string& name, TcxCustomGridView* view)
{
    TcxGridLevel* nivel = grade->Levels().Add();
    nivel->SetName(name);
    nivel->SetGridView(view);
    return nivel;
}

TcxGridDBColumn* CriaColunaGrade(TcxGridDBTableView* view, const std::string& field, const std::string& caption)
{
    TcxGridDBColumn* coluna = view->CreateColumn();
    coluna->SetName(view->Name() + field);
    coluna->DataBinding().SetFieldName(field);
    coluna->SetCaption(caption);
    return coluna;
}

TColumn* CriaColunaDBGrid(TDBGrid* grade, const std::string& field, const std::string& caption)
{
    TColumn* coluna = grade->Columns().Add();
    coluna->SetFieldName(field);
    coluna->Title().SetCaption(caption);
    return coluna;
}
