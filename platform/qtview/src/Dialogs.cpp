// The dialog driver of the real windows: a message box with the request's caption, text, icon and
// buttons (in their order, captions as the translations set them, the default one marked), file
// dialogs with the request's filter, and a page-range print dialog. Closing a message without a
// button answers Cancel.
#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "Core.h"
#include "Style.h"
#include "qtview/View.h"
#include "rtl/SysUtils.h"

namespace {

using qtview_detail::Caption;
using qtview_detail::ToQString;
using qtview_detail::ToStd;

// Maps the request's dialog type to the box's icon. Any type not listed here gets no icon.
QMessageBox::Icon iconOf(TMsgDlgType type)
{
    switch (type) {
        case mtWarning:
            return QMessageBox::Warning;
        case mtError:
            return QMessageBox::Critical;
        case mtInformation:
            return QMessageBox::Information;
        case mtConfirmation:
            return QMessageBox::Question;
        default:
            return QMessageBox::NoIcon;
    }
}

// Gives each button the role Qt uses to place it in the box and to decide what Enter and Escape
// do. Yes-to-all and All count as yes answers, Abort counts as a rejection, and any button not
// listed gets ActionRole.
QMessageBox::ButtonRole roleOf(TMsgDlgBtn button)
{
    switch (button) {
        case mbYes:
        case mbYesToAll:
        case mbAll:
            return QMessageBox::YesRole;
        case mbNo:
        case mbNoToAll:
            return QMessageBox::NoRole;
        case mbOK:
            return QMessageBox::AcceptRole;
        case mbCancel:
        case mbAbort:
            return QMessageBox::RejectRole;
        case mbHelp:
            return QMessageBox::HelpRole;
        default:
            return QMessageBox::ActionRole;
    }
}

// The request's buttons in the order it shows them: each caption is its button's.
std::vector<TMsgDlgBtn> buttonsInOrder(const TDialogRequest& request)
{
    std::vector<TMsgDlgBtn> order;
    for (const std::string& caption : request.ButtonCaptions) {
        // For each caption, takes the first button in enum order, up to mbHelp, that is in the
        // set, matches the caption and is not placed yet. Two buttons with equal captions
        // therefore each take one entry. Example: captions ["B", "A"], where "A" is mbYes's
        // caption and "B" is mbNo's, give the order mbNo, mbYes.
        for (int b = 0; b <= mbHelp; ++b) {
            const auto button = static_cast<TMsgDlgBtn>(b);
            if (request.Buttons.Contains(button) && MsgDlgButtonCaption(button) == caption &&
                std::find(order.begin(), order.end(), button) == order.end()) {
                order.push_back(button);
                break;
            }
        }
    }
    // Buttons of the set whose caption matched none of the request's captions follow in enum
    // order, so each requested button appears exactly once.
    for (int b = 0; b <= mbHelp; ++b) {
        const auto button = static_cast<TMsgDlgBtn>(b);
        if (request.Buttons.Contains(button) && std::find(order.begin(), order.end(), button) == order.end()) {
            order.push_back(button);
        }
    }
    return order;
}

// Dialogs are parented to the application's active window, or to none when no window is active.
QWidget* activeWindow()
{
    return QApplication::activeWindow();
}

// The box of a message request, its buttons paired with the answers they give.
using TBoxButtons = std::vector<std::pair<QAbstractButton*, TMsgDlgBtn>>;

// Sets the caption, text and icon, then adds the buttons in the request's order. Each Qt button is
// recorded with the answer it stands for, so the clicked one can be mapped back.
void fillMessageBox(QMessageBox& box, const TDialogRequest& request, TBoxButtons& buttons)
{
    box.setWindowTitle(ToQString(request.Caption));
    box.setText(ToQString(request.Text));
    box.setIcon(iconOf(request.Type));
    for (TMsgDlgBtn b : buttonsInOrder(request)) {
        QPushButton* button = box.addButton(ToQString(MsgDlgButtonCaption(b)), roleOf(b));
        buttons.emplace_back(button, b);
        // A DefaultButton that is not among the requested buttons marks no button here.
        if (b == request.DefaultButton) {
            box.setDefaultButton(button);
        }
        // Escape closes the box through the Cancel button when there is one, and that click
        // reaches message's loop as Cancel's answer.
        if (b == mbCancel) {
            box.setEscapeButton(button);
        }
    }
}

TModalResult message(TDialogRequest& request)
{
    // A box of the windowing system that no window owns stands on its own.
    QMessageBox box(request.Owned ? activeWindow() : nullptr);
    TBoxButtons buttons;
    fillMessageBox(box, request, buttons);
    // exec blocks in a local event loop until the box is closed.
    box.exec();
    // ModalResultOf turns the clicked button's TMsgDlgBtn into the result.
    for (const auto& [button, b] : buttons) {
        if (box.clickedButton() == button) {
            return ModalResultOf(b);
        }
    }
    // Reached when the box closed without a click on any recorded button, for example through the
    // title bar's close box when no Cancel button exists.
    return mrCancel;
}

// "Planilhas (*.xls;*.xlsx)|*.xls;*.xlsx|Todos|*.*" as Qt writes it.
QStringList filtersOf(const std::string& filter)
{
    QStringList filters;
    const QStringList parts = ToQString(filter).split('|');
    // The filter is read as label|patterns pairs, and a trailing label with no patterns is
    // dropped. Example: "Text|*.txt;*.log" gives "Text (*.txt *.log)", because Qt separates
    // patterns with spaces.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        filters << parts[i] + " (" + patterns + ")";
    }
    return filters;
}

