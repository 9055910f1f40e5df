// Component makers of the screens.
#include "framework/U_Componentes.h"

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
