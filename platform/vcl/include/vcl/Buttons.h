// Speed buttons (no focus of their own, clicked from code even when disabled) and bitmap buttons
// whose kind gives the caption and the modal result.
#pragma once

#include "vcl/Controls.h"
#include "vcl/Export.h"
#include "vcl/Graphics.h"
#include "vcl/StdCtrls.h"

class VCL_API TSpeedButton : public TGraphicControl {
public:
    explicit TSpeedButton(TComponent* owner);
    ~TSpeedButton() override;

    // With a group index the button stays down; the others of the group come up.
    void Click() override;
    [[nodiscard]] bool Flat() const { return flat_; }
    void SetFlat(bool v) { flat_ = v; }
    [[nodiscard]] bool Down() const { return down_; }
    void SetDown(bool v);
    [[nodiscard]] int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int v) { groupIndex_ = v; }
    [[nodiscard]] bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool v) { allowAllUp_ = v; }
    TPicture& Glyph() { return glyph_; }
    [[nodiscard]] int NumGlyphs() const { return numGlyphs_; }
    void SetNumGlyphs(int n) { numGlyphs_ = n; }
    [[nodiscard]] bool Transparent() const { return transparent_; }
    void SetTransparent(bool v) { transparent_ = v; }

private:
    bool flat_ = false;
    bool down_ = false;
    int groupIndex_ = 0;
    bool allowAllUp_ = false;
    TPicture glyph_;
    int numGlyphs_ = 1;
    bool transparent_ = true;
};

enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };

class VCL_API TBitBtn : public TButton {
public:
    explicit TBitBtn(TComponent* owner);
    ~TBitBtn() override;

    [[nodiscard]] TBitBtnKind Kind() const { return kind_; }
    // Sets the caption and modal result of that kind; OK and Yes become default, Cancel and No cancel.
    void SetKind(TBitBtnKind k);
    // A close button closes its form instead of running OnClick.
    void Click() override;
    TPicture& Glyph() { return glyph_; }

private:
    TBitBtnKind kind_ = bkCustom;
    TPicture glyph_;
};
