// Mirrors of the grids. A data grid and a string grid show what their headless painting draws
// (the screens' draw handlers colour those cells), scrolled. A grid of the grid pack shows its
// active view: bands over the column headers, the left- and right-fixed bands held still while the
// others scroll, every cell as the view's own cell styles and custom-draw handler make it, the
// focused row, the footer's summaries and the empty view's text. What each grid shows (its columns'
// titles and room, the texts of its cells) it publishes on its widget for the layout check.
#include <QMouseEvent>
#include <QRegularExpression>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QVariant>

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

// What a grid shows, as its widget publishes it: "shownColumns" (each column's title, field, width
// and the room its title has), "shownCells" (each drawn cell's field, text, alignment and, for a
// number, its value plain and in its display format) and "columnsWidth" (the columns across).
class TShownGrid {
public:
    void Column(const QString& title, const std::string& field, int width, int room)
    {
        columns_.push_back(QVariantMap{{"title", title},
                                       {"field", ToQString(field)},
                                       {"width", width},
                                       {"room", room}});
    }

    void Cell(const std::string& field, const QString& text, Qt::Alignment alignment, bool number,
              const QString& plain, const QString& formatted)
    {
        // A cell with no text is skipped, so "shownCells" lists only cells where something was
        // drawn.
        if (text.isEmpty()) {
            return;
        }
        // Right takes precedence over centre; any alignment with neither flag reads as "left".
        const char* align = (alignment & Qt::AlignRight) ? "right" : (alignment & Qt::AlignHCenter) ? "center" : "left";
        cells_.push_back(QVariantMap{{"field", ToQString(field)},
                                     {"text", text},
                                     {"align", align},
                                     {"number", number},
                                     {"plain", plain},
                                     {"formatted", formatted}});
    }

    // A data row in sight, where its cells are in the viewport.
    void Row(const QRect& cells, bool current)
    {
        // This is the index the row will have once appended. A later current row in the same pass
        // replaces it, and the value stays -1 when no row in sight is current.
        if (current) {
            current_ = static_cast<int>(rows_.size());
        }
        rows_.push_back(cells);
    }

    // All five properties are rewritten on each call, replacing what an earlier call left.
    // "currentRow" indexes "shownRows", so both should be read from the same call.
    void Publish(QWidget& widget, int columnsWidth) const
    {
        widget.setProperty("shownColumns", columns_);
        widget.setProperty("shownCells", cells_);
        widget.setProperty("columnsWidth", columnsWidth);
        widget.setProperty("shownRows", rows_);
        widget.setProperty("currentRow", current_);
    }

private:
    // Each entry is a map with title, field, width and room, in the order the caller visits the
    // columns.
    QVariantList columns_;
    QVariantList cells_;
    QVariantList rows_;
    // -1 means no row in sight is the current one.
    int current_ = -1;
};

// Any alignment other than right-justify or centre gives left.
Qt::Alignment alignmentOf(TAlignment a)
{
    return a == taRightJustify ? Qt::AlignRight : a == taCenter ? Qt::AlignHCenter : Qt::AlignLeft;
}

}  // namespace

// An assigned width is kept but widened to fit the title. Otherwise the width is the widest of the
// title and the first 200 records' texts, each with 8 pixels of padding, held between 24 and 400.
// Example: a title measuring 50 and texts up to 120 give max(58, 128) = 128.
int DBGridColumnWidth(const TDBGrid& grid, const TColumn& column)
{
    QFont titleFont = ToQFont(EffectiveFont(grid));
    // The title is measured bold only when the title's own font is bold; cell texts below use the
    // plain grid font.
    titleFont.setBold(column.Title().Font().Style().Contains(fsBold));
    const int title = QFontMetrics(titleFont).horizontalAdvance(ToQString(column.Title().Caption())) + 8;
    if (column.WidthAssigned()) {
        return std::max(column.Width(), title);
    }
    const QFontMetrics fm(ToQFont(EffectiveFont(grid)));
    TDataSet* ds = grid.DataSet();
    // With no dataset, or an inactive one, only the title counts. At most 200 records are
    // measured.
    const int records = ds != nullptr && ds->Active() ? std::min(ds->RecordCount(), 200) : 0;
    int width = title;
    // Records are numbered from 1, as CellText reads them.
    for (int r = 1; r <= records; ++r) {
        width = std::max(width, fm.horizontalAdvance(ToQString(grid.CellText(r, column))) + 8);
    }
    // Only the measured width is clamped; an assigned width above 400 stays as it is.
    return std::clamp(width, 24, 400);
}

namespace {

// --- the data grid and the string grids: what their headless painting draws ---

class TPaintedGridMirror : public TCanvasMirror {
public:
    using TCanvasMirror::TCanvasMirror;

    // Records what the control's headless paint produces and lets a subclass move it into the
    // view's places. It then sizes the scrollable content to the farthest right and bottom edge
    // any operation reaches. The content starts empty, so a grid that draws nothing has zero size.
    void Sync() override
    {
        TControl& c = *Control();
        SyncCommon(canvas());
        SyncBackground(*canvas().viewport(), c.Color(), true);
        // The recorded operations replace the last sync's; Paint replays exactly these until the
        // next sync.
        ops_ = RecordPaint(c);
        adjust(ops_);
        QSize content;
        for (const TCanvasOp& op : ops_) {
            content = content.expandedTo(QSize(op.rect.Right, op.rect.Bottom));
        }
        canvas().SetContentSize(content);
        // This runs after the content size is set, so a scroll toward the current row can use the
        // new extent.
        keepCurrentInView();
    }

protected:
    void Paint(QPainter& painter, QPoint offset) override
    {
        if (Control() != nullptr) {
            // The operations are replayed shifted by the negative scroll offset, so the content
            // moves against the scrolling.
            PaintOps(painter, ops_, EffectiveFont(*Control()), -offset, true);
        }
    }

    // Both hooks do nothing for a plain string grid: its painting is shown where it was drawn.
    virtual void keepCurrentInView() {}
    // What the painting drew, placed as the view shows it.
    virtual void adjust(std::vector<TCanvasOp>& /*ops*/) {}
    std::vector<TCanvasOp> ops_;
};

class TDBGridMirror : public TPaintedGridMirror {
public:
    using TPaintedGridMirror::TPaintedGridMirror;

    // A release outside every column, or below the last record, is a plain click on the grid. On
    // the title row it clicks that column's title. On a record it clicks the cell with the held
    // modifier keys. Every path reports the event as handled.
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

    // Only a double click on a record reaches the grid; titles and empty space are consumed
    // without an action.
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
    QWidget* Create(QWidget* parent) override
    {
        QWidget* w = TPaintedGridMirror::Create(parent);
        // On a resize the shown record is forgotten, so keepCurrentInView does not return early
        // and scrolls the current record back into the changed viewport.
        static_cast<TScrollCanvas*>(w)->resized = [this] {
            shownRecNo_ = -1;
            keepCurrentInView();
        };
        return w;
    }

