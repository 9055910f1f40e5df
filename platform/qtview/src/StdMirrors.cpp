// Mirrors of the form layer's standard controls and of the grid pack's stand-alone editors. Each
// widget shows its control's state as it is; the widgets never edit anything themselves: keys go to
// the form's keyboard route, clicks and picks to the user actions, and the widget shows the result.
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>
#include <QWidgetAction>

#include <algorithm>
#include <functional>

#include "Core.h"
#include "Glyphs.h"
#include "Layout.h"
#include "Painting.h"
#include "Style.h"
#include "grid/Editors.h"
#include "grid/GridInput.h"
#include "rtl/SysUtils.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBCGrids.h"
#include "db/Field.h"
#include "vcl/DBCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

namespace qtview_detail {

namespace {

// A widget drawn by its mirror; it draws nothing once the mirror is gone.
class TPaintedWidget : public QWidget {
public:
    using QWidget::QWidget;
    // Set by the owning mirror; while it is empty, paintEvent draws nothing.
    std::function<void(QPainter&)> painter;

protected:
    void paintEvent(QPaintEvent* /*event*/) override
    {
        // The hook is cleared by the painted mirror's destructor, so a widget left behind by its
        // mirror draws nothing of the control.
        if (painter) {
            QPainter p(this);
            painter(p);
        }
    }
};

// Returns null when the control is not a T or derived from one. Mirrors use it both to test a kind
// and to reach its members.
template <class T>
T* as(TControl* c)
{
    return dynamic_cast<T*>(c);
}

Qt::Alignment toQt(TAlignment a)
{
    // Right and centre map to their Qt flags; every other value maps to left.
    switch (a) {
        case taRightJustify:
            return Qt::AlignRight;
        case taCenter:
            return Qt::AlignHCenter;
        default:
            return Qt::AlignLeft;
    }
}

// The picture's pixels; a stock glyph at `stock` pixels square (a button's 16, a picture's 32).
QPixmap pictureOf(const TPicture& picture, int stock = 16)
{
    QPixmap pixmap;
    // A stock name wins over stored bytes. An empty picture, or bytes that fail to load, give a
    // null pixmap.
    if (!picture.Stock().empty()) {
        return StockGlyph(picture.Stock()).pixmap(stock, stock);
    }
    if (!picture.Empty()) {
        pixmap.loadFromData(reinterpret_cast<const uchar*>(picture.Bytes().data()),
                            static_cast<uint>(picture.Bytes().size()));
    }
    return pixmap;
}

// The base of mirrors whose widget is of one Qt class.
template <class W>
class TWidgetMirror : public TMirror {
public:
    using TMirror::TMirror;

protected:
    // Valid only once Create has made the widget. It casts unchecked, relying on Create having
    // built a W.
    [[nodiscard]] W& widget() const { return *static_cast<W*>(Widget()); }
    QWidget* Create(QWidget* parent) override { return new W(parent); }
};

// The base of mirrors that draw their control themselves; nothing is drawn once it is freed.
class TPaintedMirror : public TWidgetMirror<TPaintedWidget> {
public:
    using TWidgetMirror::TWidgetMirror;
    // The widget's paint hook captures this mirror, so it is cleared before the mirror goes while
    // the widget may remain.
    ~TPaintedMirror() override
    {
        if (Widget() != nullptr) {
            widget().painter = nullptr;
        }
    }

protected:
    QWidget* Create(QWidget* parent) override
    {
        auto* w = new TPaintedWidget(parent);
        // The lambda holds this and w; the destructor above clears it before this goes away.
        w->painter = [this, w](QPainter& p) {
            if (Control() != nullptr) {
                // A disabled widget is drawn faded, and the opacity carries into every subclass's
                // Paint.
                p.setOpacity(w->isEnabled() ? 1.0 : kDisabledOpacity);
                Paint(p);
            }
        };
        return w;
    }
    virtual void Paint(QPainter& p) = 0;
};

// --- containers, panels and painted controls ---

// Panels, tab sheets, tool bars and any windowed control the view does not know: the background,
// the bevels and the caption. A control of another kind without children shows what it paints.
class TPanelMirror : public TPaintedMirror {
public:
    using TPaintedMirror::TPaintedMirror;

    // Rebuilds the recorded ops on each Sync; Paint only replays what was recorded here.
    void Sync() override
    {
        TControl& c = *Control();
        SyncCommon(widget());
        // Panels and forms always fill their own colour. Other controls fill only when their
        // colour differs from the button face; otherwise they pass BackgroundColor(c) with no
        // fill.
        const bool opaque = as<TPanel>(&c) != nullptr || as<TCustomForm>(&c) != nullptr || c.Color() != clBtnFace;
        SyncBackground(widget(), opaque ? c.Color() : BackgroundColor(c), opaque);
        ops_.clear();
        auto* w = as<TWinControl>(&c);
        // Records the control's own painting only when it is not a panel, tool bar or tab sheet,
        // and it is not a windowed control with children.
        if (as<TPanel>(&c) == nullptr && as<TToolBar>(&c) == nullptr && as<TTabSheet>(&c) == nullptr &&
            (w == nullptr || w->ControlCount() == 0)) {
            ops_ = RecordPaint(c);
        }
        widget().update();
    }

protected:
    void Paint(QPainter& p) override
    {
        TControl* c = Control();
        if (c == nullptr) {
            return;
        }
        const QRect all = widget().rect();
        // Panels are drawn from their properties, not from recorded ops: the border, then the
        // outer bevel, then the inner bevel, each inset by what came before, then the caption.
        if (auto* panel = as<TPanel>(c)) {
            int inset = 0;
            if (panel->BorderStyle() == bsSingle) {
                p.setPen(QColor(0x64, 0x64, 0x64));
                // The -1 adjustment keeps the 1-pixel frame on the widget's last column and row
                // instead of past them.
                p.drawRect(all.adjusted(0, 0, -1, -1));
                inset = 1;
            }
            if (panel->BevelOuter() == bvRaised || panel->BevelOuter() == bvLowered) {
                // For example, a single border with an outer bevel of width 2 puts the inner bevel
                // 3 pixels in from each edge.
                PaintEdge(p, all.adjusted(inset, inset, -inset, -inset), panel->BevelOuter() == bvRaised,
                          panel->BevelWidth());
                inset += panel->BevelWidth();
            }
            if (panel->BevelInner() == bvRaised || panel->BevelInner() == bvLowered) {
                // The inner bevel does not advance inset, because the caption below uses the full
                // rect.
                PaintEdge(p, all.adjusted(inset, inset, -inset, -inset), panel->BevelInner() == bvRaised,
                          panel->BevelWidth());
            }
            if (!panel->Caption().empty()) {
                p.setPen(widget().palette().color(QPalette::WindowText));
                p.setFont(widget().font());
                // The caption keeps 4 pixels clear at each side and is centred vertically.
                p.drawText(all.adjusted(4, 0, -4, 0), toQt(panel->Alignment()) | Qt::AlignVCenter,
                           Caption(panel->Caption()));
            }
            return;
        }
        // Any other control replays its recorded ops at the widget's origin; with no ops, only the
        // background shows.
        PaintOps(p, ops_, EffectiveFont(*c), QPoint());
    }

