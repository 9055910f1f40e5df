// The price-release record form: one release of KAVRO_VEN.LIBERACAO_PRECO, edited on the release
// list's dataset. It looks up what the user types (agent, client, price table, payment condition,
// product), proposes the client's default table and condition, takes the previous price from the
// table, warns at once about a price outside the user's release bands and shows the commercial
// agreement that applies. Started from the order form, it loads the one element of
// vLiberacaoTelaPedido and leaves only the price-related fields open.
#pragma once

#include <string>
#include <vector>

#include "db/DataSource.h"
#include "db/Query.h"
#include "framework/C_DetailGrid5.h"
#include "framework/C_PesquisaGlobal5.h"
#include "grid/Editors.h"
#include "rtl/DateTime.h"
#include "vcl/Buttons.h"
#include "vcl/DBCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

class TF_LiberacaoPreco;

// What the order form hands over for a release, in this order. Codes and keys are numbers, the
// client and the agent by their entity codes; the product code travels as typed, since it may hold
// letters or leading zeros.
struct TLiberacaoTelaPedido {
    double CODIGO_CLIENTE = 0;
    double CODIGO_EMPRESA = 0;
    double CODIGO_REPRESENTANTE = 0;
    double SEQUENCIAL_TABELA_PRECO = 0;
    std::string NUMERO_TABELA;
    std::string CODIGO_PRODUTO;
    double PRECO_ANTERIOR = 0;
    double PRECO_LIBERADO = 0;
    TDateTime DATA = 0;
    double COMISSAO = 0;
    double ALTERA_COMISSAO = 0;
    double PRECO_CUSTO_ANTERIOR = 0;
    double PRECO_CUSTO_LIBERADO = 0;
    double ALTERA_PRECO_CUSTO = 0;
    double VENDA_LIBERADA = 0;
    double LIBERADO_PRECO_FORA_ALCADA = 0;
    double PESO_MINIMO_LIBERACAO = 0;
    double SEQUENCIAL_CONDICAO_PAGAMENTO = 0;
    std::string CODIGO_CONDICAO_PAGAMENTO;
    double SEQUENCIAL_ITEM_PEDIDO = 0;
};

// The form's layout: its caption and the three panels.
class TCF_LiberacaoPrecoDetalhe : public TF_DetailGrid5 {
public:
    explicit TCF_LiberacaoPrecoDetalhe(TComponent* owner);

    TPanel* Panel1;
    TPanel* Panel2;
    TPanel* Panel3;

protected:
    ~TCF_LiberacaoPrecoDetalhe() override;
};

class TF_LiberacaoPrecoDetalhe : public TCF_LiberacaoPrecoDetalhe {
public:
    // The release list it edits: its owner, else the global one.
    explicit TF_LiberacaoPrecoDetalhe(TComponent* owner);

    TLabel* Label3;
    TDBEdit* DBEdit3;  // the agent's entity code
    TSpeedButton* SpeedButton2;
    TDBText* DBText3;
    TLabel* Label1;
    TDBEdit* DBEdit1;  // the client's entity code
    TSpeedButton* SpeedButton8;
    TDBText* DBText1;
    TDBCheckBox* ckhLiberarRede;
    TLabel* Label5;
    TDBEdit* DBEdit5;  // the table number
    TSpeedButton* SpeedButton3;
    TDBText* DBText5;
    TLabel* Label6;
    TDBEdit* DBEdit6;  // the condition code
    TSpeedButton* SpeedButton4;
    TDBText* DBText6;
    TLabel* Label2;
    TDBEdit* DBEdit2;  // the product code
    TSpeedButton* SpeedButton1;
    TDBText* DBText2;
    TLabel* Label10;
    TDBEdit* AdrockDBDateTimeEdit1;  // the date
    TGroupBox* gbAcordoComercial;
    TLabel* lblDescontoFixo;
    TLabel* dblblDescontoFixo;
    TLabel* lblPercentual;
    TLabel* lblValorTabela;
    TLabel* lblVlrValorTabela;
    TcxDBCheckBox* chkDescontoAcrescido;
    TLabel* Label9;
    TDBEdit* DBEdit9;  // the planned quantity
    TLabel* Label4;
    TDBText* DBText4;  // "Preço Anterior"
    TLabel* Label_PrecoLiberado;
    TDBEdit* DBEdit4;  // "Preço Liberado"
    TDBCheckBox* DBChk_VendaLiberada;
    TLabel* Label8;
    TDBText* DBText8;  // PRECO_CUSTO_ANTERIOR
    TLabel* Label11;
    TDBEdit* DBEdit8;              // PRECO_CUSTO_LIBERADO
    TcxDBCheckBox* cxDBCheckBox1;  // "Altera Preço Custo"
    TLabel* Label7;
    TDBEdit* DBEdit7;                // COMISSAO
    TDBCheckBox* AdrockDBCheckBox1;  // "Altera Comissão"
    TLabel* Label12;
    TDBText* DBText7;  // "Usuário Liberação"

