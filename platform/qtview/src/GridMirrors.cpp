// Mirrors of the grids. A data grid and a string grid show what their headless painting draws
// (the screens' draw handlers colour those cells), scrolled. A grid of the grid pack shows its
// active view: bands over the column headers, the left- and right-fixed bands held still while the
// others scroll, every cell as the view's own cell styles and custom-draw handler make it, the
// focused row, the footer's summaries and the empty view's text.
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

#include "CanvasMirror.h"
#include "Core.h"
#include "Layout.h"
#include "Painting.h"
#include "Style.h"
#include "grid/Grid.h"
#include "grid/GridInput.h"
#include "grid/Pack.h"
#include "vcl/DBGrids.h"
#include "vcl/Grids.h"

namespace qtview_detail {

namespace {

// --- the data grid and the string grids: what their headless painting draws ---

class TPaintedGridMirror : public TCanvasMirror {
public:
    using TCanvasMirror::TCanvasMirror;

    void Sync() override
    {
        TControl& c = *Control();
        SyncCommon(canvas());
        SyncBackground(*canvas().viewport(), c.Color(), true);
        ops_ = RecordPaint(c);
        QSize content;
        for (const TCanvasOp& op : ops_) {
            content = content.expandedTo(QSize(op.rect.Right, op.rect.Bottom));
        }
        canvas().SetContentSize(content);
        keepCurrentInView();
    }

protected:
    void Paint(QPainter& painter, QPoint offset) override
    {
        if (Control() != nullptr) {
            PaintOps(painter, ops_, EffectiveFont(*Control()), -offset, true);
        }
    }

    virtual void keepCurrentInView() {}
    std::vector<TCanvasOp> ops_;
};

class TDBGridMirror : public TPaintedGridMirror {
public:
    using TPaintedGridMirror::TPaintedGridMirror;

    bool MouseRelease(QMouseEvent& event) override
    {
        auto* grid = dynamic_cast<TDBGrid*>(Control());
        int recNo = 0;
        int column = -1;
        if (!hit(*grid, contentPosition(event), recNo, column)) {
            Core().Act([grid] { return UserClick(*grid); });
        } else if (recNo == 0) {
            Core().Act([grid, column] { return UserClickTitle(*grid, column); });
        } else {
            const TShiftState shift = ToShiftState(event.modifiers());
            Core().Act([grid, recNo, column, shift] { return UserClickCell(*grid, recNo, column, shift); });
        }
        return true;
    }

    bool MouseDoubleClick(QMouseEvent& event) override
    {
        auto* grid = dynamic_cast<TDBGrid*>(Control());
        int recNo = 0;
        int column = -1;
        if (hit(*grid, contentPosition(event), recNo, column) && recNo > 0) {
            Core().Act([grid] { return UserDblClickSecond(*grid); });
        }
        return true;
    }

protected:
    void Paint(QPainter& painter, QPoint offset) override
    {
        TPaintedGridMirror::Paint(painter, offset);
        auto* grid = dynamic_cast<TDBGrid*>(Control());
        TDataSet* ds = grid != nullptr ? grid->DataSet() : nullptr;
        const int rows = ds != nullptr && ds->Active() ? ds->RecordCount() : 0;
        const int titles = grid != nullptr && grid->Options().Contains(dgTitles) ? grid->DefaultRowHeight() : 0;
        const int room = canvas().viewport()->height() - titles;
        canvas().setProperty("rowsHeld", rows);
        canvas().setProperty("rowsShown", grid != nullptr ? std::clamp(room / grid->DefaultRowHeight(), 0, rows) : 0);
    }

