// The record base driven through a customer list as its user would: storing in one transaction
// with the commit hook, refusals that undo the save, the close question, the read-only mode for a
// user without the update right and its undoing, and deleting with the question answered.
#include <gtest/gtest.h>

#include <algorithm>

#include "lang/siComp.h"
#include "shell/U_Datamodule_Library.h"
#include "support/Bases.h"
#include "support/DataControls.h"

using basestest::BasesTest;
using basestest::TF_ClienteDetalhe;
using basestest::TF_ClienteLista;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Each test gets one customer list, created on first use and shared by every step of that test, so
// the detail form reached through it is the same instance from the first check to the last.
class DetailGridTest : public BasesTest {
protected:
    // Creates and shows the list only on the first call. Each later call, and every call to
    // Detalhe() or ListaEm(), works on that same form, so counters on the detail form such as
    // showsRun build up across the steps of a test.
    TF_ClienteLista& Lista()
    {
        if (lista_ == nullptr) {
            lista_ = NewForm<TF_ClienteLista>(Application);
            lista_->Show();
        }
        return *lista_;
    }
    // Goes through Lista(), so the list is created and shown here if nothing has asked for it yet.
    TF_ClienteDetalhe& Detalhe() { return *Lista().Detalhe; }
    // Both readers sort by a key column so they can be compared with fixed Rows. A column left
    // empty comes back as the text "NULL", as the last check of the read-only test expects.
    Rows Clientes() { return Linhas("select ID, NOME, CIDADE from KAVRO.TESTE_CLIENTE order by ID"); }
    Rows Auditoria() { return Linhas("select TEXTO from KAVRO.TESTE_AUDITORIA order by ORDEM"); }
    // Makes the customer of that id current in the list.
    FormDriver ListaEm(int id)
    {
        // This is an EXPECT, not an ASSERT: when Locate fails, the failure is reported but the
        // driver is still returned, and the click that follows acts on whatever row is current.
        EXPECT_TRUE(Lista().MainTable->Locate("ID", Variant(id)));
        return FormDriver(Lista());
    }

    // The seeded rows in ID order. A refused, cancelled or failed operation is shown to have
    // written nothing when the table still equals this.
    const Rows inicial{{"1", "BRUNO", "CHAPECO"}, {"2", "ANA", "XANXERE"}, {"3", "CARLA", "ARVOREDO"}};

private:
    // Stays null until Lista() first runs.
    TF_ClienteLista* lista_ = nullptr;
};

