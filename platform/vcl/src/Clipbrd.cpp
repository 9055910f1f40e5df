// The process's one clipboard, text only; tests clear it between cases.
#include "vcl/Clipbrd.h"

TClipboard::~TClipboard() = default;

TClipboard* Clipboard()
{
    static TClipboard clipboard;
    return &clipboard;
}
