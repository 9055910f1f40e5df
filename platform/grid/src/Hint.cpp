// The hint controller.
#include "grid/Hint.h"

TcxHintStyleController::~TcxHintStyleController() = default;

// Each call records the texts and position, and showCount_ counts every call, even repeated ones.
void TcxHintStyleController::ShowHint(int X, int Y, const std::string& Caption, const std::string& Hint)
{
    shown_ = true;
    caption_ = Caption;
    text_ = Hint;
    position_ = Point(X, Y);
    ++showCount_;
}

void TcxHintStyleController::HideHint()
{
    // Hiding clears the texts but keeps position_ and showCount_.
    shown_ = false;
    caption_.clear();
    text_.clear();
}
