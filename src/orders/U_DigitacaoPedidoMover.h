// The move dialog "Mover Pedido": the order list's focused order shown, another company the user
// may work in chosen, and the order moved there through the order package.
#pragma once

#include "db/DataSource.h"
#include "db/Query.h"
#include "framework/C_Form5.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBCtrls.h"
#include "vcl/StdCtrls.h"

class TF_DigitacaoPedidoMover : public TF_Single_Form5 {
public:
    explicit TF_DigitacaoPedidoMover(TComponent* owner);

    TGroupBox* GroupBox1;
    TLabel* Label1;
    TLabel* Label2;
    TLabel* Label3;
    TLabel* Label4;
    TLabel* Label5;
    TLabel* Label6;
    TLabel* txtEmpresa;
    TLabel* txtPedido;
    TLabel* txtAgente;
    TLabel* txtCliente;
    TLabel* txtCategoria;
    TLabel* txtTotalPedido;
    TLabel* Label7;
    TDBLookupComboBox* ComboEmpresa;
    TToolButton* ToolButton1;
    TSpeedButton* B_Confirmar;
    TQuery* Q_Empresa;
    TDataSource* DsQ_Empresa;

    void FormShow(TObject* Sender);
    void B_ConfirmarClick(TObject* Sender);

protected:
    ~TF_DigitacaoPedidoMover() override;

private:
    void MostraDadosPedidoMover();
};

extern TF_DigitacaoPedidoMover* F_DigitacaoPedidoMover;