    // Columns the screen gives no width are as wide as their title and texts, none narrower than
    // its title: what the painting drew in each column moves with its column, and a text the
    // column aligns right or centres is placed again by the real font's measure.
    void adjust(std::vector<TCanvasOp>& ops) override
    {
        auto* grid = dynamic_cast<TDBGrid*>(Control());
        // The column map is rebuilt from the visible columns on every sync; hit, columnAt and
        // publish all read it.
        columns_.clear();
        // The indicator keeps its width; the columns start after it in the painting and here.
        int modelLeft = grid->IndicatorWidth();
        // The model's x runs at each column's own Width, as the painting placed it; the view's x
        // runs at the measured widths.
        int viewLeft = modelLeft;
        // Example: an indicator of 12 and two columns painted 64 wide but measured 100 and 50 give
        // model spans 12–76 and 76–140, and view spans 12–112 and 112–162.
        for (TColumn* c : grid->VisibleColumns()) {
            const int width = DBGridColumnWidth(*grid, *c);
            columns_.push_back({c, modelLeft, c->Width(), viewLeft, width});
            modelLeft += c->Width();
            viewLeft += width;
        }
        // A painted x left of the columns stays. Inside a column it keeps its distance from the
        // column's left, cut at the view width. A right edge exactly at the model column's end
        // lands on the view column's end. Left edges use half-open spans [left, end) and right
        // edges (left, end], so a cell's right edge on a boundary belongs to the column it closes.
        auto map = [this, grid](int x, bool rightEdge) {
            if (x < grid->IndicatorWidth() || (rightEdge && x == grid->IndicatorWidth())) {
                return x;
            }
            for (const TColumnMap& m : columns_) {
                if ((rightEdge && x > m.modelLeft && x <= m.modelLeft + m.modelWidth) ||
                    (!rightEdge && x >= m.modelLeft && x < m.modelLeft + m.modelWidth)) {
                    // With the example spans, a left edge at 80 gives 112 + min(4, 50) = 116, and
                    // a right edge at 140 gives 112 + 50 = 162.
                    return x == m.modelLeft + m.modelWidth ? m.viewLeft + m.viewWidth
                                                           : m.viewLeft + std::min(x - m.modelLeft, m.viewWidth);
                }
            }
            // Past the last column, x moves as far as the last column's end moved, which is 162 −
            // 140 = 22 in the example. With no columns it stays put.
            const int shift = columns_.empty() ? 0
                                               : columns_.back().viewLeft + columns_.back().viewWidth -
                                                     columns_.back().modelLeft - columns_.back().modelWidth;
            return x + shift;
        };
        // The title row is one default row high, and absent when the titles option is off.
        const int titles = grid->Options().Contains(dgTitles) ? grid->DefaultRowHeight() : 0;
        for (TCanvasOp& op : ops) {
            const int left = op.rect.Left;
            // The column is looked up by the op's left edge in model coordinates, before that edge
            // is moved.
            const TColumnMap* m = columnAt(left);
            op.rect.Left = map(left, false);
            op.rect.Right = map(op.rect.Right, true);
            // The text keeps its distance from the rect's left edge, so left-aligned text moves
            // with its cell.
            op.x = op.rect.Left + (op.x - left);
            // Ops outside every column, such as the indicator and grid lines, and ops without text
            // are only moved.
            if (m == nullptr || op.text.empty()) {
                continue;
            }
            // The title row takes its title's alignment; the cells their column's.
            const TAlignment a = op.rect.Top < titles ? m->column->Title().Alignment() : m->column->Alignment();
            // Centred and right-aligned texts are placed again from the mapped rect, measured in
            // the grid's font with the op's own boldness. The start is kept at least 2 pixels
            // inside the cell's left edge.
            QFont font = ToQFont(EffectiveFont(*grid));
            font.setBold(op.fontStyle.Contains(fsBold));
            const int width = QFontMetrics(font).horizontalAdvance(ToQString(op.text));
            // Example: a rect from 100 to 160 with a text 30 wide gives x = 100 + (60 − 30) / 2 =
            // 115 centred, or 160 − 2 − 30 = 128 right-justified.
            if (a == taCenter) {
                op.x = std::max(op.rect.Left + 2, op.rect.Left + (op.rect.Right - op.rect.Left - width) / 2);
            } else if (a == taRightJustify) {
                op.x = std::max(op.rect.Left + 2, op.rect.Right - 2 - width);
            }
        }
        // Publishing happens after every op is moved, so the cells' places are in view
        // coordinates.
        publish(ops, titles);
    }

    void Paint(QPainter& painter, QPoint offset) override
    {
        // Rows are published here rather than in Sync because their places depend on the scroll
        // offset passed to each paint.
        TPaintedGridMirror::Paint(painter, offset);
        auto* grid = dynamic_cast<TDBGrid*>(Control());
        TDataSet* ds = grid != nullptr ? grid->DataSet() : nullptr;
        // The held rows count is 0 without an active dataset.
        const int rows = ds != nullptr && ds->Active() ? ds->RecordCount() : 0;
        const int titles = grid != nullptr && grid->Options().Contains(dgTitles) ? grid->DefaultRowHeight() : 0;
        const int room = canvas().viewport()->height() - titles;
        canvas().setProperty("rowsHeld", rows);
        // This counts whole rows that fit below the titles, but never more than the records held.
        // Example: viewport 200, titles 20 and rows 18 give 180 / 18 = 10.
        canvas().setProperty("rowsShown", grid != nullptr ? std::clamp(room / grid->DefaultRowHeight(), 0, rows) : 0);
        // Where the rows in sight are drawn, the current one among them.
        TShownGrid shown = published_;
        // The columns and cells come from the last sync. A record's row is added only when its
        // full height shows below the titles, so a row cut at the top or bottom is left out.
        if (grid != nullptr && rows > 0) {
            const int h = grid->DefaultRowHeight();
            const int left = grid->IndicatorWidth() - offset.x();
            for (int r = 1; r <= rows; ++r) {
                // A row spans from the indicator's right edge to the columns' end, shifted by the
                // scroll and clipped to the viewport below the titles.
                const QRect row =
                    QRect(left, titles + (r - 1) * h - offset.y(), publishedAcross_ - grid->IndicatorWidth(), h)
                        .intersected(QRect(QPoint(0, titles), canvas().viewport()->size()));
                if (row.height() == h && row.width() > 0) {
                    // The current row is the one whose record number is the dataset's RecNo.
                    shown.Row(row, r == ds->RecNo());
                }
            }
        }
        shown.Publish(canvas(), publishedAcross_);
    }

    void keepCurrentInView() override
    {
        auto* grid = dynamic_cast<TDBGrid*>(Control());
        TDataSet* ds = grid->DataSet();
        const int recNo = ds != nullptr && ds->Active() ? ds->RecNo() : 0;
        // Nothing happens while the current record is unchanged, or while the viewport has no
        // height; in the latter case shownRecNo_ keeps its old value, so the scroll is tried again
        // once the viewport shows.
        if (recNo == shownRecNo_ || canvas().viewport()->height() <= 0) {
            return;
        }
        // The record is remembered before scrolling, so the scroll's own repaints and syncs do not
        // scroll again.
        shownRecNo_ = recNo;
        const int titles = grid->Options().Contains(dgTitles) ? grid->DefaultRowHeight() : 0;
        // Without an active dataset, recNo is 0, top − titles is negative, and the view scrolls to
        // the top.
        const int top = titles + (recNo - 1) * grid->DefaultRowHeight();
        const int visible = canvas().viewport()->height();
        QPoint offset = canvas().Offset();
        // A row above the scroll position brings its top to the first line under the titles. A row
        // whose bottom is below the viewport brings that bottom to the viewport's last line.
        // Example: titles 20, rows 18, record 15 and viewport 200 give top 272, and 290 > 200
        // scrolls to 90.
        if (top - titles < offset.y()) {
            offset.setY(std::max(0, top - titles));
        } else if (top + grid->DefaultRowHeight() > offset.y() + visible) {
            offset.setY(top + grid->DefaultRowHeight() - visible);
        }
        canvas().ScrollTo(offset);
    }

private:
    // What the grid shows: its columns and the texts drawn in its cells (not its titles).
    void publish(const std::vector<TCanvasOp>& ops, int titles)
    {
        TShownGrid shown;
        // The columns' total width starts after the indicator, as the columns do.
        int across = dynamic_cast<TDBGrid*>(Control())->IndicatorWidth();
        // Columns are published in visible order, with the view width and a room 4 pixels less. A
        // column without a field publishes an empty field name.
        for (const TColumnMap& m : columns_) {
            TField* field = m.column->Field();
            shown.Column(ToQString(m.column->Title().Caption()), field != nullptr ? field->FieldName() : std::string(""),
                         m.viewWidth, m.viewWidth - 4);
            across += m.viewWidth;
        }
        // Title-row texts are skipped. Every other text goes to the view column whose span holds
        // its mapped left edge, with the column's alignment and a number flag from the field's
        // type. The plain value is left empty and the drawn text doubles as the formatted one.
        for (const TCanvasOp& op : ops) {
            if (op.text.empty() || op.rect.Top < titles) {
                continue;
            }
            for (const TColumnMap& m : columns_) {
                if (op.rect.Left < m.viewLeft || op.rect.Left >= m.viewLeft + m.viewWidth) {
                    continue;
                }
                TField* field = m.column->Field();
                const QString text = ToQString(op.text);
                shown.Cell(field != nullptr ? field->FieldName() : std::string(""), text,
                           alignmentOf(m.column->Alignment()), field != nullptr && IsNumericType(field->DataType()),
                           QString(), text);
                break;
            }
        }
        // Paint starts from this copy and adds the rows in sight.
        published_ = shown;
        publishedAcross_ = across;
    }

