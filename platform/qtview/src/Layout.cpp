// Layout of the mirrored controls (see Layout.h).
//
// The controls a container does not align and the model does not place go in lines: a label with
// the controls it names (its focus control, else the edits, buttons and texts after it), a check
// box with what follows it, a container or a tall control (grids, memos, lists) on its own, under
// the label that names it. Lines stack down the room, their labels in one column, when they fit
// its height (containers side by side where they fit its width); a room of given width too low
// for that is packed, each line at the first free place after the one before, and one of free
// width grows instead. Nothing goes over a control the model placed.
// Containers grow to hold what they hold; one the model sizes keeps its size where that is enough.
#include "Layout.h"

#include <QFontInfo>
#include <QFontMetrics>

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

#include "Core.h"
#include "Style.h"
#include "grid/Editors.h"
#include "grid/Grid.h"
#include "reports/ppViewer.h"
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBCGrids.h"
#include "vcl/DBCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"

namespace qtview_detail {

namespace {

constexpr int kGapX = 6;     // between the controls of a line, and between lines side by side
constexpr int kGapY = 4;     // between lines one under the other
constexpr int kMarginX = 8;  // from the room's edge to its lines
constexpr int kMarginY = 6;
constexpr int kSeparatorWidth = 8;
constexpr int kWrapWidth = 160;  // a wrapping text's width where nothing gives one

// What one pass has measured: the model does not change while the view lays it out.
struct TMeasures {
    std::map<const TControl*, QSize> designed;
    std::map<std::tuple<const TControl*, int, int>, QSize> content;
};
TMeasures* measures = nullptr;
// While set, the form's least width is measured: a grid needs no more than a narrow room, as it
// scrolls its columns.
bool measuringLeast = false;
constexpr int kGridLeastWidth = 320;

template <class T>
const T* as(const TControl& c)
{
    return dynamic_cast<const T*>(&c);
}

QFontMetrics metrics(const TControl& c)
{
    return QFontMetrics(ToQFont(EffectiveFont(c)));
}

QSize textSize(const TControl& c, const std::string& text)
{
    const QFontMetrics fm = metrics(c);
    const QStringList lines = Caption(text).split('\n');
    int width = 0;
    for (const QString& line : lines) {
        width = std::max(width, fm.horizontalAdvance(line));
    }
    return {width, fm.height() * static_cast<int>(lines.size())};
}

// A label that breaks its text into lines at the width it is given.
bool wraps(const TControl& c)
{
    const auto* label = as<TLabel>(c);
    return label != nullptr && label->WordWrap();
}

// The height a wrapping label's text takes at `width`.
int wrappedHeight(const TControl& c, int width)
{
    const QFontMetrics fm = metrics(c);
    const QRect r = fm.boundingRect(QRect(0, 0, std::max(1, width), 100000), Qt::TextWordWrap, Caption(c.Caption()));
    return std::max(fm.height(), r.height());
}

int lineBoxHeight(const TControl& c)
{
    return std::max(21, metrics(c).height() + 8);
}

bool shown(const TControl& c)
{
    return c.Visible();
}

// Neither aligned nor placed by the model: the view finds its place.
bool unpositioned(const TControl& c)
{
    return (c.Align() == alNone || c.Align() == alCustom) && c.Left() == 0 && c.Top() == 0;
}

// Whether the container shows anything: a shown child other than a label without caption (an
// empty row kept for texts set later takes no room).
bool hasShownChild(const TWinControl& container)
{
    for (int i = 0; i < container.ControlCount(); ++i) {
        const TControl& c = *container.Controls(i);
        if (!shown(c)) {
            continue;
        }
        const auto* label = dynamic_cast<const TLabel*>(&c);
        const auto* inner = dynamic_cast<const TWinControl*>(&c);
        if (label != nullptr ? !label->Caption().empty()
                             : inner == nullptr || inner->ControlCount() == 0 || hasShownChild(*inner)) {
            return true;
        }
    }
    return false;
}

// The containers whose children this layout places (the others place their own, or have none).
bool laysOutChildren(const TControl& c)
{
    return (as<TPanel>(c) != nullptr && as<TDBNavigator>(c) == nullptr) || as<TGroupBox>(c) != nullptr ||
           as<TTabSheet>(c) != nullptr || as<TScrollBox>(c) != nullptr || as<TCustomForm>(c) != nullptr ||
           (as<TCustomControl>(c) != nullptr && as<TCustomRadioGroup>(c) == nullptr);
}

bool isLabel(const TControl& c)
{
    return as<TLabel>(c) != nullptr && as<TDBText>(c) == nullptr;
}

bool isBox(const TControl& c)
{
    return as<TCheckBox>(c) != nullptr || as<TRadioButton>(c) != nullptr || as<TcxDBCheckBox>(c) != nullptr;
}

bool isCaptionedButton(const TControl& c)
{
    return (as<TButton>(c) != nullptr || as<TSpeedButton>(c) != nullptr) && !Trim(c.Caption()).empty();
}

// A control that stands on a line of its own: containers and the tall ones.
bool isBlock(const TControl& c)
{
    if (const auto* w = as<TWinControl>(c); w != nullptr && laysOutChildren(c) && hasShownChild(*w)) {
        return true;
    }
    return as<TGroupBox>(c) != nullptr || as<TPageControl>(c) != nullptr || as<TToolBar>(c) != nullptr ||
           as<TCustomRadioGroup>(c) != nullptr || as<TcxRadioGroup>(c) != nullptr ||
           as<TCustomMemo>(c) != nullptr || as<TRichEdit>(c) != nullptr || as<TListBox>(c) != nullptr ||
           as<TDBGrid>(c) != nullptr || as<TCustomGrid>(c) != nullptr || as<TcxGrid>(c) != nullptr ||
           as<TppViewer>(c) != nullptr || as<TDBCtrlGrid>(c) != nullptr || as<TImage>(c) != nullptr;
}

// A block that takes the height left below it: the tall controls, and containers holding one.
bool fillsDown(const TControl& c)
{
    if (as<TCustomMemo>(c) != nullptr || as<TRichEdit>(c) != nullptr || as<TListBox>(c) != nullptr ||
        as<TDBGrid>(c) != nullptr || as<TCustomGrid>(c) != nullptr || as<TcxGrid>(c) != nullptr ||
        as<TppViewer>(c) != nullptr || as<TPageControl>(c) != nullptr || as<TDBCtrlGrid>(c) != nullptr) {
        return true;
    }
    const auto* w = as<TWinControl>(c);
    if (w == nullptr || !laysOutChildren(c)) {
        return false;
    }
    for (int i = 0; i < w->ControlCount(); ++i) {
        const TControl& child = *w->Controls(i);
        if (shown(child) && (child.Align() == alClient || (unpositioned(child) && fillsDown(child)))) {
            return true;
        }
    }
    return false;
}

// What a control needs at least, narrowed where its room is narrow: its text and a little room.
int minimumWidth(const TControl& c)
{
    if (as<TButton>(c) != nullptr || as<TSpeedButton>(c) != nullptr) {
        return std::max(23, textSize(c, c.Caption()).width() + 12);
    }
    if (as<TCustomEdit>(c) != nullptr || as<TComboBox>(c) != nullptr || as<TDBLookupComboBox>(c) != nullptr) {
        return 40;
    }
    return 0;
}

int toolButtonWidth(const TToolBar& bar, const TToolButton& button)
{
    if (button.Style() == tbsSeparator || button.Style() == tbsDivider) {
        return button.Width() > 0 ? button.Width() : kSeparatorWidth;
    }
    int width = bar.ButtonWidth();
    if (bar.ShowCaptions()) {
        width = std::max(width, textSize(button, button.Caption()).width() + 12);
    }
    return width;
}

// The children of a tool bar, left to right: by where the model puts them (a screen that moves a
// button to the left edge moves it before the others), in their order where it puts them alike.
std::vector<TPlaced> flowToolBar(const TToolBar& bar)
{
    std::vector<TControl*> children;
    for (int i = 0; i < bar.ControlCount(); ++i) {
        children.push_back(bar.Controls(i));
    }
    std::stable_sort(children.begin(), children.end(),
                     [](const TControl* a, const TControl* b) { return a->Left() < b->Left(); });
    std::vector<TPlaced> placed;
    int x = 0;
    for (TControl* c : children) {
        if (!shown(*c)) {
            continue;
        }
        QSize size;
        int top = 0;
        if (const auto* button = as<TToolButton>(*c)) {
            size = QSize(toolButtonWidth(bar, *button), bar.ButtonHeight());
        } else if (as<TBevel>(*c) != nullptr && c->Width() == 0) {
            // A bevel without a size in a tool bar is its separator.
            size = QSize(kSeparatorWidth, bar.ButtonHeight());
        } else if (as<TSpeedButton>(*c) != nullptr) {
            // A speed button stands in the row of the tool buttons, as high as they are, so its
            // caption lines up with theirs.
            size = QSize(DesignedSize(*c).width(), bar.ButtonHeight());
        } else {
            size = DesignedSize(*c);
            top = c->Top();
        }
        placed.push_back({c, QRect(QPoint(x, top), size)});
        x += size.width();
    }
    return placed;
}

// A radio group's buttons, in columns filled top to bottom, in even rows under the caption.
std::vector<TPlaced> arrangeRadioGroup(const TCustomRadioGroup& group, QSize size)
{
    std::vector<TPlaced> placed;
    std::vector<TControl*> buttons;
    for (int i = 0; i < group.ButtonCount(); ++i) {
        if (shown(*group.Buttons(i))) {
            buttons.push_back(group.Buttons(i));
        }
    }
    if (buttons.empty()) {
        return placed;
    }
    const int columns = std::max(1, group.Columns());
    const int perColumn = (static_cast<int>(buttons.size()) + columns - 1) / columns;
    const int top = metrics(group).height() + 4;
    const int rowHeight = std::max(1, (size.height() - top - 4) / perColumn);
    const int columnWidth = std::max(1, (size.width() - 16) / columns);
    for (size_t i = 0; i < buttons.size(); ++i) {
        const int column = static_cast<int>(i) / perColumn;
        const int row = static_cast<int>(i) % perColumn;
        placed.push_back({buttons[i], QRect(8 + column * columnWidth, top + row * rowHeight, columnWidth, rowHeight)});
    }
    return placed;
}

QRect pageArea(const TPageControl& pages, QSize size)
{
    const int tabs = TabHeight(pages);
    return {4, tabs + 4, std::max(0, size.width() - 8), std::max(0, size.height() - tabs - 8)};
}

QSize radioGroupSize(const TControl& group, const TStringList& items, int columns)
{
    const int n = items.Count();
    if (n == 0) {
        return {185, 105};
    }
    columns = std::max(1, columns);
    int widest = 0;
    for (int i = 0; i < n; ++i) {
        widest = std::max(widest, textSize(group, items[i]).width());
    }
    const int rows = (n + columns - 1) / columns;
    const int caption = metrics(group).height() + 4;
    return {std::max(textSize(group, group.Caption()).width() + 24, columns * (widest + 24) + 16),
            caption + rows * 20 + 6};
}

// --- lines of the controls the view places ---

QSize contentSize(const TWinControl& container, QSize size = QSize(0, 0));

struct TLine {
    std::vector<TControl*> controls;
    bool block = false;       // a container or tall control (under its label when it has one)
    bool labelAbove = false;  // the label stands over the block
};

// Where a line's label ends: the width of its first control when it is a label naming the rest.
int labelWidth(const TLine& line)
{
    if (line.block || line.controls.size() < 2 || !isLabel(*line.controls.front())) {
        return 0;
    }
    return DesignedSize(*line.controls.front()).width();
}

std::vector<TLine> linesOf(const std::vector<TControl*>& controls)
{
    std::vector<TLine> lines;
    std::vector<const TControl*> used;
    auto isUsed = [&used](const TControl* c) { return std::find(used.begin(), used.end(), c) != used.end(); };
    auto isLoose = [&controls](const TControl* c) {
        return std::find(controls.begin(), controls.end(), c) != controls.end();
    };
    // A line holding only a label that names nothing yet takes what follows as its value.
    auto loneLabel = [&lines]() {
        return !lines.empty() && !lines.back().block && lines.back().controls.size() == 1 &&
               isLabel(*lines.back().controls.front()) &&
               dynamic_cast<const TLabel*>(lines.back().controls.front())->FocusControl() == nullptr;
    };
    bool open = false;  // the last line takes more controls
    for (size_t i = 0; i < controls.size(); ++i) {
        TControl* c = controls[i];
        if (isUsed(c)) {
            continue;
        }
        // Captions in a column and their values in the next one: a run of labels, the second half
        // the values of the first.
        size_t run = 0;
        const bool starts = i == 0 || !isLabel(*controls[i - 1]);
        while (starts && i + run < controls.size() && isLabel(*controls[i + run]) && !isUsed(controls[i + run]) &&
               as<TLabel>(*controls[i + run])->FocusControl() == nullptr) {
            ++run;
        }
        auto digits = [](const TControl* c) {
            const std::string t = c->Caption();
            return std::any_of(t.begin(), t.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
        };
        // Captions alone, none of them a value: the titles of what stands under them, in a row.
        if (run >= 3 && std::all_of(controls.begin() + static_cast<std::ptrdiff_t>(i),
                                    controls.begin() + static_cast<std::ptrdiff_t>(i + run), [&digits](const TControl* l) {
                                        return !Trim(l->Caption()).empty() && !digits(l);
                                    })) {
            lines.push_back({{}, false, false});
            for (size_t k = 0; k < run; ++k) {
                lines.back().controls.push_back(controls[i + k]);
                used.push_back(controls[i + k]);
            }
            open = true;
            continue;
        }
        if (run >= 4 && run % 2 == 0) {
            // The pairing whose captions read as captions and whose values as values: a caption
            // has words and no digit, a value has digits or nothing yet.
            auto score = [&](auto captionAt, auto valueAt) {
                int points = 0;
                for (size_t k = 0; k < run / 2; ++k) {
                    const TControl* caption = controls[i + captionAt(k)];
                    const TControl* value = controls[i + valueAt(k)];
                    points += !Trim(caption->Caption()).empty() && !digits(caption) ? 1 : 0;
                    points += Trim(value->Caption()).empty() || digits(value) ? 1 : 0;
                }
                return points;
            };
            const size_t half = run / 2;
            const bool columns = score([](size_t k) { return k; }, [half](size_t k) { return k + half; }) >
                                 score([](size_t k) { return 2 * k; }, [](size_t k) { return 2 * k + 1; });
            for (size_t k = 0; k < half; ++k) {
                TControl* caption = controls[i + (columns ? k : 2 * k)];
                TControl* value = controls[i + (columns ? k + half : 2 * k + 1)];
                lines.push_back({{caption, value}, false, false});
                used.push_back(caption);
                used.push_back(value);
            }
            open = true;
            continue;
        }
        used.push_back(c);
        if (isBlock(*c)) {
            if (loneLabel()) {
                lines.back().controls.push_back(c);
                lines.back().block = true;
                lines.back().labelAbove = true;
            } else {
                lines.push_back({{c}, true, false});
            }
            open = false;
            continue;
        }
        if (isLabel(*c)) {
            const auto* label = as<TLabel>(*c);
            const std::string caption = Trim(label->Caption());
            // A unit after a value ("%", "KG"), a text shown there at times (empty now) and the value
            // of a lone label stay on their line.
            if (open && label->FocusControl() == nullptr && (caption.size() <= 2 || loneLabel())) {
                lines.back().controls.push_back(c);
                continue;
            }
            TControl* focus = label->FocusControl();
            // A label after the control it names takes it, and what follows it, onto its own line.
            if (focus != nullptr && isUsed(focus) && !lines.empty() && !lines.back().block) {
                std::vector<TControl*>& last = lines.back().controls;
                const auto at = std::find(last.begin(), last.end(), focus);
                if (at != last.end()) {
                    TLine named{{c}, false, false};
                    named.controls.insert(named.controls.end(), at, last.end());
                    last.erase(at, last.end());
                    if (last.empty()) {
                        lines.pop_back();
                    }
                    lines.push_back(std::move(named));
                    open = true;
                    continue;
                }
            }
            lines.push_back({{c}, false, false});
            open = true;
            if (focus != nullptr && isLoose(focus) && !isUsed(focus) && shown(*focus)) {
                used.push_back(focus);
                lines.back().controls.push_back(focus);
            }
            continue;
        }
        // A captioned button after another stands under it; a lookup button stays with its field.
        const bool button = isCaptionedButton(*c);
        if (isBox(*c) || !open || (button && (isCaptionedButton(*lines.back().controls.back()) ||
                                              isBox(*lines.back().controls.front())))) {
            lines.push_back({{c}, false, false});
            open = true;
            continue;
        }
        lines.back().controls.push_back(c);
    }
    return lines;
}

// --- sizes ---

int heightAt(const TControl& c, int width);

// The size of a line: its controls side by side (partners from `labelColumn` when it is given),
// a block under its label.
QSize lineSize(const TLine& line, int labelColumn = 0)
{
    if (line.block) {
        const QSize block = DesignedSize(*line.controls.back());
        if (!line.labelAbove) {
            return block;
        }
        const QSize label = DesignedSize(*line.controls.front());
        return {std::max(label.width(), block.width()), label.height() + 2 + block.height()};
    }
    int width = 0;
    int height = 0;
    for (size_t i = 0; i < line.controls.size(); ++i) {
        const QSize s = DesignedSize(*line.controls[i]);
        if (i == 1 && labelColumn > 0 && labelWidth(line) > 0) {
            width = labelColumn + kGapX;
        } else if (i > 0) {
            width += kGapX;
        }
        width += s.width();
        height = std::max(height, s.height());
    }
    return {width, height};
}

// The least width a line takes: a block what it holds needs (narrower than the model sizes it),
// any other line its size.
int leastWidth(const TLine& line)
{
    const TControl& c = *line.controls.back();
    const auto* w = as<TWinControl>(c);
    if (!line.block || w == nullptr || !laysOutChildren(c) || !hasShownChild(*w)) {
        return lineSize(line).width();
    }
    const int caption = as<TGroupBox>(c) != nullptr ? textSize(c, c.Caption()).width() + 16 : 0;
    return std::min(lineSize(line).width(), std::max(caption, contentSize(*w).width()));
}

// The controls of a line in `rect`: side by side, each as high as it is and in the middle of the
// line's height; a block fills the rect under its label.
void placeLine(const TLine& line, const QRect& rect, int labelColumn, std::vector<TPlaced>& placed)
{
    if (line.block) {
        QRect room = rect;
        if (line.labelAbove) {
            const QSize label = DesignedSize(*line.controls.front());
            placed.push_back({line.controls.front(), QRect(rect.topLeft(), label)});
            room.setTop(rect.top() + label.height() + 2);
        }
        placed.push_back({line.controls.back(), room});
        return;
    }
    int x = rect.left();
    const int right = rect.right() + 1;
    for (size_t i = 0; i < line.controls.size(); ++i) {
        TControl* c = line.controls[i];
        QSize s = DesignedSize(*c);
        if (i == 1 && labelColumn > 0 && labelWidth(line) > 0) {
            x = rect.left() + labelColumn + kGapX;
        } else if (i > 0) {
            x += kGapX;
        } else if (const auto* label = as<TLabel>(*c);
                   label != nullptr && labelColumn > 0 && labelWidth(line) > 0 && label->Alignment() == taRightJustify) {
            // A label aligned to the right ends where the column of labels ends, by what it names.
            x = rect.left() + labelColumn - s.width();
        }
        // The last control narrows to the room that is left, as far as its own text allows.
        if (i + 1 == line.controls.size() && x + s.width() > right) {
            s.setWidth(std::max(minimumWidth(*c), right - x));
        }
        placed.push_back({c, QRect(QPoint(x, rect.top() + (rect.height() - s.height()) / 2), s)});
        x += s.width();
    }
}

// A line too wide for `width` broken into lines that fit, at its controls.
std::vector<TLine> wrapLine(const TLine& line, int width)
{
    if (line.block || lineSize(line).width() <= width || line.controls.size() < 2) {
        return {line};
    }
    std::vector<TLine> parts(1);
    int used = 0;
    for (TControl* c : line.controls) {
        const int w = DesignedSize(*c).width();
        if (!parts.back().controls.empty() && used + kGapX + w > width) {
            parts.emplace_back();
            used = 0;
        }
        used += (parts.back().controls.empty() ? 0 : kGapX) + w;
        parts.back().controls.push_back(c);
    }
    return parts;
}

// The margins and gaps of `count` lines (or columns) in a room with only `spare` pixels beside
// them: as much of each as the room has, down to one.
void closeUp(int spare, int count, int& margin, int& gap, int fullMargin = kMarginY, int fullGap = kGapY)
{
    const int gaps = std::max(0, count - 1);
    gap = std::clamp(spare / std::max(1, gaps + 2), 1, fullGap);
    margin = std::clamp((spare - gap * gaps) / 2, 1, fullMargin);
}

struct TLoose {
    std::vector<TPlaced> placed;
    QSize used{0, 0};  // from the room's top left, margins included
};

bool overlapsAny(const QRect& r, const std::vector<QRect>& taken)
{
    return std::any_of(taken.begin(), taken.end(), [&r](const QRect& t) { return t.intersects(r); });
}

int minimumHeight(const TControl& c, int width);

// The lines one under the other from the room's top (blocks side by side while they fit its
// width): labels in one column, blocks as wide as the room when its width is known. In a room of
// known height the blocks that fill take the height left, down to their least when the room is
// low, and a room lower still gets the lines with no margins between them.
TLoose stackLines(const std::vector<TLine>& lines, const QRect& room, bool widthKnown, bool heightKnown,
                  const std::vector<QRect>& taken)
{
    TLoose out;
    int labelColumn = 0;
    for (const TLine& line : lines) {
        labelColumn = std::max(labelColumn, labelWidth(line));
    }
    const int left = room.left() + kMarginX;
    const int inner = room.width() - 2 * kMarginX;
    // The rows: a line each, or blocks side by side.
    std::vector<std::vector<const TLine*>> rows;
    std::vector<TLine> wrapped;
    wrapped.reserve(lines.size() * 2);
    for (const TLine& line : lines) {
        for (TLine& part : widthKnown ? wrapLine(line, inner) : std::vector<TLine>{line}) {
            wrapped.push_back(std::move(part));
        }
    }
    for (const TLine& line : wrapped) {
        if (line.block && widthKnown && !rows.empty() && rows.back().front()->block) {
            // Side by side while they fit, edge to edge and narrower if need be, as far as what
            // they hold allows.
            int least = 0;
            for (const TLine* l : rows.back()) {
                least += leastWidth(*l);
            }
            if (least + leastWidth(line) <= room.width()) {
                rows.back().push_back(&line);
                continue;
            }
        }
        rows.push_back({&line});
    }
    // Each row's place across, its height and its least height.
    struct TRow {
        std::vector<QRect> rects;  // across only
        int height = 0;
        int least = 0;
        bool fills = false;
        int indent = 0;
    };
    std::vector<TRow> sized;
    int width = 0;
    for (const std::vector<const TLine*>& row : rows) {
        TRow r;
        if (row.front()->block) {
            int sum = 0;
            for (const TLine* l : row) {
                sum += lineSize(*l).width();
            }
            const int gaps = static_cast<int>(row.size() - 1) * kGapX;
            // Blocks too wide for the margins stand edge to edge, narrowed to the room.
            const bool edge = widthKnown && sum + gaps > inner;
            const int span = edge ? room.width() : inner;
            int x = edge ? room.left() : left;
            for (size_t k = 0; k < row.size(); ++k) {
                const TLine& l = *row[k];
                int w = lineSize(l).width();
                if (widthKnown && row.size() == 1) {
                    w = std::max(w, inner);
                }
                if (edge) {
                    // The room missing comes off the blocks that have more than they need.
                    int slack = 0;
                    for (const TLine* o : row) {
                        slack += lineSize(*o).width() - leastWidth(*o);
                    }
                    const int missing = sum - span;
                    w = k + 1 == row.size() ? room.left() + span - x
                                            : w - (w - leastWidth(l)) * missing / std::max(1, slack);
                }
                const int label = l.labelAbove ? DesignedSize(*l.controls.front()).height() + 2 : 0;
                r.rects.emplace_back(x, 0, w, 0);
                r.height = std::max(r.height, heightAt(*l.controls.back(), w) + label);
                const bool fills = fillsDown(*l.controls.back());
                r.fills = r.fills || fills;
                r.least = std::max(r.least, (fills ? minimumHeight(*l.controls.back(), w)
                                                   : heightAt(*l.controls.back(), w)) + label);
                x += w + (edge ? 0 : kGapX);
            }
            width = std::max(width, x - room.left() + (edge ? 0 : kMarginX - kGapX));
        } else {
            const TLine& line = *row.front();
            const QSize size = lineSize(line, labelColumn);
            // A check box under labelled lines stands where their controls start.
            r.indent = labelColumn > 0 && labelWidth(line) == 0 && isBox(*line.controls.front()) ? labelColumn + kGapX
                                                                                               : 0;
            r.height = r.least = size.height();
            width = std::max(width, r.indent + size.width() + 2 * kMarginX);
        }
        sized.push_back(std::move(r));
    }
    // The spacing and the heights the room allows.
    int marginY = kMarginY;
    int gapY = kGapY;
    auto total = [&](bool least) {
        int sum = 2 * marginY + gapY * std::max(0, static_cast<int>(sized.size()) - 1);
        for (const TRow& r : sized) {
            sum += least && r.fills ? r.least : r.height;
        }
        return sum;
    };
    if (heightKnown && total(true) > room.height()) {
        const int bare = total(true) - 2 * marginY - gapY * std::max(0, static_cast<int>(sized.size()) - 1);
        closeUp(room.height() - bare, static_cast<int>(sized.size()), marginY, gapY);
    }
    if (heightKnown) {
        int fixed = total(false);
        int filling = 0;
        for (const TRow& r : sized) {
            if (r.fills) {
                fixed -= r.height;
                filling += r.height;
            }
        }
        const int left_ = room.height() - fixed;
        int last = -1;
        for (size_t i = 0; i < sized.size(); ++i) {
            last = sized[i].fills ? static_cast<int>(i) : last;
        }
        // Below what they want, each gets its least and a share of the rest as far as it wants more.
        int least = 0;
        for (const TRow& r : sized) {
            least += r.fills ? r.least : 0;
        }
        const int spare = left_ - least;
        int given = 0;
        for (size_t i = 0; i < sized.size(); ++i) {
            TRow& r = sized[i];
            if (!r.fills) {
                continue;
            }
            if (left_ >= filling) {
                // Room to spare goes to the last one.
                r.height += static_cast<int>(i) == last ? left_ - filling : 0;
            } else if (spare <= 0) {
                r.height = r.least;
            } else {
                const int want = r.height - r.least;
                r.height = static_cast<int>(i) == last ? r.least + spare - given
                                                       : r.least + want * spare / std::max(1, filling - least);
                given += r.height - r.least;
            }
        }
    }
    int y = room.top() + marginY;
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::vector<const TLine*>& row = rows[i];
        const TRow& r = sized[i];
        if (row.front()->block) {
            for (size_t k = 0; k < row.size(); ++k) {
                QRect rect = r.rects[k];
                rect.moveTop(y);
                rect.setHeight(r.height);
                while (overlapsAny(rect, taken) && rect.top() < room.bottom()) {
                    rect.translate(0, kGapY);
                }
                placeLine(*row[k], rect, 0, out.placed);
                y = std::max(y, rect.top());
            }
            y += r.height + gapY;
            continue;
        }
        const TLine& line = *row.front();
        const QSize size = lineSize(line, labelColumn);
        QRect rect(left + r.indent, y, size.width(), size.height());
        if (widthKnown) {
            rect.setRight(room.right() - kMarginX);
        }
        while (overlapsAny(QRect(rect.topLeft(), size), taken) && rect.top() < room.bottom()) {
            rect.translate(0, kGapY);
        }
        placeLine(line, rect, labelColumn, out.placed);
        y = rect.top() + size.height() + gapY;
    }
    out.used = QSize(width, rows.empty() ? 0 : y - gapY + marginY - room.top());
    return out;
}

// The lines packed across a room too low to stack them: each at the first free place after the
// one before, reading across, then down.
TLoose packLines(const std::vector<TLine>& lines, const QRect& room, const std::vector<QRect>& given)
{
    TLoose out;
    std::vector<QRect> taken = given;
    const int left = room.left() + kMarginX;
    const int top = room.top() + 2;
    const int right = room.right() + 1 - kMarginX;
    QRect previous(left, top, 0, 0);
    int width = 0;
    int height = 0;
    for (const TLine& whole : lines) {
        for (const TLine& line : wrapLine(whole, right - left)) {
            const QSize s = lineSize(line);
            std::vector<int> ys{top, previous.top()};
            std::vector<int> xs{left, previous.left()};
            for (const QRect& t : taken) {
                ys.push_back(t.bottom() + 1 + kGapY);
                xs.push_back(t.right() + 1 + kGapX);
            }
            std::sort(ys.begin(), ys.end());
            std::sort(xs.begin(), xs.end());
            std::optional<QRect> place;
            for (size_t i = 0; i < ys.size() && !place; ++i) {
                for (size_t j = 0; j < xs.size() && !place; ++j) {
                    const int y = ys[i];
                    const int x = xs[j];
                    const QRect r(x, y, s.width(), s.height());
                    if ((y > previous.top() || (y == previous.top() && x > previous.right())) &&
                        (r.right() < right || x == left) && !overlapsAny(r.adjusted(-1, -1, 1, 1), taken)) {
                        place = r;
                    }
                }
            }
            if (!place) {
                place = QRect(QPoint(left, room.top() + height + kGapY), s);
            }
            placeLine(line, *place, 0, out.placed);
            taken.push_back(*place);
            previous = *place;
            width = std::max(width, place->right() + 1 - room.left());
            height = std::max(height, place->bottom() + 1 - room.top());
        }
    }
    out.used = QSize(width + kMarginX, height + 2);
    return out;
}

// The loose controls in `room`: stacked when that fits, else packed across a room of known width.
TLoose arrangeLoose(const std::vector<TControl*>& loose, const QRect& room, bool widthKnown, bool heightKnown,
                    const std::vector<QRect>& taken)
{
    // What has no size takes no room in its line, and a line of nothing none at all.
    std::vector<TPlaced> empty;
    std::vector<TLine> lines;
    for (TLine& line : linesOf(loose)) {
        std::vector<TControl*> kept;
        for (TControl* c : line.controls) {
            if (DesignedSize(*c).isEmpty()) {
                empty.push_back({c, QRect(room.topLeft(), QSize(0, 0))});
            } else {
                kept.push_back(c);
            }
        }
        if (kept.empty()) {
            continue;
        }
        // A block that lost its label to no size stands alone.
        line.labelAbove = line.labelAbove && kept.size() > 1;
        line.controls = std::move(kept);
        lines.push_back(std::move(line));
    }
    TLoose stacked = lines.empty() ? TLoose{} : stackLines(lines, room, widthKnown, heightKnown, taken);
    stacked.placed.insert(stacked.placed.end(), empty.begin(), empty.end());
    if (lines.empty()) {
        return stacked;
    }
    // A room of free width grows down rather than spreading its lines in columns.
    if (!heightKnown || !widthKnown || stacked.used.height() <= room.height()) {
        return stacked;
    }
    TLoose packed = packLines(lines, room, taken);
    packed.placed.insert(packed.placed.end(), empty.begin(), empty.end());
    // Neither fits: the one that runs over the least.
    return packed.used.height() > stacked.used.height() ? stacked : packed;
}

// The loose controls of the rows the screen declared for the container (vcl's Rows), from the top
// of `room`: in columns as wide as their widest cell, each row as high as its highest; a label or
// data text takes its column's width, so its alignment (a number's, to the right) lines it up. A
// column none of whose cells shows takes no room. The loose controls of no row go to `rest`.
TLoose arrangeRows(const TWinControl& container, const std::vector<TControl*>& loose, const QRect& room,
                   std::vector<TControl*>& rest)
{
    TLoose out;
    const std::vector<TWinControl::TControlRow>& rows = container.Rows();
    auto placedHere = [&loose](const TControl* c) {
        return c != nullptr && shown(*c) && std::find(loose.begin(), loose.end(), c) != loose.end();
    };
    size_t columns = 0;
    for (const TWinControl::TControlRow& row : rows) {
        columns = std::max(columns, row.size());
    }
    for (TControl* c : loose) {
        const bool inRow = std::any_of(rows.begin(), rows.end(), [c](const TWinControl::TControlRow& row) {
            return std::find(row.begin(), row.end(), c) != row.end();
        });
        if (!inRow) {
            rest.push_back(c);
        }
    }
    if (columns == 0) {
        return out;
    }
    // A row of one control spans the columns: it does not widen the first.
    std::vector<int> widths(columns, 0);
    for (const TWinControl::TControlRow& row : rows) {
        for (size_t j = 0; j < row.size() && row.size() > 1; ++j) {
            if (placedHere(row[j])) {
                widths[j] = std::max(widths[j], DesignedSize(*row[j]).width());
            }
        }
    }
    // A room too narrow for the columns with their gaps gets them closer (its least is measured
    // with them whole).
    int marginX = kMarginX;
    int gapX = kGapX;
    int bareX = 0;
    int shownColumns = 0;
    for (int w : widths) {
        bareX += w;
        shownColumns += w > 0 ? 1 : 0;
    }
    const int wholeX = bareX + 2 * kMarginX + kGapX * std::max(0, shownColumns - 1);
    if (!measuringLeast && room.width() > 0 && wholeX > room.width()) {
        closeUp(room.width() - bareX, shownColumns, marginX, gapX, kMarginX, kGapX);
    }
    std::vector<int> xs(columns, 0);
    int x = room.left() + marginX;
    for (size_t j = 0; j < columns; ++j) {
        xs[j] = x;
        x += widths[j] > 0 ? widths[j] + gapX : 0;
    }
    // A row of one wrapping text breaks it at the room's width.
    const int span = room.width() - 2 * marginX;
    auto spans = [span](const TWinControl::TControlRow& row) {
        return row.size() == 1 && span > 0 && row.front() != nullptr && wraps(*row.front());
    };
    std::vector<int> heights;
    for (const TWinControl::TControlRow& row : rows) {
        int height = 0;
        for (TControl* c : row) {
            if (placedHere(c)) {
                height = std::max(height, spans(row) ? heightAt(*c, span) : DesignedSize(*c).height());
            }
        }
        heights.push_back(height);
    }
    // A room too low for the rows with their gaps gets them closer.
    int marginY = kMarginY;
    int gapY = kGapY;
    int total = 2 * marginY - gapY;
    int bare = 0;
    int shownRows = 0;
    for (int h : heights) {
        total += h > 0 ? h + gapY : 0;
        bare += h;
        shownRows += h > 0 ? 1 : 0;
    }
    if (room.height() > 0 && total > room.height()) {
        closeUp(room.height() - bare, shownRows, marginY, gapY);
    }
    int y = room.top() + marginY;
    bool any = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        const TWinControl::TControlRow& row = rows[i];
        const int height = heights[i];
        if (height == 0) {
            continue;
        }
        any = true;
        for (size_t j = 0; j < row.size(); ++j) {
            TControl* c = row[j];
            if (!placedHere(c)) {
                continue;
            }
            QSize size = DesignedSize(*c);
            if (as<TLabel>(*c) != nullptr && row.size() > 1) {
                size.setWidth(widths[j]);
            } else if (spans(row)) {
                size = QSize(span, height);
            }
            out.placed.push_back({c, QRect(QPoint(xs[j], y + (height - size.height()) / 2), size)});
        }
        y += height + gapY;
    }
    if (any) {
        int right = x - gapX;
        for (const TPlaced& p : out.placed) {
            right = std::max(right, p.rect.right() + 1);
        }
        out.used = QSize(right + marginX - room.left(), y - gapY + marginY - room.top());
    }
    return out;
}

struct TAligned {
    std::vector<TControl*> tops, bottoms, lefts, rights, clients, positioned, loose;
};

TAligned sortByAlignment(const TWinControl& container)
{
    TAligned a;
    for (int i = 0; i < container.ControlCount(); ++i) {
        TControl* c = container.Controls(i);
        if (!shown(*c)) {
            continue;
        }
        switch (c->Align()) {
            case alTop:
                a.tops.push_back(c);
                break;
            case alBottom:
                a.bottoms.push_back(c);
                break;
            case alLeft:
                a.lefts.push_back(c);
                break;
            case alRight:
                a.rights.push_back(c);
                break;
            case alClient:
                // A background picture with nothing in it leaves the room to the others.
                if (const auto* image = as<TImage>(*c); image == nullptr || !image->Picture().Empty()) {
                    a.clients.push_back(c);
                }
                break;
            default:
                (unpositioned(*c) ? a.loose : a.positioned).push_back(c);
                break;
        }
    }
    // Beside controls the model places, one it sizes at the origin stands there too, and one it puts
    // right below a control the view places follows that one.
    if (!a.positioned.empty()) {
        for (auto it = a.loose.begin(); it != a.loose.end();) {
            TControl* c = *it;
            if (c->Top() == 0 && c->Width() > 0 && c->Height() > 0 && !isLabel(*c)) {
                a.positioned.push_back(c);
                it = a.loose.erase(it);
            } else {
                ++it;
            }
        }
    }
    auto order = [&container](const TControl* x, const TControl* y) {
        int ix = 0;
        int iy = 0;
        for (int i = 0; i < container.ControlCount(); ++i) {
            ix = container.Controls(i) == x ? i : ix;
            iy = container.Controls(i) == y ? i : iy;
        }
        return ix < iy;
    };
    for (bool moved = true; moved;) {
        moved = false;
        for (auto it = a.positioned.begin(); it != a.positioned.end(); ++it) {
            TControl* c = *it;
            const bool below = c->Left() == 0 && std::any_of(a.loose.begin(), a.loose.end(), [c](const TControl* l) {
                                   return l->Height() > 0 && l->Top() + l->Height() == c->Top();
                               });
            if (below) {
                a.loose.insert(std::upper_bound(a.loose.begin(), a.loose.end(), c, order), c);
                a.positioned.erase(it);
                moved = true;
                break;
            }
        }
    }
    // The nearer a control stands to its edge in the model, the nearer it goes; ties keep their order.
    auto byTop = [](const TControl* x, const TControl* y) { return x->Top() < y->Top(); };
    auto byLeft = [](const TControl* x, const TControl* y) { return x->Left() < y->Left(); };
    std::stable_sort(a.tops.begin(), a.tops.end(), byTop);
    std::stable_sort(a.bottoms.begin(), a.bottoms.end(),
                     [](const TControl* x, const TControl* y) { return x->Top() > y->Top(); });
    std::stable_sort(a.lefts.begin(), a.lefts.end(), byLeft);
    std::stable_sort(a.rights.begin(), a.rights.end(),
                     [](const TControl* x, const TControl* y) { return x->Left() > y->Left(); });
    return a;
}

// Whether the loose controls beside a control that fills the room stand in a column at its right
// (they hold a container or a tall control) rather than in a band across its top.
bool looseColumn(const std::vector<TControl*>& loose)
{
    const std::vector<TLine> lines = linesOf(loose);
    return std::any_of(lines.begin(), lines.end(),
                       [](const TLine& l) { return l.block && !DesignedSize(*l.controls.back()).isEmpty(); });
}

// A side control's width, a top or bottom one's height at the room's width.
int sideWidth(const TControl& c)
{
    return DesignedSize(c).width();
}

struct TContent {
    std::vector<TPlaced> placed;
    QSize needed;
};

// The children of `container` laid out in `size`; a dimension of 0 is free (the natural size).
TContent layoutChildren(const TWinControl& container, QSize size)
{
    TContent out;
    const bool widthKnown = size.width() > 0;
    const bool heightKnown = size.height() > 0;
    const TAligned a = sortByAlignment(container);
    const QMargins insets = AlignInsets(container);
    // Free dimensions get their room from the widest and the highest of what the container holds.
    int naturalWidth = 0;
    for (const auto* list : {&a.tops, &a.bottoms}) {
        for (TControl* c : *list) {
            naturalWidth = std::max(naturalWidth, DesignedSize(*c).width());
        }
    }
    const int roomWidth =
        widthKnown ? std::max(0, size.width() - insets.left() - insets.right()) : std::max(naturalWidth, 0);
    QRect room(insets.left(), insets.top(), roomWidth, heightKnown ? size.height() - insets.top() - insets.bottom() : 0);
    int usedTop = 0;
    int usedBottom = 0;
    for (TControl* c : a.tops) {
        const int h = heightAt(*c, room.width());
        out.placed.push_back({c, QRect(room.left(), room.top() + usedTop, room.width(), h)});
        usedTop += h;
    }
    std::vector<std::pair<TControl*, int>> bottoms;
    for (TControl* c : a.bottoms) {
        const int h = heightAt(*c, room.width());
        bottoms.emplace_back(c, h);
        usedBottom += h;
    }
    // The room left between the top and bottom controls.
    QRect middle(room.left(), room.top() + usedTop, room.width(), std::max(0, room.height() - usedTop - usedBottom));
    const bool client = !a.clients.empty();
    const bool column = client && !a.loose.empty() && looseColumn(a.loose);
    const bool band = client && !a.loose.empty() && !column;
    int needWidth = naturalWidth;
    int middleNeed = 0;
    // The loose controls' own room: a band on top, a column at the right, or the whole middle.
    TLoose loose;
    // The model places controls below the ones aligned at the top; one it puts right after another
    // starts where that one ends here (a caption may be a little wider than designed).
    std::vector<QRect> taken;
    for (TControl* c : a.positioned) {
        QRect r(QPoint(c->Left(), usedTop + c->Top()), DesignedSize(*c));
        for (size_t k = 0; k < taken.size(); ++k) {
            const TControl* before = a.positioned[k];
            if (c->Left() == before->Left() + before->Width() && r.left() <= taken[k].right() &&
                r.top() <= taken[k].bottom() && taken[k].top() <= r.bottom()) {
                const int shift = taken[k].right() + 1 - r.left();
                r.setLeft(r.left() + shift);
            }
        }
        taken.push_back(r);
    }
    if (band) {
        loose = arrangeLoose(a.loose, QRect(middle.left(), middle.top(), middle.width(), 0), true, false, taken);
        middle.setTop(middle.top() + loose.used.height());
        needWidth = std::max(needWidth, loose.used.width());
        middleNeed += loose.used.height();
    }
    int lefts = 0;
    int rights = 0;
    int sideNeed = 0;
    std::vector<std::pair<TControl*, int>> sides;
    for (TControl* c : a.lefts) {
        const int w = sideWidth(*c);
        out.placed.push_back({c, QRect(middle.left() + lefts, middle.top(), w, middle.height())});
        lefts += w;
        sideNeed = std::max(sideNeed, DesignedSize(*c).height());
    }
    for (TControl* c : a.rights) {
        const int w = sideWidth(*c);
        rights += w;
        out.placed.push_back({c, QRect(middle.right() + 1 - rights, middle.top(), w, middle.height())});
        sideNeed = std::max(sideNeed, DesignedSize(*c).height());
    }
    QRect inner(middle.left() + lefts, middle.top(), std::max(0, middle.width() - lefts - rights), middle.height());
    if (column) {
        const TLoose natural = arrangeLoose(a.loose, QRect(0, 0, 0, 0), false, false, {});
        const int w = widthKnown ? std::min(natural.used.width(), std::max(0, inner.width() - 40))
                                 : natural.used.width();
        const QRect side(inner.right() + 1 - w, inner.top(), w, inner.height());
        loose = arrangeLoose(a.loose, side, true, heightKnown, {});
        inner.setRight(side.left() - 1);
        rights += w;
        sideNeed = std::max(sideNeed, loose.used.height());
    }
    QSize clientNeed;
    for (TControl* c : a.clients) {
        out.placed.push_back({c, inner});
        // In a room of given height the filling control takes what is left, down to its least.
        QSize need = DesignedSize(*c);
        if (heightKnown) {
            need.setHeight(std::min(need.height(), minimumHeight(*c, std::max(1, inner.width()))));
        }
        clientNeed = clientNeed.expandedTo(need);
    }
    if (!client) {
        // The rows the screen declares come first, the other loose controls under them.
        std::vector<TControl*> rest;
        const TLoose table = arrangeRows(container, a.loose, inner, rest);
        QRect below = inner;
        below.setTop(inner.top() + table.used.height());
        if (heightKnown) {
            below.setHeight(std::max(0, inner.height() - table.used.height()));
        }
        loose = rest.empty() ? TLoose{} : arrangeLoose(rest, below, widthKnown, heightKnown, taken);
        loose.placed.insert(loose.placed.end(), table.placed.begin(), table.placed.end());
        loose.used = QSize(std::max(table.used.width(), loose.used.width()), table.used.height() + loose.used.height());
        clientNeed = clientNeed.expandedTo(loose.used);
    }
    for (TPlaced& p : loose.placed) {
        out.placed.push_back(p);
    }
    for (const auto& [c, h] : bottoms) {
        const int y = heightKnown ? room.bottom() + 1 - usedBottom : room.top() + usedTop + middleNeed +
                                                                         std::max(sideNeed, clientNeed.height());
        out.placed.push_back({c, QRect(room.left(), y, room.width(), h)});
        usedBottom -= h;
    }
    int right = 0;
    int bottom = 0;
    for (size_t k = 0; k < a.positioned.size(); ++k) {
        const QRect& r = taken[k];
        out.placed.push_back({a.positioned[k], r});
        right = std::max(right, r.right() + 1);
        bottom = std::max(bottom, r.bottom() + 1);
    }
    for (const TPlaced& p : loose.placed) {
        right = std::max(right, p.rect.right() + 1 + kMarginX);
        bottom = std::max(bottom, p.rect.bottom() + 1 + kMarginY);
    }
    needWidth = std::max({needWidth, lefts + rights + clientNeed.width(), right - insets.left()});
    int needHeight = usedTop + middleNeed + std::max(sideNeed, clientNeed.height());
    for (const auto& [c, h] : bottoms) {
        needHeight += h;
    }
    needHeight = std::max(needHeight, bottom - insets.top());
    out.needed = QSize(needWidth + insets.left() + insets.right(), needHeight + insets.top() + insets.bottom());
    return out;
}

QSize measureContent(const TWinControl& container, QSize size);

QSize contentSize(const TWinControl& container, QSize size)
{
    if (measures == nullptr) {
        return measureContent(container, size);
    }
    const auto key = std::make_tuple(static_cast<const TControl*>(&container), size.width(), size.height());
    auto it = measures->content.find(key);
    if (it == measures->content.end()) {
        it = measures->content.emplace(key, measureContent(container, size)).first;
    }
    return it->second;
}

QSize measureContent(const TWinControl& container, QSize size)
{
    if (const auto* bar = as<TToolBar>(container)) {
        int width = 0;
        int height = bar->ButtonHeight();
        for (const TPlaced& p : flowToolBar(*bar)) {
            width = std::max(width, p.rect.right() + 1);
            height = std::max(height, p.rect.bottom() + 1);
        }
        return {width, height + 4};
    }
    return layoutChildren(container, size).needed;
}

// The height a control takes at `width`: a container what its children need there (at least the
// height the model gives it, which they are fitted into first), any other its designed height.
int heightAt(const TControl& c, int width)
{
    if (wraps(c) && width > 0) {
        return std::max(c.Height(), wrappedHeight(c, width));
    }
    const auto* w = as<TWinControl>(c);
    if (w == nullptr || !laysOutChildren(c) || !hasShownChild(*w) || width <= 0) {
        return DesignedSize(c).height();
    }
    return std::max(c.Height(), contentSize(*w, QSize(width, c.Height())).height());
}

// The least height a block that fills takes: a few lines of a tall control, a container's
// children with their fillers at their least.
int minimumHeight(const TControl& c, int width)
{
    if (const auto* pages = as<TPageControl>(c)) {
        int least = 40;
        for (int i = 0; i < pages->PageCount(); ++i) {
            const TTabSheet& sheet = *pages->Pages(i);
            if (sheet.TabVisible() && hasShownChild(sheet)) {
                least = std::max(least, contentSize(sheet, QSize(std::max(1, width - 8), 1)).height());
            }
        }
        return TabHeight(*pages) + 8 + least;
    }
    const auto* w = as<TWinControl>(c);
    if (w == nullptr || !laysOutChildren(c) || !hasShownChild(*w)) {
        // A grid keeps its titles, three rows and its footer in sight; a memo or list two lines.
        const int line = metrics(c).height();
        int least = 2 * line + 10;
        if (const int rows = GridLeastHeight(c); rows > 0) {
            least = rows;
        } else if (as<TCustomGrid>(c) != nullptr) {
            least = 4 * (line + 4);
        }
        return std::min(DesignedSize(c).height(), least);
    }
    // Laid out in the lowest room, the children take their least.
    return std::max(1, contentSize(*w, QSize(width, 1)).height());
}

}  // namespace