    std::vector<TCanvasOp> ops_;
};

class TBevelMirror : public TPaintedMirror {
public:
    using TPaintedMirror::TPaintedMirror;
    void Sync() override
    {
        SyncCommon(widget());
        widget().update();
    }

protected:
    void Paint(QPainter& p) override
    {
        auto* bevel = as<TBevel>(Control());
        if (bevel == nullptr) {
            return;
        }
        const QRect r = widget().rect();
        const bool raised = bevel->Style() == bsRaised;
        // A zero-width bevel on a tool bar is drawn as a separator, whatever its Shape.
        if (as<TToolBar>(bevel->Parent()) != nullptr && bevel->Width() == 0) {
            // A tool bar's separator: a line down its middle.
            const int x = r.width() / 2;
            p.setPen(QColor(0xA0, 0xA0, 0xA0));
            p.drawLine(x, 3, x, r.height() - 4);
            p.setPen(Qt::white);
            p.drawLine(x + 1, 3, x + 1, r.height() - 4);
            return;
        }
        // Raised puts white first, on the top or left line; lowered swaps the two colours.
        const QColor first = raised ? QColor(Qt::white) : QColor(0xA0, 0xA0, 0xA0);
        const QColor second = raised ? QColor(0xA0, 0xA0, 0xA0) : QColor(Qt::white);
        // Draws a line in the first colour, then a parallel one a `step` away in the second.
        auto line = [&p, &first, &second](QPoint a, QPoint b, QPoint step) {
            p.setPen(first);
            p.drawLine(a, b);
            p.setPen(second);
            p.drawLine(a + step, b + step);
        };
        switch (bevel->Shape()) {
            case bsBox:
            case bsFrame:
                PaintEdge(p, r, raised);
                if (bevel->Shape() == bsFrame) {
                    PaintEdge(p, r.adjusted(1, 1, -1, -1), !raised);
                }
                break;
            case bsTopLine:
                line(r.topLeft(), r.topRight(), QPoint(0, 1));
                break;
            case bsBottomLine:
                // Bottom and right lines start one pixel in, so their second line lands on the
                // widget's last row or column.
                line(r.bottomLeft() - QPoint(0, 1), r.bottomRight() - QPoint(0, 1), QPoint(0, 1));
                break;
            case bsLeftLine:
                line(r.topLeft(), r.bottomLeft(), QPoint(1, 0));
                break;
            case bsRightLine:
                line(r.topRight() - QPoint(1, 0), r.bottomRight() - QPoint(1, 0), QPoint(1, 0));
                break;
            // A spacer draws nothing.
            case bsSpacer:
                break;
        }
    }
};

class TStatusBarMirror : public TPaintedMirror {
public:
    using TPaintedMirror::TPaintedMirror;
    void Sync() override
    {
        SyncCommon(widget());
        // Unlike the other painted mirrors, the bar always fills its own colour.
        SyncBackground(widget(), Control()->Color(), true);
        widget().update();
    }

protected:
    void Paint(QPainter& p) override
    {
        auto* bar = as<TStatusBar>(Control());
        if (bar == nullptr) {
            return;
        }
        p.setFont(widget().font());
        const QRect all = widget().rect();
        // Each cell is a sunken frame inset 1 pixel at the sides and 2 at the top, with its text 4
        // pixels in.
        auto cell = [&p](QRect r, const std::string& text, TAlignment a) {
            PaintEdge(p, r.adjusted(1, 2, -1, 0), false);
            p.setPen(Qt::black);
            p.drawText(r.adjusted(4, 2, -4, 0), toQt(a) | Qt::AlignVCenter, ToQString(text));
        };
        // Simple mode shows SimpleText. A bar with no panels shows its caption in one cell.
        if (bar->SimplePanel() || bar->PanelCount() == 0) {
            cell(all, bar->SimplePanel() ? bar->SimpleText() : bar->Caption(), taLeftJustify);
            return;
        }
        int x = 0;
        for (int i = 0; i < bar->PanelCount(); ++i) {
            const TStatusPanel& panel = bar->Panels(i);
            // The last panel takes the remaining width, so the panels reach the bar's right edge.
            // For example, panels of 100 and 150 in a 400-wide bar are drawn 100 and 300 wide.
            const int w = i + 1 == bar->PanelCount() ? all.width() - x : panel.Width;
            cell(QRect(x, 0, w, all.height()), panel.Text, panel.Alignment);
            x += w;
        }
    }
};

class TGroupBoxMirror : public TWidgetMirror<QGroupBox> {
public:
    using TWidgetMirror::TWidgetMirror;
    void Sync() override
    {
        TControl& c = *Control();
        SyncCommon(widget());
        // The title area fills only when the colour departs from the button face.
        SyncBackground(widget(), BackgroundColor(c), c.Color() != clBtnFace);
        widget().setTitle(Caption(c.Caption()));
    }
};

class TImageMirror : public TWidgetMirror<QLabel> {
public:
    using TWidgetMirror::TWidgetMirror;
    void Sync() override
    {
        auto& image = *as<TImage>(Control());
        SyncCommon(widget());
        // The stock name and bytes together identify the picture, so the pixmap is reloaded only
        // when either changes.
        const std::string shown = image.Picture().Stock() + image.Picture().Bytes();
        if (shown != shown_) {
            shown_ = shown;
            widget().setPixmap(pictureOf(image.Picture(), 32));
        }
        // Stretch scales the pixmap to the label; otherwise it is centred or kept at the top left.
        widget().setScaledContents(image.Stretch());
        widget().setAlignment(image.Center() ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
    }

private:
    std::string shown_;
};

// --- texts ---

class TLabelMirror : public TWidgetMirror<QLabel> {
public:
    using TWidgetMirror::TWidgetMirror;
    void Sync() override
    {
        auto& label = *as<TLabel>(Control());
        SyncCommon(widget());
        // A transparent label never fills, whatever its colour.
        SyncBackground(widget(), BackgroundColor(label), !label.Transparent() && label.Color() != clBtnFace);
        widget().setText(Caption(label.Caption()));
        widget().setWordWrap(label.WordWrap());
        // A data text's number stands to the right of its room, as the numbers of a grid.
        TAlignment alignment = label.Alignment();
        // Only a left-justified data text on a numeric field moves right; a text set to right or
        // centre keeps its own alignment.
        if (const auto* text = as<TDBText>(&label); text != nullptr && alignment == taLeftJustify &&
                                                    text->Field() != nullptr &&
                                                    IsNumericType(text->Field()->DataType())) {
            alignment = taRightJustify;
        }
        widget().setAlignment(toQt(alignment) | Qt::AlignTop);
    }
};

// Where the control painted its text: its alignment as the model placed it.
Qt::Alignment paintedAlignment(const TCanvasOp& op, const TControl& control, int textWidth)
{
    // Gaps are measured in client pixels. A 40-pixel text in a 100-wide client is centred at x 30
    // (gaps 30 and 30) and left at x 2. At x 55 the right gap is 5 against 55 on the left, so it
    // is right.
    const int leftGap = op.x;
    const int rightGap = control.ClientWidth() - (op.x + textWidth);
    // Gaps within 2 pixels count as centred only when the left gap exceeds 4, so a text at the
    // left margin is never read as centred.
    if (std::abs(leftGap - rightGap) <= 2 && leftGap > 4) {
        return Qt::AlignHCenter;
    }
    if (leftGap >= 0 && leftGap <= 4) {
        return Qt::AlignLeft;
    }
    // A text starting left of the client, or nearer its right edge than its left, is
    // right-aligned.
    return leftGap < 0 || rightGap < leftGap ? Qt::AlignRight : Qt::AlignLeft;
}

// One-line edits, the data-aware and numeric ones included. Focused, the box shows the text being
// edited with the caret and selection; unfocused, what the control paints (a numeric edit paints its
// number formatted, where its alignment puts it).
class TEditMirror : public TWidgetMirror<QLineEdit> {
public:
    using TWidgetMirror::TWidgetMirror;
    void Sync() override
    {
        auto& edit = *as<TCustomEdit>(Control());
        SyncCommon(widget());
        SyncBackground(widget(), edit.Color(), true);
        widget().setReadOnly(edit.ReadOnly());
        widget().setFrame(edit.BorderStyle() == bsSingle);
        QString text = ToQString(edit.DisplayText());
        // Being edited, the text sits where the edit's own style puts it; painted, where the
        // control painted it, unless its style says (a text that fills the box shows neither).
        Qt::Alignment alignment = toQt(edit.Alignment());
        // Unfocused, the text shown is the last text op the control painted, in place of
        // DisplayText.
        if (!edit.Focused()) {
            for (const TCanvasOp& op : RecordPaint(edit)) {
                if (op.kind == TCanvasOp::TextRect || op.kind == TCanvasOp::TextOut) {
                    text = ToQString(op.text);
                    // Only a left-justified edit takes its alignment from where the text was
                    // painted; right or centre stays as set.
                    if (edit.Alignment() == taLeftJustify) {
                        // A fresh canvas in the edit's font measures the painted text's width.
                        TCanvas measure;
                        measure.Font().Assign(edit.Font());
                        alignment = paintedAlignment(op, edit, measure.TextWidth(op.text));
                    }
                }
            }
        }
        // setText moves the widget's caret, so it is called only when the text differs.
        if (widget().text() != text) {
            widget().setText(text);
        }
        widget().setAlignment(alignment | Qt::AlignVCenter);
        if (edit.Focused()) {
            // Focused, the model's selection or caret is copied into the widget, since the widget
            // edits nothing itself.
            if (edit.SelLength() > 0) {
                widget().setSelection(edit.SelStart(), edit.SelLength());
            } else {
                widget().setCursorPosition(edit.SelStart());
            }
        } else {
            widget().deselect();
        }
    }

