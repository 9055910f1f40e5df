// TSpinEdit: an edit of a whole number with up and down steps. Value reads the text (MinValue when
// it is not a number), and, when MaxValue is above MinValue, holds it between the two.
#pragma once

#include "vcl/StdCtrls.h"

class VCL_API TSpinEdit : public TCustomEdit {
public:
    explicit TSpinEdit(TComponent* owner);
    ~TSpinEdit() override;

    [[nodiscard]] int Value() const;
    void SetValue(int v);
    [[nodiscard]] int MinValue() const { return minValue_; }
    void SetMinValue(int v) { minValue_ = v; }
    [[nodiscard]] int MaxValue() const { return maxValue_; }
    void SetMaxValue(int v) { maxValue_ = v; }
    [[nodiscard]] int Increment() const { return increment_; }
    void SetIncrement(int v) { increment_ = v; }

protected:
    void DefaultKeyDown(Word& key, TShiftState shift) override;

private:
    [[nodiscard]] int bounded(long long v) const;
    int minValue_ = 0;
    int maxValue_ = 0;
    int increment_ = 1;
};
