// The price-release list: the releases of KAVRO_VEN.LIBERACAO_PRECO of one company, new ones
// given their defaults, every release checked (client, agent, product, price, table, condition,
// planned quantity) and kept within the user's release bands before it is stored. The order form
// keeps one hidden and drives it to release an item's price.
#pragma once

#include <optional>

#include "approvals/U_RegrasLiberacaoPreco.h"
#include "db/DataSource.h"
#include "db/Query.h"
#include "framework/C_EntryGrid5.h"
#include "vcl/Buttons.h"
#include "vcl/DBCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

// The list's layout: its caption, the grid and the company panel.
class TCF_LiberacaoPreco : public TF_EntryGrid5 {
public:
    explicit TCF_LiberacaoPreco(TComponent* owner);

    TPanel* Panel_Empresa;
    TLabel* Label_Empresa;
    TDBLookupComboBox* DBLookupComboBox1;  // the company
    TDBGrid* DBGrid1;

protected:
    ~TCF_LiberacaoPreco() override;
};

class TF_LiberacaoPreco : public TCF_LiberacaoPreco {
public:
    explicit TF_LiberacaoPreco(TComponent* owner);

    TQuery* Q_Empresa;
    TDataSource* DS_Empresa;
    TQuery* Q_Parametros;
    TQuery* Q_PermissaoUsuario;
    TPanel* Panel_Rodape;
    TSpeedButton* SpeedButton1;  // "Planilha de Liberação"

    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormShow(TObject* Sender);
    void B_LocalizaClick(TObject* Sender);
    void DBLookupComboBox1CloseUp(TObject* Sender);
    // B_Novo opens a new release, B_Altera and the grid the current one, B_Exclui deletes it.
    void B_NovoClick(TObject* Sender);
    void DBGrid1TitleClick(TColumn* Column);
    void B_PrintClick(TObject* Sender);
    void SpeedButton1Click(TObject* Sender);
    void MainTableAfterInsert(TDataSet* DataSet);
    void MainTableAfterOpen(TDataSet* DataSet);
    void MainTableBeforePost(TDataSet* DataSet);

    // The company on which Q_Empresa stands, which the list and its record form work on.
    [[nodiscard]] Variant EmpresaSelecionada() const;
    // Whether the company's price tables are its own (tabela_preco_descentralizada = 1).
    [[nodiscard]] bool TabelaPorEmpresa() const;
    // The band check of the current release's previous and released prices. The price's exit,
    // the save and the close each ask it: a refusal just shown for the same release and prices
    // refuses again without a second message.
    [[nodiscard]] TResultadoFaixa VerificaFaixa();
    // The next check shows its refusal whatever it refused last (another showing of a release).
    void EsqueceRecusaFaixa() { recusaMostrada_.reset(); }

protected:
    ~TF_LiberacaoPreco() override;

private:
    void CopiaUltimaLiberacao();

    struct TRecusaMostrada {
        std::string liberacao;
        double anterior;
        double liberado;
        bool operator==(const TRecusaMostrada&) const = default;
    };
    std::optional<TRecusaMostrada> recusaMostrada_;
};

extern TF_LiberacaoPreco* F_LiberacaoPreco;
