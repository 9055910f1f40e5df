// The child report lays out through the parent's engine, so its texts measure and page alike.
#include "reports/ppSubRpt.h"

#include <algorithm>

#include "ppEngine.h"

TppChildReport::~TppChildReport() = default;

TppSubReport::TppSubReport(TComponent* owner) : TppComponent(owner), report_(new TppChildReport(this)) {}

TppSubReport::~TppSubReport() = default;

void TppSubReport::Emit(TppEngine& engine, TppBandContent& content) const
{
    // The child is laid out by the parent's engine in its own coordinates; each atom is then moved
    // by this component's Top and Left (texts and images also shift BoxLeft) and moved into the
    // parent's content. Grow never drops below what it already was: a child 80 high in a component
    // 50 high asks for at least 30.
    TppBandContent child = engine.LayoutChild(*report_);
    for (TppAtom& a : child.Atoms) {
        (a.IsText ? a.Text.Y : a.IsImage ? a.Image.Y : a.Shape.Y) += Top();
        if (a.IsText || a.IsImage) {
            (a.IsText ? a.Text.X : a.Image.X) += Left();
            a.BoxLeft += Left();
        } else {
            a.Shape.X += Left();
        }
        content.Atoms.push_back(std::move(a));
    }
    content.Grow = std::max(content.Grow, child.Height - Height());
}
