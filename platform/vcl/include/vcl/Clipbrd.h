// The clipboard, as text: one per process, kept in memory.
#pragma once

#include <string>

#include "rtl/Object.h"
#include "vcl/Export.h"

class VCL_API TClipboard : public TObject {
public:
    ~TClipboard() override;
    [[nodiscard]] const std::string& AsText() const { return text_; }
    void SetAsText(const std::string& text) { text_ = text; }
    void Clear() { text_.clear(); }
    [[nodiscard]] bool HasText() const { return !text_.empty(); }

private:
    std::string text_;
};

[[nodiscard]] VCL_API TClipboard* Clipboard();
