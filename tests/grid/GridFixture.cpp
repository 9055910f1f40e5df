// The grid tests' form: five orders, a data source and a table view shown by the grid's level.
#include "GridFixture.h"

#include "grid/Pack.h"

// Builds the form, a client dataset with SEQ, NOME, SITUACAO and VALOR, and five orders whose
// VALOR for order 3 is Null. It then adds a data source and a grid whose single level shows a
// plain DB table view over that source. The names set here are the ones other tests look up or
// expect in messages.
void GridFixture::SetUp()
{
    form = NewForm<TForm>(Application);
    form->SetName("F_Pedidos");
    orders = new TClientDataSet(form);
    orders->FieldDefs().Add("SEQ", ftInteger);
    orders->FieldDefs().Add("NOME", ftString, 30);
    orders->FieldDefs().Add("SITUACAO", ftString, 20);
    orders->FieldDefs().Add("VALOR", ftFloat);
    orders->CreateDataSet();
    for (const OrderRow& r : std::vector<OrderRow>{{1, "beta", "Pendente", 10.5},
                                                   {2, "Alfa", "Cancelado", 1200.0},
                                                   {3, "gama", "Faturado", Variant::Null()},
                                                   {4, "alfa", "Pendente", 3.25},
                                                   {5, "Delta", "Aprovado", 0.0}}) {
        addOrder(r);
    }
    // Appending leaves the last posted order current; First makes order 1 (record index 0)
    // current, and the focus and binding tests start from there.
    orders->First();
    source = new TDataSource(form);
    source->SetDataSet(orders);

    grid = new TcxGrid(form);
    grid->SetName("cxGrid1");
    grid->SetParent(form);
    level = grid->Levels().Add();
    view = grid->CreateView<TcxGridDBTableView>();
    view->SetName("cxGrid1DBTableView1");
    // The view is attached to the level before it gets its data source.
    level->SetGridView(view);
    view->DataController().SetDataSource(source);
}

void GridFixture::TearDown()
{
    // The base fixture's teardown runs before dxResetPack, so pack state set by one test does not
    // carry into the next.
    VclFixture::TearDown();
    dxResetPack();
}

// Columns are created in call order, and their order of creation gives each column's index.
TcxGridDBColumn* GridFixture::addColumn(const std::string& field, const std::string& caption)
{
    TcxGridDBColumn* c = view->CreateColumn();
    c->DataBinding().SetFieldName(field);
    c->SetCaption(caption);
    return c;
}

// VALOR goes through SetValue so a Null Variant can be stored; the other fields use typed setters.
void GridFixture::addOrder(const OrderRow& r)
{
    orders->Append();
    orders->FieldByName("SEQ")->SetAsInteger(r.seq);
    orders->FieldByName("NOME")->SetAsString(r.nome);
    orders->FieldByName("SITUACAO")->SetAsString(r.situacao);
    orders->FieldByName("VALOR")->SetValue(r.valor);
    orders->Post();
}

// Reads each record by its 1-based number through ValueAt, so the result gives the dataset's own
// order regardless of how any view sorts it.
std::vector<std::string> GridFixture::datasetOrder() const
{
    std::vector<std::string> list;
    TField* seq = orders->FieldByName("SEQ");
    TField* nome = orders->FieldByName("NOME");
    for (int i = 1; i <= orders->RecordCount(); ++i) {
        list.push_back(orders->ValueAt(i, *seq).AsString() + " " + orders->ValueAt(i, *nome).AsString());
    }
    return list;
}
