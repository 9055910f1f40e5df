// The hint controller of a form: shows one hint window at a screen position and hides it. Headless,
// the hint shown (its caption, text and position) is kept for whoever asks.
#pragma once

#include <string>

#include "grid/Export.h"
#include "rtl/Component.h"
#include "vcl/Graphics.h"

class GRID_API TcxHintStyleController : public TComponent {
public:
    explicit TcxHintStyleController(TComponent* owner) : TComponent(owner) {}
    ~TcxHintStyleController() override;

    // Shows the hint at (X, Y) of the screen, in place of the one shown.
    void ShowHint(int X, int Y, const std::string& Caption, const std::string& Hint);
    void HideHint();

    [[nodiscard]] bool HintShown() const { return shown_; }
    [[nodiscard]] const std::string& HintCaption() const { return caption_; }
    [[nodiscard]] const std::string& HintText() const { return text_; }
    [[nodiscard]] TPoint HintPosition() const { return position_; }
    // How many times a hint was shown.
    [[nodiscard]] int ShowCount() const { return showCount_; }

private:
    bool shown_ = false;
    std::string caption_;
    std::string text_;
    TPoint position_;
    int showCount_ = 0;
};