    // The record (0: the titles) and the column (an index into Columns) at a point of the content.
    bool hit(TDBGrid& grid, QPoint at, int& recNo, int& column) const
    {
        // The column is found by x in the view spans, then by its index in the full Columns
        // collection, which can differ from its place among the visible columns. A point on the
        // indicator or past the last column is no hit.
        const int titles = grid.Options().Contains(dgTitles) ? grid.DefaultRowHeight() : 0;
        column = -1;
        for (const TColumnMap& m : columns_) {
            if (at.x() >= m.viewLeft && at.x() < m.viewLeft + m.viewWidth) {
                for (int i = 0; i < grid.Columns().Count(); ++i) {
                    if (grid.Columns()[i] == m.column) {
                        column = i;
                    }
                }
                break;
            }
        }
        if (column < 0) {
            return false;
        }
        // Above the titles' height the point is on the title row, record 0; it counts as a hit
        // only when titles are shown.
        if (at.y() < titles) {
            recNo = 0;
            return titles > 0;
        }
        TDataSet* ds = grid.DataSet();
        // Records are numbered from 1 by row height under the titles, and a point below the last
        // record is no hit. Example: titles 20, rows 18 and y 60 give 40 / 18 + 1 = 3.
        recNo = (at.y() - titles) / grid.DefaultRowHeight() + 1;
        return ds != nullptr && ds->Active() && recNo <= ds->RecordCount();
    }

    // The model span is where the headless painting put a column; the view span is where the
    // mirror shows it.
    struct TColumnMap {
        TColumn* column;
        int modelLeft;
        int modelWidth;
        int viewLeft;
        int viewWidth;
    };

    // The column whose room in the painting (the model's coordinates) holds x.
    [[nodiscard]] const TColumnMap* columnAt(int x) const
    {
        // This uses the same half-open model span that map uses for left edges.
        for (const TColumnMap& m : columns_) {
            if (x >= m.modelLeft && x < m.modelLeft + m.modelWidth) {
                return &m;
            }
        }
        return nullptr;
    }

