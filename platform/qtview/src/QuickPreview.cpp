// The window of a prepared listing's preview: its pages as the PDF and PNG output draw them, one
// at a time, with the buttons to page through them and to close; it returns when the user closes
// it, as the preview hook of the listings asks.
#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include "Style.h"
#include "qtview/View.h"
#include "reports/ppRender.h"

// Runs the dialog's own event loop until it is closed. The dialog is on the stack and owns every
// widget made here, so all of them go when the function returns.
void ShowPreviewWindow(TQuickRep& report)
{
    QDialog window(QApplication::activeWindow());
    window.setWindowTitle(report.ReportTitle().empty() ? QStringLiteral("Visualização")
                                                       : qtview_detail::ToQString(report.ReportTitle()));
    window.resize(860, 700);
    auto* layout = new QVBoxLayout(&window);
    auto* buttons = new QHBoxLayout;
    auto* first = new QPushButton(QStringLiteral("Primeira"), &window);
    auto* prior = new QPushButton(QStringLiteral("Anterior"), &window);
    auto* next = new QPushButton(QStringLiteral("Próxima"), &window);
    auto* last = new QPushButton(QStringLiteral("Última"), &window);
    auto* status = new QLabel(&window);
    auto* close = new QPushButton(QStringLiteral("Fechar"), &window);
    for (QWidget* w : std::initializer_list<QWidget*>{first, prior, next, last, status}) {
        buttons->addWidget(w);
    }
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    auto* scroll = new QScrollArea(&window);
    scroll->setBackgroundRole(QPalette::Dark);
    scroll->setAlignment(Qt::AlignHCenter);
    auto* page = new QLabel;
    scroll->setWidget(page);
    layout->addWidget(scroll);

    const int count = report.PageCount();
    // Holds the 1-based page on view. Each button changes it and calls show, which clamps it to
    // the range.
    int shown = 1;
    auto show = [&] {
        // With no pages the range is 1..1. shown then stays 1, the label reads page 0 of 0, and
        // all four paging buttons are disabled.
        shown = std::clamp(shown, 1, std::max(1, count));
        status->setText(QStringLiteral("Página %1 de %2").arg(count == 0 ? 0 : shown).arg(count));
        QImage image;
        if (count > 0) {
            const TppPage& p = report.Pages().at(static_cast<size_t>(shown - 1));
            // Zoomed to fit, the page's width is the window's.
            const double dpi = report.PreviewZoomToFit() ? 25.4 * (scroll->viewport()->width() - 20) / p.Width() : 96;
            const std::string png = RenderReportPagePng(p, dpi);
            // If rendering or decoding fails, the image stays null and an empty page is shown.
            image.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()));
        }
        page->setPixmap(QPixmap::fromImage(image));
        // Sizes the label to the new pixmap so the scroll area's bars fit the page.
        page->adjustSize();
        first->setEnabled(shown > 1);
        prior->setEnabled(shown > 1);
        next->setEnabled(shown < count);
        last->setEnabled(shown < count);
    };
    QObject::connect(first, &QPushButton::clicked, &window, [&] {
        shown = 1;
        show();
    });
    QObject::connect(prior, &QPushButton::clicked, &window, [&] {
        --shown;
        show();
    });
    QObject::connect(next, &QPushButton::clicked, &window, [&] {
        ++shown;
        show();
    });
    QObject::connect(last, &QPushButton::clicked, &window, [&] {
        shown = count;
        show();
    });
    QObject::connect(close, &QPushButton::clicked, &window, &QDialog::accept);
    // Shows page 1 and sets the buttons before the loop starts.
    show();
    window.exec();
}
