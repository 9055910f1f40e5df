// The numeric edit. The key steps run in a fixed order (filter, sign, decimal separator, decimal
// limit) and any of them may drop the key; a refused key beeps and types nothing.
#include "framework/NumEdit.h"

#include <cmath>

#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"
#include "vcl/WinApi.h"

namespace {

// The control codes of Ctrl+C, Backspace, Ctrl+V and Ctrl+X: the only keys the filter lets through
// besides digits, the minus sign and the decimal separator.
constexpr Char kCtrlC = 3;
constexpr Char kBackspace = 8;
constexpr Char kCtrlV = 22;
constexpr Char kCtrlX = 24;

// Goes through unsigned char so a separator byte above 127 keeps its code and does not sign-extend
// into a different character.
Char separador()
{
    return static_cast<Char>(static_cast<unsigned char>(FormatSettings.DecimalSeparator));
}

// Only the ASCII digits count; any other digit character is dropped by Value and refused by the
// key filter.
bool digito(Char c)
{
    return c >= U'0' && c <= U'9';
}

// A rounded zero keeps no sign: "-0,00" is never shown.
std::string semZeroNegativo(std::string text)
{
    // A text with a minus sign and no nonzero digit loses the sign: "-0,00" becomes "0,00", while
    // "-0,01" keeps it.
    if (!text.empty() && text[0] == '-' && text.find_first_of("123456789") == std::string::npos) {
        text.erase(0, 1);
    }
    return text;
}

}  // namespace

TNumEdit::TNumEdit(TComponent* owner) : TCustomEdit(owner)
{
    // The window's styles: its text never scrolls, and sits where Alignment puts it while typing too.
    SetAutoHScroll(false);
    // Hands the default alignment to the window at once, since SetAlignment returns early when the
    // value is unchanged and would never push it.
    TCustomEdit::SetAlignment(alignment_);
}

TNumEdit::~TNumEdit() = default;

std::string TNumEdit::fixedText(long double v) const
{
    // Precision 20 with ffFixed gives the number with exactly decimals_ places, no thousands
    // separators; FocusEnter and SetValue write the text through here.
    return semZeroNegativo(FloatToStrF(static_cast<double>(v), ffFixed, 20, decimals_));
}

long double TNumEdit::Value() const
{
    const std::string text = Text();
    // A text equal to the control's name reads as 0, whatever digits the name holds.
    if (!Name().empty() && text == Name()) {
        return 0;
    }
    const std::u32string chars = ToUtf32(text);
    // Starts from "0" so an empty or digitless text still parses; only digits and the first
    // separator are kept, and thousands separators and the sign are skipped. With ',' as
    // separator, "-1.234,50" gives "01234,50", read as 1234.5 and then negated.
    std::string digits = "0";
    bool temSeparador = false;
    for (Char c : chars) {
        if (digito(c)) {
            digits += static_cast<char>(c);
        } else if (c == separador() && !temSeparador) {
            digits += FormatSettings.DecimalSeparator;
            temSeparador = true;
        }
    }
    long double v = StrToFloatDef(digits, 0);
    if (digits != "0" && !chars.empty() && chars[0] == U'-') {
        v = -v;
    }
    return v == 0 ? 0 : v;  // a negative zero reads as 0
}

void TNumEdit::SetValue(long double v)
{
    SetText(fixedText(v));
    // With the focus on the control, the new text is selected so the next key replaces it.
    if (Focused()) {
        SelectAll();
    }
}

void TNumEdit::SetDecimals(unsigned char d)
{
    // The value is read at the old precision before decimals_ changes, then rewritten at the new
    // one: 1,236 with 3 places becomes 1,24 with 2.
    const long double v = Value();
    decimals_ = d;
    SetValue(v);
}

void TNumEdit::SetShowSeparator(bool v)
{
    // Only stored; the unfocused painting reads it, and the typed text never shows separators.
    showSeparator_ = v;
}

void TNumEdit::SetAlignment(TAlignment a)
{
    if (a == alignment_) {
        return;
    }
    alignment_ = a;
    // The window style follows too, so the text stands the same way while typing.
    TCustomEdit::SetAlignment(a);
    if (Focused()) {
        SelectAll();
    }
}

