// TNumEdit: a one-line edit for one number. The number lives only in the text: reading Value
// parses the text every time, writing it replaces the text. Focused, it shows the plain number
// for typing and filters the keys; unfocused, it paints the number formatted, with thousands
// separators when ShowSeparator is on. Its text never scrolls: typing stops when it fills the box,
// and it stands where Alignment puts it while typing too. Leaving it checks the range and keeps
// the focus when it fails. The host's forms use this class too.
#pragma once

#include <functional>
#include <string>

#include "framework/KavroShared.h"
#include "vcl/StdCtrls.h"

class KAVRO_SHARED TNumEdit : public TCustomEdit {
public:
    explicit TNumEdit(TComponent* owner);
    ~TNumEdit() override;

    [[nodiscard]] TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment a);
    [[nodiscard]] unsigned char Decimals() const { return decimals_; }
    void SetDecimals(unsigned char d);
    [[nodiscard]] long double MaxValue() const { return maxValue_; }
    void SetMaxValue(long double v) { maxValue_ = v; }
    [[nodiscard]] long double MinValue() const { return minValue_; }
    void SetMinValue(long double v) { minValue_ = v; }
    [[nodiscard]] bool ShowSeparator() const { return showSeparator_; }
    void SetShowSeparator(bool v);
    // The text's digits and its first decimal separator, negative when it starts with "-"; 0 for a
    // text with no digit or equal to the control's name. Never fails.
    [[nodiscard]] long double Value() const;
    // Fixed notation with Decimals places, halves away from zero, no thousands separators.
    void SetValue(long double v);

    // Raised instead of the beep when leaving the control finds the value out of range.
    TNotifyEvent OnOutOfRange;

    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

protected:
    void KeyPress(Char& key) override;
    void FocusEnter() override;
    void FocusExit() override;
    void Paint(TCanvas& canvas) override;

private:
    [[nodiscard]] std::string fixedText(long double v) const;
    [[nodiscard]] bool DentroDosLimites();
    void TrataTecla(Char& key);
    void FiltraTecla(Char& key);
    void InverteSinal(Char& key);
    void PosicionaDecimal(Char& key);
    void LimitaDecimais(Char& key);
    void PintaValor(TCanvas& canvas);
    void MargensTexto(int& horizontal, int& vertical) const;
    [[nodiscard]] bool allSelected() const;

    TAlignment alignment_ = taRightJustify;
    unsigned char decimals_ = 2;
    long double maxValue_ = 0;
    long double minValue_ = 0;
    bool showSeparator_ = true;
};
