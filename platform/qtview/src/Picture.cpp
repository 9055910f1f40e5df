// Pictures of forms: the window brought in step with its form and rendered, shown or not; the
// screenshot run of a script.
#include "qtview/Picture.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <istream>
#include <sstream>

#include "Core.h"
#include "grid/Grid.h"
#include "grid/TableView.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"
#include "vcl/UserInput.h"

// Renders the form's window to an image as it stands now. A form with no window gives a null
// QImage rather than an error. Posted events are delivered first, for the same reason SavePicture
// gives.
QImage FormPicture(TQtView& view, TCustomForm& form)
{
    QWidget* window = view.Window(form);
    if (window == nullptr) {
        return {};
    }
    QCoreApplication::sendPostedEvents();
    return window->grab().toImage();
}

// Unlike FormPicture, a form without a window is an error here: it throws EInOutError naming the
// path, the same error SavePicture raises when the write fails.
void SaveFormPicture(TQtView& view, TCustomForm& form, const std::string& path)
{
    QWidget* window = view.Window(form);
    if (window == nullptr) {
        throw EInOutError("Não foi possível gravar a imagem \"" + path + "\"");
    }
    SavePicture(*window, path);
}

// Gives the control's rectangle in the form window's coordinates, clipped by its ancestors. The
// result is an empty QRect when the window or widget is missing, the widget is hidden within the
// window, or it lies in another window.
QRect ControlRect(TQtView& view, TCustomForm& form, const TControl& control)
{
    QWidget* window = view.Window(form);
    QWidget* widget = view.Widget(control);
    if (window == nullptr || widget == nullptr || !widget->isVisibleTo(window) || !window->isAncestorOf(widget)) {
        return {};
    }
    // Only what its parents let be seen of it.
    QRect seen(widget->mapTo(window, QPoint(0, 0)), widget->size());
    // Each ancestor up to the window clips the rectangle, but the window itself does not. For
    // example, a 200-wide edit at x 150 inside a 300-wide panel at x 0 covers 150..350, so only
    // 150 pixels of its width are kept.
    for (QWidget* parent = widget->parentWidget(); parent != nullptr && parent != window;
         parent = parent->parentWidget()) {
        seen &= QRect(parent->mapTo(window, QPoint(0, 0)), parent->size());
    }
    return seen;
}

void SavePicture(QWidget& window, const std::string& path)
{
    // What the window settles to before a clerk sees it: a scroll bar shows or hides only once the
    // events posted by its new range are delivered.
    QCoreApplication::sendPostedEvents();
    const QImage picture = window.grab().toImage();
    // A null grab and a failed PNG write raise the same EInOutError, so callers see one failure
    // for either.
    if (picture.isNull() || !picture.save(QString::fromStdString(path), "PNG")) {
        throw EInOutError("Não foi possível gravar a imagem \"" + path + "\"");
    }
}

// The dialogs of a screenshot run: "snap" lines picture the dialog being answered, the other lines
// answer it as on the console; at the end of the script the dialog is pictured and takes its
// default button.
class TScreenshotDriver::TScriptDialogs : public TDialogDriver {
public:
    // Holds a reference to its driver, which owns this object through dialogs_.
    explicit TScriptDialogs(TScreenshotDriver& driver) : driver_(driver) {}

    // Reads script lines while the dialog is open. On a message dialog, a snap line pictures it
    // and reading goes on. Any other line is passed, with the script stream, to a console dialog
    // driver that answers the request. When the script is exhausted or already ended, a message
    // dialog is pictured once more and the request is answered from an empty stream.
    TModalResult Show(TDialogRequest& request) override
    {
        // File and print requests get no message box, so snap lines are never taken for them and
        // they are never pictured.
        const bool message = request.Kind != dkOpenFile && request.Kind != dkSaveFile && request.Kind != dkPrint;
        std::unique_ptr<QWidget> box;
        // The box is built on first use, after a view refresh so the form behind it is current. It
        // is destroyed when Show returns.
        auto shown = [&]() -> QWidget& {
            if (!box) {
                driver_.view_.Refresh();
                box = qtview_detail::MessageBoxOf(request);
                box->show();
            }
            return *box;
        };
        std::string line;
        while (!driver_.ended_ && ReadConsoleLine(driver_.script_, line)) {
            line = Trim(line);
            // Because of the short circuit, a non-message request never builds a box, and any of
            // its lines goes straight to the console answer.
            if (message && driver_.snap(line, shown())) {
                continue;
            }
            TConsoleDialogs answer(driver_.script_, driver_.out_, {line});
            return answer.Show(request);
        }
        if (message) {
            // Marks the script ended, so RunModal and later dialogs read no more lines.
            driver_.last(shown());
        }
        // The empty stream gives the console driver nothing to read, so the request takes its
        // default answer.
        std::istringstream none;
        TConsoleDialogs answer(none, driver_.out_);
        return answer.Show(request);
    }

private:
    TScreenshotDriver& driver_;
};

