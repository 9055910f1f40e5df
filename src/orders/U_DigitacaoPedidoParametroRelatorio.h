// The order print form "Impressão de Pedidos": the order list hands it the orders to print under
// KAVRO.CLAUSULA_IN key 2 through the marker of both branches of Q_Pedidos. It prints them in the
// banded "Venda", "Distribuição" or model-B layouts, or in the 80-column "Venda (Matricial)" text
// layout for a dot-matrix printer, and marks the orders of a banded print as printed.
#pragma once

#include <cstdint>
#include <string>

#include "db/DataSource.h"
#include "db/Query.h"
#include "framework/C_Print_Form5.h"
#include "reports/ppDBCtrls.h"
#include "reports/ppReport.h"
#include "textprint/RDprint.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

class TppGroup;
class TppImage;
class TppLabel;

class TF_DigitacaoPedidoParametroRelatorio : public TF_Print_Form5 {
public:
    explicit TF_DigitacaoPedidoParametroRelatorio(TComponent* owner);

    TLabel* Label1;
    TLabel* Label2;
    TRadioGroup* RadioGroup1;
    TRadioGroup* RadioGroup2;
    TCheckBox* CheckBox2;
    TQuery* Q_Pedidos;
    TDataSource* DS_Pedidos;
    TppDBPipeline* ppDBPedidos;
    TQuery* Q_ItemPedido;
    TDataSource* DS_ItemPedido;
    TppDBPipeline* ppDBItemPedido;
    TRDprint* RDprint1;

    // The three banded layouts, each grouped by order with its items in a sub-report.
    struct TLayoutBanda {
        TppReport* Relatorio = nullptr;
        TppGroup* Grupo = nullptr;
        TppImage* Logotipo = nullptr;
        TppLabel* Divergencia = nullptr;     // nullptr in "Distribuição"
        TppDBText* ValorUnitario = nullptr;  // its format follows the order's decimals in "Venda"
    };
    TLayoutBanda ppVenda;
    TLayoutBanda ppDistribuicao;
    TLayoutBanda ppModeloB;

    int vQtdePedidos = 0;

    void FormShow(TObject* Sender);
    void RadioGroup1Click(TObject* Sender);
    void RadioGroup2Click(TObject* Sender);
    void B_ImprimeClick(TObject* Sender);
    void ImprimePedidosMatricial(std::uint16_t Linha);

protected:
    ~TF_DigitacaoPedidoParametroRelatorio() override;

private:
    struct TBandasItens;
    void CriaLayoutVenda(TLayoutBanda& layout, bool modeloB);
    void CriaLayoutDistribuicao(TLayoutBanda& layout);
    // The parts the three layouts share: page header and footer, the order group and its footer,
    // and the item sub-report, whose bands come back for the layout's columns.
    TBandasItens CriaEstrutura(TLayoutBanda& layout, const std::string& nome, bool modeloB,
                               const std::string& observacoes, bool comDivergencia);
    void ImprimeRelatorio(TLayoutBanda& layout, bool visualiza);
    void ImprimeMatricial(bool visualiza);
    void AbreItens();
    // The orders of the dataset as it stands, set as printed in one statement, committed.
    void MarcaImpressos();
    [[nodiscard]] std::string ModeloImpressao() const;

    bool impresso_ = false;
};

extern TF_DigitacaoPedidoParametroRelatorio* F_DigitacaoPedidoParametroRelatorio;
