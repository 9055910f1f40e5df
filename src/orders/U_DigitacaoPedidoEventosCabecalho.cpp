// The events of the order header dataset MainTable, which the order form edits in place: a new order's
// numbering and defaults, the checks around a post (the header's validation, the delivery limit), the
// reserved invoice number, the audit log, the observations, and the alerts when a new order starts.
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoComum.h"

#include <initializer_list>

#include "framework/U_FuncoesBanco.h"
#include "framework/U_FuncoesTela.h"
#include "orders/U_DigitacaoPedidoCabecalho.h"
#include "orders/U_DigitacaoPedidoValidacao.h"
#include "rtl/DateTime.h"
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"
#include "vcl/Dialogs.h"
#include "vcl/Graphics.h"

using namespace digitacao_pedido;

namespace {

// Down the list only past a control whose SetFocus fails; one that cannot take the focus ends the
// walk and the focus stays where the user had it (a stored order's agent is fixed).
void FocaEmCadeia(std::initializer_list<TWinControl*> controles)
{
    // A null entry also ends the walk, so the controls after it are never tried.
    for (TWinControl* controle : controles) {
        if (controle == nullptr || !controle->CanFocus() || FocaPrimeiroQueAceite({controle}) != nullptr) {
            return;
        }
    }
}

}  // namespace

// ---- The header dataset's events

void TF_DigitacaoPedido::MainTableAfterInsert(TDataSet* DataSet)
{
    {
        // A row that could not be numbered or filled is given up, not left half made.
        const TScopeFail desiste([DataSet] { DataSet->Cancel(); });
        // Only a fully filled row reaches the two alerts below: an exception leaves through the
        // guard, cancelling the insert, and the alerts are skipped.
        preencheNovoPedido(DataSet);
    }
    verificaPedidoPedentes();
    verificaPedidoEntregaFutura();
}

