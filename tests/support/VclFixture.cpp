// Puts the application back as a test found it.
#include "support/VclFixture.h"

#include "vcl/Clipbrd.h"
#include "vcl/Dialogs.h"
#include "vcl/WinApi.h"

void VclFixture::TearDown()
{
    Application->OnRepaint = nullptr;
    Application->DestroyComponents();
    Application->ProcessMessages();
    Application->OnException = nullptr;
    Application->SetTitle("");
    Screen->SetCursor(crDefault);
    Clipboard()->Clear();
    ResetMessageBeepCount();
    ResetMsgDlgCaptions();
}