    // Returning true keeps the release from the widget. The character position under the release
    // is handed to the model before the click is delivered.
    bool MouseRelease(QMouseEvent& event) override
    {
        TControl* c = Control();
        const int position = widget().cursorPositionAt(event.position().toPoint());
        Core().Act([c, position] {
            // The press lands where the user pressed; what the control does on a press (a numeric
            // edit selects its whole text) follows.
            auto* edit = as<TCustomEdit>(c);
            if (edit != nullptr) {
                edit->SetPressCaret(position);
            }
            // A refused click sets the press caret back to -1.
            TUserRefusal r = UserClick(*c);
            if (!r.empty() && edit != nullptr) {
                edit->SetPressCaret(-1);
            }
            return r;
        });
        return true;
    }
};

// A position in the memo's text with CR LF line breaks, as one in the widget's text with LF ones.
int widgetPosition(const std::string& text, int modelPosition)
{
    // Counts decoded characters, not bytes. For example, in "a\r\nb", model position 3 (before b)
    // has one CR before it and becomes widget position 2.
    const std::u32string chars = ToUtf32(text);
    int crs = 0;
    for (int i = 0; i < modelPosition && i < static_cast<int>(chars.size()); ++i) {
        crs += chars[static_cast<size_t>(i)] == U'\r' ? 1 : 0;
    }
    return modelPosition - crs;
}

// The inverse walk passes characters until `widgetPosition` non-CR ones are counted. In "a\r\nb",
// widget position 2 stops at 3 and widget position 1 stops at 1, before the CR. A position past
// the text ends at its length.
int modelPosition(const std::string& text, int widgetPosition)
{
    const std::u32string chars = ToUtf32(text);
    int seen = 0;
    int i = 0;
    for (; i < static_cast<int>(chars.size()) && seen < widgetPosition; ++i) {
        if (chars[static_cast<size_t>(i)] != U'\r') {
            ++seen;
        }
    }
    return i;
}

class TMemoMirror : public TWidgetMirror<QPlainTextEdit> {
public:
    using TWidgetMirror::TWidgetMirror;
    void Sync() override
    {
        auto& memo = *as<TCustomMemo>(Control());
        SyncCommon(widget());
        SyncBackground(widget(), memo.Color(), true);
        widget().setReadOnly(memo.ReadOnly());
        widget().setFrameShape(memo.BorderStyle() == bsSingle ? QFrame::StyledPanel : QFrame::NoFrame);
        widget().setLineWrapMode(memo.WordWrap() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        // Any value other than vertical, horizontal or both hides both bars, and a chosen bar is
        // always shown, not only when needed.
        const bool vertical = memo.ScrollBars() == ssVertical || memo.ScrollBars() == ssBoth;
        const bool horizontal = memo.ScrollBars() == ssHorizontal || memo.ScrollBars() == ssBoth;
        widget().setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        widget().setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        const std::string text = memo.Text();
        QString shown = ToQString(text);
        // The widget holds LF-only text, so the comparison leaves out the CRs, and widgetPosition
        // translates the model's positions.
        shown.remove('\r');
        if (widget().toPlainText() != shown) {
            widget().setPlainText(shown);
        }
        if (memo.Focused()) {
            QTextCursor cursor = widget().textCursor();
            // Sets the anchor at SelStart, then extends it to the selection's end.
            cursor.setPosition(widgetPosition(text, memo.SelStart()));
            cursor.setPosition(widgetPosition(text, memo.SelStart() + memo.SelLength()), QTextCursor::KeepAnchor);
            widget().setTextCursor(cursor);
        }
    }

    bool MouseRelease(QMouseEvent& event) override
    {
        TControl* c = Control();
        // Maps the point from the editor's frame into its viewport, where cursorForPosition
        // measures, then converts the widget position into the model's CR LF text.
        const QPoint at = widget().viewport()->mapFrom(&widget(), event.position().toPoint());
        const int position = modelPosition(as<TCustomMemo>(c)->Text(), widget().cursorForPosition(at).position());
        Core().Act([c, position] {
            TUserRefusal r = UserClick(*c);
            auto* memo = as<TCustomMemo>(c);
            if (r.empty() && memo != nullptr && memo->Focused()) {
                // The caret is set only after a successful click leaves the memo focused, and it
                // is deferred through Application->Deliver.
                Application->Deliver([memo, position] { memo->SetSelStart(position); });
            }
            return r;
        });
        return true;
    }

protected:
    QWidget* Create(QWidget* parent) override
    {
        auto* memo = new QPlainTextEdit(parent);
        // The viewport, not the editor, receives the mouse input, so the viewport is watched for
        // this mirror.
        Core().Watch(*memo->viewport(), *this);
        return memo;
    }
};

// A rich edit shows its lines each in the colour and style it was added with; the user reads it.
class TRichEditMirror : public TWidgetMirror<QTextEdit> {
public:
    using TWidgetMirror::TWidgetMirror;
    void Sync() override
    {
        auto& rich = *as<TRichEdit>(Control());
        SyncCommon(widget());
        SyncBackground(widget(), rich.Color(), true);
        // Always read-only, whatever the control's own setting.
        widget().setReadOnly(true);
        const bool vertical = rich.ScrollBars() == ssVertical || rich.ScrollBars() == ssBoth;
        // Unlike the memo, the vertical bar shows only as needed, and the horizontal one keeps
        // Qt's default.
        widget().setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        const std::vector<TRichLine>& lines = rich.Lines().All();
        // When the lines match those last shown, the document is left as is rather than cleared
        // and rebuilt.
        if (shownLines(lines)) {
            return;
        }
        shown_ = lines;
        widget().clear();
        QTextCursor cursor(widget().document());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            QTextCharFormat format;
            const QColor color = ToQColor(lines[i].Color);
            // A colour with no Qt value leaves the line in the widget's own colour.
            if (color.isValid()) {
                format.setForeground(color);
            }
            format.setFontWeight(lines[i].Style.Contains(fsBold) ? QFont::Bold : QFont::Normal);
            format.setFontItalic(lines[i].Style.Contains(fsItalic));
            format.setFontUnderline(lines[i].Style.Contains(fsUnderline));
            format.setFontStrikeOut(lines[i].Style.Contains(fsStrikeOut));
            if (i > 0) {
                // Each line after the first opens a new block, so every line is a paragraph and no
                // empty block trails.
                cursor.insertBlock();
            }
            cursor.insertText(ToQString(lines[i].Text), format);
        }
    }

protected:
    QWidget* Create(QWidget* parent) override
    {
        auto* rich = new QTextEdit(parent);
        Core().Watch(*rich->viewport(), *this);
        return rich;
    }

private:
    [[nodiscard]] bool shownLines(const std::vector<TRichLine>& lines) const
    {
        return lines.size() == shown_.size() &&
               std::equal(lines.begin(), lines.end(), shown_.begin(), [](const TRichLine& a, const TRichLine& b) {
                   return a.Text == b.Text && a.Color == b.Color && a.Style == b.Style;
               });
    }