void TF_DigitacaoPedido::preencheNovoPedido(TDataSet* DataSet)
{
    vCodigoIndiceDolar = 0;
    Log.clear();
    const Variant empresa = ComboEmpresa->KeyValue();
    // The order number's sequence is set per company in the parameters; when none is set the
    // default sequence is used.
    std::string sequencia = VarToStr(BuscaValor("KAVRO_VEN.PARAMETROS", "sq_pedido", "CODIGO_EMPRESA", "", empresa));
    if (sequencia.empty()) {
        sequencia = "Kavro_Ven.SQ_Pedido";
    }
    vExibirQtdeNegociadaMixProduto = false;
    vQtdeNegociadaPorItem = false;
    // The same number also becomes the order's text number: 1234 is stored as "1234" in
    // NUMERO_PEDIDO.
    const double sequencial = ProximoSequencial(sequencia);
    DataSet->FieldByName("SEQUENCIAL_PEDIDO")->SetAsFloat(sequencial);
    DataSet->FieldByName("CODIGO_EMPRESA")->SetValue(empresa);
    DataSet->FieldByName("USUARIO_DIGITACAO")->SetAsString(UsuarioBanco());
    // RegVenda gives "0" unless the search combo is on index 6 with text. Text that is not a
    // number makes StrToInt throw, which cancels the new row.
    DataSet->FieldByName("SEQUENCIAL_REGIAO_VENDA")->SetAsInteger(StrToInt(RegVenda()));
    const std::string equipe = Trim(EqpVenda());
    // A team is set only with filter "E" and a real team code; EqpVenda returns "0" unless the
    // combo is on index 5.
    if (vFiltro_digitacao_pedido == "E" && !equipe.empty() && equipe != "0") {
        DataSet->FieldByName("CODIGO_EQUIPE_VENDA")->SetAsString(equipe);
        DataSet->FieldByName("ID_EQUIPE_VENDA")
            ->SetValue(
                BuscaValor("KAVRO_VEN.EQUIPE_VENDA", "ID_EQUIPE_VENDA", "CODIGO_EQUIPE_VENDA", "", Variant(equipe)));
        DataSet->FieldByName("DESCRICAO_EQUIPE_VENDA")->SetAsString(lblEqpVenda->Caption());
    }
    // Server time, not the workstation's: the arrival date is its date part and the creation stamp
    // is its full text.
    const TDateTime agora = DataHoraServidor();
    const TDateTime hoje = DateOf(agora);
    DataSet->FieldByName("MERCADO")->SetAsString("I");
    DataSet->FieldByName("SITUACAO")->SetAsString("A");
    DataSet->FieldByName("DATA_CHEGADA")->SetAsDateTime(hoje);
    DataSet->FieldByName("CRIACAO")->SetAsString(FormatDateTime("dd/mm/yyyy hh:nn:ss", agora));
    const TDateTime inicio = DateOf(Data->Date());
    // The emission date is the later of the picked date and today: a picked date of yesterday
    // gives today, one of next week stays.
    DataSet->FieldByName("DATA_EMISSAO")->SetAsDateTime(inicio > hoje ? inicio : hoje);
    DataSet->FieldByName("PERCENTUAL_FATURAMENTO")->SetAsString("0");
    DataSet->FieldByName("PERCENTUAL_RECEBIMENTO")->SetAsString("0");
    DataSet->FieldByName("NUMERO_PEDIDO")->SetAsString(FloatToStr(sequencial));
    DataSet->FieldByName("ORDEM_CARREGAMENTO")->SetAsInteger(0);
    DataSet->FieldByName("REGIAO_VENDA")->SetAsString(lbRegiaoVenda->Caption());
    DataSet->FieldByName("TIPO_FRETE")->SetAsString("C");
    for (const char* campo : {"DESCONTO_PROMOCIONAL", "DESCONTO_ESPECIAL", "DESCONTO_DUPLICATA", "PEDIDO_PLATAFORMA",
                              "VALOR_FRETE", "DISTRIBUICAO_REDE", "FECHADO", "COBRAR_FRETE_VENDA", "REENTREGA"}) {
        DataSet->FieldByName(campo)->SetAsInteger(0);
    }
    DataSet->FieldByName("SITUACAO_PED")->SetAsString("Incompleto");
    DataSet->FieldByName("CODIGO_MODALIDADE_FRETE")
        ->SetValue(Q_Empresa->FieldByName("CODIGO_MODALIDADE_FRETE")->Value());
    DataSet->FieldByName("DESCRICAO_CARTAO_SITUACAO")->SetAsString("Aguardando geração do link.");
    // An order re-invoiced from a bulletin ("BO") starts with its client, when a positive client
    // code is set, and is marked with origin "R".
    if (origem == "BO" && CODIGO_CLIENTE_REFATURAMENTO > 0) {
        DataSet->FieldByName("CODIGO_ENTIDADE_CLIENTE")->SetAsFloat(CODIGO_CLIENTE_REFATURAMENTO);
    }
    MarcaOrigemRefaturamento(DataSet);
    // With numbering control on, the occurrence row is written at insert time, before the header
    // is ever posted.
    if (v_controla_numeracao_pedido == 1) {
        auto ocorrencia = NovaQuery();
        SqlInsereOcorrenciaPedido(ocorrencia->SQL());
        ocorrencia->ParamByName("sequencial_pedido")->SetAsFloat(sequencial);
        ocorrencia->ParamByName("codigo_empresa")->SetValue(empresa);
        ocorrencia->ParamByName("usuario")->SetAsString(UsuarioBanco());
        ocorrencia->ExecSQL();
    }
}

void TF_DigitacaoPedido::MainTableNewRecord(TDataSet* /*DataSet*/)
{
    // Without an open order form (a row inserted by other code) there is no agent field to enable.
    if (TDigitacaoPedidoCabecalho* pedido = CabecalhoPedido(); pedido != nullptr && pedido->DBEdit1 != nullptr) {
        pedido->DBEdit1->SetEnabled(true);
    }
}

