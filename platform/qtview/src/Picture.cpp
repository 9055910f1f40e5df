// Pictures of forms: the window brought in step with its form and rendered, shown or not.
#include "qtview/Picture.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <istream>

#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"
#include "vcl/UserInput.h"

QImage FormPicture(TQtView& view, TCustomForm& form)
{
    QWidget* window = view.Window(form);
    if (window == nullptr) {
        return {};
    }
    return window->grab().toImage();
}

void SaveFormPicture(TQtView& view, TCustomForm& form, const std::string& path)
{
    const QImage picture = FormPicture(view, form);
    if (picture.isNull() || !picture.save(QString::fromStdString(path), "PNG")) {
        throw EInOutError("Não foi possível gravar a imagem \"" + path + "\"");
    }
}

QRect ControlRect(TQtView& view, TCustomForm& form, const TControl& control)
{
    QWidget* window = view.Window(form);
    QWidget* widget = view.Widget(control);
    if (window == nullptr || widget == nullptr || !widget->isVisibleTo(window) || !window->isAncestorOf(widget)) {
        return {};
    }
    // Only what its parents let be seen of it.
    QRect seen(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (QWidget* parent = widget->parentWidget(); parent != nullptr && parent != window;
         parent = parent->parentWidget()) {
        seen &= QRect(parent->mapTo(window, QPoint(0, 0)), parent->size());
    }
    return seen;
}

TScreenshotDriver::TScreenshotDriver(TQtView& view, std::string path, std::istream& script, std::ostream& out)
    : view_(view), path_(std::move(path)), script_(script), console_(script, out)
{}

void TScreenshotDriver::RunModal(TCustomForm& form)
{
    if (taken_) {
        console_.RunModal(form);
        return;
    }
    taken_ = true;
    std::string line;
    while (form.ModalResult() == mrNone && std::getline(script_, line)) {
        console_.Command(form, Trim(line));
    }
    if (form.ModalResult() != mrNone) {
        return;
    }
    SaveFormPicture(view_, form, path_);
    written_ = true;
    (void)UserClose(form);
}