    std::vector<TRichLine> shown_;
};

class TProgressBarMirror : public TWidgetMirror<QProgressBar> {
public:
    using TWidgetMirror::TWidgetMirror;
    void Sync() override
    {
        auto& bar = *as<TProgressBar>(Control());
        SyncCommon(widget());
        // Shows the bar only, with no percentage text.
        widget().setTextVisible(false);
        widget().setRange(bar.Min(), bar.Max());
        widget().setValue(bar.Position());
    }
};

// --- buttons ---

class TButtonMirror : public TWidgetMirror<QPushButton> {
public:
    using TWidgetMirror::TWidgetMirror;
    void Sync() override
    {
        auto& button = *as<TButton>(Control());
        SyncCommon(widget());
        widget().setText(Caption(button.Caption()));
        widget().setDefault(button.Default());
        if (auto* bit = as<TBitBtn>(&button)) {
            const QIcon icon = ButtonIcon(pictureOf(bit->Glyph()));
            // The icon is set only when its cache key differs from the one shown.
            if (icon.cacheKey() != widget().icon().cacheKey()) {
                widget().setIcon(icon);
            }
        }
    }
};

// Speed buttons and tool buttons; a tool bar's separators and dividers are a gap and a line.
class TToolButtonMirror : public TWidgetMirror<QToolButton> {
public:
    using TWidgetMirror::TWidgetMirror;
    void Sync() override
    {
        TControl& c = *Control();
        SyncCommon(widget());
        SyncBackground(widget(), BackgroundColor(c), false);
        auto* bar = as<TToolBar>(c.Parent());
        bool down = false;
        bool flat = false;
        QPixmap glyph;
        // A speed button keeps its own Flat setting; a tool button is flat only when its bar is.
        if (auto* speed = as<TSpeedButton>(&c)) {
            down = speed->Down();
            flat = speed->Flat();
            glyph = pictureOf(speed->Glyph());
        } else if (auto* tool = as<TToolButton>(&c)) {
            down = tool->Down();
            flat = bar != nullptr && bar->Flat();
            const bool line = tool->Style() == tbsSeparator || tool->Style() == tbsDivider;
            // Separators and dividers are disabled. They return before any caption, icon or
            // checked state is set.
            widget().setEnabled(!line && c.Enabled());
            widget().setAutoRaise(true);
            widget().setProperty("separator", line);
            if (line) {
                // A divider is a line down the gap.
                widget().setText(QString());
                widget().setToolButtonStyle(Qt::ToolButtonIconOnly);
                // The divider glyph is set only while no icon is shown, at 2 by 18 pixels.
                if (tool->Style() == tbsDivider && widget().icon().isNull()) {
                    widget().setIcon(DividerGlyph());
                    widget().setIconSize(QSize(2, 18));
                }
                return;
            }
        }
        // A bar that hides captions shows them where there is no glyph; a glyph stands over the
        // caption in a tool bar and beside it elsewhere.
        const bool captions = bar == nullptr || bar->ShowCaptions() || glyph.isNull();
        const QString caption = captions ? Caption(c.Caption()) : QString();
        const QIcon icon = ButtonIcon(glyph);
        widget().setText(caption);
        if (icon.cacheKey() != widget().icon().cacheKey()) {
            widget().setIcon(icon);
        }
        widget().setToolButtonStyle(icon.isNull()       ? Qt::ToolButtonTextOnly
                                    : caption.isEmpty() ? Qt::ToolButtonIconOnly
                                    : bar != nullptr    ? Qt::ToolButtonTextUnderIcon
                                                        : Qt::ToolButtonTextBesideIcon);
        // Checkable only while down, so a button that is up cannot be left showing checked.
        widget().setCheckable(down);
        widget().setChecked(down);
        // Buttons on any tool bar auto-raise, flat bar or not.
        widget().setAutoRaise(flat || bar != nullptr);
    }
};

class TCheckBoxMirror : public TWidgetMirror<QCheckBox> {
public:
    using TWidgetMirror::TWidgetMirror;
    void Sync() override
    {
        auto& box = *as<TCheckBox>(Control());
        SyncCommon(widget());
        SyncBackground(widget(), BackgroundColor(box), box.Color() != clBtnFace);
        widget().setText(Caption(box.Caption()));
        // Tristate also covers a grayed state without AllowGrayed, so the widget can show that
        // state.
        widget().setTristate(box.AllowGrayed() || box.State() == cbGrayed);
        widget().setCheckState(box.State() == cbChecked  ? Qt::Checked
                               : box.State() == cbGrayed ? Qt::PartiallyChecked
                                                         : Qt::Unchecked);
        // taLeft puts the caption left of the box.
        widget().setLayoutDirection(box.Alignment() == taLeft ? Qt::RightToLeft : Qt::LeftToRight);
    }
};

class TRadioButtonMirror : public TWidgetMirror<QRadioButton> {
public:
    using TWidgetMirror::TWidgetMirror;
    void Sync() override
    {
        auto& radio = *as<TRadioButton>(Control());
        SyncCommon(widget());
        SyncBackground(widget(), BackgroundColor(radio), radio.Color() != clBtnFace);
        widget().setText(Caption(radio.Caption()));
        widget().setChecked(radio.Checked());
    }

protected:
    QWidget* Create(QWidget* parent) override
    {
        auto* radio = new QRadioButton(parent);
        // The form layer unchecks the others of the group.
        radio->setAutoExclusive(false);
        return radio;
    }
};

// --- lists ---

QStringList itemsOf(const TStringList& items)
{
    QStringList list;
    for (int i = 0; i < items.Count(); ++i) {
        list << ToQString(items[i]);
    }
    return list;
}

// Combo boxes of both kinds: a press focuses the control first, and the list opens (Qt's own)
// only when the focus came; the item chosen from it is the user's pick.
class TDropDownMirror : public TWidgetMirror<QComboBox> {
public:
    using TWidgetMirror::TWidgetMirror;