    std::vector<TColumnMap> columns_;
    // -1 matches no record number, so the first call always scrolls; the resize hook sets it back
    // to -1.
    int shownRecNo_ = -1;
    TShownGrid published_;
    // The columns' right end in view coordinates, indicator included, as of the last sync.
    int publishedAcross_ = 0;
};

// --- the grid pack's views ---

struct TBandPlace {
    // The band's caption, its fixed kind, its x within its part, and its width.
    std::string caption;
    TcxGridBandFixedKind fixed = fkNone;
    int x = 0;
    int width = 0;
};

struct TColumnPlace {
    // A column's fixed kind is its band's kind; a view without bands puts every column in the
    // scrolled part.
    TcxGridColumn* column = nullptr;
    TcxGridBandFixedKind fixed = fkNone;
    int x = 0;  // within its part: fixed left, scrolled, fixed right
    int width = 0;
};

// Where the bands and columns of a view go.
struct TViewGeometry {
    // Each entry lists a band or column in layout order; an x counts from the start of its own
    // part.
    std::vector<TBandPlace> bands;
    std::vector<TColumnPlace> columns;
    // These are the total widths of the left-fixed, scrolled and right-fixed parts, which Paint,
    // hit and CellRect place against the viewport's edges.
    int leftWidth = 0;
    int middleWidth = 0;
    int rightWidth = 0;
};

// This padding is added to every measured text when sizing columns and bands.
constexpr int kCellPadding = 8;
constexpr int kExpandWidth = 16;  // the master rows' expand buttons
constexpr int kTextScan = 200;    // rows read to size a column

// What a column's title needs: its widest line (a caption breaks at carriage returns), the padding
// and the sort mark.
int titleWidth(const TcxGridColumn& c, const QFontMetrics& fm)
{
    // A caption splits at any run of carriage returns or line feeds, and its widest line counts.
    int width = 0;
    for (const QString& line : ToQString(c.Caption()).split(QRegularExpression(QStringLiteral("[\r\n]+")))) {
        width = std::max(width, fm.horizontalAdvance(line));
    }
    // The sort mark's room is added for either sort direction and is measured with the ascending
    // mark.
    return width + kCellPadding + (c.SortOrder() != soNone ? fm.horizontalAdvance(" ▲") : 0);
}

// The columns from `first` fill a width when one is given: a wider one in proportion to their
// widths; a narrower one keeps each column's title and takes from what the columns need beyond
// their titles, in proportion, so the columns may take more than the width.
void fitColumns(std::vector<TColumnPlace>& columns, size_t first, int bandWidth, const QFontMetrics& fm)
{
    // sum is the columns' total width. least is what they need for their titles, each counted at
    // no more than its own width.
    int sum = 0;
    int least = 0;
    for (size_t i = first; i < columns.size(); ++i) {
        sum += columns[i].width;
        least += std::min(columns[i].width, titleWidth(*columns[i].column, fm));
    }
    // There is nothing to do without a target width, with a zero total, or when the columns
    // already fit exactly.
    if (bandWidth <= 0 || sum <= 0 || sum == bandWidth) {
        return;
    }
    // A target below the titles' total is raised to it, so narrowing never cuts a column below its
    // title, or below its own width when that is less.
    bandWidth = std::max(bandWidth, least);
    // Widening scales every column by bandWidth / sum. Narrowing keeps each column's title part
    // and shares room = bandWidth − least among the parts above the titles, in proportion. When
    // there is nothing above the titles, it scales as widening does.
    const bool wider = bandWidth > sum;
    const int room = bandWidth - least;
    const int spare = sum - least;
    int given = 0;
    for (size_t i = first; i < columns.size(); ++i) {
        const int title = std::min(columns[i].width, titleWidth(*columns[i].column, fm));
        // The last column takes what rounding left, so the columns sum exactly to the target.
        // Example: widths 100 and 60, titles 40 and 30, target 120: least 70, room 50, spare 90;
        // the first gets 40 + round(60 · 50 / 90) = 73 and the last 120 − 73 = 47.
        if (i + 1 == columns.size()) {
            columns[i].width = bandWidth - given;
        } else if (wider || spare <= 0) {
            columns[i].width = static_cast<int>(std::lround(columns[i].width * 1.0 * bandWidth / sum));
        } else {
            columns[i].width = title + static_cast<int>(std::lround((columns[i].width - title) * 1.0 * room / spare));
        }
        given += columns[i].width;
    }
}

// A column the screen gives no width is as wide as its caption and the texts it shows; none is
// narrower than its caption.
int widthOf(TcxCustomGridTableView& view, TcxGridColumn& c, const QFontMetrics& fm)
{
    // An assigned width is never cut below the column's minimum or its title, and, unlike a
    // measured one, is not capped at 400.
    if (c.WidthAssigned()) {
        return std::max({c.Width(), c.MinWidth(), titleWidth(c, fm)});
    }
    int width = titleWidth(c, fm);
    // Each footer summary text of the column must fit, with padding.
    for (TcxDataSummaryItem* item : view.DataController().Summary().FooterSummaryItems().ItemsOfColumn(&c)) {
        width = std::max(width, fm.horizontalAdvance(ToQString(item->Text())) + kCellPadding);
    }
    // Only the first kTextScan rows in view order are measured.
    const int rows = std::min(view.ViewData().RowCount(), kTextScan);
    for (int r = 0; r < rows; ++r) {
        width = std::max(width, fm.horizontalAdvance(ToQString(view.ViewData().Rows(r)->DisplayTexts(c.Index()))) +
                                    kCellPadding);
    }
    // The lower bound is the column's minimum width, but never less than 24.
    return std::clamp(width, std::max(c.MinWidth(), 24), 400);
}

// Where the bands and columns go; a view that fits its columns to the grid's width widens them to
// fill `fit` (never narrows them below what they need).
TViewGeometry geometryOf(TcxCustomGridTableView& view, const QFontMetrics& fm, int fit = 0)
{
    TViewGeometry g;
    // Each band adds its width to the running total of the part its fixed kind names, and that
    // total is where the band's columns start.
    int* parts[] = {&g.leftWidth, &g.middleWidth, &g.rightWidth};
    // Left-fixed is part 0, right-fixed part 2, and any other kind the scrolled part 1.
    auto partOf = [](TcxGridBandFixedKind k) { return k == fkLeft ? 0 : k == fkRight ? 2 : 1; };
    if (auto* banded = dynamic_cast<TcxGridBandedTableView*>(&view)) {
        for (TcxGridBand* band : banded->Bands().VisibleItems()) {
            // This is the index where this band's visible columns start in the shared list.
            const size_t first = g.columns.size();
            int* part = parts[partOf(band->FixedKind())];
            for (TcxGridColumn* c : band->Columns()) {
                if (c->Visible()) {
                    g.columns.push_back({c, band->FixedKind(), 0, widthOf(view, *c, fm)});
                }
            }
            // A band's columns are fitted to the band's own Width, then placed one after another
            // from the part's running width.
            fitColumns(g.columns, first, band->Width(), fm);
            int width = 0;
            for (size_t i = first; i < g.columns.size(); ++i) {
                g.columns[i].x = *part + width;
                width += g.columns[i].width;
            }
            // A band with no visible columns keeps its own width.
            if (g.columns.size() == first) {
                width = band->Width();
            }
            // A band is as wide as its caption at least.
            if (!band->Caption().empty() && g.columns.size() > first) {
                const int caption = fm.horizontalAdvance(ToQString(band->Caption())) + kCellPadding;
                if (caption > width) {
                    g.columns.back().width += caption - width;
                    width = caption;
                }
            }
            g.bands.push_back({band->Caption(), band->FixedKind(), *part, width});
            *part += width;
        }
        return g;
    }
    // A view without bands lays out its visible columns in order, all in the scrolled part.
    for (TcxGridColumn* c : view.VisibleColumnList()) {
        const int w = widthOf(view, *c, fm);
        g.columns.push_back({c, fkNone, g.middleWidth, w});
        g.middleWidth += w;
    }
    // With ColumnAutoWidth the columns are stretched only when fit is wider than they need. fit
    // defaults to 0, so callers that pass none get natural widths.
    if (view.OptionsView().ColumnAutoWidth() && fit > g.middleWidth && !g.columns.empty()) {
        fitColumns(g.columns, 0, fit, fm);
        int x = 0;
        for (TColumnPlace& c : g.columns) {
            c.x = x;
            x += c.width;
        }
        // The places are recomputed after fitting, since every width may have changed.
        g.middleWidth = x;
    }
    return g;
}

// A column shows numbers when its field holds them and its screen does not give the texts itself
// (a status code shown by its name reads as a text).
bool numeric(TcxGridColumn& column)
{
    TField* field = column.DataBinding().Field();
    // A column with a display-text handler set never counts as numeric, whatever its field holds.
    return field != nullptr && IsNumericType(field->DataType()) && !column.OnGetDisplayText;
}

// The lines of a view down the grid: each shown row, and under an expanded one its detail as it
// was loaded (captions, rows, footer).
struct TViewLine {
    int row = -1;     // the master row (view order)
    int detail = -1;  // -1 the row itself; else 0 the captions, 1.. the detail's rows, then the footer
};

std::vector<TViewLine> linesOf(TcxCustomGridTableView& view)
{
    // There is one line per view row, in view order. A row with detail rows adds a caption line,
    // one line per detail row, and a footer line when the footer has texts. Example: a detail with
    // 3 rows and a footer adds 5 lines after its row.
    std::vector<TViewLine> lines;
    const int rows = view.ViewData().RowCount();
    for (int r = 0; r < rows; ++r) {
        lines.push_back({r, -1});
        const TcxGridDetailRows* detail = view.ViewData().Rows(r)->DetailRows();
        // A row without detail rows takes a single line.
        if (detail == nullptr) {
            continue;
        }
        const int count = 1 + static_cast<int>(detail->Rows.size()) + (detail->Footer.empty() ? 0 : 1);
        for (int d = 0; d < count; ++d) {
            lines.push_back({r, d});
        }
    }
    return lines;
}

class TcxGridMirror : public TCanvasMirror {
public:
    using TCanvasMirror::TCanvasMirror;
    // GridLeastHeight reads this mirror's private headerHeight and footerHeight.
    friend int qtview_detail::GridLeastHeight(const TControl& control);

    void Sync() override
    {
        auto& grid = *dynamic_cast<TcxGrid*>(Control());
        SyncCommon(canvas());
        SyncBackground(*canvas().viewport(), grid.Color(), true);
        canvas().setFrameShape(QFrame::StyledPanel);
        auto* view = dynamic_cast<TcxCustomGridTableView*>(grid.ActiveView());
        // Mouse tracking is on when a handler listens for moves or leaves, or when a visible memo
        // column needs its tip on mere movement.
        canvas().viewport()->setMouseTracking(mouseHandler() || (view != nullptr && hasMemo(*view)));
        if (view == nullptr) {
            canvas().SetContentSize(QSize());
            return;
        }
        const TViewGeometry g =
            geometryOf(*view, canvas().fontMetrics(), canvas().viewport()->width() - expandWidth(*view));
        // The lines are rebuilt here and again in Paint; hit and keepFocusInView read whichever
        // was built last.
        lines_ = linesOf(*view);
        const int fixed = g.leftWidth + g.rightWidth + expandWidth(*view);
        // The height counts one row height per line, detail lines included, between the headers
        // and the footer.
        canvas().SetContentSize(QSize(g.middleWidth + fixed, headerHeight(*view) +
                                                                 static_cast<int>(lines_.size()) * view->RowHeight() +
                                                                 footerHeight(*view)));
        // This scrolls only when the focused row changed since the last call.
        keepFocusInView(false);
    }

    // The press is claimed; every action happens on release.
    bool MousePress(QMouseEvent& /*event*/) override { return true; }

    bool MouseRelease(QMouseEvent& event) override
    {
        TcxGrid* grid = dynamic_cast<TcxGrid*>(Control());
        auto* view = dynamic_cast<TcxCustomGridTableView*>(grid->ActiveView());
        // With no active view the hit stays None, so the release is a plain click on the grid.
        THit at = view != nullptr ? hit(*view, viewportPosition(event)) : THit{};
        const TShiftState shift = ToShiftState(event.modifiers());
        TcxGridColumn* column = at.column;
        const int row = at.row;
        switch (at.part) {
            case Part::Header:
                Core().Act([view, column, shift] { return UserClickGridHeader(*view, *column, shift); });
                break;
            case Part::Expand: {
                // The expand button toggles: it asks for the opposite of the row's current state.
                const bool expand = !view->ViewData().Rows(row)->Expanded();
                Core().Act([view, row, expand] { return UserExpandGridRow(*view, row, expand); });
                break;
            }
            case Part::Button:
                Core().Act([view, row, column] { return UserClickGridCellButton(*view, row, *column); });
                break;
            case Part::Cell:
                // A check box toggles only when both the view and the column allow editing;
                // otherwise the release is a plain cell click.
                if (column->Properties().IsCheckBox() && view->OptionsData().Editing() &&
                    column->Options().Editing()) {
                    Core().Act([view, row, column] { return UserToggleGridCheck(*view, row, *column); });
                } else {
                    Core().Act([view, row, column] { return UserClickGridCell(*view, row, *column); });
                }
                break;
            case Part::None:
                Core().Act([grid] { return UserClick(*grid); });
                break;
        }
        return true;
    }