int TabHeight(const TPageControl& pages)
{
    return metrics(pages).height() + 10;
}

QMargins AlignInsets(const TWinControl& container)
{
    if (const auto* panel = as<TPanel>(container)) {
        const int bevels = (panel->BevelOuter() != bvNone ? panel->BevelWidth() : 0) +
                           (panel->BevelInner() != bvNone ? panel->BevelWidth() : 0) +
                           (panel->BorderStyle() == bsSingle ? 1 : 0);
        return {bevels, bevels, bevels, bevels};
    }
    if (as<TGroupBox>(container) != nullptr || as<TCustomRadioGroup>(container) != nullptr) {
        return {2, metrics(container).height() + 2, 2, 2};
    }
    if (as<TScrollBox>(container) != nullptr) {
        return {2, 2, 2, 2};
    }
    return {};
}

QSize NaturalSize(const TControl& c)
{
    if (const auto* label = as<TLabel>(c)) {
        if (label->WordWrap()) {
            // Where nothing gives it a width, a wrapping text takes a narrow one and its lines.
            const int width = std::min(textSize(*label, label->Caption()).width(), kWrapWidth);
            return {width, wrappedHeight(c, width)};
        }
        return textSize(*label, label->Caption());
    }
    if (as<TCustomMemo>(c) != nullptr || as<TRichEdit>(c) != nullptr) {
        // Text in a fixed-pitch font is a table: its lines are shown whole, within the screen.
        if (QFontInfo(ToQFont(EffectiveFont(c))).fixedPitch()) {
            const QFontMetrics fm = metrics(c);
            const QStringList lines = ToQString(c.Text()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split('\n');
            int widest = 0;
            for (const QString& line : lines) {
                widest = std::max(widest, fm.horizontalAdvance(line));
            }
            return {std::clamp(widest + 30, 185, 1000),
                    std::clamp(static_cast<int>(lines.size()) * fm.lineSpacing() + 16, 89, 600)};
        }
        return {185, 89};
    }
    if (as<TProgressBar>(c) != nullptr) {
        return {150, 16};
    }
    if (as<TCustomEdit>(c) != nullptr) {
        return {121, lineBoxHeight(c)};
    }
    if (as<TButton>(c) != nullptr) {
        const QSize t = textSize(c, c.Caption());
        return {std::max(75, t.width() + 16), std::max(25, t.height() + 10)};
    }
    if (as<TCheckBox>(c) != nullptr || as<TRadioButton>(c) != nullptr || as<TcxDBCheckBox>(c) != nullptr) {
        const QSize t = textSize(c, c.Caption());
        return {t.width() + 22, std::max(17, t.height() + 4)};
    }
    if (const auto* button = as<TToolButton>(c)) {
        if (const auto* bar = dynamic_cast<const TToolBar*>(c.Parent())) {
            return {toolButtonWidth(*bar, *button), bar->ButtonHeight()};
        }
        return {23, 22};
    }
    if (const auto* speed = as<TSpeedButton>(c)) {
        // A glyph stands beside the caption.
        const QSize t = textSize(c, c.Caption());
        const int glyph = const_cast<TSpeedButton*>(speed)->Glyph().Empty() || Trim(c.Caption()).empty() ? 0 : 20;
        return {std::max(23, t.width() + 12 + glyph), 22};
    }
    if (as<TComboBox>(c) != nullptr || as<TDBLookupComboBox>(c) != nullptr || as<TcxComboBox>(c) != nullptr) {
        // As wide as its longest choice, within reason.
        std::vector<std::string> items;
        if (const auto* combo = as<TComboBox>(c)) {
            items.assign(combo->Items().begin(), combo->Items().end());
        } else if (const auto* cx = as<TcxComboBox>(c)) {
            items.assign(cx->Items().begin(), cx->Items().end());
        } else {
            items = as<TDBLookupComboBox>(c)->ListTexts();
        }
        int widest = 0;
        for (const std::string& item : items) {
            widest = std::max(widest, textSize(c, item).width());
        }
        return {std::clamp(widest + 36, 145, 360), lineBoxHeight(c)};
    }
    if (as<TDateTimePicker>(c) != nullptr || as<TcxDateEdit>(c) != nullptr) {
        return {145, lineBoxHeight(c)};
    }
    if (as<TListBox>(c) != nullptr) {
        return {121, 97};
    }
    if (as<TDBGrid>(c) != nullptr || as<TcxGrid>(c) != nullptr) {
        // As wide as its columns, within the screen, and as high as three of its rows need.
        const int width = measuringLeast ? kGridLeastWidth : std::clamp(GridColumnsWidth(c), kGridLeastWidth, 1000);
        return {width, std::max(120, GridLeastHeight(c))};
    }
    if (as<TCustomGrid>(c) != nullptr) {
        return {320, 120};
    }
    if (as<TppViewer>(c) != nullptr) {
        return {320, 240};
    }
    if (const auto* image = as<TImage>(c)) {
        const TPicture& picture = image->Picture();
        if (!picture.Stock().empty()) {
            return {32, 32};
        }
        return {picture.Width(), picture.Height()};
    }
    if (as<TBevel>(c) != nullptr) {
        if (c.Align() == alTop || c.Align() == alBottom) {
            return {50, 2};
        }
        if (c.Align() == alLeft || c.Align() == alRight) {
            return {2, 50};
        }
        return {50, 50};
    }
    if (as<TStatusBar>(c) != nullptr) {
        return {200, metrics(c).height() + 8};
    }
    if (as<TDBNavigator>(c) != nullptr) {
        return {240, 25};
    }
    if (const auto* group = as<TCustomRadioGroup>(c)) {
        return radioGroupSize(c, group->Items(), group->Columns());
    }
    if (const auto* group = as<TcxRadioGroup>(c)) {
        // The editor offers its items only to those who may change them.
        return radioGroupSize(c, const_cast<TcxRadioGroup&>(*group).Items(), 1);
    }
    if (const auto* pages = as<TPageControl>(c)) {
        QSize inner;
        for (int i = 0; i < pages->PageCount(); ++i) {
            inner = inner.expandedTo(contentSize(*pages->Pages(i)));
        }
        if (inner.isEmpty()) {
            return {289, 193};
        }
        return {inner.width() + 8, inner.height() + TabHeight(*pages) + 8};
    }
    if (const auto* container = as<TWinControl>(c)) {
        if (!hasShownChild(*container) && as<TToolBar>(c) == nullptr) {
            if (as<TGroupBox>(c) != nullptr) {
                return {std::max(185, textSize(c, c.Caption()).width() + 16), 105};
            }
            if (!c.Caption().empty() && as<TPanel>(c) != nullptr) {
                const QSize t = textSize(c, c.Caption());
                return {t.width() + 16, t.height() + 16};
            }
            return {0, 0};
        }
        // A size the model gives holds the children in the other direction.
        QSize natural = contentSize(*container, QSize(c.Width(), c.Width() > 0 ? 0 : c.Height()));
        if (as<TGroupBox>(c) != nullptr) {
            natural.setWidth(std::max(natural.width(), textSize(c, c.Caption()).width() + 16));
        }
        return natural;
    }
    return {0, 0};
}

namespace {
QSize measureDesigned(const TControl& c);
}  // namespace

QSize DesignedSize(const TControl& c)
{
    if (measures == nullptr) {
        return measureDesigned(c);
    }
    auto it = measures->designed.find(&c);
    if (it == measures->designed.end()) {
        it = measures->designed.emplace(&c, measureDesigned(c)).first;
    }
    return it->second;
}

TLayoutPass::TLayoutPass() : outer_(measures == nullptr)
{
    if (outer_) {
        measures = new TMeasures;
    }
}

TLayoutPass::~TLayoutPass()
{
    if (outer_) {
        delete measures;
        measures = nullptr;
    }
}

namespace {

QSize measureDesigned(const TControl& c)
{
    if (const auto* label = as<TLabel>(c); label != nullptr && label->AutoSize() && !label->WordWrap()) {
        return NaturalSize(c);
    }
    const auto* w = as<TWinControl>(c);
    const bool grows = w != nullptr && laysOutChildren(c) && hasShownChild(*w);
    if (c.Width() > 0 && c.Height() > 0) {
        // A container the model sizes grows down to hold its children at its width.
        return {c.Width(), grows ? heightAt(c, c.Width()) : c.Height()};
    }
    const QSize natural = NaturalSize(c);
    const int width = c.Width() > 0 ? c.Width() : natural.width();
    int height = c.Height() > 0 ? c.Height() : natural.height();
    if (grows) {
        height = std::max(height, heightAt(c, width));
    }
    return {width, height};
}

}  // namespace

namespace {

// The least width of a form: what its controls need in the narrowest room, measured apart.
int leastFormWidth(const TCustomForm& form)
{
    TMeasures own;
    TMeasures* outer = measures;
    measures = &own;
    measuringLeast = true;
    const TScopeExit restore([outer] {
        measures = outer;
        measuringLeast = false;
    });
    return std::max(160, contentSize(form, QSize(1, 1)).width());
}

}  // namespace

QSize FormClientSize(const TCustomForm& form)
{
    // The size the model gives, grown where what the form holds needs more.
    const QSize natural = contentSize(form).expandedTo(QSize(160, 60));
    const int width =
        std::max({form.ClientWidth(), form.ClientWidth() > 0 ? 0 : natural.width(), leastFormWidth(form)});
    const int needed = contentSize(form, QSize(width, form.ClientHeight())).height();
    return {width, std::max({form.ClientHeight(), needed, 60})};
}

QSize FormMinimumSize(const TCustomForm& form)
{
    // As narrow as the controls allow, and there as low as they allow, whatever size the form has now.
    const int narrow = leastFormWidth(form);
    return {narrow, std::max(60, contentSize(form, QSize(narrow, 1)).height())};
}

int FormContentHeight(const TCustomForm& form, int width)
{
    return contentSize(form, QSize(width, 0)).height();
}

std::vector<TPlaced> Arrange(const TWinControl& container, QSize size)
{
    if (const auto* bar = as<TToolBar>(container)) {
        return flowToolBar(*bar);
    }
    if (const auto* group = as<TCustomRadioGroup>(container)) {
        return arrangeRadioGroup(*group, size);
    }
    if (const auto* pages = as<TPageControl>(container)) {
        std::vector<TPlaced> placed;
        const QRect area = pageArea(*pages, size);
        for (int i = 0; i < pages->ControlCount(); ++i) {
            if (shown(*pages->Controls(i))) {
                placed.push_back({pages->Controls(i), area});
            }
        }
        return placed;
    }
    return layoutChildren(container, QSize(std::max(1, size.width()), std::max(1, size.height()))).placed;
}

}  // namespace qtview_detail
