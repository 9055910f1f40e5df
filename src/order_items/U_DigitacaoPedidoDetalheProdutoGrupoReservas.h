// The item form's group " Reservas " on its criteria tab: the item's pallet and box reservations in
// two grids, their total against the item's quantity, and the buttons that reserve (through the
// dialogs "Detalhe - Seleção de Pallet" and "... de Caixas") or delete one. Its components belong to
// the item form, which shows them under the same names.
#pragma once

#include <string>

#include "db/DataSource.h"
#include "db/Query.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/StdCtrls.h"

class TDetalheProdutoAbas;

class TGrupoReservasItem {
public:
    explicit TGrupoReservasItem(TDetalheProdutoAbas& item);

    // The group's components on `aba`, owned by `dono`, and their handlers.
    void Constroi(TComponent* dono, TTabSheet* aba);
    // The two grids, the reserved total and the labels "Total do Ítem:" and "Faltam:".
    void AtualizaDadosReserva();

    TGroupBox* gbReservas = nullptr;  // " Reservas "
    TLabel* lblTotalItemReserva = nullptr;
    TLabel* lblFaltamReserva = nullptr;
    TSpeedButton* btnReservaPallet = nullptr;
    TSpeedButton* btnExcluiReservaPallet = nullptr;
    TDBGrid* DBGridResrvaPallet = nullptr;
    TSpeedButton* btnReservaCaixa = nullptr;
    TSpeedButton* btnExcluiReservaCaixa = nullptr;
    TDBGrid* DBGridReservaCaixas = nullptr;
    TQuery* Q_ReservaPallet = nullptr;
    TDataSource* DS_ReservaPallet = nullptr;
    TQuery* Q_ReservaCaixa = nullptr;
    TDataSource* DS_ReservaCaixa = nullptr;
    // The reserved total, a box counting as one unit.
    TQuery* Q_Reserva = nullptr;

private:
    void btnReservaPalletClick(TObject* Sender);
    void btnExcluiReservaPalletClick(TObject* Sender);
    void btnReservaCaixaClick(TObject* Sender);
    void btnExcluiReservaCaixaClick(TObject* Sender);

    TDetalheProdutoAbas& item_;
    TComponent* dono_ = nullptr;
};