    bool MouseDoubleClick(QMouseEvent& event) override
    {
        TcxGrid* grid = dynamic_cast<TcxGrid*>(Control());
        auto* view = dynamic_cast<TcxCustomGridTableView*>(grid->ActiveView());
        const THit at = view != nullptr ? hit(*view, viewportPosition(event)) : THit{};
        // Only a data cell takes a double click; headers, buttons, expand buttons and empty space
        // are ignored.
        if (at.part == Part::Cell) {
            TcxGridColumn* column = at.column;
            const int row = at.row;
            Core().Act([view, row, column] { return UserDblClickGridCell(*view, row, *column); });
        }
        return true;
    }

    // The mouse over a cell reaches the view as over that cell of the grid's own coordinates,
    // which the screen's hit test reads.
    bool MouseMove(QMouseEvent& event) override
    {
        TcxGrid* grid = dynamic_cast<TcxGrid*>(Control());
        auto* view = dynamic_cast<TcxCustomGridTableView*>(grid->ActiveView());
        if (view == nullptr) {
            return false;
        }
        // The memo tip follows every move, with or without listeners.
        const THit at = hit(*view, viewportPosition(event));
        memoTip(*view, at, event.globalPosition().toPoint());
        if (!mouseHandler()) {
            return false;
        }
        // The view is handed a point one pixel inside the cell's top left in its own cell bounds.
        // Over a header (a column but no row) it gets the column's x on row 0 with y 1; anywhere
        // else it gets (0, 0).
        TPoint point = Point(0, 0);
        if (at.column != nullptr && at.row >= 0) {
            const TRect cell = view->CellBounds(at.row, at.column);
            point = Point(cell.Left + 1, cell.Top + 1);
        } else if (at.column != nullptr) {
            const TRect cell = view->CellBounds(0, at.column);
            point = Point(cell.Left + 1, 1);
        }
        // Only a move to a new point reaches the view, so moving inside one cell sends one event.
        if (point.X == moved_.X && point.Y == moved_.Y) {
            return false;
        }
        moved_ = point;
        Core().Act([grid, point] {
            UserMouseMove(*grid, point.X, point.Y);
            return TUserRefusal();
        });
        ShowControllerHint(event.globalPosition().toPoint());
        return false;
    }

