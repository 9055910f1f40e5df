// The offscreen Qt world of the picture tests.
#include "support/QtViewWorld.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSet>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <stdexcept>

namespace {

// Every QtViewWorld shares this one application. ensureApplication creates it and the
// environment's TearDown destroys it.
std::unique_ptr<TQtApplication> application;

// One Qt application for the whole program, made on first use and gone when the tests end, before
// the program's exit takes Qt's own registries away.
class QtEnvironment : public ::testing::Environment {
public:
    // Resetting here destroys the application when the test run ends, while Qt's global state
    // still exists.
    void TearDown() override { application.reset(); }
};

// The environment is registered during static initialisation, so its teardown is in place before
// any test runs; gtest takes ownership of it.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

void ensureApplication()
{
    if (!application) {
        // The application is made once; later worlds reuse it.
        application = std::make_unique<TQtApplication>(true);
    }
}

}  // namespace

QtViewWorld::QtViewWorld()
{
    // The application has to exist before the view can make any widget.
    ensureApplication();
    view_ = std::make_unique<TQtView>();
}

QtViewWorld::~QtViewWorld()
{
    // The view is destroyed first, and Settle then delivers its pending deferred deletions and
    // events so that they do not leak into the next test.
    view_.reset();
    Settle();
}

QWidget& QtViewWorld::WidgetOf(const TControl& control)
{
    // Refresh brings the widgets in step with the controls before the lookup. A control with no
    // widget throws std::logic_error naming the control, which gtest reports as a failed test.
    view_->Refresh();
    QWidget* w = view_->Widget(control);
    if (w == nullptr) {
        throw std::logic_error("no widget shows " + control.Name());
    }
    return *w;
}

void QtViewWorld::Click(QWidget& widget, QPoint at)
{
    // A negative x, as in the default QPoint(-1, -1), means the widget's centre; any point with x
    // >= 0 is used as given, in widget coordinates.
    QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, at.x() < 0 ? widget.rect().center() : at);
}

void QtViewWorld::DoubleClick(QWidget& widget, QPoint at)
{
    const QPoint p = at.x() < 0 ? widget.rect().center() : at;
    // A single click comes before the double click, so the widget gets the press sequence a user's
    // double click produces.
    QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseDClick(&widget, Qt::LeftButton, Qt::NoModifier, p);
}

void QtViewWorld::Type(const TControl& control, const std::string& text)
{
    QWidget& w = WidgetOf(control);
    // Keys go to the application's focus widget when there is one, which may be a widget other
    // than the control's; the control's widget is only the fallback. The call to WidgetOf still
    // refreshes the view first.
    QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &w;
    QTest::keyClicks(target, QString::fromStdString(text));
}

void QtViewWorld::Key(const TControl& control, int qtKey, Qt::KeyboardModifiers modifiers)
{
    QWidget& w = WidgetOf(control);
    QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &w;
    QTest::keyClick(target, static_cast<Qt::Key>(qtKey), modifiers);
}

void QtViewWorld::WhenShown(std::function<void()> step)
{
    // A zero-timeout single shot runs once control reaches an event loop, including the nested
    // loop a modal window starts. The step can therefore act on the window while the code that
    // opened it is still waiting.
    QTimer::singleShot(0, std::move(step));
}

void QtViewWorld::Settle()
{
    // DeferredDelete events are sent explicitly first, so objects scheduled with deleteLater are
    // destroyed; processEvents then handles everything else that is pending.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

std::string Shown(const QWidget& widget)
{
    std::string text;
    // The casts go from the most specific type: QCheckBox and QRadioButton are tried before their
    // base QAbstractButton, or they would read as plain buttons. A widget of none of these types
    // gives an empty text before the suffixes.
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        text = label->text().toStdString();
    } else if (const auto* box = qobject_cast<const QCheckBox*>(&widget)) {
        text = std::string(box->checkState() == Qt::Checked            ? "[x] "
                           : box->checkState() == Qt::PartiallyChecked ? "[-] "
                                                                       : "[ ] ") +
               box->text().toStdString();
    } else if (const auto* radio = qobject_cast<const QRadioButton*>(&widget)) {
        text = std::string(radio->isChecked() ? "(o) " : "( ) ") + radio->text().toStdString();
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        // A checkable button that is down gets "[down] " in front, so a checked button captioned
        // "Bold" reads "[down] Bold".
        text = (button->isCheckable() && button->isChecked() ? "[down] " : "") + button->text().toStdString();
    } else if (const auto* edit = qobject_cast<const QLineEdit*>(&widget)) {
        text = edit->text().toStdString();
    } else if (const auto* memo = qobject_cast<const QPlainTextEdit*>(&widget)) {
        text = memo->toPlainText().toStdString();
    } else if (const auto* rich = qobject_cast<const QTextEdit*>(&widget)) {
        text = rich->toPlainText().toStdString();
    } else if (const auto* bar = qobject_cast<const QProgressBar*>(&widget)) {
        // A bar at 40 with range 0 to 100 reads "40 of 0..100".
        text = std::to_string(bar->value()) + " of " + std::to_string(bar->minimum()) + ".." +
               std::to_string(bar->maximum());
    } else if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) {
        text = combo->currentText().toStdString();
    } else if (const auto* group = qobject_cast<const QGroupBox*>(&widget)) {
        text = group->title().toStdString();
    }
    // Both suffixes can apply, so a hidden, disabled, unchecked check box "Name" reads "[ ] Name
    // (disabled) (hidden)". isHidden reports the widget's own hidden flag, not its parent's.
    if (!widget.isEnabled()) {
        text += " (disabled)";
    }
    if (widget.isHidden()) {
        text += " (hidden)";
    }
    return text;
}

bool HasInk(const QImage& picture, const QRect& rect)
{
    // Clipping to the picture keeps every pixel read inside it; a rectangle wholly outside gives
    // an empty r, which counts as no ink.
    const QRect r = rect.intersected(picture.rect());
    if (r.isEmpty()) {
        return false;
    }
    // Ink means any pixel that differs from the top-left one, so a rectangle filled with one
    // colour counts as empty whatever that colour is. The scan stops at the first difference.
    const QRgb first = picture.pixel(r.topLeft());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if (picture.pixel(x, y) != first) {
                return true;
            }
        }
    }
    return false;
}

bool NotBlank(const QImage& picture)
{
    // A null image has no pixels, so it is reported blank before HasInk reads any.
    return !picture.isNull() && HasInk(picture, picture.rect());
}