bool TNumEdit::allSelected() const
{
    const int length = Length(Text());
    // An empty text never counts as all selected, so a key on an empty edit still goes through the
    // sign and separator steps.
    return length > 0 && SelLength() == length;
}

// ---------------------------------------------------------------------------------------------
// Focus and mouse

void TNumEdit::FocusEnter()
{
    // Rewrites the text as the plain fixed number, dropping whatever Value skipped, then selects
    // it so typing replaces it.
    SetText(fixedText(Value()));
    TCustomEdit::FocusEnter();
    SelectAll();
}

void TNumEdit::FocusExit()
{
    // When the value is out of range the base's exit is skipped; DentroDosLimites has already
    // taken the focus back.
    if (DentroDosLimites()) {
        TCustomEdit::FocusExit();
    }
}

bool TNumEdit::DentroDosLimites()
{
    // Both limits at zero mean no range is checked. The range is inclusive: with 1 to 10, 10
    // passes and 10,01 fails.
    if (minValue_ == 0 && maxValue_ == 0) {
        return true;
    }
    const long double v = Value();
    if (minValue_ <= v && v <= maxValue_) {
        return true;
    }
    // The handler replaces the beep; either way the text is selected and the focus kept.
    if (OnOutOfRange) {
        OnOutOfRange(this);
    } else {
        MessageBeep(0);
    }
    SelectAll();
    SetFocus();
    return false;
}

void TNumEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    // The focus is read before the base call can give it; only a left click that brings the focus
    // selects all, while a click inside a focused edit just places the caret.
    const bool tinhaFoco = Focused();
    TCustomEdit::MouseDown(button, shift, x, y);
    if (button == mbLeft && !tinhaFoco) {
        SelectAll();
    }
}

// ---------------------------------------------------------------------------------------------
// Keys

void TNumEdit::KeyPress(Char& key)
{
    // The base handles the key first; each step below runs only while the key is not zeroed, so a
    // dropped key skips the rest.
    TCustomEdit::KeyPress(key);
    TrataTecla(key);
}

void TNumEdit::TrataTecla(Char& key)
{
    if (key != 0) {
        FiltraTecla(key);
    }
    if (key == U'-') {
        InverteSinal(key);
    }
    // The filter has already turned '.' and ',' into the locale separator, so this compares
    // against the mapped key.
    if (key != 0 && key == separador()) {
        PosicionaDecimal(key);
    }
    if (key != 0) {
        LimitaDecimais(key);
    }
}

void TNumEdit::FiltraTecla(Char& key)
{
    if (key == U',' || key == U'.') {
        // Either key types the locale's separator, whichever of the two it is.
        key = separador();
    }
    bool aceita = key == kCtrlC || key == kBackspace || key == kCtrlV || key == kCtrlX || digito(key) || key == U'-' ||
                  key == separador();
    // With a negative value and the caret at the very start, only '-' is taken, Backspace included
    // among the refused keys.
    if (aceita && Value() < 0 && SelStart() == 0 && SelLength() == 0) {
        aceita = key == U'-';  // nothing may be typed before the sign
    }
    if (aceita && key == separador() && decimals_ == 0) {
        aceita = false;
    }
    if (!aceita) {
        MessageBeep(0);
        key = 0;
    }
}

void TNumEdit::InverteSinal(Char& key)
{
    // When the value is 0 the text is left as it is but the key is still dropped below.
    if (allSelected()) {
        return;  // the sign replaces the text
    }
    const long double v = Value();
    const int caret = SelStart();
    std::u32string chars = ToUtf32(Text());
    if (v > 0) {
        // The caret stays on the same digit: "12|3" becomes "-12|3" with the caret moved from 2 to
        // 3.
        SetText(FromUtf32(U"-" + chars));
        SetSelStart(caret + 1);
    } else if (v < 0) {
        // Value is negative only when the text starts with '-', so removing the first character
        // removes the sign.
        SetText(FromUtf32(chars.substr(1)));
        SetSelStart(caret > 0 ? caret - 1 : 0);
    }
    key = 0;
}

