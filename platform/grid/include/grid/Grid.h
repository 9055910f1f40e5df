// TcxGrid, the control that holds levels and the views they show. Views and levels are owned by
// the grid's owner (so a form finds them by name) and freed with the grid when it goes first; the
// active view is the view of the first visible top level.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "grid/BandedTableView.h"
#include "grid/Export.h"
#include "grid/TableView.h"
#include "vcl/Controls.h"

class TcxGrid;

class GRID_API TcxGridLevel : public TComponent {
public:
    ~TcxGridLevel() override;
    [[nodiscard]] TcxGrid* Control() const { return grid_; }
    [[nodiscard]] TcxGridLevel* Parent() const { return parent_; }
    [[nodiscard]] TcxCustomGridView* GridView() const { return view_; }
    void SetGridView(TcxCustomGridView* view);
    [[nodiscard]] const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& c) { caption_ = c; }
    [[nodiscard]] bool Visible() const { return visible_; }
    void SetVisible(bool v) { visible_ = v; }
    // Child levels (details).
    TcxGridLevel* Add();
    [[nodiscard]] int Count() const { return static_cast<int>(children_.size()); }
    [[nodiscard]] TcxGridLevel* Items(int i) const;

private:
    friend class TcxGrid;
    friend class TcxGridLevels;
    friend class TcxCustomGridView;
    TcxGridLevel(TComponent* owner, TcxGrid* grid, TcxGridLevel* parent);
    TcxGrid* grid_;
    TcxGridLevel* parent_;
    TcxCustomGridView* view_ = nullptr;
    std::string caption_;
    bool visible_ = true;
    std::vector<TcxGridLevel*> children_;
};

class GRID_API TcxGridLevels {
public:
    explicit TcxGridLevels(TcxGrid& grid) : grid_(grid) {}
    TcxGridLevel* Add();
    [[nodiscard]] int Count() const { return static_cast<int>(levels_.size()); }
    [[nodiscard]] TcxGridLevel* Items(int i) const;

private:
    friend class TcxGrid;
    friend class TcxGridLevel;
    TcxGrid& grid_;
    std::vector<TcxGridLevel*> levels_;
};

class GRID_API TcxLookAndFeel {
public:
    [[nodiscard]] bool NativeStyle() const { return nativeStyle_; }
    void SetNativeStyle(bool v) { nativeStyle_ = v; }

private:
    bool nativeStyle_ = true;
};

class GRID_API TcxGrid : public TWinControl {
public:
    explicit TcxGrid(TComponent* owner);
    ~TcxGrid() override;

    TcxGridLevels& Levels() { return levels_; }
    // A new view of class T (a table or banded view), not yet shown by any level.
    template <class T>
    T* CreateView()
    {
        static_assert(std::is_base_of_v<TcxCustomGridView, T>);
        T* view = new T(viewOwner(), this);
        registerView(view);
        return view;
    }
    [[nodiscard]] int ViewCount() const { return static_cast<int>(views_.size()); }
    [[nodiscard]] TcxCustomGridView* Views(int i) const;
    [[nodiscard]] TcxCustomGridView* ActiveView() const;
    [[nodiscard]] TcxCustomGridView* FocusedView() const { return ActiveView(); }
    [[nodiscard]] TcxGridLevel* ActiveLevel() const;
    TcxLookAndFeel& LookAndFeel() { return lookAndFeel_; }
    // The active view as text: the shown columns' captions, each shown row's texts (marked "[-]"
    // expanded, "[+]" expandable) with an expanded row's detail under it, and the footer.
    [[nodiscard]] std::vector<std::string> ConsoleLines() const override;

    // How many rows Page Up and Page Down move: what a screen shows of the grid (10 until told).
    [[nodiscard]] int PageRowCount() const { return pageRowCount_; }
    void SetPageRowCount(int rows) { pageRowCount_ = std::max(1, rows); }

    // Tab and the arrows belong to a table view that moves between its cells with Tab.
    [[nodiscard]] bool WantTabs() const override;
    [[nodiscard]] bool WantArrows() const override;
    // Esc gives up the cell's typing while its editor is open, then the changes of the record
    // being edited; only after that is it the form's.
    [[nodiscard]] bool WantEscape() const override;
    // The form does not close over an open editor: its text is posted first.
    void FinishEditing() override;

    // The mouse over the grid and leaving it go to the active table view's events.
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseLeave() override;

protected:
    void Paint(TCanvas& canvas) override;
    // The keys of the active table view: its OnKeyDown, then Enter (with GoToNextCellOnEnter) and
    // Tab move to the next cell, the arrows between cells and rows, Page Up and Page Down a page
    // of rows, Home and End to the row's first and last cells (with Ctrl the first and last rows),
    // Esc closes the editor or cancels the record's edit, characters go into the focused cell (the
    // first cell when none has the focus yet). Leaving posts the cell's editor.
    void KeyDown(Word& key, TShiftState shift) override;
    void DefaultKeyDown(Word& key, TShiftState shift) override;
    void DefaultKeyPress(Char key) override;
    void FocusExit() override;

private:
    [[nodiscard]] TcxCustomGridTableView* activeTableView() const;
    friend class TcxCustomGridView;
    friend class TcxGridLevel;
    friend class TcxGridLevels;
    [[nodiscard]] TComponent* viewOwner();
    void registerView(TcxCustomGridView* view);
    void viewDestroyed(TcxCustomGridView* view);
    void levelDestroyed(TcxGridLevel* level);

    TcxGridLevels levels_{*this};
    std::vector<TcxCustomGridView*> views_;
    std::vector<TcxGridLevel*> allLevels_;
    TcxLookAndFeel lookAndFeel_;
    int pageRowCount_ = 10;
};