void TF_DigitacaoPedido::MainTableBeforeEdit(TDataSet* /*DataSet*/)
{
    // Clearing the selection flag on every edit makes that edit's post go through the header
    // validation.
    vSelecao = false;
}

void TF_DigitacaoPedido::MainTableBeforePost(TDataSet* DataSet)
{
    // Validation is skipped while a selection mark is being posted or while saving without
    // validation is requested.
    if (vSelecao || !validarGravacaoPedido) {
        return;
    }
    TValidacaoCabecalhoPedido(*this, *DataSet).Executa();
}

void TF_DigitacaoPedido::MainTableAfterPost(TDataSet* DataSet)
{
    // A selection post only resets the two flags. A save without validation returns early, leaving
    // vValidouDuplicidadePedido as it was.
    if (!vSelecao) {
        if (!validarGravacaoPedido) {
            return;
        }
        TF_EntryGrid5::MainTableAfterPost(DataSet);
        ajustaBotaoAltera();
        TDigitacaoPedidoCabecalho* pedido = CabecalhoPedido();
        if (pedido != nullptr) {
            // A stored order keeps its price table.
            pedido->DBEdit5->SetEnabled(false);
            pedido->DBEdit5->SetColor(clBtnFace);
            pedido->B_TabelaPreco->SetEnabled(false);
            // With the box checked, delivery must fall between emission and the limit. For
            // example, "5" calendar days from emission on the 10th gives a limit of the 15th, so
            // the 16th is refused. A delivery before the emission date is refused too. A
            // non-numeric parameter counts as 0, so the limit is the emission date itself.
            if (pedido->CheckBox1->Checked()) {
                const std::string dias = Q_Parametros->FieldByName("dias_maximo_entrega")->AsString();
                const bool uteis = Q_Parametros->FieldByName("tipo_dias_maximo_entrega")->AsString() == "U";
                const TDateTime emissao = DataSet->FieldByName("DATA_EMISSAO")->AsDateTime();
                const TDateTime entrega = DataSet->FieldByName("DATA_ENTREGA")->AsDateTime();
                const int quantidade = StrToIntDef(dias, 0);
                const TDateTime limite = uteis ? SomaDiasUteis(quantidade, emissao) : emissao + quantidade;
                if (entrega > limite || emissao > entrega) {
                    Recusa("Data de Entrega ultrapassou o limite permitido de " + dias + " dias" +
                               (uteis ? " úteis" : "") +
                               "! Verificar o Parametro \"Dias Máximo Entrega\" nos cadastro de Parametro "
                               "Comercial!",
                           mtError);
                }
            } else {
                FocaEmCadeia(
                    {pedido->DBEdit1, pedido->dbEquipeVenda, pedido->Panel_AgenteCliente, pedido->PageControl1});
            }
        }
    }
    vSelecao = false;
    vValidouDuplicidadePedido = false;
}

// Each step asks for the extended due date of the day after the current one, starting from Inicio.
// Two steps chain two lookups; zero steps return Inicio unchanged.
TDateTime TF_DigitacaoPedido::SomaDiasUteis(int Quantidade, TDateTime Inicio)
{
    TDateTime data = Inicio;
    for (int i = 0; i < Quantidade; ++i) {
        auto q = NovaQuery();
        SqlVencimentoProrrogado(q->SQL());
        q->ParamByName("codigo_empresa")->SetValue(MainTable->FieldByName("codigo_empresa")->Value());
        q->ParamByName("data")->SetAsDateTime(data + 1);
        q->Open();
        data = q->FieldByName("data")->AsDateTime();
    }
    return data;
}

