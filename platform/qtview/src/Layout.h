// Where the controls go: the model's bounds where it gives them, the alignment of the original
// (top, bottom, left, right, then client, each taking its edge of the room the ones before it
// left), and, where the model gives no size, a size from the control's kind, caption and contents.
// Controls without a position are stacked down the free room, a label beside the control after it.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

#include <vector>

#include "vcl/ComCtrls.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"

namespace qtview_detail {

struct TPlaced {
    TControl* control = nullptr;
    QRect rect;
};

// The size a control takes where the model gives none.
[[nodiscard]] QSize NaturalSize(const TControl& control);
// The model's width and height, the natural ones where they are 0.
[[nodiscard]] QSize DesignedSize(const TControl& control);
// The client area of a form's window as designed.
[[nodiscard]] QSize FormClientSize(const TCustomForm& form);
// The least client area of a form's window: every control in sight, and three rows of each grid.
[[nodiscard]] QSize FormMinimumSize(const TCustomForm& form);
// The height the form's controls need at `width`.
[[nodiscard]] int FormContentHeight(const TCustomForm& form, int width);
// The room aligned children leave at the container's edges (bevels, a group's caption).
[[nodiscard]] QMargins AlignInsets(const TWinControl& container);
// The height of a page control's tabs.
[[nodiscard]] int TabHeight(const TPageControl& pages);
// Where each shown child of `container` goes when the container is `size` big.
[[nodiscard]] std::vector<TPlaced> Arrange(const TWinControl& container, QSize size);

// While one lives, what is measured is kept: the controls do not change while a form is laid out.
class TLayoutPass {
public:
    TLayoutPass();
    ~TLayoutPass();
    TLayoutPass(const TLayoutPass&) = delete;
    TLayoutPass& operator=(const TLayoutPass&) = delete;

private:
    bool outer_;
};

}  // namespace qtview_detail
