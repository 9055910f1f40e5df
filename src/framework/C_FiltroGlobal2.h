// The criteria filter dialog TF_FiltroGlobal2: the user lists criteria (a connector, a field, an
// operator word and one or two values) and Filtro rewrites the list form's main query so that they
// become its WHERE part. The statement is cut at its last WHERE marker line (the old criteria go)
// and at its last ORDER BY marker line (the sort tail comes back after the criteria); a marker on
// the first line counts as none. Values always travel as parameters of our own (:FILTRO_1, ...),
// the statement's own parameters keep their values, and only field names of the query, in double
// quotes, and fixed words reach the text. The rewrite is tried first with "AND 1 = 0" (or, with no
// criterion, "WHERE 1 = 0") added; what the database refuses there is reported and changes nothing.
// So a list whose own statement has a WHERE at its outer level must put that statement into a
// sub-query before the WHERE marker, or every filter fails its test.
#pragma once

#include <string>
#include <vector>

#include "db/DataSource.h"
#include "db/Query.h"
#include "db/UpdateSQL.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBCGrids.h"
#include "vcl/DBCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

// The criteria rows of the dialog and of a list's saved criteria: a query that returns no row and
// shapes CONECTOR (2 characters), CAMPO (30), OPERADOR (15), VALOR1 (40) and VALOR2 (40), with
// cached updates through an update object whose statements are comments, so rows are added,
// changed and deleted in memory and never reach the database.
void PreparaCriterios(TQuery& criterios, TUpdateSQL& atualizacao);

class TF_FiltroGlobal2 : public TForm {
public:
    explicit TF_FiltroGlobal2(TComponent* owner);

    TPanel* Panel_ToolBar;
    TToolBar* ToolBar1;
    TToolButton* B_OK;
    TToolButton* B_Cancela;
    TPanel* Panel1;
    TLabel* Label1;
    TLabel* Label2;
    TLabel* Label3;
    TLabel* Label4;
    TDBNavigator* DBNavigator1;
    TDBCtrlGrid* DBCtrlGrid1;
    TDBComboBox* DBComboBox3;
    TDBComboBox* DBComboBox1;
    TDBComboBox* DBComboBox2;
    TDBEdit* DBEdit1;
    TDBEdit* DBEdit2;
    // The criteria, in memory only: columns CONECTOR, CAMPO, OPERADOR, VALOR1 and VALOR2.
    TQuery* Q_Criterio;
    TUpdateSQL* Upd_Criterio;
    TDataSource* DS_Criterio;
    TQuery* QryTeste;

    // The rewritten query was applied.
    bool OK = false;

    // Shows the dialog over the criteria of Q_Criterio (the caller fills it first and reads it back
    // when OK is set) and, when the user confirms, rewrites and reopens MTable.
    void Filtro(TQuery*& MTable);

    void B_OK1Click(TObject* Sender);
    void B_Cancela1Click(TObject* Sender);
    void Q_CriterioAfterInsert(TDataSet* DataSet);
    void DBEdit1Click(TObject* Sender);
    void DBEdit2Click(TObject* Sender);
    void DBComboBox2Change(TObject* Sender);

protected:
    ~TF_FiltroGlobal2() override;

private:
    struct Valor {
        std::string parametro;
        Variant valor;
    };
    // The line of the current criterion with the values it binds; false (the message shown) when
    // the row names no field of MTable or an unknown connector or operator.
    bool escreveCriterio(TQuery& MTable, const TParams& usados, bool primeiro, int& contador, std::string& linha,
                         std::vector<Valor>& valores);
    [[nodiscard]] Variant valorDoCampo(TField& campo, const std::string& texto) const;
    void daParametros(TQuery& destino, const std::vector<Valor>& valores) const;
    [[nodiscard]] bool TestaCriterio(const TStringList& trabalho, bool comCriterio, const std::vector<Valor>& valores);
    // MTable on the new statement; false, with the old statement and its values back, when the
    // database refuses it.
    [[nodiscard]] bool aplica(TQuery& MTable, const TStringList& novo, const std::vector<Valor>& valores);

    std::vector<Variant> ParametersValues;
    std::vector<std::string> ParametersNames;
    std::string CampoDefault;
};
