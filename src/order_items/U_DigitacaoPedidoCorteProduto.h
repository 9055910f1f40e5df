// The cut dialog "Cortar Produto do Pedido": cuts a quantity of the order form's focused item with
// a justification. The order form creates it owned by itself into F_DigitacaoPedidoCorteProduto
// after its expedition guard, shows it modally and releases it; the dialog shows the item through
// the order form's item data source and closes after a stored cut.
#pragma once

#include <initializer_list>
#include <string>

#include "framework/C_Form5.h"
#include "framework/NumEdit.h"
#include "vcl/DBCtrls.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

class TDigitacaoPedidoItens;
class TStringList;

class TF_DigitacaoPedidoCorteProduto : public TF_Single_Form5 {
public:
    explicit TF_DigitacaoPedidoCorteProduto(TComponent* owner);

    TLabel* lblProduto;
    TDBText* dbtCodigoProduto;
    TDBText* dbtNome;
    TLabel* lblQuantidade;
    TDBText* dbtQuantidade;
    TDBText* dbtUnidadeQuantidade;
    TLabel* lblValorUnitario;
    TDBText* dbtValorUnitario;
    TLabel* lblQuantidadeOriginal;
    TDBText* dbtQuantidadeOriginal;
    TDBText* dbtUnidadeOriginal;
    TLabel* lblQuantidadeCortada;
    TDBText* dbtQuantidadeCortada;
    TDBText* dbtUnidadeCortada;
    TLabel* lblQtdeCortar;
    TNumEdit* nedtQtdeCortar;
    TLabel* lblJustificativa;
    TMemo* mmJustificativa;
    TToolButton* btnCortarProduto;
    TMenuItem* CortarProduto1;

    void FormShow(TObject* Sender);
    void FormKeyUp(TObject* Sender, Word& Key, TShiftState Shift);
    void btnCortarProdutoClick(TObject* Sender);

protected:
    ~TF_DigitacaoPedidoCorteProduto() override;

private:
    [[nodiscard]] TDigitacaoPedidoItens& Pedido() const;
};

extern TF_DigitacaoPedidoCorteProduto* F_DigitacaoPedidoCorteProduto;

// What the cut dialog and the cut list share: the order form that owns them (else the global one;
// an Exception naming `tela` without either), and an inner block that runs `comandos` under
// replication mode, switching it off again also on an error before the error goes on.
TDigitacaoPedidoItens& PedidoDoCorte(TComponent* dono, const std::string& tela);
void BlocoEmModoReplicacao(TStringList& sql, const std::string& margem, std::initializer_list<const char*> comandos);
