// The credit-limit change request list.
#include "approvals/U_Solicita_Alteracao_Limite_Credito.h"

#include "approvals/U_Solicita_Alteracao_Limite_Credito_Detalhe.h"
#include "framework/U_Componentes.h"
#include "framework/U_FuncoesBanco.h"
#include "rtl/DateTime.h"

TF_Solicita_Alteracao_Limite_Credito* F_Solicita_Alteracao_Limite_Credito = nullptr;

TF_Solicita_Alteracao_Limite_Credito::TF_Solicita_Alteracao_Limite_Credito(TComponent* owner) : TF_EntryGrid5(owner)
{
    SetName("F_Solicita_Alteracao_Limite_Credito");
    SetCaption("Solicitação de Limite de Crédito");
    Panel_Filtro = Cria<TPanel>(this, this, "Panel_Filtro");
    Panel_Filtro->SetAlign(alTop);
    DataInicio = Cria<TDateTimePicker>(this, Panel_Filtro, "DataInicio");
    DataFinal = Cria<TDateTimePicker>(this, Panel_Filtro, "DataFinal");

    TStringList& sql = MainTable->SQL();
    sql.Add("SELECT L.*, C.TIPO_PESSOA, C.CGC, C.RAZAO_SOCIAL, C.NOME_FANTAZIA,");
    sql.Add("       DECODE(L.SITUACAO, 'P', 'Pendente', 'E', 'Em Avaliação', 'A', 'Aprovada', 'C', 'Recusada')");
    sql.Add("       INFO_SITUACAO,");
    sql.Add("       DECODE(L.ORIGEM, 'MA', 'Manual', 'TE', 'Telemarketing', 'EN', 'Entidade Novo',");
    sql.Add("              'ES', 'Entidade Solicitação', 'PD', 'Pedido Desktop', 'PW', 'Pedido Web',");
    sql.Add("              'FC', 'Perfil Cliente') ORIGEM_SOLICITACAO");
    sql.Add("  FROM KAVRO_FIN.LIMITE_SOLICITACAO L");
    sql.Add("  JOIN KAVRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = L.CODIGO_CLIENTE");
    sql.Add(" WHERE L.CODIGO_CLIENTE = DECODE(:codigo_cliente, 0, C.CODIGO_CLIENTE, :codigo_cliente)");
    sql.Add("   AND L.DATA BETWEEN :DATA_INICIO AND :DATA_FINAL + 1");
    sql.Add(" ORDER BY L.DATA");
    MainTable->ParamByName("codigo_cliente")->SetDataType(ftFloat);
    MainTable->ParamByName("DATA_INICIO")->SetDataType(ftDate);
    MainTable->ParamByName("DATA_FINAL")->SetDataType(ftDate);
    MainTable->SetCachedUpdates(true);
    MainTable->SetUpdateObject(UPD_MainTable);
    UPD_MainTable->InsertSQL().Add("INSERT INTO KAVRO_FIN.LIMITE_SOLICITACAO");
    UPD_MainTable->InsertSQL().Add(
        "  (ID_LIMITE_SOLICITACAO, CODIGO_CLIENTE, DATA, USUARIO, MOTIVO, VALOR_SOLICITADO, SITUACAO, ORIGEM)");
    UPD_MainTable->InsertSQL().Add(
        "VALUES (:ID_LIMITE_SOLICITACAO, :CODIGO_CLIENTE, :DATA, :USUARIO, :MOTIVO, :VALOR_SOLICITADO, :SITUACAO, "
        ":ORIGEM)");
    UPD_MainTable->ModifySQL().Add(
        "UPDATE KAVRO_FIN.LIMITE_SOLICITACAO SET MOTIVO = :MOTIVO, VALOR_SOLICITADO = :VALOR_SOLICITADO");
    UPD_MainTable->ModifySQL().Add(" WHERE ID_LIMITE_SOLICITACAO = :OLD_ID_LIMITE_SOLICITACAO");
    UPD_MainTable->DeleteSQL().Add("DELETE FROM KAVRO_FIN.LIMITE_SOLICITACAO");
    UPD_MainTable->DeleteSQL().Add(" WHERE ID_LIMITE_SOLICITACAO = :OLD_ID_LIMITE_SOLICITACAO");

    MainTable->AfterInsert = [this](TDataSet* d) { MainTableAfterInsert(d); };
    OnCreate = [this](TObject* s) { FormCreate(s); };
}

TF_Solicita_Alteracao_Limite_Credito::~TF_Solicita_Alteracao_Limite_Credito()
{
    if (F_Solicita_Alteracao_Limite_Credito == this) {
        F_Solicita_Alteracao_Limite_Credito = nullptr;
    }
}

void TF_Solicita_Alteracao_Limite_Credito::FormCreate(TObject* Sender)
{
    TF_EntryGrid5::FormCreate(Sender);
    // One record form serves every request list; it outlives the list, as the application owns it.
    if (F_Solicita_Alteracao_Limite_Credito_Detalhe == nullptr) {
        Application->CreateForm(F_Solicita_Alteracao_Limite_Credito_Detalhe);
    }
    DataInicio->SetDate(Date());
    DataFinal->SetDate(Date());
}

void TF_Solicita_Alteracao_Limite_Credito::MainTableAfterInsert(TDataSet* DataSet)
{
    DataSet->FieldByName("ID_LIMITE_SOLICITACAO")->SetAsFloat(ProximoSequencial("KAVRO_FIN.SQ_LIMITE_SOLICITACAO"));
    DataSet->FieldByName("DATA")->SetAsDateTime(DataHoraServidor());
    DataSet->FieldByName("USUARIO")->SetAsString(UsuarioBanco());
    DataSet->FieldByName("SITUACAO")->SetAsString("P");
    DataSet->FieldByName("INFO_SITUACAO")->SetAsString("Pendente");
    DataSet->FieldByName("ORIGEM")->SetAsString("MA");
}
