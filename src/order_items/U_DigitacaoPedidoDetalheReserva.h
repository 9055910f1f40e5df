// What the two reservation dialogs of an order item share: a record form shown modally (never
// through NovoRegistro) with "Novo" hidden and "Grava" as "&Reservar", the free stock of the item's
// product in Q_Selecao (its selection and edits kept in memory only: the update object writes
// nothing), the search over one column, and select or clear all over the rows the grid shows.
#pragma once

#include <string>

#include "db/DataSource.h"
#include "db/Query.h"
#include "db/UpdateSQL.h"
#include "framework/C_DetailGrid5.h"
#include "grid/Column.h"
#include "grid/Grid.h"
#include "grid/TableView.h"
#include "rtl/ScopeGuard.h"
#include "vcl/StdCtrls.h"

class TF_DigitacaoPedidoDetalheReserva : public TF_DetailGrid5 {
public:
    TEdit* Word_Search;
    TSpeedButton* B_Pesquisa;
    TSpeedButton* b_SelecionarTodos;
    TSpeedButton* b_DesmarcarTodos;
    TQuery* Q_Selecao;
    TUpdateSQL* Upd_Selecao;
    TDataSource* DS_Selecao;
    TcxGrid* cxGridSelecao;
    TcxGridDBTableView* cxGridSelecaoDBTV;
    TcxGridDBColumn* cxGridSelecaoDBTVSELECIONADO;
    // The candidate query as built, which every search starts from again.
    std::string SQL_Original;

    void FormCreate(TObject* Sender);
    // Enter stays where it is in these dialogs.
    void FormKeyPress(TObject* Sender, Char& Key);
    void B_PesquisaClick(TObject* Sender);
    void Word_SearchKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void b_SelecionarTodosClick(TObject* Sender);
    void b_DesmarcarTodosClick(TObject* Sender);
    // The candidates for the item's product, without a search.
    void AbreSelecao();

protected:
    // chave: the key column a row is found by; busca: the expression the search text is matched
    // against.
    TF_DigitacaoPedidoDetalheReserva(TComponent* owner, const std::string& nome, const std::string& titulo,
                                     const std::string& pesquisa, const char* chave, const char* busca);
    ~TF_DigitacaoPedidoDetalheReserva() override;

    TcxGridDBColumn* Coluna(const std::string& campo, const std::string& titulo, int largura);
    // The boxes of the item's product that are free for sale (:SEQUENCIAL_PRODUTO), from their
    // FROM on, the box as T, its product PR, pallet PA, address E and cold room C.
    static void CaixasLivres(TStringList& sql);
    // Every row the grid shows gets SELECIONADO = valor.
    void Marca(int valor);
    // The candidate rows in the query's order, the selected ones only, with the current row on each.
    template <class F>
    void PercorreSelecionados(F&& cada)
    {
        Q_Selecao->DisableControls();
        const TScopeExit devolve([this] { Q_Selecao->EnableControls(); });
        for (Q_Selecao->First(); !Q_Selecao->Eof(); Q_Selecao->Next()) {
            if (Q_Selecao->FieldByName("SELECIONADO")->AsInteger() == 1 && !cada()) {
                break;
            }
        }
    }

private:
    void pesquisa(const std::string& texto);

    const char* chave_;
    const char* busca_;
};