    // Returns true, keeping the press from Qt, while the control is unfocused or was freed by the
    // focus action. Once it is focused, false lets Qt open its list.
    bool MousePress(QMouseEvent& /*event*/) override
    {
        auto* control = as<TWinControl>(Control());
        if (!control->Focused()) {
            Core().Act([control] { return UserFocus(*control); });
        }
        // Control() is tested first, since the focus action may free the control that `control`
        // points to.
        return Control() == nullptr || !control->Focused();
    }

    // The release always goes to Qt, so its list can open and take the pick.
    bool MouseRelease(QMouseEvent& /*event*/) override { return false; }

protected:
    QWidget* Create(QWidget* parent) override
    {
        auto* box = new QComboBox(parent);
        // activated fires only on the user's choice, not on setCurrentIndex from Sync, so syncing
        // never turns into a pick.
        QObject::connect(box, &QComboBox::activated, box, [this](int index) {
            if (Control() != nullptr) {
                Picked(index);
            }
        });
        return box;
    }
    virtual void Picked(int index) = 0;
    // The list's items, filled again only when they changed.
    void showItems(const QStringList& items)
    {
        // An unchanged list is not cleared and refilled.
        if (items != shown_) {
            shown_ = items;
            widget().clear();
            widget().addItems(items);
        }
    }
    // The item picked, to the control's own pick.
    template <class C>
    void pickItem(int index)
    {
        auto* combo = as<C>(Control());
        Core().Act([combo, index] { return UserPickItem(*combo, index); });
    }

private:
    QStringList shown_;
};

class TComboBoxMirror : public TDropDownMirror {
public:
    using TDropDownMirror::TDropDownMirror;
    void Sync() override
    {
        auto& combo = *as<TComboBox>(Control());
        SyncCommon(widget());
        SyncBackground(widget(), combo.Color(), false);
        // csDropDown and csSimple take typed text; other styles only pick.
        const bool editable = combo.Style() == csDropDown || combo.Style() == csSimple;
        if (widget().isEditable() != editable) {
            widget().setEditable(editable);
            if (editable) {
                // The line edit exists only once the box is editable, so it is watched at that
                // point.
                Core().Watch(*widget().lineEdit(), *this);
            }
        }
        showItems(itemsOf(combo.Items()));
        widget().setMaxVisibleItems(std::max(1, combo.DropDownCount()));
        // An ItemIndex of -1 shows no current item.
        widget().setCurrentIndex(combo.ItemIndex());
        if (editable) {
            const QString text = ToQString(combo.Text());
            if (widget().lineEdit()->text() != text) {
                widget().lineEdit()->setText(text);
            }
            if (!combo.Focused()) {
                // Unfocused, the start of the text is shown.
                widget().lineEdit()->setCursorPosition(0);
            }
        }
    }

protected:
    void Picked(int index) override { pickItem<TComboBox>(index); }
};

class TLookupComboMirror : public TDropDownMirror {
public:
    using TDropDownMirror::TDropDownMirror;
    void Sync() override
    {
        auto& combo = *as<TDBLookupComboBox>(Control());
        SyncCommon(widget());
        SyncBackground(widget(), combo.Color(), false);
        QStringList items;
        for (const std::string& text : combo.ListTexts()) {
            items << ToQString(text);
        }
        showItems(items);
        widget().setMaxVisibleItems(std::max(1, combo.DropDownRows()));
        // rowOfKey is 1-based with 0 for none, so no key becomes -1, which shows no current item.
        widget().setCurrentIndex(rowOfKey(combo) - 1);
    }

protected:
    void Picked(int index) override
    {
        auto* combo = as<TDBLookupComboBox>(Control());
        TField* key = keyField(combo);
        if (key != nullptr) {
            // The list's rows are 1-based, so item index i reads the key of row i + 1.
            const Variant value = combo->ListSource()->DataSet()->ValueAt(index + 1, *key);
            Core().Act([combo, value] { return UserPickKey(*combo, value); });
        }
    }

private:
    static TField* keyField(TDBLookupComboBox* combo)
    {
        // A missing list source, a missing dataset or an inactive one gives no key field, and so
        // no pick and no match.
        if (combo == nullptr || combo->ListSource() == nullptr || combo->ListSource()->DataSet() == nullptr ||
            !combo->ListSource()->DataSet()->Active()) {
            return nullptr;
        }
        return combo->ListSource()->DataSet()->FindField(combo->KeyField());
    }