void TNumEdit::PosicionaDecimal(Char& key)
{
    if (allSelected()) {
        return;
    }
    const std::u32string chars = ToUtf32(Text());
    const size_t at = chars.find(separador());
    // With a separator already there, the key only moves the caret just after it: in "12,50" it
    // jumps to before the 5.
    if (at != std::u32string::npos) {
        SetSelStart(static_cast<int>(at) + 1);
        key = 0;
        return;
    }
    const int caret = SelStart();
    // Otherwise the separator is typed at the caret, and the text after it is first cut to
    // decimals_ characters: "12345" with the caret at 2 and 2 places becomes "1234", then "12,34".
    if (caret + decimals_ < static_cast<int>(chars.size())) {
        SetText(FromUtf32(chars.substr(0, static_cast<size_t>(caret + decimals_))));
        SetSelStart(caret);
    }
}

void TNumEdit::LimitaDecimais(Char& key)
{
    // What types into the text (a digit, or a paste) takes a decimal place; Backspace, and the copy
    // and cut keys, which type nothing, pass untouched.
    if ((!digito(key) && key != kCtrlV) || SelLength() > 0) {
        return;
    }
    std::u32string chars = ToUtf32(Text());
    const size_t at = chars.find(separador());
    const int caret = SelStart();
    // Only a key typed after the separator is limited; digits before it are free.
    if (at == std::u32string::npos || caret <= static_cast<int>(at)) {
        return;
    }
    // With fewer places than decimals_, the key just adds one.
    if (static_cast<int>(chars.size() - at - 1) < decimals_) {
        return;
    }
    // At full places with the caret inside them, the last digit is dropped so the key takes its
    // place: "1,25" with the caret after the comma and a 9 typed gives "1,92". At the end it beeps
    // instead.
    if (caret < static_cast<int>(chars.size())) {
        chars.pop_back();
        SetText(FromUtf32(chars));
        SetSelStart(caret);
        return;
    }
    MessageBeep(0);
    key = 0;
}

// ---------------------------------------------------------------------------------------------
// Painting

void TNumEdit::MargensTexto(int& horizontal, int& vertical) const
{
    int borda = 0;
    if (BorderStyle() == bsSingle) {
        // The border takes 1 pixel in 3D and 2 when flat, none without a single border; the left
        // margin adds to the horizontal offset.
        borda = Ctl3D() ? 1 : 2;
    }
    horizontal = LeftMargin() + borda;
    vertical = borda;
}

void TNumEdit::Paint(TCanvas& canvas)
{
    // Focused, the edit paints its own typed text; unfocused, the value is painted formatted
    // instead.
    if (Focused()) {
        TCustomEdit::Paint(canvas);
        return;
    }
    PintaValor(canvas);
}

void TNumEdit::PintaValor(TCanvas& canvas)
{
    const std::string texto =
        semZeroNegativo(FloatToStrF(static_cast<double>(Value()), showSeparator_ ? ffNumber : ffFixed, 20, decimals_));
    canvas.Font().Assign(Font());
    if (!Enabled()) {
        canvas.Font().SetColor(clGrayText);
    }
    TRect area = ClientRect();
    // A flat single border is drawn by hand, in the window-frame colour.
    if (BorderStyle() == bsSingle && !Ctl3D()) {
        canvas.SetBrushColor(clWindowFrame);
        canvas.FrameRect(area);
        area = Rect(area.Left + 1, area.Top + 1, area.Right - 1, area.Bottom - 1);
    }
    canvas.SetBrushColor(Color());
    int horizontal = 0;
    int vertical = 0;
    MargensTexto(horizontal, vertical);
    const int largura = canvas.TextWidth(texto);
    int x = horizontal;
    if (alignment_ == taRightJustify) {
        // Right: with area.Right 100, text width 40 and margin 2, x is 57. Centred text ignores
        // the margin.
        x = area.Right - largura - horizontal - 1;
    } else if (alignment_ == taCenter) {
        x = (area.Left + area.Right - largura) / 2;
    }
    canvas.TextRect(area, x, vertical, texto);
}
