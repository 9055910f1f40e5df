// The process's one clipboard.
#include "vcl/Clipbrd.h"

TClipboard::~TClipboard() = default;

TClipboard* Clipboard()
{
    static TClipboard clipboard;
    return &clipboard;
}
