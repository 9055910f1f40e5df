// Pictures of forms without a display: a form rendered as its window shows it (shown or not), to
// an image or a PNG file, and the host's screenshot run, which pictures the first modal form.
#pragma once

#include <iosfwd>
#include <string>

#include "qtview/Export.h"
#include "qtview/View.h"
#include "vcl/ConsoleDriver.h"

class QImage;
class QRect;

// The form's window as it looks now (its client area and menu bar, without the frame).
[[nodiscard]] QTVIEW_API QImage FormPicture(TQtView& view, TCustomForm& form);
// The same as a PNG file; EInOutError when it cannot be written.
QTVIEW_API void SaveFormPicture(TQtView& view, TCustomForm& form, const std::string& path);
// Where the control's widget is seen in the form's picture (clipped by its parents); an empty
// rectangle when it has none, it is hidden or its parents hide it.
[[nodiscard]] QTVIEW_API QRect ControlRect(TQtView& view, TCustomForm& form, const TControl& control);

// The host's --screenshot: the first form shown modally runs `script`'s console commands (one a
// line), is pictured to `path` and closed; forms it opens meanwhile are driven by the console from
// the same script. The dialogs are the console's.
class QTVIEW_API TScreenshotDriver : public TModalDriver {
public:
    TScreenshotDriver(TQtView& view, std::string path, std::istream& script, std::ostream& out);
    void RunModal(TCustomForm& form) override;
    // Whether the picture was written.
    [[nodiscard]] bool Written() const { return written_; }

private:
    TQtView& view_;
    std::string path_;
    std::istream& script_;
    TConsoleModalDriver console_;
    bool taken_ = false;
    bool written_ = false;
};