TModalResult file(TDialogRequest& request)
{
    QFileDialog dialog(activeWindow(), ToQString(request.Caption), ToQString(request.InitialDir));
    // Qt's own file dialog is used, not the platform's native one.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(request.Kind == dkSaveFile ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving accepts a name that need not exist, while opening requires an existing file.
    dialog.setFileMode(request.Kind == dkSaveFile ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = filtersOf(request.Filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // FilterIndex counts from 1, and an out-of-range value is clamped. Example: with three
        // filters, 0 picks the first filter and 9 picks the third.
        const int index = std::clamp(request.FilterIndex, 1, static_cast<int>(filters.size())) - 1;
        dialog.selectNameFilter(filters[index]);
    }
    if (!request.FileName.empty()) {
        dialog.selectFile(ToQString(request.FileName));
    }
    // A cancelled dialog leaves FileName and FilterIndex as they were.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return mrCancel;
    }
    request.FileName = ToStd(dialog.selectedFiles().first());
    if (!filters.isEmpty()) {
        // Writes back the 1-based index of the chosen filter, in the same form FilterIndex was
        // read in.
        request.FilterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    }
    return mrOk;
}

TModalResult print(TDialogRequest& request)
{
    QDialog dialog(activeWindow());
    dialog.setWindowTitle(QStringLiteral("Imprimir"));
    // Layouts and widgets made with the dialog as parent are deleted along with the dialog when it
    // leaves scope.
    auto* layout = new QVBoxLayout(&dialog);
    auto* all = new QRadioButton(QStringLiteral("Todas as páginas"), &dialog);
    auto* range = new QRadioButton(QStringLiteral("Páginas"), &dialog);
    auto* from = new QSpinBox(&dialog);
    auto* to = new QSpinBox(&dialog);
    // Pages are kept within 1 to 9999, and request pages below 1 start at 1.
    for (QSpinBox* box : {from, to}) {
        box->setRange(1, 9999);
    }
    from->setValue(std::max(1, request.FromPage));
    to->setValue(std::max(1, request.ToPage));
    // All pages is preselected, so FromPage and ToPage change only when the user picks the range.
    all->setChecked(true);
    auto* pages = new QFormLayout;
    pages->addRow(QStringLiteral("de"), from);
    pages->addRow(QStringLiteral("até"), to);
    layout->addWidget(all);
    layout->addWidget(range);
    layout->addLayout(pages);
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(Caption(MsgDlgButtonCaption(mbOK)), QDialogButtonBox::AcceptRole);
    buttons->addButton(Caption(MsgDlgButtonCaption(mbCancel)), QDialogButtonBox::RejectRole);
    // OK and Cancel end exec with Accepted and Rejected respectively.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted) {
        return mrCancel;
    }
    if (range->isChecked()) {
        request.FromPage = from->value();
        // A "to" page below "from" is raised to it. Example: from 5 and to 2 give pages 5 to 5.
        request.ToPage = std::max(from->value(), to->value());
    }
    return mrOk;
}

}  // namespace

namespace qtview_detail {

// Builds the request's message box with no parent and without showing it, and the caller owns it.
// The button-to-answer pairs stay local to this function.
std::unique_ptr<QWidget> MessageBoxOf(const TDialogRequest& request)
{
    auto box = std::make_unique<QMessageBox>();
    TBoxButtons buttons;
    fillMessageBox(*box, request, buttons);
    return box;
}

}  // namespace qtview_detail

TModalResult TQtDialogs::Show(TDialogRequest& request)
{
    // The windows behind the dialog show the state it speaks of.
    if (TQtView* view = TQtView::Current()) {
        view->Refresh();
    }
    // Dispatches by Kind. Any kind other than file or print is shown as a message.
    switch (request.Kind) {
        case dkOpenFile:
        case dkSaveFile:
            return file(request);
        case dkPrint:
            return print(request);
        default:
            return message(request);
    }
}