// The order's old reservation is always removed first, so clearing or zeroing the number just
// releases it. A number in use elsewhere gives a reason other than "0". An empty result reads as
// "0", meaning the number is free. The new reservation then names the order in its reason text.
void TF_DigitacaoPedido::geraRegistroNumeroReservado()
{
    const Variant pedido = MainTable->FieldByName("SEQUENCIAL_PEDIDO")->Value();
    auto exclui = NovaQuery();
    SqlExcluiNumeroReservado(exclui->SQL());
    exclui->ParamByName("sequencial_pedido")->SetValue(pedido);
    exclui->ExecSQL();
    TField* numero = MainTable->FieldByName("NUMERO_RESERVADO_NOTA");
    if (numero->IsNull() || numero->AsFloat() == 0) {
        return;
    }
    auto outro = NovaQuery();
    SqlNumeroReservadoOutroPedido(outro->SQL());
    outro->ParamByName("serie")->SetValue(MainTable->FieldByName("SERIE_RESERVADO_NOTA")->Value());
    outro->ParamByName("numero")->SetValue(numero->Value());
    outro->ParamByName("sequencial_pedido")->SetValue(pedido);
    outro->Open();
    const std::string motivo = outro->IsEmpty() ? "0" : outro->FieldByName("motivo")->AsString();
    if (motivo != "0") {
        Recusa("Numeração de Nota Fiscal Reservada não permitida! " + motivo + "! Verifique!", mtWarning);
    }
    auto insere = NovaQuery();
    SqlInsereNumeroReservado(insere->SQL());
    insere->ParamByName("serie")->SetValue(MainTable->FieldByName("SERIE_RESERVADO_NOTA")->Value());
    insere->ParamByName("numero")->SetValue(numero->Value());
    insere->ParamByName("motivo")->SetAsString("Numeração Reservada para o Pedido " + VarToStr(pedido));
    insere->ParamByName("codigo_empresa")->SetValue(MainTable->FieldByName("CODIGO_EMPRESA")->Value());
    insere->ParamByName("sequencial_pedido")->SetValue(pedido);
    insere->ExecSQL();
}

void TF_DigitacaoPedido::MainTableBeforeDelete(TDataSet* DataSet)
{
    auto exclui = NovaQuery();
    SqlExcluiInutilizacaoPedido(exclui->SQL());
    // Deletes the order's rows written by SqlExcluiInutilizacaoPedido before the header row itself
    // goes.
    exclui->ParamByName("sequencial_pedido")->SetValue(DataSet->FieldByName("SEQUENCIAL_PEDIDO")->Value());
    exclui->ExecSQL();
}

void TF_DigitacaoPedido::Registra_Log_Kavro(std::string& Log, const std::string& Action, const std::string& Form)
{
    // With auditing off, nothing is written and Log is not cleared, so its text stays for the next
    // call.
    if (VarToStr(ParametroSistema("ativa_log_auditoria")) != "1") {
        return;
    }
    auto bloco = NovaQuery();
    SqlLogAuditoria(bloco->SQL());
    bloco->ParamByName("FORM")->SetAsString(Form);
    bloco->ParamByName("ACTION")->SetAsString(Action);
    bloco->ParamByName("OBSERVACAO")->SetAsString(Log);
    bloco->ExecSQL();
    Log.clear();
}

void TF_DigitacaoPedido::MainTableAfterCancel(TDataSet* /*DataSet*/)
{
    // Leaves no observation half edited once the header's changes are cancelled.
    if (Q_Observacoes->Active() && (Q_Observacoes->State() == dsEdit || Q_Observacoes->State() == dsInsert)) {
        Q_Observacoes->Cancel();
    }
}

void TF_DigitacaoPedido::MainTableAfterScroll(TDataSet* /*DataSet*/) {}

void TF_DigitacaoPedido::MainTableAfterOpen(TDataSet* DataSet)
{
    TF_EntryGrid5::MainTableAfterOpen(DataSet);
    // A print mark is the screen's own: posting it leaves nothing for the next save to write.
    DataSet->FieldByName("SELECIONA")->SetProviderFlags({});
    // The promotional discount shows six decimals; the other three fields show two.
    DataSet->FieldByName("DESCONTO_PROMOCIONAL")->SetDisplayFormat(",0.000000");
    for (const char* campo : {"DESCONTO_ESPECIAL", "DESCONTO_DUPLICATA", "VALOR_FRETE"}) {
        DataSet->FieldByName(campo)->SetDisplayFormat(",0.00");
    }
    CarregaItensPedidosListados();
    // The base enabled "&Altera" for any listed order; the first one may be a contract's.
    ajustaBotaoAltera();
}

