// Styles, the style repository and the custom-draw canvas.
#include "grid/Styles.h"

TcxStyle::~TcxStyle() = default;
TcxStyleRepository::~TcxStyleRepository() = default;
TcxCanvas::~TcxCanvas() = default;

TcxStyle* TcxStyleRepository::CreateStyle()
{
    return new TcxStyle(this);
}
