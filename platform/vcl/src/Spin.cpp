// The whole-number edit.
#include "vcl/Spin.h"

#include <string>

#include "rtl/SysUtils.h"

TSpinEdit::TSpinEdit(TComponent* owner) : TCustomEdit(owner)
{
    SetText("0");
}

TSpinEdit::~TSpinEdit() = default;

// Clamps only when a real range is set, that is when maxValue_ is above minValue_; otherwise the
// value passes through unchanged.
int TSpinEdit::bounded(long long v) const
{
    if (maxValue_ > minValue_) {
        if (v < minValue_) {
            return minValue_;
        }
        if (v > maxValue_) {
            return maxValue_;
        }
    }
    return static_cast<int>(v);
}

int TSpinEdit::Value() const
{
    int v = 0;
    // Text that is not a whole number reads as minValue_; with min 0 and max 10, the text "15"
    // reads as 10.
    if (!TryStrToInt(Trim(Text()), v)) {
        return minValue_;
    }
    return bounded(v);
}

void TSpinEdit::SetValue(int v)
{
    SetText(IntToStr(bounded(v)));
}

void TSpinEdit::DefaultKeyDown(Word& key, TShiftState shift)
{
    if (key == VK_UP || key == VK_DOWN) {
        // Steps in long long and then clamps. Zeroing key keeps the base edit from also handling
        // the key.
        SetValue(bounded(static_cast<long long>(Value()) + (key == VK_UP ? increment_ : -increment_)));
        key = 0;
        return;
    }
    TCustomEdit::DefaultKeyDown(key, shift);
}