TEST_F(DetailGridTest, NewRecordIsStoredWithTheCommitHookInOneTransactionAndTheExitHandlerRunsOnce)
{
    // E_Nome is typed into and left focused, so its exit comes only from the click on B_Grava. The
    // count taken just before that click lets the check after the save prove that the exit handler
    // ran exactly once for the whole save.
    int saidasAntes = 0;
    modals.On("F_ClienteDetalhe", [&](FormDriver& d) {
        DataControls(d).Enter("E_Cidade", "CONCORDIA").Type("E_Nome", "DANIEL");
        saidasAntes = Detalhe().exitsOfName;
        d.Click("B_Grava");
    });
    // Click returns only after the modal detail form has closed, so the script above has already
    // run when the checks below start.
    FormDriver(Lista()).Click("B_Novo");

    Rows esperado = inicial;
    // The new record takes ID 4, the next after the three seeded IDs.
    esperado.push_back({"4", "DANIEL", "CONCORDIA"});
    EXPECT_EQ(Clientes(), esperado);
    // Both audit rows are present and in this order: the check before posting writes "validado"
    // and the commit hook writes "gravado", and they were committed together.
    EXPECT_EQ(Auditoria(), (Rows{{"validado"}, {"gravado"}}));
    EXPECT_EQ(Detalhe().exitsOfName, saidasAntes + 1);
    // After a successful store, no cached update is left on the list's query and the transaction
    // is closed.
    EXPECT_FALSE(Lista().MainTable->UpdatesPending());
    EXPECT_FALSE(Lista().MainTable->GetConnection().InTransaction());
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(DetailGridTest, RefusalsInsideTheSaveUndoEverythingItWroteAndLeaveTheRecordInEdit)
{
    struct Case {
        const char* name;
        bool recusaNoCommit;
        const char* nome;
        const char* mensagem;
    };
    // A blank name "  " trips the check before posting. A valid name with recusaNoCommit set
    // passes that check but is refused by the commit hook.
    const Case cases[] = {
        {"before-post check", false, "  ", "Informe o nome do cliente."},
        {"commit hook", true, "ANA MARIA", "Gravação recusada."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Detalhe().recusaNoCommit = c.recusaNoCommit;
        // The refusal's message is answered in advance. The message box would otherwise have no
        // answer while the modal script is still running inside the save.
        dialogs.Answer(c.mensagem, mrOk);
        modals.On("F_ClienteDetalhe", [&](FormDriver& d) {
            DataControls(d).Enter("E_Nome", c.nome).Enter("E_Cidade", "LAGES");
            d.Click("B_Grava");
            // After either refusal, the form stays open in edit with what was typed, and the
            // database, the audit and the transaction all look as they did before the save. In the
            // hook case this means the "validado" row written earlier in the same save was undone
            // too.
            EXPECT_TRUE(d.Form().Visible());
            EXPECT_EQ(Detalhe().MainTable->State(), dsEdit);
            EXPECT_EQ(d.Text("E_Nome"), c.nome);
            EXPECT_EQ(d.Text("E_Cidade"), "LAGES");
            EXPECT_EQ(Clientes(), inicial);
            EXPECT_TRUE(Auditoria().empty());
            EXPECT_FALSE(Detalhe().MainTable->GetConnection().InTransaction());
            // Corrected, the same record stores.
            Detalhe().recusaNoCommit = false;
            DataControls(d).Enter("E_Nome", "ANA MARIA");
            d.Click("B_Grava");
        });
        ListaEm(2).Click("B_Altera");

        Rows esperado = inicial;
        // Index 1 holds the customer with ID 2, the one ListaEm(2) made current.
        esperado[1] = {"2", "ANA MARIA", "LAGES"};
        EXPECT_EQ(Clientes(), esperado);
        EXPECT_EQ(Auditoria(), (Rows{{"validado"}, {"gravado"}}));
        // Puts row 2 and the audit table back between cases. Closing and reopening the list then
        // rereads the restored row, because the open query would otherwise still show the stored
        // values.
        Db().RunScript(
            "DELETE FROM KAVRO.TESTE_AUDITORIA;\nUPDATE KAVRO.TESTE_CLIENTE SET NOME = 'ANA', CIDADE = 'XANXERE' WHERE "
            "ID = 2;\n",
            "KAVRO");
        Lista().MainTable->Close();
        Lista().MainTable->Open();
    }
}

TEST_F(DetailGridTest, NewOnARecordThatFailsItsCheckStoresNothingAndStaysOnIt)
{
    // Both answers are registered up front. The check's message gets OK, and the close question,
    // should B_Sair raise it on the fresh record, gets No so that record is not stored.
    dialogs.Answer("Informe o nome do cliente.", mrOk);
    dialogs.Answer("Dados alterados. Deseja gravar o registro?", mrNo);
    modals.On("F_ClienteDetalhe", [&](FormDriver& d) {
        EXPECT_EQ(Detalhe().showsRun, 1);
        DataControls(d).Enter("E_Cidade", "LAGES");
        // With only the city filled in, B_Novo runs the check and is refused. The record stays in
        // insert with ID 4 and the typed city, and the show handler does not run again: showsRun
        // is still 1.
        d.Click("B_Novo");
        EXPECT_EQ(Detalhe().MainTable->State(), dsInsert);
        EXPECT_EQ(Detalhe().MainTable->FieldByName("ID")->AsInteger(), 4);
        EXPECT_EQ(d.Text("E_Cidade"), "LAGES");
        EXPECT_EQ(Detalhe().showsRun, 1);

        DataControls(d).Enter("E_Nome", "DANIEL");
        // Once the name is filled in, B_Novo stores the record and then prepares a new one by
        // running the show handler a second time, which leaves showsRun at 2 and E_Nome empty.
        d.Click("B_Novo");
        // Stored, and a fresh record prepared by the show handler as on opening.
        EXPECT_EQ(Detalhe().MainTable->State(), dsInsert);
        EXPECT_EQ(d.Text("E_Nome"), "");
        EXPECT_EQ(Detalhe().showsRun, 2);
        d.Click("B_Sair");
    });
    FormDriver(Lista()).Click("B_Novo");

    Rows esperado = inicial;
    esperado.push_back({"4", "DANIEL", "LAGES"});
    EXPECT_EQ(Clientes(), esperado);
    // The list's count includes the stored record without being reopened.
    EXPECT_EQ(Lista().MainTable->RecordCount(), 4);
}

TEST_F(DetailGridTest, ClosingAsksOnlyAfterTypingAndFollowsTheAnswer)
{
    // Unchanged: nothing asked.
    modals.On("F_ClienteDetalhe", [](FormDriver& d) { d.Click("B_Sair"); });
    // The form is closed without typing anything, so no question is shown at all.
    ListaEm(1).Click("B_Altera");
    EXPECT_TRUE(dialogs.Shown().empty());

    struct Case {
        const char* name;
        TModalResult answer;
        bool stored;
        bool staysOpen;
    };
    const Case cases[] = {
        {"Yes stores", mrYes, true, false},
        {"No discards", mrNo, false, false},
        {"Cancel keeps the form open", mrCancel, false, true},
    };
    const char* const pergunta = "Dados alterados. Deseja gravar o registro?";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In the Cancel case the question is registered twice. The first answer, Cancel, keeps the
        // form open; the second, No, answers the question that B_Sair raises later and discards
        // the edit.
        dialogs.Answer(pergunta, c.answer);
        if (c.staysOpen) {
            dialogs.Answer(pergunta, mrNo);
        }
        modals.On("F_ClienteDetalhe", [&](FormDriver& d) {
            DataControls(d).Type("E_Nome", "BRUNA");
            // Esc closes the form, and because E_Nome was typed into, closing asks the question.
            d.Key("Esc");
            if (c.staysOpen) {
                EXPECT_TRUE(d.Form().Visible());
                EXPECT_EQ(Detalhe().MainTable->State(), dsEdit);
                d.Click("B_Sair");
            }
        });
        ListaEm(1).Click("B_Altera");

        // Row 0 is the customer with ID 1. Its name changed only when the answer was Yes.
        EXPECT_EQ(Clientes()[0][1], c.stored ? "BRUNA" : "BRUNO");
        EXPECT_EQ(Lista().MainTable->State(), dsBrowse);
        EXPECT_FALSE(Lista().MainTable->UpdatesPending());
        EXPECT_EQ(Lista().MainTable->FieldByName("NOME")->AsString(), c.stored ? "BRUNA" : "BRUNO");
        // Puts the name back and reopens the list so the next case starts from BRUNO.
        Db().RunScript("UPDATE KAVRO.TESTE_CLIENTE SET NOME = 'BRUNO' WHERE ID = 1;\n", "KAVRO");
        Lista().MainTable->Close();
        Lista().MainTable->Open();
    }
}

TEST_F(DetailGridTest, WithoutTheUpdateRightTheFormIsReadOnlyUntilTheNextNewRecord)
{
    // Only the middle flag is set, the one this test's name ties to the update right.
    Rights(false, true, false);
    modals.On("F_ClienteDetalhe", [&](FormDriver& d) {
        TF_ClienteDetalhe& f = Detalhe();
        // Every store, insert and extra action is disabled, on the buttons and in the menu, while
        // both exit entries stay enabled and the history grid is read-only.
        for (TSpeedButton* b : {f.B_Novo, f.B_Grava, f.B_Extra}) {
            EXPECT_FALSE(b->Enabled()) << b->Name();
        }
        EXPECT_TRUE(f.B_Sair->Enabled());
        for (TMenuItem* m : {f.Novo1, f.Grava1, f.Extra1, f.Adiciona1, f.Modifica1, f.Exclui1}) {
            EXPECT_FALSE(m->Enabled()) << m->Name();
        }
        EXPECT_TRUE(f.Sair1->Enabled());
        EXPECT_TRUE(f.G_Historico->ReadOnly());
        // The editors stay editable, but closing asks nothing and stores nothing.
        DataControls(d).Enter("E_Nome", "OUTRO");
        d.Key("Esc");
    });
    ListaEm(3).Click("B_Altera");
    EXPECT_TRUE(dialogs.Shown().empty());
    EXPECT_EQ(Clientes(), inicial);
    EXPECT_EQ(Lista().MainTable->State(), dsBrowse);
    EXPECT_EQ(Lista().MainTable->FieldByName("NOME")->AsString(), "CARLA");
    // The number of show runs so far, so the next opening can be checked to run the show handler
    // exactly once more.
    const int showsReadOnly = Detalhe().showsRun;

    // With every right back, a new record opened from the list has all its buttons and menu items
    // enabled again and an editable history grid.
    Rights(false, false, false);
    modals.On("F_ClienteDetalhe", [&](FormDriver& d) {
        TF_ClienteDetalhe& f = Detalhe();
        for (TSpeedButton* b : {f.B_Novo, f.B_Grava, f.B_Extra, f.B_Sair}) {
            EXPECT_TRUE(b->Enabled()) << b->Name();
        }
        for (TMenuItem* m : {f.Novo1, f.Grava1, f.Extra1, f.Sair1}) {
            EXPECT_TRUE(m->Enabled()) << m->Name();
        }
        EXPECT_FALSE(f.G_Historico->ReadOnly());
        EXPECT_EQ(f.showsRun, showsReadOnly + 1);
        DataControls(d).Enter("E_Nome", "DANIEL");
        d.Click("B_Grava");
    });
    FormDriver(Lista()).Click("B_Novo");
    // Only the name was entered, so CIDADE is stored empty and reads back as "NULL".
    EXPECT_EQ(Clientes().back(), (std::vector<std::string>{"4", "DANIEL", "NULL"}));
}

TEST_F(DetailGridTest, ReadOnlyModeSavesEveryComponentHoweverManyTheFormHas)
{
    Rights(false, true, false);
    TF_ClienteDetalhe& f = Detalhe();
    std::vector<TSpeedButton*> muitos;
    // Six hundred added buttons, with every third one (index 0, 3, 6, …) disabled beforehand.
    // Read-only mode must disable all of them, and leaving it must give each one its own earlier
    // state back.
    for (int i = 0; i < 600; ++i) {
        auto* b = new TSpeedButton(&f);
        b->SetParent(f.ToolBar1);
        b->SetEnabled(i % 3 != 0);
        muitos.push_back(b);
    }
    modals.On("F_ClienteDetalhe", [&](FormDriver& d) {
        EXPECT_TRUE(std::none_of(muitos.begin(), muitos.end(), [](TSpeedButton* b) { return b->Enabled(); }));
        d.Click("B_Sair");
    });
    ListaEm(1).Click("B_Altera");

    Rights(false, false, false);
    modals.On("F_ClienteDetalhe", [&](FormDriver& d) {
        for (int i = 0; i < 600; ++i) {
            // ASSERT stops at the first button whose state was not given back and reports its
            // index.
            ASSERT_EQ(muitos[static_cast<size_t>(i)]->Enabled(), i % 3 != 0) << i;
        }
        d.Click("B_Sair");
    });
    // The new record opened after the rights return is closed with the question answered No, so
    // nothing is stored and the table still equals inicial.
    dialogs.Answer("Dados alterados. Deseja gravar o registro?", mrNo);
    FormDriver(Lista()).Click("B_Novo");
    EXPECT_EQ(Clientes(), inicial);
}

TEST_F(DetailGridTest, DeletingFollowsTheAnswerToTheQuestion)
{
    struct Case {
        const char* name;
        TModalResult answer;
        Rows clientes;
        Rows auditoria;
    };
    const Case cases[] = {
        {"No changes nothing",
         mrNo,
         {{"1", "BRUNO", "CHAPECO"}, {"2", "ANA", "XANXERE"}, {"3", "CARLA", "ARVOREDO"}},
         {}},
        {"Yes deletes with the hook", mrYes, {{"1", "BRUNO", "CHAPECO"}, {"3", "CARLA", "ARVOREDO"}}, {{"excluido"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool emTransacao = false;
        // The handler checks the question's wording and records whether a transaction was already
        // open when the question was asked. The check after the click requires that none was open:
        // the question comes before any writing starts.
        dialogs.AnswerWith([&](TDialogRequest& r) {
            EXPECT_EQ(r.Text, "Deseja excluir registro?");
            emTransacao = Lista().MainTable->GetConnection().InTransaction();
            return c.answer;
        });
        ListaEm(2).Click("B_Exclui");
        EXPECT_FALSE(emTransacao);
        EXPECT_EQ(Clientes(), c.clientes);
        EXPECT_EQ(Auditoria(), c.auditoria);
        EXPECT_FALSE(Lista().MainTable->UpdatesPending());
        // The list's own count follows the answer: 3 after No, 2 after Yes. The deleted row is
        // gone from the query as well as from the table.
        EXPECT_EQ(Lista().MainTable->RecordCount(), static_cast<int>(c.clientes.size()));
    }
}

TEST_F(DetailGridTest, AFailedDeleteRollsBackAndCancelsTheCachedUpdates)
{
    // The commit hook refuses. The delete is confirmed with Yes, and the refusal's message is
    // answered OK.
    Detalhe().recusaNoCommit = true;
    dialogs.Answer("Deseja excluir registro?", mrYes);
    dialogs.Answer("Gravação recusada.", mrOk);
    ListaEm(2).Click("B_Exclui");
    // A refused delete leaves the row in the table and in the list, leaves no "excluido" audit
    // row, no cached update and no open transaction.
    EXPECT_EQ(Clientes(), inicial);
    EXPECT_TRUE(Auditoria().empty());
    EXPECT_FALSE(Lista().MainTable->UpdatesPending());
    EXPECT_EQ(Lista().MainTable->RecordCount(), 3);
    EXPECT_FALSE(Lista().MainTable->GetConnection().InTransaction());
}

TEST_F(DetailGridTest, ConsultingDisablesStoringAndInsertingAndGivesTheStatesBack)
{
    // Novo1 is disabled before consulting. Its state afterwards shows that each item gets its own
    // earlier state back rather than simply being enabled.
    Detalhe().Novo1->SetEnabled(false);
    modals.On("F_ClienteDetalhe", [&](FormDriver&) {
        TF_ClienteDetalhe& f = Detalhe();
        EXPECT_FALSE(f.B_Grava->Enabled());
        EXPECT_FALSE(f.B_Novo->Enabled());
        EXPECT_FALSE(f.Grava1->Enabled());
        EXPECT_FALSE(f.Novo1->Enabled());
        f.B_Sair->Click();
    });
    TQuery* tabela = Lista().MainTable;
    // The modal script above checks the four disabled items while the record is being consulted
    // and then closes the form through B_Sair.
    Application->Deliver([&] { Detalhe().ConsultaRegistro(tabela); });
    EXPECT_TRUE(Detalhe().B_Grava->Enabled());
    EXPECT_TRUE(Detalhe().B_Novo->Enabled());
    EXPECT_TRUE(Detalhe().Grava1->Enabled());
    // B_Grava, B_Novo and Grava1 are enabled again, while Novo1 stays disabled as it was before.
    EXPECT_FALSE(Detalhe().Novo1->Enabled());
}

TEST_F(DetailGridTest, MessagesFollowTheLanguage)
{
    // With language 3 active, the delete question is expected in its English wording. The answer
    // No leaves the customer in place.
    DataModule_Library->siLangDispatcher_Main->SetActiveLanguage(3);
    dialogs.Answer("Do you delete record?", mrNo);
    ListaEm(1).Click("B_Exclui");
}

}  // namespace
