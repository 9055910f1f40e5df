// A world for the list and record bases: the library started and handed the host's session, the
// user's rights answered by the test, a small customer table with an audit table, and a customer
// list with its record form built on the bases as the library's screens are.
#pragma once

#include <string>

#include "framework/C_DetailGrid5.h"
#include "framework/C_EntryGrid5.h"
#include "support/ShellFixture.h"
#include "vcl/DBCtrls.h"

namespace basestest {

// The record form: name and city editors over the list's query, a history grid, one extra
// speed button and menu item, and a commit hook that writes an audit row.
class TF_ClienteDetalhe : public TF_DetailGrid5 {
public:
    explicit TF_ClienteDetalhe(TComponent* owner);

    TDBEdit* E_Nome;
    TDBEdit* E_Cidade;
    TDBGrid* G_Historico;
    TSpeedButton* B_Extra;
    TMenuItem* Extra1;

    // The hook writes its audit row, then refuses when this is set.
    bool recusaNoCommit = false;
    int showsRun = 0;
    int exitsOfName = 0;

protected:
    ~TF_ClienteDetalhe() override;
};

// The list: the customers in a data grid, new/change/delete through the record form. Its
// before-post check writes an audit row and refuses a customer without a name.
class TF_ClienteLista : public TF_EntryGrid5 {
public:
    explicit TF_ClienteLista(TComponent* owner);

    TDBGrid* G_Clientes;
    TF_ClienteDetalhe* Detalhe;

protected:
    ~TF_ClienteLista() override;
};

class BasesTest : public shelltest::ShellTest {
protected:
    void SetUp() override;

    // The rights the package gives the session user (true = forbidden).
    void Rights(bool noInsert, bool noUpdate, bool noDelete);
    [[nodiscard]] std::vector<std::vector<std::string>> Linhas(const std::string& sql);

    bool noInsert = false;
    bool noUpdate = false;
    bool noDelete = false;
};

}  // namespace basestest
