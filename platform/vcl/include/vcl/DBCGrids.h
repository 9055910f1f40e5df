// The control grid: a panel of data-aware controls repeated once per record. Without a screen it
// is one panel, the current record's: the controls placed on it follow the grid's data source.
#pragma once

#include "db/DataSource.h"
#include "vcl/Controls.h"
#include "vcl/Export.h"

class VCL_API TDBCtrlGrid : public TWinControl {
public:
    explicit TDBCtrlGrid(TComponent* owner);
    ~TDBCtrlGrid() override;

    [[nodiscard]] TDataSource* DataSource() const { return dataSource_; }
    // Binds every data-aware control placed on the grid (at any depth) to `source`: place the
    // controls first.
    void SetDataSource(TDataSource* source);
    [[nodiscard]] int RowCount() const { return rowCount_; }
    void SetRowCount(int n) { rowCount_ = n; }
    [[nodiscard]] int ColCount() const { return colCount_; }
    void SetColCount(int n) { colCount_ = n; }
    [[nodiscard]] int PanelHeight() const { return panelHeight_; }
    void SetPanelHeight(int h) { panelHeight_ = h; }
    [[nodiscard]] int PanelWidth() const { return panelWidth_; }
    void SetPanelWidth(int w) { panelWidth_ = w; }

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    TDataSource* dataSource_ = nullptr;
    int rowCount_ = 3;
    int colCount_ = 1;
    int panelHeight_ = 72;
    int panelWidth_ = 200;
};
