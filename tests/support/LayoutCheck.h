// The layout check of a window as a clerk meets it: walked widget by widget, every fault named by
// the widgets (their controls' names) and the rule it breaks.
#pragma once

#include <string>
#include <vector>

class QWidget;

// The faults of the window and everything shown in it: two visible sibling widgets that overlap, a
// visible widget with children or text that has no size, a widget outside its parent, a text wider
// than its widget (labels, buttons, check boxes, group titles, tabs, combo boxes and edits), a
// button that shows neither text nor glyph, a grid that holds rows and shows none. On the windows
// of forms, what the clerk reads as well: a number of a grid or data text left-aligned or shown
// without its field's display format, a grid column titled by its raw field name, a column title
// wider than its column, a grid whose columns run past the edge of a window narrower than 800
// pixels, a label far from the control it names (its focus control), and texts of the report page
// a viewer shows that run into each other, a grid that does not highlight its current row, a
// disabled control drawn as when enabled, a container as wide as a data text on its line makes it
// (its width would change with the data), and a window smaller than its form's least size. Each
// fault reads "Form.Widget rule" (a dialog of Qt's own: "Widget rule"; a window too small "Form is
// ..."). The window is rendered first, so what it paints is in step.
[[nodiscard]] std::vector<std::string> LayoutFaults(QWidget& window);

// The widgets of the window that show controls, one a line, indented under their parents: the
// control's name, the widget's class and where it lies in its parent.
[[nodiscard]] std::string WidgetTree(QWidget& window);