    void MouseLeave() override
    {
        // Forgetting the last point makes the next entry into any cell report a move.
        moved_ = Point(-1, -1);
        // A tip is hidden only if this mirror showed it.
        if (memoTip_) {
            memoTip_ = false;
            QToolTip::hideText();
        }
        if (auto* grid = dynamic_cast<TcxGrid*>(Control()); grid != nullptr && mouseHandler()) {
            Core().Act([grid] {
                UserMouseLeave(*grid);
                return TUserRefusal();
            });
            // The controller hint is told of the leave with a null point.
            ShowControllerHint(QPoint());
        }
    }

protected:
    QWidget* Create(QWidget* parent) override
    {
        QWidget* w = TCanvasMirror::Create(parent);
        // A resize scrolls even when the focus has not changed, since the room for rows has.
        static_cast<TScrollCanvas*>(w)->resized = [this] { keepFocusInView(true); };
        return w;
    }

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
        // Cells change this font per style and set it back afterwards, so each cell starts from
        // the grid's font.
        const QFont font = ToQFont(EffectiveFont(*grid));
        p.setFont(font);
        const QRect area = canvas().viewport()->rect();
        const int expand = expandWidth(*view);
        // The geometry is recomputed on every paint from the current viewport width, so auto-width
        // columns follow resizing.
        const TViewGeometry g = geometryOf(*view, QFontMetrics(font), area.width() - expand);
        lines_ = linesOf(*view);
        // This turns a part-relative x into a viewport x. Left-fixed parts start after the expand
        // column and right-fixed parts against the viewport's right edge. Scrolled columns start
        // after the left part, minus the horizontal scroll. Example: expand 16, left part 80, x 40
        // and scroll 30 give 106.
        auto xOf = [&](TcxGridBandFixedKind k, int x) {
            return k == fkLeft    ? expand + x
                   : k == fkRight ? area.width() - g.rightWidth + x
                                  : expand + g.leftWidth + x - offset.x();
        };
        // The scrolled part first, then the fixed parts over it.
        const int order[] = {fkNone, fkLeft, fkRight};
        // top grows past the group-by box, the band row and the header row, in that order, to
        // where the data lines begin.
        int top = groupBoxHeight(*view);
        if (top > 0) {
            p.fillRect(QRect(0, 0, area.width(), top), QColor(0xD0, 0xD0, 0xD0));
            p.setPen(QColor(0x60, 0x60, 0x60));
            p.drawText(QRect(6, 0, area.width() - 12, top), Qt::AlignVCenter | Qt::AlignLeft,
                       ToQString(cxGetResourceString(sGridGroupByBoxCaption)));
        }
        // The band row shows only when a banded view has visible bands, with a blank cell over the
        // expand column.
        if (!g.bands.empty()) {
            if (expand > 0) {
                headerCell(p, QRect(0, top, expand, kBandHeight), QString(), Qt::AlignLeft);
            }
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
        TShownGrid shown;
        // Columns are published only while the header row shows.
        if (view->OptionsView().Header()) {
            if (expand > 0) {
                headerCell(p, QRect(0, top, expand, view->HeaderRowHeight()), QString(), Qt::AlignLeft);
            }
            for (int kind : order) {
                for (const TColumnPlace& c : g.columns) {
                    if (c.fixed == kind) {
                        shown.Column(ToQString(c.column->Caption()), c.column->DataBinding().FieldName(), c.width,
                                     c.width - 6);
                        QString caption = ToQString(c.column->Caption());
                        // Ascending and descending sorts draw different marks; an unsorted column
                        // draws none.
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
        // The clip keeps rows from drawing over the headers above or the footer below; it is
        // removed before the footer is drawn.
        p.setClipRect(QRect(0, dataTop, area.width(), std::max(0, dataBottom - dataTop)));
        const int rows = view->ViewData().RowCount();
        // An empty view shows its no-data text on the first line.
        if (rows == 0) {
            p.setPen(ToQColor(clGrayText));
            p.drawText(QRect(4, dataTop + 2, area.width() - 8, view->RowHeight()), Qt::AlignLeft | Qt::AlignVCenter,
                       ToQString(cxGetResourceString(sGridNoDataInfoText)));
        }
        const int rowHeight = view->RowHeight();
        const int firstLine = std::max(0, offset.y() / rowHeight);
        int shownRows = 0;
        const bool focused = grid->Focused();
        for (int l = firstLine; l < static_cast<int>(lines_.size()); ++l) {
            const int y = dataTop + l * rowHeight - offset.y();
            // Drawing stops once a line starts below the data area; a line straddling the bottom
            // is still drawn, clipped.
            if (y > dataBottom) {
                break;
            }
            const TViewLine& line = lines_[static_cast<size_t>(l)];
            // Detail lines span the width and publish no cells.
            if (line.detail >= 0) {
                detailLine(p, *view, line, QRect(expand, y, area.width() - expand, rowHeight), font);
                continue;
            }
            // A row counts as shown when its middle is in the data area, but it is published only
            // when it fits whole. Example: with the bottom at 200 and rows 18 high, a row at 185
            // counts but is not published.
            shownRows += y + rowHeight / 2 <= dataBottom ? 1 : 0;
            if (y + rowHeight <= dataBottom) {
                const int across = g.leftWidth + g.middleWidth + g.rightWidth;
                shown.Row(QRect(expand, y, std::min(across, area.width() - expand), rowHeight),
                          view->DataController().FocusedRowIndex() == line.row);
            }
            if (expand > 0) {
                expandButton(p, *view, line.row, QRect(0, y, expand, rowHeight));
            }
            // Cells are drawn in the order scrolled, left-fixed, right-fixed, so the fixed parts
            // cover the scrolled cells beneath them.
            for (int kind : order) {
                for (const TColumnPlace& c : g.columns) {
                    if (c.fixed == kind) {
                        const QRect cell(xOf(c.fixed, c.x), y, c.width, rowHeight);
                        dataCell(p, *view, line.row, *c.column, cell, font, focused, shown);
                    }
                }
            }
        }
        p.restore();
        canvas().setProperty("rowsHeld", rows);
        canvas().setProperty("rowsShown", shownRows);
        shown.Publish(canvas(), expand + g.leftWidth + g.middleWidth + g.rightWidth);
        // The page is the number of whole rows the data area holds, and never less than 1.
        grid->SetPageRowCount(std::max(1, (dataBottom - dataTop) / rowHeight));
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
                        // Summary texts of one column are joined by single spaces; empty texts add
                        // nothing, and no space comes before the first.
                        text += text.isEmpty() || one.isEmpty() ? one : ' ' + one;
                    }
                    const QRect cell(xOf(c.fixed, c.x), dataBottom + 2, c.width, footer.height() - 4);
                    p.fillRect(cell, ToQColor(clBtnFace));
                    // Only a footer cell with text gets a sunken edge.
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
    enum class Part { None, Header, Cell, Expand, Button };
    struct THit {
        Part part = Part::None;
        int row = -1;
        TcxGridColumn* column = nullptr;
    };
    static constexpr int kBandHeight = 18;
    static constexpr int kButtonWidth = 16;

    // Whether a column of the view shows a memo.
    [[nodiscard]] static bool hasMemo(TcxCustomGridTableView& view)
    {
        // Hidden memo columns do not count.
        for (int i = 0; i < view.ColumnCount(); ++i) {
            if (view.Columns(i)->Visible() && view.Columns(i)->Properties().IsMemo()) {
                return true;
            }
        }
        return false;
    }

    // Over a memo cell the mouse shows the cell's whole text, as the row has room for its first
    // line only; anywhere else that text goes away again.
    void memoTip(TcxCustomGridTableView& view, const THit& at, QPoint global)
    {
        const bool memo =
            at.part == Part::Cell && at.column != nullptr && at.row >= 0 && at.column->Properties().IsMemo();
        const QString text =
            memo ? memoText(view.ViewData().Rows(at.row)->DisplayTexts(at.column->Index())) : QString();
        // memoTip_ records that this mirror raised the tip, so a move off a memo cell hides only a
        // tip it showed.
        if (!text.isEmpty()) {
            QToolTip::showText(global, text, canvas().viewport());
            memoTip_ = true;
        } else if (memoTip_) {
            memoTip_ = false;
            QToolTip::hideText();
        }
    }

    // A memo's text as it is drawn: its lines, without the carriage returns that end them.
    [[nodiscard]] static QString memoText(const std::string& text) { return ToQString(text).remove(QLatin1Char('\r')); }

    // Whether anyone hears the mouse move over the grid.
    [[nodiscard]] bool mouseHandler() const
    {
        auto* grid = dynamic_cast<TcxGrid*>(Control());
        auto* view = grid != nullptr ? dynamic_cast<TcxCustomGridTableView*>(grid->ActiveView()) : nullptr;
        // A move or leave handler on either the grid or its active view is enough.
        return grid != nullptr && (grid->OnMouseMove || grid->OnMouseLeave ||
                                   (view != nullptr && (view->OnMouseMove || view->OnMouseLeave)));
    }

    // The expand column exists only when the view has a detail view.
    static int expandWidth(TcxCustomGridTableView& view) { return view.DetailView() != nullptr ? kExpandWidth : 0; }
    static int groupBoxHeight(TcxCustomGridTableView& view) { return view.OptionsView().GroupByBox() ? 24 : 0; }
    static int footerHeight(TcxCustomGridTableView& view)
    {
        // The footer is one row height plus 6 pixels, and 0 when the footer is off.
        return view.OptionsView().Footer() ? view.RowHeight() + 6 : 0;
    }
    static int headerHeight(TcxCustomGridTableView& view)
    {
        // This is the group-by box, plus the band row for any banded view, plus the header row
        // when shown.
        const bool banded = dynamic_cast<TcxGridBandedTableView*>(&view) != nullptr;
        return groupBoxHeight(view) + (banded ? kBandHeight : 0) +
               (view.OptionsView().Header() ? view.HeaderRowHeight() : 0);
    }
    [[nodiscard]] int dataHeight(TcxCustomGridTableView& view) const
    {
        // This is the room left for lines, never negative.
        return std::max(0, canvas().viewport()->height() - headerHeight(view) - footerHeight(view));
    }

    // The focused row in sight: when another row takes the focus, and when the grid is resized.
    void keepFocusInView(bool resized)
    {
        auto* grid = dynamic_cast<TcxGrid*>(Control());
        auto* view = grid != nullptr ? dynamic_cast<TcxCustomGridTableView*>(grid->ActiveView()) : nullptr;
        if (view == nullptr) {
            return;
        }
        const int focused = view->DataController().FocusedRowIndex();
        const int area = dataHeight(*view);
        // shownFocus_ starts at -2, which no focused index equals, so the first call with room
        // proceeds. Without room the focus is not recorded and the scroll is tried again later.
        if ((focused == shownFocus_ && !resized) || area <= 0) {
            return;
        }
        shownFocus_ = focused;
        // With no focused row the -1 is recorded but nothing scrolls.
        if (focused < 0) {
            return;
        }
        int line = 0;
        // The first line of the focused row is the row itself, since its detail lines come after
        // it.
        while (line < static_cast<int>(lines_.size()) && lines_[static_cast<size_t>(line)].row != focused) {
            ++line;
        }
        const int top = line * view->RowHeight();
        QPoint offset = canvas().Offset();
        if (top < offset.y()) {
            offset.setY(top);
        } else if (top + view->RowHeight() > offset.y() + area) {
            offset.setY(top + view->RowHeight() - area);
        }
        canvas().ScrollTo(offset);
    }

    // A header cell; a caption broken with a carriage return shows on two lines.
    static void headerCell(QPainter& p, QRect r, QString text, Qt::Alignment alignment)
    {
        p.fillRect(r, ToQColor(clBtnFace));
        PaintEdge(p, r, true);
        p.setPen(ToQColor(clBtnText));
        // CR LF pairs and lone CRs become line feeds, so drawText breaks the caption there.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
        p.drawText(r.adjusted(3, 0, -3, 0), alignment | Qt::AlignVCenter, text);
    }

    static void expandButton(QPainter& p, TcxCustomGridTableView& view, int row, QRect r)
    {
        // The expand column's cell is filled for every row, expandable or not.
        p.fillRect(r, ToQColor(clWindow));
        TcxCustomGridRecord* record = view.ViewData().Rows(row);
        if (!record->Expandable()) {
            return;
        }
        // A 9-pixel box is centred in the cell.
        const QRect box(r.center().x() - 4, r.center().y() - 4, 9, 9);
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.drawRect(box);
        p.setPen(ToQColor(clWindowText));
        p.drawLine(box.left() + 2, box.center().y(), box.right() - 2, box.center().y());
        // The minus is always drawn; the vertical bar added to a collapsed row turns it into a
        // plus.
        if (!record->Expanded()) {
            p.drawLine(box.center().x(), box.top() + 2, box.center().x(), box.bottom() - 2);
        }
    }

    // A line of an expanded row's detail: its captions as a header, a row's texts, the footer.
    void detailLine(QPainter& p, TcxCustomGridTableView& view, const TViewLine& line, QRect r, const QFont& font)
    {
        const TcxGridDetailRows* detail = view.ViewData().Rows(line.row)->DetailRows();
        if (detail == nullptr) {
            return;
        }
        const QFontMetrics fm(font);
        // Each detail column as wide as the screen made it, and at least its caption and texts.
        std::vector<int> widths(detail->Captions.size(), 0);
        for (size_t k = 0; k < detail->Captions.size(); ++k) {
            widths[k] = fm.horizontalAdvance(ToQString(detail->Captions[k])) + kCellPadding;
            // The screen's width applies only where one is given, and only as a lower bound.
            if (k < detail->Widths.size()) {
                widths[k] = std::max(widths[k], detail->Widths[k]);
            }
            for (const auto& texts : detail->Rows) {
                if (k < texts.size()) {
                    widths[k] = std::max(widths[k], fm.horizontalAdvance(ToQString(texts[k])) + kCellPadding);
                }
            }
            if (k < detail->Footer.size()) {
                widths[k] = std::max(widths[k], fm.horizontalAdvance(ToQString(detail->Footer[k])) + kCellPadding);
            }
        }
        const int rows = static_cast<int>(detail->Rows.size());
        const std::vector<std::string>* texts = line.detail == 0         ? &detail->Captions
                                                : line.detail <= rows    ? &detail->Rows[static_cast<size_t>(line.detail - 1)]
                                                                         : &detail->Footer;
        p.fillRect(r, QColor(0xF4, 0xF4, 0xF4));
        // The detail's columns start one expand width further in than the line's own left edge.
        int x = r.left() + kExpandWidth;
        for (size_t k = 0; k < widths.size(); ++k) {
            const QRect cell(x, r.top(), widths[k], r.height());
            const QString text = k < texts->size() ? ToQString((*texts)[k]) : QString();
            // Captions and footer are drawn as header cells, captions left-aligned and footer
            // texts right-aligned.
            if (line.detail == 0 || line.detail > rows) {
                headerCell(p, cell, text, line.detail == 0 ? Qt::AlignLeft : Qt::AlignRight);
            } else {
                p.fillRect(cell, ToQColor(clWindow));
                p.setPen(QColor(0xD8, 0xD8, 0xD8));
                p.drawLine(cell.topRight(), cell.bottomRight());
                p.drawLine(cell.bottomLeft(), cell.bottomRight());
                p.setPen(ToQColor(clWindowText));
                // A detail text starting with a digit or a minus sign is right-aligned.
                const bool number = !text.isEmpty() && (text.front().isDigit() || text.front() == '-');
                p.drawText(cell.adjusted(3, 0, -3, 0), (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                           text);
            }
            x += widths[k];
        }
    }

    static void dataCell(QPainter& p, TcxCustomGridTableView& view, int row, TcxGridColumn& column, QRect r,
                         const QFont& base, bool gridFocused, TShownGrid& shown)
    {
        // The style carries the text, colours and font style that the view's cell styles and
        // custom-draw handler give this cell.
        TcxGridCellStyle style;
        try {
            style = view.CellStyle(row, &column);
        } catch (...) {
            // A draw handler that fails leaves the cell as the grid draws it by itself.
            style.Text = view.ViewData().Rows(row)->DisplayTexts(column.Index());
        }
        const bool focusedRow = view.DataController().FocusedRowIndex() == row;
        const bool focusedCell = focusedRow && view.FocusedItem() == &column;
        // Only the focused cell of the focused row can show the editor.
        const bool editing = focusedCell && view.IsEditing();
        // The editor is drawn on the window colour, whatever the style's brush.
        p.fillRect(r, editing ? ToQColor(clWindow) : ToQColor(style.BrushColor));
        p.setPen(QColor(0xD8, 0xD8, 0xD8));
        p.drawLine(r.topRight(), r.bottomRight());
        p.drawLine(r.bottomLeft(), r.bottomRight());
        QFont f = base;
        f.setBold(style.FontStyle.Contains(fsBold));
        f.setItalic(style.FontStyle.Contains(fsItalic));
        f.setUnderline(style.FontStyle.Contains(fsUnderline));
        p.setFont(f);
        TcxGridColumnProperties& properties = column.Properties();
        TAlignment a = properties.Alignment();
        // A numeric column left at left-justify is drawn right-aligned.
        if (a == taLeftJustify && numeric(column)) {
            a = taRightJustify;
        }
        QRect text = r.adjusted(3, 0, -3, 0);
        // An editable button cell reserves a 16-pixel button at its right and narrows the text to
        // end 2 pixels before it.
        if (properties.IsButtonEdit() && !properties.ReadOnly()) {
            const QRect button(r.right() - kButtonWidth, r.top() + 1, kButtonWidth, r.height() - 2);
            p.fillRect(button, ToQColor(clBtnFace));
            PaintEdge(p, button, true);
            p.setPen(ToQColor(clBtnText));
            p.drawText(button, Qt::AlignCenter, QStringLiteral("…"));
            text.setRight(button.left() - 2);
        }
        if (properties.IsCheckBox() && !editing) {
            // The box, ticked when the cell holds the checked value.
            const Variant value = view.DataController().Values(view.ViewData().Rows(row)->RecordIndex(), column.Index());
            // A null value is never ticked, even when the checked value is itself null.
            const bool checked = !value.IsNull() && value == properties.ValueChecked();
            const QRect box(r.center().x() - 6, r.center().y() - 6, 13, 13);
            p.fillRect(box, ToQColor(clWindow));
            p.setPen(QColor(0x70, 0x70, 0x70));
            p.drawRect(box);
            if (checked) {
                p.setPen(QPen(ToQColor(clWindowText), 2));
                p.drawPolyline(QPolygon({QPoint(box.left() + 3, box.center().y()), QPoint(box.center().x() - 1, box.bottom() - 3),
                                         QPoint(box.right() - 2, box.top() + 3)}));
            }
        } else if (editing) {
            // The editor: what was typed so far, with the caret after it.
            p.setPen(ToQColor(clWindowText));
            const QString typed = ToQString(view.EditingText());
            p.drawText(text, alignmentOf(a) | Qt::AlignVCenter, typed);
            // The caret sits at the text's right edge when right-aligned; otherwise it follows the
            // typed text measured in the cell's font.
            const int caret = a == taRightJustify ? text.right() : text.left() + p.fontMetrics().horizontalAdvance(typed);
            p.drawLine(caret, r.top() + 3, caret, r.bottom() - 3);
            p.setPen(ToQColor(clHighlight));
            p.drawRect(r.adjusted(0, 0, -1, -1));
        } else if (properties.IsMemo()) {
            // Its lines from the top, long ones wrapped at the cell's width.
            p.setPen(ToQColor(style.FontColor));
            p.drawText(text.adjusted(0, 2, 0, 0), alignmentOf(a) | Qt::AlignTop | Qt::TextWordWrap,
                       memoText(style.Text));
        } else {
            p.setPen(ToQColor(style.FontColor));
            p.drawText(text, alignmentOf(a) | Qt::AlignVCenter, ToQString(style.Text));
        }
        // Check box cells are drawn but not published.
        if (!properties.IsCheckBox()) {
            // A number's cell against its value: the value plain and in the column's display format.
            const Variant value =
                view.DataController().Values(view.ViewData().Rows(row)->RecordIndex(), column.Index());
            // A cell counts as a number only when its column is numeric and its value is a
            // non-null number. Its plain text and its text in the column's display format are then
            // published beside the drawn text.
            const bool number = numeric(column) && !value.IsNull() && value.IsNumeric();
            shown.Cell(column.DataBinding().FieldName(), ToQString(style.Text), alignmentOf(a), number,
                       number ? ToQString(value.AsString()) : QString(),
                       number ? ToQString(column.TextOfValue(value)) : QString());
        }
        // The dotted focus frame shows only while the grid itself has the focus and the cell is
        // not being edited.
        if (focusedCell && gridFocused && !editing) {
            p.setPen(QPen(ToQColor(style.FontColor), 1, Qt::DotLine));
            p.drawRect(r.adjusted(1, 1, -2, -2));
        }
        // The base font is restored so the next cell starts plain.
        p.setFont(base);
    }

    // What is under a point of the viewport.
    THit hit(TcxCustomGridTableView& view, QPoint at) const
    {
        THit out;
        const int width = canvas().viewport()->width();
        const int scroll = canvas().Offset().x();
        const int expand = expandWidth(view);
        // This builds the same geometry Paint builds at the same viewport width, so hits match
        // what is drawn.
        const TViewGeometry g = geometryOf(view, canvas().fontMetrics(), width - expand);
        // Fixed parts lie over the scrolled one.
        for (int kind : {fkLeft, fkRight, fkNone}) {
            for (const TColumnPlace& c : g.columns) {
                if (c.fixed != kind) {
                    continue;
                }
                const int x = c.fixed == fkLeft    ? expand + c.x
                              : c.fixed == fkRight ? width - g.rightWidth + c.x
                                                   : expand + g.leftWidth + c.x - scroll;
                // A scrolled column counts only outside the fixed parts' spans on screen, so a
                // scrolled cell beneath a fixed one is never hit.
                const bool inFixed = at.x() < expand + g.leftWidth || at.x() >= width - g.rightWidth;
                if (at.x() >= x && at.x() < x + c.width && (c.fixed != fkNone || !inFixed)) {
                    out.column = c.column;
                    // The last kButtonWidth pixels of a button edit column are its button, whether
                    // or not the cell is read-only.
                    if (c.column->Properties().IsButtonEdit() && at.x() >= x + c.width - kButtonWidth) {
                        out.part = Part::Button;
                    }
                    break;
                }
            }
            if (out.column != nullptr) {
                break;
            }
        }
        const int header = headerHeight(view);
        // Above the data only the header row itself, the last HeaderRowHeight pixels, is a header
        // hit; the group-by box and band row are none.
        if (at.y() < header) {
            out.part = out.column != nullptr && view.OptionsView().Header() && at.y() >= header - view.HeaderRowHeight()
                           ? Part::Header
                           : Part::None;
            return out;
        }
        if (at.y() >= canvas().viewport()->height() - footerHeight(view)) {
            out.part = Part::None;
            return out;
        }
        // The line is found from y below the headers plus the vertical scroll. Example: header 40,
        // rows 18, y 100 and offset 36 give (60 + 36) / 18 = 5.
        const int l = (at.y() - header + canvas().Offset().y()) / view.RowHeight();
        // Detail lines take no clicks.
        if (l < 0 || l >= static_cast<int>(lines_.size()) || lines_[static_cast<size_t>(l)].detail >= 0) {
            out.part = Part::None;
            return out;
        }
        out.row = lines_[static_cast<size_t>(l)].row;
        // The expand column is a hit only on an expandable row.
        if (at.x() < expand) {
            out.part = view.ViewData().Rows(out.row)->Expandable() ? Part::Expand : Part::None;
            return out;
        }
        // A button hit stays a button hit; any other hit on a column becomes a cell.
        if (out.column == nullptr) {
            out.part = Part::None;
        } else if (out.part != Part::Button) {
            out.part = Part::Cell;
        }
        return out;
    }

    // The lines of the last Sync or Paint, which hit and keepFocusInView read.
    std::vector<TViewLine> lines_;
    // -2 matches no focused index, not even -1 for none.
    int shownFocus_ = -2;
    // The last point handed to the view; -1, -1 means none since the mouse entered.
    TPoint moved_ = Point(-1, -1);
    // Whether a tip now showing was raised by this mirror.
    bool memoTip_ = false;

public:
    // Where the row's cell under the column is drawn on the viewport now.
    [[nodiscard]] QRect CellRect(int row, const TcxGridColumn& column) const
    {
        // The geometry and lines are rebuilt here from the current viewport rather than taken from
        // the last paint.
        auto* grid = dynamic_cast<TcxGrid*>(Control());
        auto* view = grid != nullptr ? dynamic_cast<TcxCustomGridTableView*>(grid->ActiveView()) : nullptr;
        if (view == nullptr) {
            return {};
        }
        const TViewGeometry g =
            geometryOf(*view, canvas().fontMetrics(), canvas().viewport()->width() - expandWidth(*view));
        const std::vector<TViewLine> lines = linesOf(*view);
        int line = 0;
        // This finds the row's own line, skipping detail lines. A row not among the lines gives a
        // line just past the last.
        while (line < static_cast<int>(lines.size()) && (lines[static_cast<size_t>(line)].row != row ||
                                                        lines[static_cast<size_t>(line)].detail >= 0)) {
            ++line;
        }
        const int expand = expandWidth(*view);
        const int width = canvas().viewport()->width();
        for (const TColumnPlace& c : g.columns) {
            if (c.column == &column) {
                const int x = c.fixed == fkLeft    ? expand + c.x
                              : c.fixed == fkRight ? width - g.rightWidth + c.x
                                                   : expand + g.leftWidth + c.x - canvas().Offset().x();
                // y counts every header above the data and subtracts the vertical scroll, so a row
                // scrolled out of sight gives a rect outside the viewport.
                const int y = headerHeight(*view) + line * view->RowHeight() - canvas().Offset().y();
                return {x, y, c.width, view->RowHeight()};
            }
        }
        return {};
    }
};

}  // namespace

// This is the width that shows every column without scrolling, plus 22 pixels for the frame and
// the vertical scroll bar. The pack grid uses natural column widths with no fitting, plus its
// expand column; the data grid uses its indicator plus each measured column. Any other control
// gets 0.
int GridColumnsWidth(const TControl& control)
{
    constexpr int kEdges = 4 + 18;  // the frame and the vertical scroll bar
    if (const auto* grid = dynamic_cast<const TcxGrid*>(&control)) {
        auto* view = dynamic_cast<TcxCustomGridTableView*>(grid->ActiveView());
        if (view == nullptr) {
            return 0;
        }
        // No fit is passed, so auto-width columns keep their natural widths.
        const TViewGeometry g = geometryOf(*view, QFontMetrics(ToQFont(EffectiveFont(*grid))));
        return (view->DetailView() != nullptr ? kExpandWidth : 0) + g.leftWidth + g.middleWidth + g.rightWidth + kEdges;
    }
    if (const auto* grid = dynamic_cast<const TDBGrid*>(&control)) {
        int width = 0;
        for (TColumn* c : grid->VisibleColumns()) {
            width += DBGridColumnWidth(*grid, *c);
        }
        return grid->IndicatorWidth() + width + kEdges;
    }
    return 0;
}

// This is the height for the headers, three rows and the footer, plus 22 pixels for the frame and
// the horizontal scroll bar. The data grid counts its title row as one row. Example: rows 18 high
// with titles give 4 · 18 + 22 = 94.
int GridLeastHeight(const TControl& control)
{
    constexpr int kRows = 3;
    constexpr int kEdges = 4 + 18;  // the frame and the horizontal scroll bar
    if (const auto* grid = dynamic_cast<const TcxGrid*>(&control)) {
        auto* view = dynamic_cast<TcxCustomGridTableView*>(grid->ActiveView());
        if (view == nullptr) {
            return 0;
        }
        return TcxGridMirror::headerHeight(*view) + kRows * view->RowHeight() + TcxGridMirror::footerHeight(*view) +
               kEdges;
    }
    if (const auto* grid = dynamic_cast<const TDBGrid*>(&control)) {
        const int titles = grid->Options().Contains(dgTitles) ? 1 : 0;
        return (titles + kRows) * grid->DefaultRowHeight() + kEdges;
    }
    return 0;
}

// A mirror of any other kind gives a null rect.
QRect GridMirrorCellRect(TMirror& mirror, int row, const TcxGridColumn& column)
{
    auto* grid = dynamic_cast<TcxGridMirror*>(&mirror);
    return grid != nullptr ? grid->CellRect(row, column) : QRect();
}

// The pack grid and the data grid are checked before the general custom grid, so a data grid that
// is also a custom grid gets its own mirror. Any other control gets no mirror.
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
