// Speed buttons and bitmap buttons. A speed button with a group index stays down until another of
// its group goes down; a bitmap close button closes its form instead of running OnClick.
#include "vcl/Buttons.h"

#include "vcl/Forms.h"

TSpeedButton::TSpeedButton(TComponent* owner) : TGraphicControl(owner) {}
TSpeedButton::~TSpeedButton() = default;

// Going down with a nonzero group index pushes up every other speed button of the same parent that
// has the same group. It writes their down_ directly, so their SetDown does not run again. Buttons
// of group 0 stay independent.
void TSpeedButton::SetDown(bool v)
{
    down_ = v;
    if (v && groupIndex_ != 0 && Parent() != nullptr) {
        for (int i = 0; i < Parent()->ControlCount(); ++i) {
            auto* other = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
            if (other != nullptr && other != this && other->groupIndex_ == groupIndex_) {
                other->down_ = false;
            }
        }
    }
}

// A grouped button goes down unless it is already down and AllowAllUp lets it go up. Without
// AllowAllUp a second click leaves it down. OnClick then runs through the base.
void TSpeedButton::Click()
{
    if (groupIndex_ != 0) {
        SetDown(down_ && allowAllUp_ ? false : true);
    }
    TGraphicControl::Click();
}

TBitBtn::TBitBtn(TComponent* owner) : TButton(owner) {}
TBitBtn::~TBitBtn() = default;

// The table is indexed by the kind's value, so its entries must follow TBitBtnKind's order.
// Choosing a kind sets Default or Cancel but clears neither when an earlier kind had set it.
void TBitBtn::SetKind(TBitBtnKind k)
{
    kind_ = k;
    struct Look {
        const char* caption;
        TModalResult result;
    };
    static const Look looks[] = {{"", mrNone},        {"OK", mrOk},          {"Cancel", mrCancel}, {"&Help", mrNone},
                                 {"&Yes", mrYes},     {"&No", mrNo},         {"&Close", mrNone},   {"Abort", mrAbort},
                                 {"&Retry", mrRetry}, {"&Ignore", mrIgnore}, {"&All", mrAll}};
    if (k == bkCustom) {
        return;
    }
    SetCaption(looks[k].caption);
    SetModalResult(looks[k].result);
    if (k == bkOK || k == bkYes) {
        SetDefault(true);
    }
    if (k == bkCancel || k == bkNo) {
        SetCancel(true);
    }
}

// A close button with no parent form runs as a plain button: it sets no ModalResult on any form
// and runs OnClick.
void TBitBtn::Click()
{
    if (kind_ == bkClose) {
        if (TCustomForm* form = GetParentForm(this)) {
            form->Close();
            return;
        }
    }
    TButton::Click();
}
