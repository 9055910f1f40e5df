/*
 * Runs a dialog that moves the order focused in F_DigitacaoPedido's list to another company. The
 * constructor builds the toolbar, the origin labels, and Q_Empresa with its lookup combo. FormShow
 * lays out the buttons and fills the labels from the list's current row. It then reopens Q_Empresa
 * bound to that row's company, so the combo offers only the other permitted companies.
 * B_ConfirmarClick asks for confirmation, runs the package's move procedure in a block that
 * commits, and closes the dialog. Every step reads F_DigitacaoPedido->MainTable, so the order form
 * must stay open and positioned on the order while the dialog lives.
 */
#include "orders/U_DigitacaoPedidoMover.h"

#include "framework/U_Componentes.h"
#include "framework/U_FuncoesBanco.h"
#include "framework/U_FuncoesTela.h"
#include "orders/U_DigitacaoPedido.h"
#include "rtl/SysUtils.h"
#include "vcl/Dialogs.h"

// The destructor clears this global only while it still points at the instance being destroyed, so
// a newer instance assigned meanwhile is kept.
TF_DigitacaoPedidoMover* F_DigitacaoPedidoMover = nullptr;

namespace {

// The display text of a column of the list's focused order.
std::string Texto(const char* campo)
{
    return F_DigitacaoPedido->MainTable->FieldByName(campo)->DisplayText();
}

// A code and a name joined by " - ": code 12 with name "Loja" gives "12 - Loja".
std::string Par(const char* codigo, const char* nome)
{
    return Texto(codigo) + " - " + Texto(nome);
}

}  // namespace

TF_DigitacaoPedidoMover::TF_DigitacaoPedidoMover(TComponent* owner) : TF_Single_Form5(owner)
{
    SetName("F_DigitacaoPedidoMover");
    SetCaption("Mover Pedido");
    SetBorderStyle(bsDialog);

    ToolButton1 = Cria<TToolButton>(this, ToolBar1, "ToolButton1");
    ToolButton1->SetStyle(tbsSeparator);
    B_Confirmar = CriaBotaoBarra(this, ToolBar1, "B_Confirmar", "&Confirmar", "Confirmar");

    GroupBox1 = Cria<TGroupBox>(this, this, "GroupBox1");
    GroupBox1->SetCaption("Pedido Origem");
    Label1 = CriaRotulo(this, GroupBox1, "Label1", "Empresa");
    Label2 = CriaRotulo(this, GroupBox1, "Label2", "Pedido");
    Label3 = CriaRotulo(this, GroupBox1, "Label3", "Agente");
    Label4 = CriaRotulo(this, GroupBox1, "Label4", "Cliente");
    Label5 = CriaRotulo(this, GroupBox1, "Label5", "Categoria");
    Label6 = CriaRotulo(this, GroupBox1, "Label6", "Total Pedido");
    txtEmpresa = CriaRotulo(this, GroupBox1, "txtEmpresa", "");
    txtPedido = CriaRotulo(this, GroupBox1, "txtPedido", "");
    txtAgente = CriaRotulo(this, GroupBox1, "txtAgente", "");
    txtCliente = CriaRotulo(this, GroupBox1, "txtCliente", "");
    txtCategoria = CriaRotulo(this, GroupBox1, "txtCategoria", "");
    txtTotalPedido = CriaRotulo(this, GroupBox1, "txtTotalPedido", "");

    // The permitted companies other than the origin, named "(code) name" through TO_CHAR with
    // format '09', which keeps a sign position: code 3 gives "( 03) " before the name.
    Q_Empresa = CriaQuery(this, "Q_Empresa");
    Q_Empresa->SQL().Add("SELECT /*PRG# 0263*/ EMPRESA.CODIGO_EMPRESA,");
    Q_Empresa->SQL().Add(
        "       '(' || TO_CHAR(EMPRESA.CODIGO_EMPRESA, '09') || ') ' || EMPRESA.RAZAO_SOCIAL RAZAO_SOCIAL");
    Q_Empresa->SQL().Add("  FROM KAVRO_FIS.EMPRESA EMPRESA");
    Q_Empresa->SQL().Add(" WHERE EMPRESA.CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM kavro.empresas_permitidas)");
    Q_Empresa->SQL().Add("   AND EMPRESA.CODIGO_EMPRESA <> :CODIGO_EMPRESA_ORIGEM");
    Q_Empresa->SQL().Add(" ORDER BY EMPRESA.RAZAO_SOCIAL");
    DsQ_Empresa = Cria<TDataSource>(this, "DsQ_Empresa");
    DsQ_Empresa->SetDataSet(Q_Empresa);
    Label7 = CriaRotulo(this, this, "Label7", "Empresa Destino");
    ComboEmpresa = Cria<TDBLookupComboBox>(this, this, "ComboEmpresa");
    ComboEmpresa->SetListSource(DsQ_Empresa);
    ComboEmpresa->SetKeyField("CODIGO_EMPRESA");
    ComboEmpresa->SetListField("RAZAO_SOCIAL");
    ComboEmpresa->SetDropDownRows(5);
    Label7->SetFocusControl(ComboEmpresa);

    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    B_Confirmar->OnClick = [this](TObject* Sender) { B_ConfirmarClick(Sender); };
}

