// Component makers of the screens.
#include "framework/U_Componentes.h"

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
