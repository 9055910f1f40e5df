// The item form's tab "Critério Expedição": the item's own shipping columns (production of the day,
// the sales order and its check, the slaughter destination), its criteria in DBGrid1 stored one by
// one through the dialog "Detalhes Critério Expedição", and the lock of an item in expedition. Its
// components belong to the item form, which shows them under the same names.
#pragma once

#include <functional>
#include <string>

#include "db/DataSource.h"
#include "db/Query.h"
#include "db/UpdateSQL.h"
#include "framework/C_PesquisaGlobal5.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

class TDetalheProdutoAbas;

class TAbaCriteriosItem {
public:
    explicit TAbaCriteriosItem(TDetalheProdutoAbas& item);

    // The tab's components on `aba`, owned by `dono`, and their handlers.
    void Constroi(TComponent* dono, TTabSheet* aba);
    // When the form shows: the tab for the users who see it, the contract switch for those who may
    // use it, and the item's criteria.
    void Configura(bool permiteDesativarValidacao);
    // An item with batches in expedition keeps its criteria and lookups as they are.
    void Trava();
    // The slaughter destination, for a product of that classification only.
    void MostraDestinoAbate(const std::string& classificacao);
    // "P" production date, "V" validity date, "L" batch: the state of the two radio buttons.
    [[nodiscard]] std::string TipoCriterio() const;

    TDBCheckBox* DBCheckBox1 = nullptr;  // PERMITE_CARREGAR_PRODUCAO_DIA
    TPanel* pnlDesativarValidacao = nullptr;
    TDBCheckBox* DBCheckBox2 = nullptr;  // DESATIVAR_CONTRATO
    TLabel* lblOrdemVenda = nullptr;
    TDBEdit* DBEdit9 = nullptr;  // ID_ORDEM_VENDA
    TSpeedButton* b_OrdemVenda = nullptr;
    TDBText* dbDescOrdemVenda = nullptr;  // DESC_ORDEM_VENDA
    TPanel* pnlDestinoAbate = nullptr;
    TLabel* lblDestinoAbate = nullptr;
    TDBEdit* dbedtDestinoAbate = nullptr;  // ID_DESTINO_ABATE
    TSpeedButton* btnDestinoAbate = nullptr;
    TDBText* dbDescDestinoAbate = nullptr;  // DESCRICAO_DESTINO_ABATE
    TRadioButton* RBDataProducao = nullptr;
    TRadioButton* RbDataValidade = nullptr;
    TSpeedButton* B_Adiciona = nullptr;
    TSpeedButton* B_Altera = nullptr;
    TSpeedButton* B_Exclui = nullptr;
    TDBGrid* DBGrid1 = nullptr;
    TQuery* Q_CriterioExpedicao = nullptr;
    TUpdateSQL* Upd_CriterioExpedicao = nullptr;
    TDataSource* DS_CriterioExpedicao = nullptr;
    // The item's units as stored, its composition included.
    TQuery* Q_Peso = nullptr;

    // 1 once a criterion dialog was shown or a criterion deleted; the item's units (composition
    // included) when a dialog opened; 0 adding, 1 changing; the quantity of the criterion being
    // changed, before the change.
    int criterio = 0;
    double quantidade_pedido = 0;
    int situacao_alteracao = 0;
    int peso_anterior = 0;

private:
    void AbreCriteriosExpedicaoItem();
    void AbreCriteriosExpedicao();
    void ColunasCriterioExpedicao();
    void b_adicionaClick(TObject* Sender);
    void b_alteraClick(TObject* Sender);
    void B_ExcluiClick(TObject* Sender);
    void DBGrid1DblClick(TObject* Sender);
    void RBDataProducaoClick(TObject* Sender);
    void RbDataValidadeClick(TObject* Sender);
    void Q_CriterioExpedicaoAfterInsert(TDataSet* DataSet);
    void Q_CriterioExpedicaoBeforePost(TDataSet* DataSet);
    void Q_CriterioExpedicaoAfterPost(TDataSet* DataSet);
    void Q_CriterioExpedicaoAfterDelete(TDataSet* DataSet);
    void DBCheckBox2Click(TObject* Sender);
    void b_OrdemVendaClick(TObject* Sender);
    void DBEdit9KeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void DBEdit9Exit(TObject* Sender);
    void btnDestinoAbateClick(TObject* Sender);
    void dbedtDestinoAbateKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void dbedtDestinoAbateExit(TObject* Sender);

    // Opens the criterion dialog for one action and releases it however the action ends.
    void operaCriterio(const std::function<void(TQuery*&)>& acao);
    // The stored item's units, its composition included (Q_Peso).
    [[nodiscard]] double unidadesGravadas();
    // The search dialog over `sql` (code, description ...): the chosen code goes into the edit's
    // field and `saida` runs.
    void pesquisaCampo(TDBEdit* editor, const std::string& sql, const TParametrosPesquisa& parametros,
                       const std::function<void()>& saida);

    TDetalheProdutoAbas& item_;
    TComponent* dono_ = nullptr;
    TTabSheet* aba_ = nullptr;
};
