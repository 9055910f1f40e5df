// Layout of the mirrored controls (see Layout.h).
#include "Layout.h"

#include <QFontMetrics>

#include <algorithm>

#include "Style.h"
#include "grid/Editors.h"
#include "grid/Grid.h"
#include "reports/ppViewer.h"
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

constexpr int kGap = 6;     // between stacked controls
constexpr int kMargin = 8;  // from the free room's edge to the first stacked control
constexpr int kSeparatorWidth = 8;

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

int lineBoxHeight(const TControl& c)
{
    return std::max(21, metrics(c).height() + 8);
}

bool shown(const TControl& c)
{
    return c.Visible();
}

bool unpositioned(const TControl& c)
{
    return (c.Align() == alNone || c.Align() == alCustom) && c.Left() == 0 && c.Top() == 0;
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

// The children of a tool bar, left to right in their order.
std::vector<TPlaced> flowToolBar(const TToolBar& bar)
{
    std::vector<TPlaced> placed;
    int x = 0;
    for (int i = 0; i < bar.ControlCount(); ++i) {
        TControl* c = bar.Controls(i);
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

// The controls without a position in the rows they take: a label with the control it names (its
// focus control, wherever that stands) or, naming none, with the control after it; any other alone.
std::vector<std::vector<TControl*>> stackUnits(const std::vector<TControl*>& controls)
{
    auto labelled = [&controls](const TControl* c) {
        return std::any_of(controls.begin(), controls.end(), [c](const TControl* l) {
            const auto* label = as<TLabel>(*l);
            return label != nullptr && label->FocusControl() == c;
        });
    };
    std::vector<std::vector<TControl*>> units;
    std::vector<const TControl*> used;
    auto take = [&used](const TControl* c) {
        used.push_back(c);
        return c;
    };
    auto isUsed = [&used](const TControl* c) { return std::find(used.begin(), used.end(), c) != used.end(); };
    for (size_t i = 0; i < controls.size(); ++i) {
        TControl* c = controls[i];
        if (isUsed(c)) {
            continue;
        }
        take(c);
        const auto* label = as<TLabel>(*c);
        TControl* partner = nullptr;
        if (label == nullptr) {
            // Its label comes later and names it: they stand together, the label first.
            for (size_t j = i + 1; j < controls.size() && partner == nullptr; ++j) {
                const auto* later = as<TLabel>(*controls[j]);
                if (later != nullptr && later->FocusControl() == c && !isUsed(controls[j])) {
                    take(controls[j]);
                    units.push_back({controls[j], c});
                    partner = c;
                }
            }
            if (partner == nullptr) {
                units.push_back({c});
            }
            continue;
        }
        TControl* focus = label->FocusControl();
        if (focus != nullptr && std::find(controls.begin(), controls.end(), focus) != controls.end()) {
            partner = isUsed(focus) ? nullptr : focus;
        } else if (focus == nullptr && i + 1 < controls.size()) {
            TControl* next = controls[i + 1];
            if (as<TLabel>(*next) == nullptr && !isUsed(next) && !labelled(next)) {
                partner = next;
            }
        }
        if (partner != nullptr) {
            take(partner);
            units.push_back({c, partner});
        } else {
            units.push_back({c});
        }
    }
    return units;
}

QSize unitSize(const std::vector<TControl*>& unit)
{
    int width = 0;
    int height = 0;
    for (TControl* c : unit) {
        const QSize s = DesignedSize(*c);
        width += s.width() + (width > 0 ? kGap : 0);
        height = std::max(height, s.height());
    }
    return {width, height};
}

// The height the stack of controls without a position takes.
int stackHeight(const std::vector<TControl*>& controls)
{
    int height = 0;
    for (const auto& unit : stackUnits(controls)) {
        height += unitSize(unit).height() + (height > 0 ? kGap : 0);
    }
    return height;
}

// The room a stack of controls without a position takes with its margins.
int looseBandHeight(const std::vector<TControl*>& controls)
{
    return stackHeight(controls) + 2 * kMargin;
}

// Stacks the controls without a position from `origin` down, a label beside its control.
void stack(const std::vector<TControl*>& controls, QPoint origin, std::vector<TPlaced>& placed)
{
    int y = origin.y();
    for (const auto& unit : stackUnits(controls)) {
        const int row = unitSize(unit).height();
        int x = origin.x();
        for (TControl* c : unit) {
            const QSize s = DesignedSize(*c);
            placed.push_back({c, QRect(QPoint(x, y + (row - s.height()) / 2), s)});
            x += s.width() + kGap;
        }
        y += row + kGap;
    }
}

// Too low for a stack, the controls without a position go in rows across the room instead, left
// to right, a label with its control; the rows keep inside the room, in its middle.
void flowRows(const std::vector<TControl*>& controls, const QRect& room, std::vector<TPlaced>& placed)
{
    std::vector<TPlaced> laid;
    int x = room.left() + kMargin;
    int y = 0;
    int rowHeight = 0;
    for (const auto& unit : stackUnits(controls)) {
        const QSize size = unitSize(unit);
        if (x + size.width() > room.right() + 1 - kMargin && x > room.left() + kMargin) {
            x = room.left() + kMargin;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        for (TControl* c : unit) {
            const QSize s = DesignedSize(*c);
            laid.push_back({c, QRect(QPoint(x, y + (size.height() - s.height()) / 2), s)});
            x += s.width() + kGap;
        }
        rowHeight = std::max(rowHeight, size.height());
    }
    const int used = y + rowHeight;
    const int top = room.top() + std::clamp((room.height() - used) / 2, 0, kMargin);
    for (TPlaced& p : laid) {
        p.rect.translate(0, top);
        placed.push_back(p);
    }
}

int totalHeight(const std::vector<TControl*>& controls)
{
    int height = 0;
    for (TControl* c : controls) {
        height += DesignedSize(*c).height();
    }
    return height;
}

int totalWidth(const std::vector<TControl*>& controls)
{
    int width = 0;
    for (TControl* c : controls) {
        width += DesignedSize(*c).width();
    }
    return width;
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
                a.clients.push_back(c);
                break;
            default:
                (unpositioned(*c) ? a.loose : a.positioned).push_back(c);
                break;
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

// What the container's children need, inside its insets.
QSize contentSize(const TWinControl& container)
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
    const TAligned a = sortByAlignment(container);
    const QMargins insets = AlignInsets(container);
    const int topsHeight = totalHeight(a.tops);
    const int bottomsHeight = totalHeight(a.bottoms);
    const int leftsWidth = totalWidth(a.lefts);
    const int rightsWidth = totalWidth(a.rights);
    // A top or bottom control is as wide as its own content needs, a side one as high.
    int topBottomWidth = 0;
    for (const auto* list : {&a.tops, &a.bottoms}) {
        for (TControl* c : *list) {
            topBottomWidth = std::max(topBottomWidth, c->Width() > 0 ? c->Width() : NaturalSize(*c).width());
        }
    }
    int sideHeight = 0;
    for (const auto* list : {&a.lefts, &a.rights}) {
        for (TControl* c : *list) {
            sideHeight = std::max(sideHeight, c->Height() > 0 ? c->Height() : NaturalSize(*c).height());
        }
    }
    QSize client;
    for (TControl* c : a.clients) {
        client = client.expandedTo(DesignedSize(*c));
    }
    // With a control that fills the room the loose ones stand in a band above it (see Arrange).
    const int bandHeight = !a.clients.empty() && !a.loose.empty() ? looseBandHeight(a.loose) : 0;
    std::vector<TPlaced> loose;
    stack(a.loose,
          QPoint(insets.left() + (bandHeight > 0 ? 0 : leftsWidth) + kMargin, insets.top() + topsHeight + kMargin),
          loose);
    for (TControl* c : a.positioned) {
        loose.push_back({c, QRect(QPoint(c->Left(), c->Top()), DesignedSize(*c))});
    }
    // The loose controls stand in the room the bottom and right aligned ones leave.
    int right = 0;
    int bottom = 0;
    for (const TPlaced& p : loose) {
        const int margin = unpositioned(*p.control) ? kMargin : 0;
        right = std::max(right, p.rect.right() + 1 + margin + rightsWidth + insets.right());
        bottom = std::max(bottom, p.rect.bottom() + 1 + margin + bottomsHeight + insets.bottom());
    }
    const int width =
        std::max(topBottomWidth, leftsWidth + rightsWidth + client.width()) + insets.left() + insets.right();
    const int height = topsHeight + bottomsHeight + bandHeight + std::max(sideHeight, client.height()) + insets.top() +
                       insets.bottom();
    return {std::max(width, right), std::max(height, bottom)};
}

bool hasShownChild(const TWinControl& container)
{
    for (int i = 0; i < container.ControlCount(); ++i) {
        if (shown(*container.Controls(i))) {
            return true;
        }
    }
    return false;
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
        return textSize(*label, label->Caption());
    }
    if (as<TCustomMemo>(c) != nullptr || as<TRichEdit>(c) != nullptr) {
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
    if (as<TSpeedButton>(c) != nullptr) {
        const QSize t = textSize(c, c.Caption());
        return {std::max(23, t.width() + 12), 22};
    }
    if (as<TComboBox>(c) != nullptr || as<TDBLookupComboBox>(c) != nullptr || as<TDateTimePicker>(c) != nullptr ||
        as<TcxComboBox>(c) != nullptr || as<TcxDateEdit>(c) != nullptr) {
        return {145, lineBoxHeight(c)};
    }
    if (as<TListBox>(c) != nullptr) {
        return {121, 97};
    }
    if (as<TDBGrid>(c) != nullptr || as<TCustomGrid>(c) != nullptr) {
        return {320, 120};
    }
    if (as<TppViewer>(c) != nullptr) {
        return {320, 240};
    }
    if (const auto* image = as<TImage>(c)) {
        return {image->Picture().Width(), image->Picture().Height()};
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
                return {185, 105};
            }
            if (!c.Caption().empty() && as<TPanel>(c) != nullptr) {
                const QSize t = textSize(c, c.Caption());
                return {t.width() + 16, t.height() + 16};
            }
            return {0, 0};
        }
        return contentSize(*container);
    }
    return {0, 0};
}

QSize DesignedSize(const TControl& c)
{
    if (const auto* label = as<TLabel>(c); label != nullptr && label->AutoSize() && !label->WordWrap()) {
        return NaturalSize(c);
    }
    if (c.Width() > 0 && c.Height() > 0) {
        return {c.Width(), c.Height()};
    }
    const QSize natural = NaturalSize(c);
    return {c.Width() > 0 ? c.Width() : natural.width(), c.Height() > 0 ? c.Height() : natural.height()};
}

QSize FormClientSize(const TCustomForm& form)
{
    if (form.ClientWidth() > 0 && form.ClientHeight() > 0) {
        return {form.ClientWidth(), form.ClientHeight()};
    }
    const QSize natural = contentSize(form).expandedTo(QSize(160, 60));
    return {form.ClientWidth() > 0 ? form.ClientWidth() : natural.width(),
            form.ClientHeight() > 0 ? form.ClientHeight() : natural.height()};
}

std::vector<TPlaced> Arrange(const TWinControl& container, QSize size)
{
    if (const auto* bar = as<TToolBar>(container)) {
        return flowToolBar(*bar);
    }
    if (const auto* group = as<TCustomRadioGroup>(container)) {
        return arrangeRadioGroup(*group, size);
    }
    std::vector<TPlaced> placed;
    if (const auto* pages = as<TPageControl>(container)) {
        const QRect area = pageArea(*pages, size);
        for (int i = 0; i < pages->ControlCount(); ++i) {
            if (shown(*pages->Controls(i))) {
                placed.push_back({pages->Controls(i), area});
            }
        }
        return placed;
    }
    const TAligned a = sortByAlignment(container);
    const QMargins insets = AlignInsets(container);
    QRect room(QPoint(insets.left(), insets.top()), QSize(std::max(0, size.width() - insets.left() - insets.right()),
                                                          std::max(0, size.height() - insets.top() - insets.bottom())));
    for (TControl* c : a.tops) {
        const int h = DesignedSize(*c).height();
        placed.push_back({c, QRect(room.left(), room.top(), room.width(), h)});
        room.setTop(room.top() + h);
    }
    for (TControl* c : a.bottoms) {
        const int h = DesignedSize(*c).height();
        placed.push_back({c, QRect(room.left(), room.bottom() + 1 - h, room.width(), h)});
        room.setBottom(room.bottom() - h);
    }
    // Beside a control that fills the room, the controls without a position take a band across its
    // top, so the filling control does not cover them.
    QRect band;
    if (!a.clients.empty() && !a.loose.empty()) {
        band = QRect(room.left(), room.top(), room.width(), std::min(room.height(), looseBandHeight(a.loose)));
        room.setTop(room.top() + band.height());
    }
    const QPoint stackOrigin(room.left(), room.top());
    for (TControl* c : a.lefts) {
        const int w = DesignedSize(*c).width();
        placed.push_back({c, QRect(room.left(), room.top(), w, room.height())});
        room.setLeft(room.left() + w);
    }
    for (TControl* c : a.rights) {
        const int w = DesignedSize(*c).width();
        placed.push_back({c, QRect(room.right() + 1 - w, room.top(), w, room.height())});
        room.setRight(room.right() - w);
    }
    for (TControl* c : a.clients) {
        placed.push_back({c, room});
    }
    for (TControl* c : a.positioned) {
        placed.push_back({c, QRect(QPoint(c->Left(), c->Top()), DesignedSize(*c))});
    }
    const QRect free = band.isNull() ? QRect(QPoint(room.left(), stackOrigin.y()), room.bottomRight()) : band;
    if (looseBandHeight(a.loose) <= free.height()) {
        stack(a.loose, QPoint(free.left() + kMargin, free.top() + kMargin), placed);
    } else {
        flowRows(a.loose, free, placed);
    }
    return placed;
}

}  // namespace qtview_detail
