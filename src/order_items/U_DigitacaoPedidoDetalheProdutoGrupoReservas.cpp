// The item form's reservations group: its components and reservation datasets, the reserved total
// and its labels, and the buttons that reserve pallets or boxes through their dialogs or delete one.
#include "order_items/U_DigitacaoPedidoDetalheProdutoGrupoReservas.h"

#include <cmath>

#include "framework/C_Form5.h"
#include "framework/U_Componentes.h"
#include "framework/U_FuncoesBanco.h"
#include "order_items/U_DigitacaoPedidoDetalheProdutoAbas.h"
#include "order_items/U_DigitacaoPedidoDetalheProdutoComum.h"
#include "order_items/U_DigitacaoPedidoDetalheReservaCaixa.h"
#include "order_items/U_DigitacaoPedidoDetalheReservaPallet.h"
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"
#include "vcl/Dialogs.h"
#include "vcl/Graphics.h"

using namespace detalhe_produto;

// item_ is the item's tab set. Its GravaItemAntes is called before each reservation dialog, so the
// tab set must outlive this group.
TGrupoReservasItem::TGrupoReservasItem(TDetalheProdutoAbas& item) : item_(item) {}

// This must run before any other method, since it creates every query, data source, grid and
// button they use. dono_ becomes the owner of the reservation dialogs.
void TGrupoReservasItem::Constroi(TComponent* dono, TTabSheet* aba)
{
    dono_ = dono;
    using F = TGrupoReservasItem;
    // This turns a member function pointer into an event handler bound to this group.
    auto clique = [this](void (F::*m)(TObject*)) { return [this, m](TObject* s) { (this->*m)(s); }; };
    gbReservas = Cria<TGroupBox>(dono, aba, "gbReservas");
    gbReservas->SetCaption(" Reservas ");
    lblTotalItemReserva = CriaRotulo(dono, gbReservas, "lblTotalItemReserva", "Total do Ítem:");
    lblFaltamReserva = CriaRotulo(dono, gbReservas, "lblFaltamReserva", "Faltam:");
    lblFaltamReserva->Font().SetColor(clRed);

    // The box's address is its pallet's, else its own.
    const std::string endereco = "NVL(PA.ID_ENDERECO_ALMOXARIFADO, T.ID_ENDERECO_ALMOXARIFADO)";
    Q_ReservaPallet = CriaQuery(dono, "Q_ReservaPallet");
    TStringList& p = Q_ReservaPallet->SQL();
    // The quantity on a pallet is computed per reservation. For a product with FORMA_MOVIMENTACAO
    // 'L' it sums the box quantities. Otherwise each box counts as 1, and a pallet with no box
    // gives 0. Example: three 'L' boxes of 10, 10 and 5 give 25, and three boxes of another
    // product give 3.
    p.Add(std::string("SELECT ") + kTag + " RP.ID_ITEM_RESERVA_PALLET, RP.ID_PALLET, C.DESCRICAO CAMARA_DESCRICAO,");
    p.Add("       E.DESCRICAO ENDERECO_DESCRICAO,");
    p.Add("       SUM(CASE WHEN PR.FORMA_MOVIMENTACAO = 'L' THEN T.QUANTIDADE WHEN T.ID_LOTE_ENTRADA IS NULL THEN 0");
    p.Add("                ELSE 1 END) QUANTIDADE, RP.QUANTIDADE_RESERVADA");
    p.Add("  FROM KAVRO_VEN.ITEM_RESERVA_PALLET RP");
    p.Add("  JOIN KAVRO_PCP.PALLET PA ON PA.ID_PALLET = RP.ID_PALLET");
    p.Add("  LEFT JOIN KAVRO_MAT.ENDERECO_ALMOXARIFADO E ON E.ID_ENDERECO_ALMOXARIFADO = PA.ID_ENDERECO_ALMOXARIFADO");
    p.Add("  LEFT JOIN KAVRO_MAT.CAMARA C ON C.ID_CAMARA = E.ID_CAMARA");
    p.Add("  LEFT JOIN KAVRO_PCP.LOTE_ENTRADA T ON T.ID_PALLET = RP.ID_PALLET");
    p.Add("  LEFT JOIN KAVRO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = T.SEQUENCIAL_PRODUTO");
    p.Add(" WHERE RP.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO");
    // Because the grouping also uses T.SEQUENCIAL_PRODUTO, a pallet holding more than one product
    // shows one row per product.
    p.Add(" GROUP BY RP.ID_ITEM_RESERVA_PALLET, RP.ID_PALLET, C.DESCRICAO, E.DESCRICAO, RP.QUANTIDADE_RESERVADA,");
    p.Add("          T.SEQUENCIAL_PRODUTO");
    p.Add(" ORDER BY RP.ID_ITEM_RESERVA_PALLET");
    DS_ReservaPallet = Cria<TDataSource>(dono, "DS_ReservaPallet");
    DS_ReservaPallet->SetDataSet(Q_ReservaPallet);

    Q_ReservaCaixa = CriaQuery(dono, "Q_ReservaCaixa");
    TStringList& c = Q_ReservaCaixa->SQL();
    c.Add(std::string("SELECT ") + kTag + " RC.ID_ITEM_RESERVA_CAIXA, RC.ID_LOTE_ENTRADA, T.ID_PALLET,");
    c.Add("       C.DESCRICAO CAMARA_DESCRICAO, E.DESCRICAO ENDERECO_DESCRICAO");
    c.Add("  FROM KAVRO_VEN.ITEM_RESERVA_CAIXA RC");
    c.Add("  JOIN KAVRO_PCP.LOTE_ENTRADA T ON T.ID_LOTE_ENTRADA = RC.ID_LOTE_ENTRADA");
    c.Add("  JOIN KAVRO_PCP.PALLET PA ON PA.ID_PALLET = T.ID_PALLET");
    c.Add("  LEFT JOIN KAVRO_MAT.ENDERECO_ALMOXARIFADO E ON E.ID_ENDERECO_ALMOXARIFADO = " + endereco);
    c.Add("  LEFT JOIN KAVRO_MAT.CAMARA C ON C.ID_CAMARA = E.ID_CAMARA");
    c.Add(" WHERE RC.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO");
    c.Add(" ORDER BY RC.ID_ITEM_RESERVA_CAIXA");
    DS_ReservaCaixa = Cria<TDataSource>(dono, "DS_ReservaCaixa");
    DS_ReservaCaixa->SetDataSet(Q_ReservaCaixa);

    // A box counts as one unit.
    Q_Reserva = CriaQuery(dono, "Q_Reserva");
    // The total reserved is the sum of the reserved pallet quantities plus one per box. NVL makes
    // no pallets count as 0, and COUNT gives 0 with no boxes. Example: pallets of 20 and 15 plus 4
    // boxes give 39.
    Q_Reserva->SQL().Add(std::string("SELECT ") + kTag +
                         " NVL((SELECT SUM(RP.QUANTIDADE_RESERVADA) FROM KAVRO_VEN.ITEM_RESERVA_PALLET RP");
    Q_Reserva->SQL().Add("              WHERE RP.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO), 0)");
    Q_Reserva->SQL().Add("       + (SELECT COUNT(*) FROM KAVRO_VEN.ITEM_RESERVA_CAIXA RC");
    Q_Reserva->SQL().Add("           WHERE RC.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO) TOTAL_RESERVA");
    Q_Reserva->SQL().Add("  FROM DUAL");
    // Each key parameter is typed as float before any value is assigned to it.
    for (TQuery* q : {Q_ReservaPallet, Q_ReservaCaixa, Q_Reserva}) {
        q->ParamByName("SEQUENCIAL_ITEM_PEDIDO")->SetDataType(ftFloat);
    }

    btnReservaPallet = CriaBotao<TSpeedButton>(dono, gbReservas, "btnReservaPallet", "", "Inclui Itens Pedido");
    btnExcluiReservaPallet =
        CriaBotao<TSpeedButton>(dono, gbReservas, "btnExcluiReservaPallet", "", "Exclui Itens Pedido");
    DefineGlifo(btnReservaPallet, TGlifo::Inclui);
    DefineGlifo(btnExcluiReservaPallet, TGlifo::Exclui);
    DBGridResrvaPallet = Grade(dono, gbReservas, "DBGridResrvaPallet", DS_ReservaPallet,
                               {{"ID_PALLET", "Pallet"},
                                {"CAMARA_DESCRICAO", "Câmara"},
                                {"ENDERECO_DESCRICAO", "Endereço"},
                                {"QUANTIDADE", "Qtde."},
                                {"QUANTIDADE_RESERVADA", "Reserva"}});
    btnReservaCaixa = CriaBotao<TSpeedButton>(dono, gbReservas, "btnReservaCaixa", "", "Inclui Itens Pedido");
    btnExcluiReservaCaixa =
        CriaBotao<TSpeedButton>(dono, gbReservas, "btnExcluiReservaCaixa", "", "Exclui Itens Pedido");
    DefineGlifo(btnReservaCaixa, TGlifo::Inclui);
    DefineGlifo(btnExcluiReservaCaixa, TGlifo::Exclui);
    DBGridReservaCaixas = Grade(dono, gbReservas, "DBGridReservaCaixas", DS_ReservaCaixa,
                                {{"ID_LOTE_ENTRADA", "Número Caixa"},
                                 {"ID_PALLET", "Pallet"},
                                 {"CAMARA_DESCRICAO", "Câmara"},
                                 {"ENDERECO_DESCRICAO", "Endereço"}});
    btnReservaPallet->OnClick = clique(&F::btnReservaPalletClick);
    btnExcluiReservaPallet->OnClick = clique(&F::btnExcluiReservaPalletClick);
    btnReservaCaixa->OnClick = clique(&F::btnReservaCaixaClick);
    btnExcluiReservaCaixa->OnClick = clique(&F::btnExcluiReservaCaixaClick);
}