    void keepCurrentInView() override
    {
        auto* grid = dynamic_cast<TDBGrid*>(Control());
        TDataSet* ds = grid->DataSet();
        const int recNo = ds != nullptr && ds->Active() ? ds->RecNo() : 0;
        if (recNo == shownRecNo_) {
            return;
        }
        shownRecNo_ = recNo;
        const int titles = grid->Options().Contains(dgTitles) ? grid->DefaultRowHeight() : 0;
        const int top = titles + (recNo - 1) * grid->DefaultRowHeight();
        const int visible = canvas().viewport()->height();
        QPoint offset = canvas().Offset();
        if (top - titles < offset.y()) {
            offset.setY(std::max(0, top - titles));
        } else if (top + grid->DefaultRowHeight() > offset.y() + visible) {
            offset.setY(top + grid->DefaultRowHeight() - visible);
        }
        canvas().ScrollTo(offset);
    }

private:
    // The record (0: the titles) and the column (an index into Columns) at a point of the content.
    static bool hit(TDBGrid& grid, QPoint at, int& recNo, int& column)
    {
        const int titles = grid.Options().Contains(dgTitles) ? grid.DefaultRowHeight() : 0;
        int left = 0;
        column = -1;
        for (TColumn* c : grid.VisibleColumns()) {
            if (at.x() >= left && at.x() < left + c->Width()) {
                for (int i = 0; i < grid.Columns().Count(); ++i) {
                    if (grid.Columns()[i] == c) {
                        column = i;
                    }
                }
                break;
            }
            left += c->Width();
        }
        if (column < 0) {
            return false;
        }
        if (at.y() < titles) {
            recNo = 0;
            return titles > 0;
        }
        TDataSet* ds = grid.DataSet();
        recNo = (at.y() - titles) / grid.DefaultRowHeight() + 1;
        return ds != nullptr && ds->Active() && recNo <= ds->RecordCount();
    }

    int shownRecNo_ = -1;
};

// --- the grid pack's views ---

struct TBandPlace {
    std::string caption;
    TcxGridBandFixedKind fixed = fkNone;
    int x = 0;
    int width = 0;
};

struct TColumnPlace {
    TcxGridColumn* column = nullptr;
    TcxGridBandFixedKind fixed = fkNone;
    int x = 0;  // within its part: fixed left, scrolled, fixed right
    int width = 0;
};

// Where the bands and columns of a view go.
struct TViewGeometry {
    std::vector<TBandPlace> bands;
    std::vector<TColumnPlace> columns;
    int leftWidth = 0;
    int middleWidth = 0;
    int rightWidth = 0;
};

// The columns of a band fill the band's width when it gives one, in proportion to their own.
void fitColumns(std::vector<TColumnPlace>& columns, size_t first, int bandWidth)
{
    int sum = 0;
    for (size_t i = first; i < columns.size(); ++i) {
        sum += columns[i].width;
    }
    if (bandWidth <= 0 || sum <= 0 || sum == bandWidth) {
        return;
    }
    int given = 0;
    for (size_t i = first; i < columns.size(); ++i) {
        columns[i].width = i + 1 == columns.size()
                               ? bandWidth - given
                               : static_cast<int>(std::lround(columns[i].width * 1.0 * bandWidth / sum));
        given += columns[i].width;
    }
}

TViewGeometry geometryOf(TcxCustomGridTableView& view)
{
    TViewGeometry g;
    auto widthOf = [](TcxGridColumn* c) { return std::max(c->Width(), c->MinWidth()); };
    int* parts[] = {&g.leftWidth, &g.middleWidth, &g.rightWidth};
    auto partOf = [](TcxGridBandFixedKind k) { return k == fkLeft ? 0 : k == fkRight ? 2 : 1; };
    if (auto* banded = dynamic_cast<TcxGridBandedTableView*>(&view)) {
        for (TcxGridBand* band : banded->Bands().VisibleItems()) {
            const size_t first = g.columns.size();
            int* part = parts[partOf(band->FixedKind())];
            for (TcxGridColumn* c : band->Columns()) {
                if (c->Visible()) {
                    g.columns.push_back({c, band->FixedKind(), 0, widthOf(c)});
                }
            }
            fitColumns(g.columns, first, band->Width());
            int width = 0;
            for (size_t i = first; i < g.columns.size(); ++i) {
                g.columns[i].x = *part + width;
                width += g.columns[i].width;
            }
            if (g.columns.size() == first) {
                width = band->Width();
            }
            g.bands.push_back({band->Caption(), band->FixedKind(), *part, width});
            *part += width;
        }
        return g;
    }
    for (TcxGridColumn* c : view.VisibleColumnList()) {
        g.columns.push_back({c, fkNone, g.middleWidth, widthOf(c)});
        g.middleWidth += widthOf(c);
    }
    return g;
}

bool numeric(TcxGridColumn& column)
{
    TField* field = column.DataBinding().Field();
    return field != nullptr && IsNumericType(field->DataType());
}

Qt::Alignment alignmentOf(TAlignment a)
{
    return a == taRightJustify ? Qt::AlignRight : a == taCenter ? Qt::AlignHCenter : Qt::AlignLeft;
}

class TcxGridMirror : public TCanvasMirror {
public:
    using TCanvasMirror::TCanvasMirror;