void TF_DigitacaoPedido::Q_ObservacoesAfterPost(TDataSet* /*DataSet*/)
{
    // Each posted observation is applied at once.
    Q_Observacoes->ApplyUpdates();
}

void TF_DigitacaoPedido::MarcaOrigemRefaturamento(TDataSet* DataSet)
{
    if (origem == "BO") {
        DataSet->FieldByName("ORIGEM")->SetAsString("R");
    }
}

std::string TF_DigitacaoPedido::EqpVenda() const
{
    // Only with the search combo on index 5 is its trimmed text the team; otherwise "0", the value
    // preencheNovoPedido treats as no team.
    if (ComboCampo->ItemIndex() == 5) {
        return Trim(Word_Search->Text());
    }
    return "0";
}

std::string TF_DigitacaoPedido::RegVenda() const
{
    // Only index 6 with non-empty text gives the region; otherwise "0". The text is checked before
    // trimming.
    if (ComboCampo->ItemIndex() == 6 && !Word_Search->Text().empty()) {
        return Trim(Word_Search->Text());
    }
    return "0";
}

// ---- Alerts when a new order starts

void TF_DigitacaoPedido::verificaPedidoPedentes()
{
    // The pending-order alert appears only when parameter EMITIR_ALERTA_PEDIDO_PENDENTE is 1 and
    // earlier pending orders exist. With automatic cancelling on, the message adds the day count
    // read from the first pending row.
    if (!Q_Parametros->Active()) {
        Q_Parametros->Open();
    }
    if (Q_Parametros->FieldByName("EMITIR_ALERTA_PEDIDO_PENDENTE")->AsInteger() != 1) {
        return;
    }
    auto pendentes = NovaQuery();
    SqlPedidosPendentesAnteriores(pendentes->SQL());
    pendentes->ParamByName("CODIGO_EMPRESA")->SetValue(Q_Empresa->FieldByName("CODIGO_EMPRESA")->Value());
    pendentes->Open();
    if (pendentes->IsEmpty()) {
        return;
    }
    std::string texto =
        "Atenção! Existem pedidos pendentes digitados em dias anteriores, verifique para atualizar as infromações.";
    if (Q_Parametros->FieldByName("CANCELAR_AUT_PEDIDOS")->AsInteger() == 1) {
        texto += " Não havendo atualizações o pedido será cancelado em " +
                 pendentes->FieldByName("DIAS_CANCELAMENTO_AUTOMATICO")->AsString() + " dias!";
    }
    MessageDlg(texto, mtWarning, {mbOK}, 0);
}

void TF_DigitacaoPedido::verificaPedidoEntregaFutura()
{
    if (!Q_Parametros->Active()) {
        Q_Parametros->Open();
    }
    // Shown only when the parameter is on and the count query returns more than zero earlier
    // orders with a future delivery date.
    if (Q_Parametros->FieldByName("EMITIR_ALERT_PEDIDO_DT_FUTURA")->AsInteger() != 1) {
        return;
    }
    auto futuras = NovaQuery();
    SqlPedidosEntregaFutura(futuras->SQL());
    futuras->ParamByName("CODIGO_EMPRESA")->SetValue(Q_Empresa->FieldByName("CODIGO_EMPRESA")->Value());
    futuras->Open();
    if (futuras->FieldByName("QUANTIDADE")->AsInteger() > 0) {
        MessageDlg(
            "Atenção! Existem pedidos digitados em dias anteriores com data entrega futura, verifique os pedidos "
            "para evitar futuros problemas!",
            mtWarning, {mbOK}, 0);
    }
}
