// The postal-code client: Consulta turns a CEP into an address through the postal-code service and
// keeps the city and postal code it learns in KAVRO_FIN.CIDADE and KAVRO_FIN.CEP; Pesquisa is the
// address search with its result grid. Consulta never raises: 0 found, -1 unknown, 9 failure.
#pragma once

#include <string>

#include "db/ClientDataSet.h"
#include "db/DataSource.h"
#include "db/Query.h"
#include "framework/C_Form5.h"
#include "grid/Grid.h"
#include "grid/TableView.h"
#include "vcl/Menus.h"
#include "vcl/Spin.h"
#include "vcl/StdCtrls.h"

struct TDadosCEP {
    double IDCidade = 0;
    std::string CodigoMunicipio;
    std::string CEP;
    std::string Endereco;
    std::string UF;
    std::string Municipio;
    std::string Bairro;
};

// The client-identification text sent with every request: server and client hosts, database,
// operating-system user and database user of the session; empty without a row.
[[nodiscard]] std::string InformacaoSessao();
// The code with "-" before its sixth character (a shorter code gets it at its end); empty stays empty.
[[nodiscard]] std::string CepComHifen(const std::string& cep);

class TF_CEP : public TF_Global_Form5 {
public:
    explicit TF_CEP(TComponent* owner);

    TLabel* Label1;
    TLabel* Label2;
    TLabel* Label3;
    TLabel* Label4;
    TLabel* Label5;
    TEdit* edtMunic;
    TEdit* edtUf;
    TEdit* edtEnd;
    TEdit* edtBairro;
    TSpinEdit* spnLimite;
    TToolButton* B_OK;
    TToolButton* B_Cancela;
    TToolButton* B_Localiza;
    TLabel* lblResultados;
    TcxGrid* cxGrid1;
    TcxGridDBTableView* cxGrid1DBTableView1;
    TcxGridLevel* cxGrid1Level1;
    TClientDataSet* CDS;
    TDataSource* DS_CDS;
    TPopupMenu* PopupMenu1;
    TMenuItem* Pesquisar1;
    TMenuItem* OK1;
    TMenuItem* Cancela1;
    TQuery* Q_CEP;
    TQuery* Q_Cidade;

    TDadosCEP Dados;

    [[nodiscard]] int Consulta(const std::string& pCEP);
    [[nodiscard]] int Pesquisa();
    void Inicializa();
    void SincronizaTabelas();

    void B_LocalizaClick(TObject* Sender);
    void B_OKClick(TObject* Sender);
    void B_CancelaClick(TObject* Sender);
    void cxGrid1DBTableView1DblClick(TObject* Sender);
    void Pesquisar1Click(TObject* Sender);
    void OK1Click(TObject* Sender);
    void Cancela1Click(TObject* Sender);

protected:
    ~TF_CEP() override;
};