    void Sync() override
    {
        auto& grid = *dynamic_cast<TcxGrid*>(Control());
        SyncCommon(canvas());
        SyncBackground(*canvas().viewport(), grid.Color(), true);
        canvas().setFrameShape(QFrame::StyledPanel);
        auto* view = dynamic_cast<TcxCustomGridTableView*>(grid.ActiveView());
        if (view == nullptr) {
            canvas().SetContentSize(QSize());
            return;
        }
        const TViewGeometry g = geometryOf(*view);
        const int rows = view->ViewData().RowCount();
        const int fixed = g.leftWidth + g.rightWidth;
        canvas().SetContentSize(
            QSize(g.middleWidth + fixed, headerHeight(*view) + rows * view->RowHeight() + footerHeight(*view)));
        const int focused = view->DataController().FocusedRowIndex();
        if (focused != shownFocus_) {
            shownFocus_ = focused;
            if (focused >= 0) {
                const int top = focused * view->RowHeight();
                const int area = dataHeight(*view);
                QPoint offset = canvas().Offset();
                if (top < offset.y()) {
                    offset.setY(top);
                } else if (top + view->RowHeight() > offset.y() + area) {
                    offset.setY(top + view->RowHeight() - area);
                }
                canvas().ScrollTo(offset);
            }
        }
    }

    bool MouseRelease(QMouseEvent& event) override
    {
        TcxGrid* grid = dynamic_cast<TcxGrid*>(Control());
        auto* view = dynamic_cast<TcxCustomGridTableView*>(grid->ActiveView());
        int row = -1;
        TcxGridColumn* column = nullptr;
        const Part part = view != nullptr ? hit(*view, viewportPosition(event), row, column) : Part::None;
        const TShiftState shift = ToShiftState(event.modifiers());
        if (part == Part::Header) {
            Core().Act([view, column, shift] { return UserClickGridHeader(*view, *column, shift); });
        } else if (part == Part::Cell) {
            Core().Act([view, row, column] { return UserClickGridCell(*view, row, *column); });
        } else {
            Core().Act([grid] { return UserClick(*grid); });
        }
        return true;
    }