void TGrupoReservasItem::AtualizaDadosReserva()
{
    // Each query is closed, given the current item's key and opened again, so all three read the
    // same item.
    for (TQuery* q : {Q_ReservaPallet, Q_ReservaCaixa, Q_Reserva}) {
        q->Close();
        q->ParamByName("SEQUENCIAL_ITEM_PEDIDO")->SetValue(Item("SEQUENCIAL_ITEM_PEDIDO")->Value());
        q->Open();
    }
    // Both numbers are rounded to whole units. Example: a quantity of 40 with 39 reserved shows
    // "Faltam: 01". With 45 reserved, faltam is -5, which is below 1, so it shows "0". The "00"
    // format pads to at least two digits, so 7 shows as "07" and 120 as "120".
    const double total = std::nearbyint(Item("QUANTIDADE")->AsFloat());
    const double faltam = total - std::nearbyint(Q_Reserva->FieldByName("TOTAL_RESERVA")->AsFloat());
    lblTotalItemReserva->SetCaption("Total do Ítem: " + FormatFloat("00", total));
    lblFaltamReserva->SetCaption("Faltam: " + (faltam < 1 ? std::string("0") : FormatFloat("00", faltam)));
}

namespace {

// A reservation dialog for one reserve: created on the item form, shown, and released.
template <class T>
void MostraReserva(TComponent* item, T*& global)
{
    // The dialog is owned by the item form. The guard frees it and clears the global whether
    // ShowModal returns or throws. The null check skips the Free when the global is already null.
    global = NewForm<T>(item);
    const TScopeExit libera([&global] {
        if (global != nullptr) {
            global->Free();
            global = nullptr;
        }
    });
    global->AbreSelecao();
    global->ShowModal();
}

// Deletes the reservation the grid shows, after the question.
bool ExcluiReserva(TQuery* reservas, const char* tabela, const char* chave, const std::string& pergunta)
{
    // Any answer but Yes leaves the reservations untouched and returns false, so the caller does
    // not refresh.
    if (MessageDlg(pergunta, mtConfirmation, {mbYes, mbNo}, 0) != mrYes) {
        return false;
    }
    auto exclui = NovaQuery();
    // The table and key column names are pasted into the SQL. Only the key's value is bound as a
    // parameter.
    exclui->SQL().Add(std::string("DELETE ") + kTag + " FROM " + tabela + " WHERE " + chave + " = :CHAVE");
    exclui->ParamByName("CHAVE")->SetDataType(ftFloat);
    // An empty grid binds null, and a comparison with null is never true, so no row is deleted.
    // The function still reopens the grid and returns true.
    exclui->ParamByName("CHAVE")->SetValue(reservas->IsEmpty() ? Variant::Null()
                                                               : reservas->FieldByName(chave)->Value());
    exclui->ExecSQL();
    // The grid query is reopened so the deleted row leaves the grid, and the caller then refreshes
    // the totals.
    reservas->Close();
    reservas->Open();
    return true;
}

}  // namespace

