// How the host shows the order list once the library has its connection: driven from the console
// (commands from standard input or a script), in real windows on the display, or pictured without
// a display: the form or dialog on top when the script ends, and wherever the script says "snap". Each way installs its dialog and modal drivers
// on the application the plug-in shares, calls Ex_F_DigitacaoPedido modally and puts the previous
// drivers back.
#pragma once

#include <string>

namespace host {

enum class TOrderListDrive { None, Console, Windows, Screenshot };

struct TOrderListOptions {
    TOrderListDrive drive = TOrderListDrive::None;
    std::string script;      // console commands, one a line; empty: standard input (console only)
    std::string screenshot;  // the PNG to write
    std::string reports;     // a PDF each banded report printed meanwhile is written to; empty: kept
};

using TExFDigitacaoPedido = void (*)(void* Sender, unsigned char Modal);

// The exit code of the drive: 0 when done; a failure of the library reaches the caller.
int DriveOrderList(const TOrderListOptions& options, TExFDigitacaoPedido openOrderList);

}  // namespace host