    bool MouseDoubleClick(QMouseEvent& event) override
    {
        TcxGrid* grid = dynamic_cast<TcxGrid*>(Control());
        auto* view = dynamic_cast<TcxCustomGridTableView*>(grid->ActiveView());
        int row = -1;
        TcxGridColumn* column = nullptr;
        if (view != nullptr && hit(*view, viewportPosition(event), row, column) == Part::Cell) {
            Core().Act([view, row, column] { return UserDblClickGridCell(*view, row, *column); });
        }
        return true;
    }

protected:
    void Paint(QPainter& p, QPoint offset) override
    {
        auto* grid = dynamic_cast<TcxGrid*>(Control());
        if (grid == nullptr) {
            return;
        }
        auto* view = dynamic_cast<TcxCustomGridTableView*>(grid->ActiveView());
        if (view == nullptr) {
            return;
        }
        const TViewGeometry g = geometryOf(*view);
        const QRect area = canvas().viewport()->rect();
        const QFont font = ToQFont(EffectiveFont(*grid));
        p.setFont(font);
        auto xOf = [&](TcxGridBandFixedKind k, int x) {
            return k == fkLeft ? x : k == fkRight ? area.width() - g.rightWidth + x : g.leftWidth + x - offset.x();
        };
        // The scrolled part first, then the fixed parts over it.
        const int order[] = {fkNone, fkLeft, fkRight};
        int top = groupBoxHeight(*view);
        if (top > 0) {
            p.fillRect(QRect(0, 0, area.width(), top), QColor(0xD0, 0xD0, 0xD0));
            p.setPen(QColor(0x60, 0x60, 0x60));
            p.drawText(QRect(6, 0, area.width() - 12, top), Qt::AlignVCenter | Qt::AlignLeft,
                       ToQString(cxGetResourceString(sGridGroupByBoxCaption)));
        }
        if (!g.bands.empty()) {
            for (int kind : order) {
                for (const TBandPlace& band : g.bands) {
                    if (band.fixed == kind) {
                        headerCell(p, QRect(xOf(band.fixed, band.x), top, band.width, kBandHeight),
                                   ToQString(band.caption), Qt::AlignHCenter);
                    }
                }
            }
            top += kBandHeight;
        }
        if (view->OptionsView().Header()) {
            for (int kind : order) {
                for (const TColumnPlace& c : g.columns) {
                    if (c.fixed == kind) {
                        QString caption = ToQString(c.column->Caption());
                        if (c.column->SortOrder() != soNone) {
                            caption +=
                                c.column->SortOrder() == soAscending ? QStringLiteral(" ▲") : QStringLiteral(" ▼");
                        }
                        headerCell(p, QRect(xOf(c.fixed, c.x), top, c.width, view->HeaderRowHeight()), caption,
                                   alignmentOf(c.column->HeaderAlignmentHorz()));
                    }
                }
            }
            top += view->HeaderRowHeight();
        }
        const int dataTop = top;
        const int dataBottom = area.height() - footerHeight(*view);
        p.save();
        p.setClipRect(QRect(0, dataTop, area.width(), std::max(0, dataBottom - dataTop)));
        const int rows = view->ViewData().RowCount();
        if (rows == 0) {
            p.setPen(ToQColor(clGrayText));
            p.drawText(QRect(4, dataTop + 2, area.width() - 8, view->RowHeight()), Qt::AlignLeft | Qt::AlignVCenter,
                       ToQString(cxGetResourceString(sGridNoDataInfoText)));
        }
        const int rowHeight = view->RowHeight();
        const int firstRow = std::max(0, offset.y() / rowHeight);
        int shown = 0;
        for (int r = firstRow; r < rows; ++r) {
            const int y = dataTop + r * rowHeight - offset.y();
            if (y > dataBottom) {
                break;
            }
            shown += y + rowHeight / 2 <= dataBottom ? 1 : 0;
            for (int kind : order) {
                for (const TColumnPlace& c : g.columns) {
                    if (c.fixed == kind) {
                        dataCell(p, *view, r, *c.column, QRect(xOf(c.fixed, c.x), y, c.width, rowHeight), font);
                    }
                }
            }
        }
        p.restore();
        canvas().setProperty("rowsHeld", rows);
        canvas().setProperty("rowsShown", shown);
        if (view->OptionsView().Footer()) {
            const QRect footer(0, dataBottom, area.width(), footerHeight(*view));
            p.fillRect(footer, ToQColor(clBtnFace));
            for (int kind : order) {
                for (const TColumnPlace& c : g.columns) {
                    if (c.fixed != kind) {
                        continue;
                    }
                    QString text;
                    for (TcxDataSummaryItem* item :
                         view->DataController().Summary().FooterSummaryItems().ItemsOfColumn(c.column)) {
                        const QString one = ToQString(item->Text());
                        text += text.isEmpty() || one.isEmpty() ? one : ' ' + one;
                    }
                    const QRect cell(xOf(c.fixed, c.x), dataBottom + 2, c.width, footer.height() - 4);
                    p.fillRect(cell, ToQColor(clBtnFace));
                    if (!text.isEmpty()) {
                        PaintEdge(p, cell.adjusted(1, 0, -1, 0), false);
                        p.setPen(ToQColor(clBtnText));
                        p.drawText(cell.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignRight, text);
                    }
                }
            }
        }
    }

private:
    enum class Part { None, Header, Cell };
    static constexpr int kBandHeight = 18;

    static int groupBoxHeight(TcxCustomGridTableView& view) { return view.OptionsView().GroupByBox() ? 24 : 0; }
    static int footerHeight(TcxCustomGridTableView& view)
    {
        return view.OptionsView().Footer() ? view.RowHeight() + 6 : 0;
    }
    static int headerHeight(TcxCustomGridTableView& view)
    {
        const bool banded = dynamic_cast<TcxGridBandedTableView*>(&view) != nullptr;
        return groupBoxHeight(view) + (banded ? kBandHeight : 0) +
               (view.OptionsView().Header() ? view.HeaderRowHeight() : 0);
    }
    [[nodiscard]] int dataHeight(TcxCustomGridTableView& view) const
    {
        return std::max(0, canvas().viewport()->height() - headerHeight(view) - footerHeight(view));
    }

