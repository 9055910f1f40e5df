// Pictures of forms without a display: a form rendered as its window shows it (shown or not), to
// an image or a PNG file, and the host's screenshot run, which pictures the forms and dialogs a
// script reaches.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "qtview/Export.h"
#include "qtview/View.h"
#include "vcl/ConsoleDriver.h"

class QImage;
class QRect;
class QWidget;

// The form's window as it looks now (its client area and menu bar, without the frame).
[[nodiscard]] QTVIEW_API QImage FormPicture(TQtView& view, TCustomForm& form);
// The same as a PNG file; EInOutError when it cannot be written.
QTVIEW_API void SaveFormPicture(TQtView& view, TCustomForm& form, const std::string& path);
// Where the control's widget is seen in the form's picture (clipped by its parents); an empty
// rectangle when it has none, it is hidden or its parents hide it.
[[nodiscard]] QTVIEW_API QRect ControlRect(TQtView& view, TCustomForm& form, const TControl& control);
// Where a cell of a shown row (view order) of the grid pack's view is drawn on the viewport of
// its grid's widget, and that viewport; an empty rectangle when the cell is not in sight.
class TcxCustomGridTableView;
class TcxGridColumn;
[[nodiscard]] QTVIEW_API QRect GridCellRect(TQtView& view, TcxCustomGridTableView& gridView, int row,
                                            const TcxGridColumn& column);
[[nodiscard]] QTVIEW_API QWidget* GridViewport(TQtView& view, TcxCustomGridTableView& gridView);

// Where a picture of a window goes: by default written to the path as a PNG (EInOutError when it
// cannot be); a test may look at the window instead.
using TPictureTaker = std::function<void(QWidget& window, const std::string& path)>;
QTVIEW_API void SavePicture(QWidget& window, const std::string& path);

// The host's --screenshot: every form shown modally runs `script`'s console commands (one a line)
// until its modal result is set; "snap FILE.png" pictures the form on top at that point, or the
// dialog being answered. Where the script ends, the form or dialog on top is pictured to `path`,
// then closed (a dialog takes its default button) and the forms under it with it. Dialogs are
// answered from the same script through Dialogs().
class QTVIEW_API TScreenshotDriver : public TModalDriver {
public:
    TScreenshotDriver(TQtView& view, std::string path, std::istream& script, std::ostream& out,
                      TPictureTaker take = SavePicture);
    ~TScreenshotDriver() override;
    TScreenshotDriver(const TScreenshotDriver&) = delete;
    TScreenshotDriver& operator=(const TScreenshotDriver&) = delete;

    void RunModal(TCustomForm& form) override;
    [[nodiscard]] TDialogDriver& Dialogs();
    // Whether the picture at the end of the script was taken.
    [[nodiscard]] bool Written() const { return written_; }
    // Pictures that could not be taken (each reported on the output).
    [[nodiscard]] int Failures() const { return failures_; }

private:
    class TScriptDialogs;

    // Runs a "snap" line's picture, or the last one; false when the line is no snap.
    bool snap(const std::string& line, QWidget& window);
    void take(QWidget& window, const std::string& path);
    void last(QWidget& window);

    TQtView& view_;
    std::string path_;
    std::istream& script_;
    std::ostream& out_;
    TPictureTaker take_;
    TConsoleModalDriver console_;
    std::unique_ptr<TScriptDialogs> dialogs_;
    bool written_ = false;
    bool ended_ = false;
    int failures_ = 0;
};