void TGrupoReservasItem::btnReservaPalletClick(TObject* /*Sender*/)
{
    // The reservations point at the item: it is stored first, as for its criteria.
    item_.GravaItemAntes();
    // The reservation totals are not refreshed here after the dialog closes.
    MostraReserva(dono_, F_DigitacaoPedidoDetalheReservaPallet);
}

void TGrupoReservasItem::btnReservaCaixaClick(TObject* /*Sender*/)
{
    item_.GravaItemAntes();
    MostraReserva(dono_, F_DigitacaoPedidoDetalheReservaCaixa);
}

void TGrupoReservasItem::btnExcluiReservaPalletClick(TObject* /*Sender*/)
{
    // The totals are refreshed only when the deletion was confirmed.
    if (ExcluiReserva(Q_ReservaPallet, "KAVRO_VEN.ITEM_RESERVA_PALLET", "ID_ITEM_RESERVA_PALLET",
                      "Deseja excluir o Pallet da reserva?")) {
        AtualizaDadosReserva();
    }
}

void TGrupoReservasItem::btnExcluiReservaCaixaClick(TObject* /*Sender*/)
{
    if (ExcluiReserva(Q_ReservaCaixa, "KAVRO_VEN.ITEM_RESERVA_CAIXA", "ID_ITEM_RESERVA_CAIXA",
                      "Deseja excluir a Caixa da reserva?")) {
        AtualizaDadosReserva();
    }
}
