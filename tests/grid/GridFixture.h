// A form with an in-memory order list and a grid over it, for the grid tests. The dataset holds
// five orders in key order; `view` is a plain table view, `banded` a banded one on the same data.
#pragma once

#include <string>
#include <vector>

#include "db/ClientDataSet.h"
#include "db/DataSource.h"
#include "grid/Grid.h"
#include "support/GridExpect.h"
#include "support/VclFixture.h"
#include "vcl/Forms.h"

struct OrderRow {
    int seq;
    std::string nome;
    std::string situacao;
    Variant valor;
};

class GridFixture : public VclFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    TcxGridDBColumn* addColumn(const std::string& field, const std::string& caption);
    void addOrder(const OrderRow& row);
    // The dataset's rows in dataset order, as "SEQ NOME".
    [[nodiscard]] std::vector<std::string> datasetOrder() const;

    TForm* form = nullptr;
    TClientDataSet* orders = nullptr;
    TDataSource* source = nullptr;
    TcxGrid* grid = nullptr;
    TcxGridLevel* level = nullptr;
    TcxGridDBTableView* view = nullptr;
};