    static void headerCell(QPainter& p, QRect r, const QString& text, Qt::Alignment alignment)
    {
        p.fillRect(r, ToQColor(clBtnFace));
        PaintEdge(p, r, true);
        p.setPen(ToQColor(clBtnText));
        p.drawText(r.adjusted(3, 0, -3, 0), alignment | Qt::AlignVCenter, text);
    }

    static void dataCell(QPainter& p, TcxCustomGridTableView& view, int row, TcxGridColumn& column, QRect r,
                         const QFont& base)
    {
        TcxGridCellStyle style;
        try {
            style = view.CellStyle(row, &column);
        } catch (...) {
            // A draw handler that fails leaves the cell as the grid draws it by itself.
            style.Text = view.ViewData().Rows(row)->DisplayTexts(column.Index());
        }
        p.fillRect(r, ToQColor(style.BrushColor));
        p.setPen(QColor(0xD8, 0xD8, 0xD8));
        p.drawLine(r.topRight(), r.bottomRight());
        p.drawLine(r.bottomLeft(), r.bottomRight());
        QFont f = base;
        f.setBold(style.FontStyle.Contains(fsBold));
        f.setItalic(style.FontStyle.Contains(fsItalic));
        f.setUnderline(style.FontStyle.Contains(fsUnderline));
        p.setFont(f);
        p.setPen(ToQColor(style.FontColor));
        TAlignment a = column.Properties().Alignment();
        if (a == taLeftJustify && numeric(column)) {
            a = taRightJustify;
        }
        p.drawText(r.adjusted(3, 0, -3, 0), alignmentOf(a) | Qt::AlignVCenter, ToQString(style.Text));
        p.setFont(base);
    }

    // What is under a point of the viewport.
    Part hit(TcxCustomGridTableView& view, QPoint at, int& row, TcxGridColumn*& column) const
    {
        const TViewGeometry g = geometryOf(view);
        const int width = canvas().viewport()->width();
        const int scroll = canvas().Offset().x();
        column = nullptr;
        // Fixed parts lie over the scrolled one.
        for (int kind : {fkLeft, fkRight, fkNone}) {
            for (const TColumnPlace& c : g.columns) {
                if (c.fixed != kind) {
                    continue;
                }
                const int x = c.fixed == fkLeft    ? c.x
                              : c.fixed == fkRight ? width - g.rightWidth + c.x
                                                   : g.leftWidth + c.x - scroll;
                const bool inFixed = at.x() < g.leftWidth || at.x() >= width - g.rightWidth;
                if (at.x() >= x && at.x() < x + c.width && (c.fixed != fkNone || !inFixed)) {
                    column = c.column;
                    break;
                }
            }
            if (column != nullptr) {
                break;
            }
        }
        if (column == nullptr) {
            return Part::None;
        }
        const int header = headerHeight(view);
        if (at.y() < header) {
            return view.OptionsView().Header() && at.y() >= header - view.HeaderRowHeight() ? Part::Header : Part::None;
        }
        if (at.y() >= canvas().viewport()->height() - footerHeight(view)) {
            return Part::None;
        }
        row = (at.y() - header + canvas().Offset().y()) / view.RowHeight();
        return row < view.ViewData().RowCount() ? Part::Cell : Part::None;
    }

    int shownFocus_ = -2;
};

}  // namespace

std::unique_ptr<TMirror> MakeGridMirror(TViewCore& core, TControl& control)
{
    if (dynamic_cast<TcxGrid*>(&control) != nullptr) {
        return std::make_unique<TcxGridMirror>(core, control);
    }
    if (dynamic_cast<TDBGrid*>(&control) != nullptr) {
        return std::make_unique<TDBGridMirror>(core, control);
    }
    if (dynamic_cast<TCustomGrid*>(&control) != nullptr) {
        return std::make_unique<TPaintedGridMirror>(core, control);
    }
    return nullptr;
}

}  // namespace qtview_detail