    // The list row (1-based) of the combo's key, 0 when none.
    static int rowOfKey(TDBLookupComboBox& combo)
    {
        TField* key = keyField(&combo);
        if (key == nullptr || combo.KeyValue().IsNull()) {
            return 0;
        }
        TDataSet* list = combo.ListSource()->DataSet();
        // Scans every record; the first row whose key equals KeyValue is taken.
        for (int r = 1; r <= list->RecordCount(); ++r) {
            if (list->ValueAt(r, *key) == combo.KeyValue()) {
                return r;
            }
        }
        return 0;
    }
};

class TListBoxMirror : public TWidgetMirror<QListWidget> {
public:
    using TWidgetMirror::TWidgetMirror;
    void Sync() override
    {
        auto& list = *as<TListBox>(Control());
        SyncCommon(widget());
        SyncBackground(widget(), list.Color(), true);
        const QStringList items = itemsOf(list.Items());
        if (items != shown_) {
            shown_ = items;
            widget().clear();
            widget().addItems(items);
        }
        for (int i = 0; i < widget().count(); ++i) {
            // A single-select list selects only ItemIndex. Every item's state is set on each sync.
            widget().item(i)->setSelected(list.MultiSelect() ? list.Selected(i) : i == list.ItemIndex());
        }
        if (list.ItemIndex() >= 0 && list.ItemIndex() < widget().count()) {
            widget().scrollToItem(widget().item(list.ItemIndex()));
        }
    }

    bool MouseRelease(QMouseEvent& event) override
    {
        auto* list = as<TListBox>(Control());
        // The global position is mapped into the viewport, where itemAt measures.
        const QPoint at = widget().viewport()->mapFromGlobal(event.globalPosition().toPoint());
        const int row = widget().row(widget().itemAt(at));
        // A release on no item is a plain click; on an item, it picks that row.
        if (row >= 0) {
            Core().Act([list, row] { return UserPickItem(*list, row); });
        } else {
            Core().Act([list] { return UserClick(*list); });
        }
        return true;
    }

protected:
    QWidget* Create(QWidget* parent) override
    {
        auto* list = new QListWidget(parent);
        Core().Watch(*list->viewport(), *this);
        return list;
    }

private:
    QStringList shown_;
};

// --- page controls ---

class TPageControlMirror : public TPaintedMirror {
public:
    using TPaintedMirror::TPaintedMirror;

    void Sync() override
    {
        auto& pages = *as<TPageControl>(Control());
        SyncCommon(widget());
        // sheets_ maps tab index to sheet and skips hidden tabs. With the second of three sheets
        // hidden, tab 1 is the third sheet.
        sheets_.clear();
        QStringList captions;
        int current = -1;
        for (int i = 0; i < pages.PageCount(); ++i) {
            TTabSheet* sheet = pages.Pages(i);
            if (!sheet->TabVisible()) {
                continue;
            }
            if (sheet == pages.ActivePage()) {
                current = static_cast<int>(sheets_.size());
            }
            sheets_.push_back(sheet);
            captions << Caption(sheet->Caption());
        }
        // Existing tabs are reused: surplus ones are removed from the end and the rest retitled.
        while (tabs_->count() > captions.size()) {
            tabs_->removeTab(tabs_->count() - 1);
        }
        for (int i = 0; i < captions.size(); ++i) {
            if (i < tabs_->count()) {
                tabs_->setTabText(i, captions[i]);
            } else {
                tabs_->addTab(captions[i]);
            }
        }
        // The index is -1 when the active page has a hidden tab or there is none, which shows no
        // current tab.
        tabs_->setCurrentIndex(current);
        tabs_->setGeometry(0, 0, widget().width(), TabHeight(pages));
        tabs_->setFont(widget().font());
        widget().update();
    }

    bool MousePress(QMouseEvent& event) override
    {
        // A press on a tab selects its sheet through the model. Returning true keeps the tab bar
        // from switching on its own, as does the release below.
        const int tab = tabs_->tabAt(tabs_->mapFromGlobal(event.globalPosition().toPoint()));
        auto* pages = as<TPageControl>(Control());
        if (tab >= 0 && tab < static_cast<int>(sheets_.size())) {
            TTabSheet* sheet = sheets_[static_cast<size_t>(tab)];
            Core().Act([pages, sheet] { return UserSelectPage(*pages, *sheet); });
        }
        return true;
    }