TF_DigitacaoPedidoMover::~TF_DigitacaoPedidoMover()
{
    if (F_DigitacaoPedidoMover == this) {
        F_DigitacaoPedidoMover = nullptr;
    }
}

void TF_DigitacaoPedidoMover::FormShow(TObject* Sender)
{
    TF_Single_Form5::FormShow(Sender);
    ToolButton1->SetLeft(0);
    B_Confirmar->SetLeft(ToolButton1->Left() + ToolButton1->Width());
    B_Sair->SetLeft(B_Confirmar->Left() + B_Confirmar->Width());
    MostraDadosPedidoMover();
    // The query is closed before binding, so the reopen lists companies for the current row's
    // company and not for one bound on an earlier showing.
    Q_Empresa->Close();
    TParam* origem = Q_Empresa->ParamByName("CODIGO_EMPRESA_ORIGEM");
    origem->SetDataType(ftFloat);
    origem->SetValue(F_DigitacaoPedido->MainTable->FieldByName("CODIGO_EMPRESA")->Value());
    Q_Empresa->Open();
    // The combo starts on the first company in name order; with no row it is left without a key,
    // which B_ConfirmarClick refuses.
    Q_Empresa->First();
    if (!Q_Empresa->IsEmpty()) {
        ComboEmpresa->SetKeyValue(Q_Empresa->FieldByName("CODIGO_EMPRESA")->Value());
    }
}

void TF_DigitacaoPedidoMover::MostraDadosPedidoMover()
{
    TQuery* empresa = F_DigitacaoPedido->Q_Empresa;
    // The origin company's name comes from the order form's own Q_Empresa, because this dialog's
    // query leaves the origin company out.
    txtEmpresa->SetCaption(Texto("CODIGO_EMPRESA") + " - " + empresa->FieldByName("RAZAO_SOCIAL")->DisplayText());
    txtPedido->SetCaption(Texto("NUMERO_PEDIDO"));
    txtAgente->SetCaption(Par("CODIGO_ENTIDADE_REPRESENTANTE", "NOME_FANTASIA_REPRESENTANTE"));
    txtCliente->SetCaption(Par("CODIGO_ENTIDADE_CLIENTE", "NOME_FANTASIA_CLIENTE"));
    txtCategoria->SetCaption(Par("SEQUENCIAL_CATEGORIA_PEDIDO", "DESCRICAO_CATEGORIA"));
    // The total as the list's "Valor Total" column shows it.
    txtTotalPedido->SetCaption(
        FormatFloat(",0.00;(,0.00)", F_DigitacaoPedido->MainTable->FieldByName("VALOR_TOTAL_GRID")->AsFloat()));
}

void TF_DigitacaoPedidoMover::B_ConfirmarClick(TObject* /*Sender*/)
{
    // The destination is the combo's key value, so with code 5 chosen the question reads "...
    // movido para a Empresa 5".
    const Variant destino = ComboEmpresa->KeyValue();
    // With no other company to choose the package would be handed company 0.
    if (destino.IsNull()) {
        Recusa("Informe a Empresa Destino!", mtWarning);
    }
    TQuery* pedido = F_DigitacaoPedido->MainTable;
    const std::string pergunta = "O Pedido " + pedido->FieldByName("NUMERO_PEDIDO")->AsString() +
                                 " será cancelado na Empresa " + pedido->FieldByName("CODIGO_EMPRESA")->AsString() +
                                 " e será movido para a Empresa " + VarToStr(destino) + ". Confirma a operação?";
    if (MessageDlg(pergunta, mtConfirmation, {mbYes, mbNo}, 0) != mrYes) {
        return;
    }
    // The procedure call and COMMIT run as one anonymous block on a fresh query, so the move is
    // committed inside the block; both keys are bound as floats.
    auto move = NovaQuery();
    move->SQL().Add(" BEGIN ");
    move->SQL().Add(
        "   KAVRO_VEN.PKG_PEDIDO.MOVER_PEDIDO_EMPRESA(:SEQUENCIAL_PEDIDO_ORIGEM, :CODIGO_EMPRESA_DESTINO); ");
    move->SQL().Add("   COMMIT;  ");
    move->SQL().Add(" END;       ");
    move->ParamByName("SEQUENCIAL_PEDIDO_ORIGEM")->SetAsFloat(pedido->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat());
    move->ParamByName("CODIGO_EMPRESA_DESTINO")->SetAsFloat(destino.AsFloat());
    move->ExecSQL();
    // The dialog closes only after ExecSQL has returned.
    Close();
}