// Gives the cell's rectangle from the mirror of the grid control that shows the view. It is an
// empty QRect when the view has no grid control or the grid has no mirror.
QRect GridCellRect(TQtView& view, TcxCustomGridTableView& gridView, int row, const TcxGridColumn& column)
{
    TcxGrid* grid = gridView.Control();
    qtview_detail::TMirror* mirror = grid != nullptr ? view.Core().MirrorOf(grid) : nullptr;
    return mirror != nullptr ? qtview_detail::GridMirrorCellRect(*mirror, row, column) : QRect();
}

// Gives the viewport of the grid's scroll area. It is null when the view has no grid, the grid has
// no widget, or that widget is not a QAbstractScrollArea.
QWidget* GridViewport(TQtView& view, TcxCustomGridTableView& gridView)
{
    TcxGrid* grid = gridView.Control();
    auto* area = grid != nullptr ? qobject_cast<QAbstractScrollArea*>(view.Widget(*grid)) : nullptr;
    return area != nullptr ? area->viewport() : nullptr;
}

// `take` writes every picture, both snaps and the final one. console_ shares the script and output
// streams with the dialog driver, so their reads and writes interleave in order.
TScreenshotDriver::TScreenshotDriver(TQtView& view, std::string path, std::istream& script, std::ostream& out,
                                     TPictureTaker take)
    : view_(view),
      path_(std::move(path)),
      script_(script),
      out_(out),
      take_(std::move(take)),
      console_(script, out),
      dialogs_(std::make_unique<TScriptDialogs>(*this))
{}

// Defined here, where TScriptDialogs is a complete type, so the unique_ptr can destroy it.
TScreenshotDriver::~TScreenshotDriver() = default;

TDialogDriver& TScreenshotDriver::Dialogs()
{
    return *dialogs_;
}

// A picture that fails to save is counted as a failure and reported on the output; the run goes
// on. Only Exception and its subclasses are caught.
void TScreenshotDriver::take(QWidget& window, const std::string& path)
{
    try {
        take_(window, path);
    } catch (const Exception& e) {
        ++failures_;
        out_ << "snap: " << e.Message() << "\n";
    }
}

// Returns true when the line is a snap command and is consumed, whether or not a picture came of
// it. False leaves the line to the caller. The verb is matched case-insensitively, and the rest of
// the line, with leading blanks dropped, is the path: "SNAP  out/a.png" writes out/a.png.
bool TScreenshotDriver::snap(const std::string& line, QWidget& window)
{
    std::istringstream words(line);
    std::string verb;
    std::string path;
    words >> verb;
    if (!SameText(verb, "snap")) {
        return false;
    }
    std::getline(words >> std::ws, path);
    // A snap with no path is consumed and counted as a failure; it is not passed on as a console
    // command.
    if (path.empty()) {
        out_ << "snap: name the picture's file\n";
        ++failures_;
        return true;
    }
    take(window, path);
    return true;
}

// Runs when the script is exhausted. The driver's own path is written at most once successfully; a
// failed attempt leaves written_ false, so the next form or dialog reaching the end tries again.
void TScreenshotDriver::last(QWidget& window)
{
    ended_ = true;
    if (!written_) {
        const int before = failures_;
        take(window, path_);
        // Success is judged by take adding no failure, since take swallows the exception.
        written_ = failures_ == before;
    }
}

// Drives a modal form from the script. It prints the form, then runs one command per prompt until
// ModalResult is set. At the script's end, the form is pictured and closed as if by the user.
void TScreenshotDriver::RunModal(TCustomForm& form)
{
    console_.PrintForm(form);
    std::string line;
    while (form.ModalResult() == mrNone) {
        out_ << form.ClassName() << "> ";
        // Once ended_ is set, no more lines are read, so every later modal form is pictured (if
        // not yet written) and closed at its first prompt.
        if (ended_ || !ReadConsoleLine(script_, line)) {
            out_ << "\n";
            if (QWidget* window = view_.Window(form)) {
                last(*window);
            }
            (void)UserClose(form);
            return;
        }
        line = Trim(line);
        out_ << line << "\n";
        QWidget* window = nullptr;
        // The prefix test saves a window lookup for ordinary commands. snap re-parses the verb, so
        // "snapshot x" fails there and runs as a console command, as does any snap line on a form
        // with no window.
        if (SameText(line.substr(0, 4), "snap") && (window = view_.Window(form)) != nullptr && snap(line, *window)) {
            continue;
        }
        console_.Command(form, line);
    }
}