    bool MouseRelease(QMouseEvent& /*event*/) override { return true; }

protected:
    QWidget* Create(QWidget* parent) override
    {
        QWidget* w = TPaintedMirror::Create(parent);
        tabs_ = new QTabBar(w);
        // The tab bar draws no base; Paint's raised edge frames the page area below it instead.
        tabs_->setDrawBase(false);
        // Focused, the page control shows its focus on the current tab.
        w->setFocusProxy(tabs_);
        // The tab bar is watched, so its input comes to this mirror.
        Core().Watch(*tabs_, *this);
        return w;
    }
    void Paint(QPainter& p) override
    {
        const int top = TabHeight(*as<TPageControl>(Control()));
        // The tab bar is placed again on each paint, so it follows resizes between syncs.
        tabs_->setGeometry(0, 0, widget().width(), top);
        PaintEdge(p, widget().rect().adjusted(0, top, 0, 0), true);
    }

private:
    QTabBar* tabs_ = nullptr;
    std::vector<TTabSheet*> sheets_;
};

// --- date pickers ---

// The calendar dropped down under `widget` on `current`; the day the user chose, or none.
QDate chooseDay(QWidget& widget, TDateTime current)
{
    // Hosts the calendar in a menu so it drops down as a popup; exec blocks until the menu closes.
    QMenu menu;
    auto* calendar = new QCalendarWidget(&menu);
    unsigned short y = 0;
    unsigned short m = 0;
    unsigned short d = 0;
    // A zero date opens the calendar on today.
    DecodeDate(current == 0 ? Date() : current, y, m, d);
    calendar->setSelectedDate(QDate(y, m, d));
    auto* holder = new QWidgetAction(&menu);
    holder->setDefaultWidget(calendar);
    menu.addAction(holder);
    QDate chosen;
    QObject::connect(calendar, &QCalendarWidget::clicked, &menu, [&chosen, &menu](QDate date) {
        chosen = date;
        menu.close();
    });
    // Opens just below the widget's bottom-left corner. Closing without a click returns an invalid
    // QDate.
    menu.exec(widget.mapToGlobal(QPoint(0, widget.height())));
    return chosen;
}

TDateTime dateOf(QDate day)
{
    return EncodeDate(static_cast<unsigned short>(day.year()), static_cast<unsigned short>(day.month()),
                      static_cast<unsigned short>(day.day()));
}

// A date shown in a box whose calendar drops down; no date shows none.
class TDateBoxMirror : public TWidgetMirror<QComboBox> {
public:
    using TWidgetMirror::TWidgetMirror;

protected:
    void showDate(TDateTime date, const std::string& text)
    {
        // A zero date shows an empty item; otherwise the given text.
        const QString shown = date == 0 ? QString() : ToQString(text);
        // The box always holds exactly one item, replaced only when its text changes.
        if (widget().count() != 1 || widget().itemText(0) != shown) {
            widget().clear();
            widget().addItem(shown);
        }
    }

    // The press focuses the control; focused, the calendar drops down and the day chosen is picked.
    bool MousePress(QMouseEvent& /*event*/) override
    {
        auto* control = as<TWinControl>(Control());
        if (!control->Focused()) {
            Core().Act([control] { return UserFocus(*control); });
        }
        if (Control() == nullptr || !control->Focused()) {
            return true;
        }
        // Blocks in the calendar menu. The control may be freed meanwhile, hence the Control()
        // check before picking.
        const QDate chosen = chooseDay(widget(), current());
        if (chosen.isValid() && Control() != nullptr) {
            pick(dateOf(chosen));
        }
        return true;
    }

    [[nodiscard]] virtual TDateTime current() const = 0;
    virtual void pick(TDateTime day) = 0;
};

class TDateTimePickerMirror : public TDateBoxMirror {
public:
    using TDateBoxMirror::TDateBoxMirror;
    void Sync() override
    {
        auto& picker = *as<TDateTimePicker>(Control());
        SyncCommon(widget());
        showDate(picker.DateTime(), picker.Text());
    }

protected:
    [[nodiscard]] TDateTime current() const override { return as<TDateTimePicker>(Control())->Date(); }
    void pick(TDateTime day) override
    {
        auto* picker = as<TDateTimePicker>(Control());
        // Keeps the time of day: the chosen day plus the old value less its date. An old value of
        // 10.75 with day 20 chosen gives 20.75.
        const TDateTime value = day + (picker->DateTime() - picker->Date());
        Core().Act([picker, value] { return UserPickDateTime(*picker, value); });
    }
};

// --- data-aware extras ---

class TNavigatorMirror : public TWidgetMirror<QWidget> {
public:
    using TWidgetMirror::TWidgetMirror;
    // The navigator's buttons are this mirror's own widgets, not mirrors of child controls.
    [[nodiscard]] bool MirrorsChildren() const override { return false; }

    void Sync() override
    {
        auto& navigator = *as<TDBNavigator>(Control());
        SyncCommon(widget());
        // Every button is updated on each sync; a disabled navigator disables all of them.
        for (int b = nbFirst; b <= nbRefresh; ++b) {
            const auto kind = static_cast<TNavigateBtn>(b);
            buttons_[static_cast<size_t>(b)]->setVisible(navigator.VisibleButtons().Contains(kind));
            buttons_[static_cast<size_t>(b)]->setEnabled(navigator.Enabled() && navigator.ButtonEnabled(kind));
        }
    }

protected:
    QWidget* Create(QWidget* parent) override
    {
        auto* w = new QWidget(parent);
        auto* row = new QHBoxLayout(w);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        // One caption per button, indexed by the button's enum value.
        static const char* const glyphs[] = {"|◀", "◀", "▶", "▶|", "+", "−", "▲", "✓", "✗", "↻"};
        for (int b = nbFirst; b <= nbRefresh; ++b) {
            auto* button = new QToolButton(w);
            button->setText(QString::fromUtf8(glyphs[b]));
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            row->addWidget(button);
            const auto kind = static_cast<TNavigateBtn>(b);
            // The buttons take Qt's own clicks, which is why MousePress and MouseRelease return
            // false.
            QObject::connect(button, &QToolButton::clicked, button, [this, kind] {
                if (auto* navigator = as<TDBNavigator>(Control())) {
                    Core().Act([navigator, kind] { return UserClickButton(*navigator, kind); });
                }
            });
            buttons_[static_cast<size_t>(b)] = button;
        }
        return w;
    }

    bool MousePress(QMouseEvent& /*event*/) override { return false; }
    bool MouseRelease(QMouseEvent& /*event*/) override { return false; }

private:
    std::array<QToolButton*, nbRefresh + 1> buttons_{};
};

// --- the grid pack's stand-alone editors ---

// The radio group: a click on an item picks it.
class TcxRadioGroupMirror : public TWidgetMirror<QGroupBox> {
public:
    using TWidgetMirror::TWidgetMirror;
    void Sync() override
    {
        auto& group = *as<TcxRadioGroup>(Control());
        SyncCommon(widget());
        widget().setTitle(Caption(group.Caption()));
        // Surplus radios are deleted from the end when items go.
        while (static_cast<int>(radios_.size()) > group.Items().Count()) {
            delete radios_.back();
            radios_.pop_back();
        }
        // Radios stack 20 pixels apart from below the title's text height plus 4, with 8 pixels
        // clear at each side.
        const int top = QFontMetrics(widget().font()).height() + 4;
        for (int i = 0; i < group.Items().Count(); ++i) {
            if (i >= static_cast<int>(radios_.size())) {
                auto* radio = new QRadioButton(&widget());
                radio->setAutoExclusive(false);
                // The radios ignore the mouse, so clicks reach the group box, and MouseRelease
                // finds the item by geometry.
                radio->setAttribute(Qt::WA_TransparentForMouseEvents);
                // Its keys, when it shows the group's focus, go to the form's route as the group's.
                Core().Watch(*radio, *this);
                radio->show();
                radios_.push_back(radio);
            }
            radios_[static_cast<size_t>(i)]->setText(Caption(group.Items()[i]));
            radios_[static_cast<size_t>(i)]->setChecked(i == group.ItemIndex());
            radios_[static_cast<size_t>(i)]->setGeometry(8, top + i * 20, std::max(0, widget().width() - 16), 20);
        }
        // Focused, the group shows its focus on the chosen item (the first when none is).
        const int chosen = std::clamp(group.ItemIndex(), 0, static_cast<int>(radios_.size()) - 1);
        widget().setFocusProxy(radios_.empty() ? nullptr : radios_[static_cast<size_t>(chosen)]);
    }