    TQuery* Q_Entidade;
    TQuery* qryAcordoComercial;
    TDataSource* dsAcordoComercial;

    // Length 1 while a release started from the order form is open.
    std::vector<TLiberacaoTelaPedido> vLiberacaoTelaPedido;
    // From the end of the show handler's set-up until the form closes.
    bool Ativo = false;

    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void DBEdit3Exit(TObject* Sender);
    void DBEdit1Exit(TObject* Sender);
    void DBEdit5Exit(TObject* Sender);
    void DBEdit6Exit(TObject* Sender);
    void DBEdit2Exit(TObject* Sender);
    void AdrockDBDateTimeEdit1Exit(TObject* Sender);
    void DBEdit9Exit(TObject* Sender);
    void DBEdit4Exit(TObject* Sender);
    void DBEdit3KeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void DBEdit1KeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void DBEdit5KeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void DBEdit6KeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void DBEdit2KeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void SpeedButton2Click(TObject* Sender);
    void SpeedButton8Click(TObject* Sender);
    void SpeedButton3Click(TObject* Sender);
    void SpeedButton4Click(TObject* Sender);
    void SpeedButton1Click(TObject* Sender);
    void AdrockDBCheckBox1Click(TObject* Sender);
    void cxDBCheckBox1Click(TObject* Sender);

    void CarregaDadosTelaPedido();
    void BuscaPadroesClienteAgente();
    void TabelaPrecoPadraoCliente();
    void CondicaoPagamentoPadraoCliente();
    void HabilitaCondicaoPagamento(bool Habilita);
    void ConfiguraPesoMinimoLiberacao(bool Varia);
    void MostraAcordoComercial();
    void MostraValorTabela(int Acrescido, double Preco, double Desconto);

    // Whether the price table last taken varies its price by the quantity sold.
    [[nodiscard]] bool VariacaoUnidadeVendida() const { return vVariacaoUnidadeVendida; }

protected:
    ~TF_LiberacaoPrecoDetalhe() override;

private:
    [[nodiscard]] TDataSet* Liberacao() const;
    [[nodiscard]] TField* Campo(const char* nome) const;
    [[nodiscard]] bool Editando() const;
    [[nodiscard]] bool TabelaPorEmpresa() const;
    [[nodiscard]] double EmpresaLista() const;
    // The entity's ID_ENTIDADE for the code (Null when there is none).
    [[nodiscard]] Variant IdEntidade(const Variant& codigo);
    // The agent or client look-up of the code field's exit.
    void BuscaEntidade(TDBEdit* edit, const char* campoCodigo, const char* campoNumero, const char* tabela,
                       const char* campoNome, const char* naoCadastrado, const char* inativo, bool pulaZero);
    void AplicaCaixaMarcada(TWinControl* edit, bool marcada, const char* campoZerado);
    void Pesquisa(TDBEdit* edit, const std::string& sql, const TParametrosPesquisa& parametros, int resultado,
                  int campo, int operador, const char* destino, void (TF_LiberacaoPrecoDetalhe::*saida)(TObject*));
    void FechaParaPedido();

    TF_LiberacaoPreco* lista_ = nullptr;
    bool vVariacaoUnidadeVendida = false;
};

extern TF_LiberacaoPrecoDetalhe* F_LiberacaoPrecoDetalhe;