    bool MouseRelease(QMouseEvent& event) override
    {
        auto* group = as<TcxRadioGroup>(Control());
        const QPoint at = event.position().toPoint();
        for (size_t i = 0; i < radios_.size(); ++i) {
            // The point is in the group's coordinates, the same ones the radios were placed in.
            if (radios_[i]->geometry().contains(at)) {
                const int index = static_cast<int>(i);
                Core().Act([group, index] { return UserPickItem(*group, index); });
                return true;
            }
        }
        // A release outside every radio is a plain click on the group.
        Core().Act([group] { return UserClick(*group); });
        return true;
    }

private:
    std::vector<QRadioButton*> radios_;
};

class TcxComboBoxMirror : public TDropDownMirror {
public:
    using TDropDownMirror::TDropDownMirror;
    void Sync() override
    {
        auto& combo = *as<TcxComboBox>(Control());
        SyncCommon(widget());
        showItems(itemsOf(combo.Items()));
        widget().setCurrentIndex(combo.ItemIndex());
    }

protected:
    void Picked(int index) override { pickItem<TcxComboBox>(index); }
};

class TcxDateEditMirror : public TDateBoxMirror {
public:
    using TDateBoxMirror::TDateBoxMirror;
    void Sync() override
    {
        auto& edit = *as<TcxDateEdit>(Control());
        SyncCommon(widget());
        // The text comes from DateToStr, where the picker uses its own Text.
        showDate(edit.Date(), DateToStr(edit.Date()));
    }

protected:
    [[nodiscard]] TDateTime current() const override { return as<TcxDateEdit>(Control())->Date(); }
    void pick(TDateTime day) override
    {
        auto* edit = as<TcxDateEdit>(Control());
        // Picks the day as is; unlike the picker, no time of day is kept.
        Core().Act([edit, day] { return UserPickDate(*edit, day); });
    }
};

// The check box: a click goes to the box, which writes its field.
class TcxCheckBoxMirror : public TWidgetMirror<QCheckBox> {
public:
    using TWidgetMirror::TWidgetMirror;
    void Sync() override
    {
        auto& box = *as<TcxDBCheckBox>(Control());
        SyncCommon(widget());
        SyncBackground(widget(), BackgroundColor(box), box.Color() != clBtnFace);
        widget().setText(Caption(box.Caption()));
        widget().setChecked(box.Checked());
        // Right-justified puts the caption left of the box; every other alignment puts it right.
        widget().setLayoutDirection(box.Properties().Alignment() == taRightJustify ? Qt::RightToLeft
                                                                                  : Qt::LeftToRight);
    }
};

}  // namespace

// Kinds are tested in order and the first match wins; for example, a memo is tested before edits,
// so it gets a memo mirror. A control matching no test gets a panel mirror.
std::unique_ptr<TMirror> MakeStdMirror(TViewCore& core, TControl& c)
{
    if (as<TLabel>(&c) != nullptr) {
        return std::make_unique<TLabelMirror>(core, c);
    }
    if (as<TCustomMemo>(&c) != nullptr) {
        return std::make_unique<TMemoMirror>(core, c);
    }
    if (as<TCustomEdit>(&c) != nullptr) {
        return std::make_unique<TEditMirror>(core, c);
    }
    if (as<TButton>(&c) != nullptr) {
        return std::make_unique<TButtonMirror>(core, c);
    }
    if (as<TCheckBox>(&c) != nullptr) {
        return std::make_unique<TCheckBoxMirror>(core, c);
    }
    if (as<TRadioButton>(&c) != nullptr) {
        return std::make_unique<TRadioButtonMirror>(core, c);
    }
    if (as<TSpeedButton>(&c) != nullptr || as<TToolButton>(&c) != nullptr) {
        return std::make_unique<TToolButtonMirror>(core, c);
    }
    if (as<TComboBox>(&c) != nullptr) {
        return std::make_unique<TComboBoxMirror>(core, c);
    }
    if (as<TDBLookupComboBox>(&c) != nullptr) {
        return std::make_unique<TLookupComboMirror>(core, c);
    }
    if (as<TListBox>(&c) != nullptr) {
        return std::make_unique<TListBoxMirror>(core, c);
    }
    // The form layer's radio groups show as plain group boxes.
    if (as<TGroupBox>(&c) != nullptr || as<TCustomRadioGroup>(&c) != nullptr) {
        return std::make_unique<TGroupBoxMirror>(core, c);
    }
    if (as<TPageControl>(&c) != nullptr) {
        return std::make_unique<TPageControlMirror>(core, c);
    }
    if (as<TStatusBar>(&c) != nullptr) {
        return std::make_unique<TStatusBarMirror>(core, c);
    }
    if (as<TRichEdit>(&c) != nullptr) {
        return std::make_unique<TRichEditMirror>(core, c);
    }
    if (as<TProgressBar>(&c) != nullptr) {
        return std::make_unique<TProgressBarMirror>(core, c);
    }
    if (as<TDateTimePicker>(&c) != nullptr) {
        return std::make_unique<TDateTimePickerMirror>(core, c);
    }
    if (as<TDBNavigator>(&c) != nullptr) {
        return std::make_unique<TNavigatorMirror>(core, c);
    }
    if (as<TBevel>(&c) != nullptr) {
        return std::make_unique<TBevelMirror>(core, c);
    }
    if (as<TImage>(&c) != nullptr) {
        return std::make_unique<TImageMirror>(core, c);
    }
    if (as<TcxRadioGroup>(&c) != nullptr) {
        return std::make_unique<TcxRadioGroupMirror>(core, c);
    }
    if (as<TcxDateEdit>(&c) != nullptr) {
        return std::make_unique<TcxDateEditMirror>(core, c);
    }
    if (as<TcxComboBox>(&c) != nullptr) {
        return std::make_unique<TcxComboBoxMirror>(core, c);
    }
    if (as<TcxDBCheckBox>(&c) != nullptr) {
        return std::make_unique<TcxCheckBoxMirror>(core, c);
    }
    return std::make_unique<TPanelMirror>(core, c);
}

}  // namespace qtview_detail
