// The loading-list registry check and its verdict.
#include "services/U_ExpedicaoNovoConsultaClienteSefaz.h"

#include <memory>

#include "db/Query.h"
#include "framework/U_Componentes.h"
#include "framework/U_FuncoesBanco.h"
#include "framework/U_FuncoesTela.h"
#include "framework/U_FuncoesTexto.h"
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"
#include "services/U_ExpedicaoLogin.h"
#include "services/U_SEFAZ.h"
#include "vcl/Dialogs.h"

TF_ExpedicaoNovoConsultaClienteSefaz* F_ExpedicaoNovoConsultaClienteSefaz = nullptr;

namespace {

// Fixed-width table: each row starts with the order and customer cells built in the loop and ends
// with one of the status texts below, which close its last two columns.
const char* const kSeparador = "+--------+-------------------------------+-----------------+------------+";
const char* const kCabecalho = "| PEDIDO | CLIENTE                       | SITUAÇÃO SEFAZ  |  BLOQUEADO |";
const char* const kHabilitado = " HABILITADO      |     NÃO    |";
const char* const kBloqueado = " BLOQUEADO       |     SIM    |";
const char* const kIsento = " ISENTO          |     NÃO    |";
const char* const kNaoConsultadoBloqueado = " NAO CONSULTADO  |     SIM    |";
const char* const kNaoConsultado = " NAO CONSULTADO  |     NÃO    |";
const char* const kConsultaAutomatica = "Consulta Automática Sefaz";

// One half of the customer selection: the order's own customer (kind 1) or the one shipped on
// behalf of (kind 2). A list without an expedition place takes part in neither, as NULL compares.
std::string Metade(int tipo)
{
    // Kind 1 takes orders whose category asks for the check (a NULL flag counts as asking); kind 2
    // takes orders whose category makes a shipment note and that name a ship-to customer. Both
    // drop customers whose entity is marked to skip the registry, keep customers without an entity
    // (the LEFT JOIN's NULL reads as 0), pad the trade name (a blank when NULL) to 22 places, and
    // give in TOTAL the row count of their own half.
    const bool remessa = tipo == 2;
    return std::string("SELECT /*PRG #9001*/ PD.SEQUENCIAL_PEDIDO, ") + (remessa ? "2" : "1") +
           " TIPO_CONSULTA, PD.CODIGO_EMPRESA, C.CODIGO_CLIENTE,\n"
           "       C.CGC, C.UF, C.TIPO_PESSOA, RPAD(NVL(C.NOME_FANTAZIA, ' '), 22) NOME_FANTASIA,\n"
           "       COUNT(*) OVER () TOTAL\n"
           "  FROM KAVRO_VEN.PEDIDO PD\n"
           "  JOIN KAVRO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = PD.SEQUENCIAL_CATEGORIA_PEDIDO\n"
           "  JOIN KAVRO_VEN.ROMANEIO RO ON RO.SEQUENCIAL_ROMANEIO = PD.SEQUENCIAL_ROMANEIO\n"
           "  JOIN KAVRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = " +
           (remessa ? "PD.CODIGO_CLIENTE_REMESSA" : "PD.CODIGO_CLIENTE") +
           "\n"
           "  LEFT JOIN KAVRO_VEN.ENTIDADE EN ON EN.ID_ENTIDADE = C.ID_ENTIDADE\n"
           " WHERE PD.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO\n" +
           (remessa ? "   AND CP.GERAR_NOTA_REMESSA = 1 AND PD.CODIGO_CLIENTE_REMESSA IS NOT NULL\n"
                    : "   AND NVL(CP.CONSULTA_SIT_CLIENTE_SEFAZ, 1) = 1\n") +
           "   AND (RO.LOCAL_EXPEDICAO <> 'M' OR (RO.LOCAL_EXPEDICAO = 'M' AND PD.LOCAL_EXPEDICAO = 'L'))\n"
           "   AND NVL(EN.IGNORAR_CONSULTA_SEFAZ, 0) <> 1\n";
}

std::string Numero(double v)
{
    // FloatToStr prints whole codes without decimals, 1234 as "1234", before AlinhaDireita with 8.
    return AlinhaDireita(FloatToStr(v), 8);
}

TCriaConsultaClienteSefaz& criaConsulta()
{
    // A function-local static, built empty on first use; while it stays empty
    // CriaConsultaClienteSefaz builds the default form.
    static TCriaConsultaClienteSefaz cria;
    return cria;
}

}  // namespace

void SetCriaConsultaClienteSefaz(TCriaConsultaClienteSefaz cria)
{
    criaConsulta() = std::move(cria);
}

// A factory set through SetCriaConsultaClienteSefaz builds the form in place of NewForm, so
// another form can be supplied.
TF_ExpedicaoNovoConsultaClienteSefaz* CriaConsultaClienteSefaz(TComponent* Owner)
{
    if (criaConsulta()) {
        return criaConsulta()(Owner);
    }
    return NewForm<TF_ExpedicaoNovoConsultaClienteSefaz>(Owner);
}

TF_ExpedicaoNovoConsultaClienteSefaz::TF_ExpedicaoNovoConsultaClienteSefaz(TComponent* owner) : TF_Single_Form5(owner)
{
    SetName("F_ExpedicaoNovoConsultaClienteSefaz");
    SetCaption("Consulta Cliente Sefaz");

    lblConsultandoRomaneio = Cria<TLabel>(this, this, "lblConsultandoRomaneio");
    lblConsultandoRomaneio->Font().SetStyle({fsBold});
    lblConsultandoRomaneio->Font().SetColor(clNavy);
    barraProgressoConsulta = Cria<TProgressBar>(this, this, "barraProgressoConsulta");
    redtResultado = Cria<TRichEdit>(this, this, "redtResultado");
    redtResultado->SetAlign(alClient);
    redtResultado->SetReadOnly(true);
    redtResultado->SetScrollBars(ssVertical);
    redtResultado->Font().SetName("Courier New");

    // The inherited handlers are kept and chained: on create and show the base runs first and then
    // this form's; on destroy this form frees F_SEFAZ before the base runs. Activation is replaced
    // outright.
    auto baseCreate = OnCreate;
    OnCreate = [this, baseCreate](TObject* s) {
        baseCreate(s);
        FormCreate(s);
    };
    auto baseDestroy = OnDestroy;
    OnDestroy = [this, baseDestroy](TObject* s) {
        FormDestroy(s);
        baseDestroy(s);
    };
    auto baseShow = OnShow;
    OnShow = [this, baseShow](TObject* s) {
        baseShow(s);
        FormShow(s);
    };
    OnActivate = [this](TObject* s) { FormActivate(s); };
}

TF_ExpedicaoNovoConsultaClienteSefaz::~TF_ExpedicaoNovoConsultaClienteSefaz() = default;

void TF_ExpedicaoNovoConsultaClienteSefaz::FormCreate(TObject* /*Sender*/)
{
    // Owned by this form and freed in FormDestroy, which also nulls the pointer so a second call
    // does nothing.
    F_SEFAZ = NewForm<TF_SEFAZ>(this);
}

void TF_ExpedicaoNovoConsultaClienteSefaz::FormDestroy(TObject* /*Sender*/)
{
    if (F_SEFAZ != nullptr) {
        F_SEFAZ->Free();
        F_SEFAZ = nullptr;
    }
}

void TF_ExpedicaoNovoConsultaClienteSefaz::FormShow(TObject* /*Sender*/)
{
    // Cleared at every showing, so the next activation runs the check again on an empty result.
    consultou_ = false;
    LimpaResultado();
}

void TF_ExpedicaoNovoConsultaClienteSefaz::FormActivate(TObject* /*Sender*/)
{
    // Activation comes back after every dialog over the form; the check is made once per showing.
    if (consultou_) {
        return;
    }
    consultou_ = true;
    executaConsultaSefaz();
}

void TF_ExpedicaoNovoConsultaClienteSefaz::LimpaResultado()
{
    barraProgressoConsulta->SetPosition(0);
    lblConsultandoRomaneio->SetCaption("");
    redtResultado->Clear();
}

void TF_ExpedicaoNovoConsultaClienteSefaz::AdicionaLinhaResultado(const std::string& texto, TColor cor,
                                                                  TFontStyles estilo)
{
    // The caret goes to the end first so the colour and style apply to the line being added.
    redtResultado->SetSelStart(Length(redtResultado->Text()));
    redtResultado->SelAttributes().Color = cor;
    redtResultado->SelAttributes().Style = estilo;
    redtResultado->Lines().Add(texto);
}

void TF_ExpedicaoNovoConsultaClienteSefaz::gerenciaConsultaClienteSefaz(double romaneio)
{
    // Kept for executaConsultaSefaz, which the first activation of the modal form runs.
    romaneioConsulta = romaneio;
    if (RomaneioExigeConsulta(romaneio)) {
        ShowModal();
    } else {
        // No order asks for the check: the verdict is not blocked with none unconsulted, the form
        // is not shown, and sMsg is left as it was.
        bloqueado = false;
        qtdeNaoConsultado = 0;
    }
}

void TF_ExpedicaoNovoConsultaClienteSefaz::executaConsultaSefaz()
{
    ConsultaClientesRomaneio(romaneioConsulta);
}

bool TF_ExpedicaoNovoConsultaClienteSefaz::RomaneioExigeConsulta(double romaneio)
{
    // Sums each order's flag with NULL as 1: flags NULL and 0 give 1, so the form is shown; flags
    // all 0 give 0 and it is not.
    auto q = NovaQuery(
        "SELECT SUM(NVL(CP.CONSULTA_SIT_CLIENTE_SEFAZ, 1)) QTDE FROM KAVRO_VEN.PEDIDO PD, KAVRO_VEN.CATEGORIA_PEDIDO "
        "CP "
        "WHERE PD.SEQUENCIAL_CATEGORIA_PEDIDO = CP.SEQUENCIAL_CATEGORIA_PEDIDO AND PD.SEQUENCIAL_ROMANEIO = "
        ":SEQUENCIAL_ROMANEIO");
    q->ParamByName("SEQUENCIAL_ROMANEIO")->SetAsFloat(romaneio);
    q->Open();
    return !q->IsEmpty() && q->Fields(0)->AsFloat() > 0;
}

std::string TF_ExpedicaoNovoConsultaClienteSefaz::UltimoBloqueioCliente(double cliente)
{
    // The stand-in takes no ROWNUM beside ORDER BY: the first row of the ordered rows is the latest.
    auto q = NovaQuery(
        "SELECT /*PRG# 9001*/ TIPO FROM KAVRO_FIN.HISTORICO_BLOQUEIO_CLIENTE WHERE CODIGO_CLIENTE = :CODIGO_CLIENTE "
        "ORDER BY DATA DESC, ID_HISTORICO_BLOQUEIO DESC");
    q->ParamByName("CODIGO_CLIENTE")->SetAsFloat(cliente);
    q->Open();
    // "N" when the customer has no history; the loop treats only "B" as blocked.
    return q->IsEmpty() ? std::string("N") : q->Fields(0)->AsString();
}

void TF_ExpedicaoNovoConsultaClienteSefaz::GravaOcorrenciaSefazRomaneio(double cliente, const std::string& cgc,
                                                                        const std::string& historico)
{
    // Whatever F_SEFAZ holds after the ConsultaCNPJ just made, since every call here follows one.
    const std::string& xml = F_SEFAZ->XMLCadastro.XML;
    auto q = NovaQuery(
        "INSERT /*PRG #9001*/ INTO KAVRO_FIN.OCORRENCIA_CLIENTE (SEQUENCIAL_OCORRENCIA_CLIENTE, CODIGO_CLIENTE, DATA,\n"
        "  DATA_CRIACAO, TIPO_CONSULTA, TIPO_OCORRENCIA, HISTORICO, USUARIO, ARQUIVO, NOME_ARQUIVO)\n"
        "VALUES (KAVRO_FIN.SQ_OCORRENCIA_CLIENTE.NEXTVAL, :CODIGO_CLIENTE, SYSDATE, SYSDATE, :TIPO_CONSULTA,\n"
        "  :TIPO_OCORRENCIA, :HISTORICO, USER, :ARQUIVO, :NOME_ARQUIVO)");
    q->ParamByName("CODIGO_CLIENTE")->SetAsFloat(cliente);
    q->ParamByName("TIPO_CONSULTA")->SetAsString("Z");
    q->ParamByName("TIPO_OCORRENCIA")->SetAsInteger(0);
    q->ParamByName("HISTORICO")->SetAsString(historico);
    // An empty text goes as NULL.
    q->ParamByName("ARQUIVO")->SetAsString(xml);
    // With an XML the file name is the CGC, today as ddmmyyyy and ".xml": CGC "11222333000144"
    // gives "11222333000144", the date, then ".xml"; without one the name is empty too.
    q->ParamByName("NOME_ARQUIVO")
        ->SetAsString(xml.empty() ? std::string() : cgc + FormatDateTime("ddmmyyyy", Date()) + ".xml");
    q->ExecSQL();
}

void TF_ExpedicaoNovoConsultaClienteSefaz::BloqueiaClienteSefazRomaneio(double cliente)
{
    auto q = NovaQuery(
        "INSERT /*PRG #9001*/ INTO KAVRO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, DATA, MOTIVO, TIPO,\n"
        "  CODIGO_CLIENTE, USUARIO, TIPO_MOTIVO)\n"
        "VALUES (KAVRO_FIN.SQ_HISTORICO_BLOQUEIO_CLIENTE.NEXTVAL, SYSDATE, :MOTIVO, :TIPO, :CODIGO_CLIENTE, USER,\n"
        "  :TIPO_MOTIVO)");
    q->ParamByName("MOTIVO")->SetAsString("NEGATIVADO - INATIVO NA SEFAZ");
    // Type "B" is what UltimoBloqueioCliente reads, so on any later list this customer is shown
    // blocked without a new consultation.
    q->ParamByName("TIPO")->SetAsString("B");
    q->ParamByName("CODIGO_CLIENTE")->SetAsFloat(cliente);
    q->ParamByName("TIPO_MOTIVO")->SetAsInteger(7);
    q->ExecSQL();
}

void TF_ExpedicaoNovoConsultaClienteSefaz::AtualizaSituacaoSefazPedido(const std::string& situacao, int tipo,
                                                                       double pedido)
{
    // DECODE writes only the column of the kind: kind 1 sets SITUACAO_SEFAZ_EXPEDICAO, kind 2
    // SITUACAO_SEFAZ_REMESSA, and the other column is set to itself.
    auto q = NovaQuery(
        "UPDATE /*PRG #9001*/ KAVRO_VEN.PEDIDO SET SITUACAO_SEFAZ_EXPEDICAO = DECODE(:TIPO,1,:SITUACAO, "
        "SITUACAO_SEFAZ_EXPEDICAO), SITUACAO_SEFAZ_REMESSA = DECODE(:TIPO,2,:SITUACAO, SITUACAO_SEFAZ_REMESSA) WHERE "
        "SEQUENCIAL_PEDIDO = :PEDIDO");
    q->ParamByName("TIPO")->SetAsInteger(tipo);
    q->ParamByName("SITUACAO")->SetAsString(situacao);
    q->ParamByName("PEDIDO")->SetAsFloat(pedido);
    q->ExecSQL();
}

void TF_ExpedicaoNovoConsultaClienteSefaz::ConsultaClientesRomaneio(double romaneio)
{
    // The verdict read after ShowModal is rebuilt from nothing at each run.
    bloqueado = false;
    qtdeNaoConsultado = 0;
    sMsg.clear();

    // sMsg follows the order the orders are met in: by order, then by kind.
    auto q = NovaQuery(Metade(1) + "UNION\n" + Metade(2) + "ORDER BY 1, 2");
    q->ParamByName("SEQUENCIAL_ROMANEIO")->SetAsFloat(romaneio);
    q->Open();
    // No selected order: the message replaces the table and the verdict stays not blocked.
    if (q->IsEmpty()) {
        redtResultado->SetText("NÃO EXISTEM PEDIDOS PARA CONSULTAR");
        return;
    }
    // The bar's maximum is the TOTAL of the first row; StepIt advances it once per row.
    barraProgressoConsulta->SetMax(q->FieldByName("TOTAL")->AsInteger());
    lblConsultandoRomaneio->SetCaption("Consultando o Romaneio... " + FloatToStr(romaneio));
    AdicionaLinhaResultado(kSeparador, clBlack, {});
    AdicionaLinhaResultado(kCabecalho, clBlack, {});
    AdicionaLinhaResultado(kSeparador, clBlack, {});
    // Marks the list blocked and adds the customer code to sMsg with a carriage return between
    // codes: customers 10 then 20 give 10, CR, 20. A customer met twice is added twice.
    auto bloqueia = [this](double cliente) {
        bloqueado = true;
        if (!sMsg.empty()) {
            sMsg += '\r';
        }
        sMsg += FloatToStr(cliente);
    };
    for (; !q->Eof(); q->Next()) {
        barraProgressoConsulta->StepIt();
        const double pedido = q->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat();
        const int tipo = q->FieldByName("TIPO_CONSULTA")->AsInteger();
        const double cliente = q->FieldByName("CODIGO_CLIENTE")->AsFloat();
        const std::string cgc = q->FieldByName("CGC")->AsString();
        std::string linha = "|";
        linha += Numero(pedido);
        linha += '|';
        linha += Numero(cliente);
        linha += '-';
        linha += q->FieldByName("NOME_FANTASIA")->AsString();
        linha += '|';
        // A customer already blocked is not consulted, and its order's registry status is left
        // unchanged.
        if (UltimoBloqueioCliente(cliente) == "B") {
            AdicionaLinhaResultado(linha + kNaoConsultadoBloqueado, clRed, {});
            bloqueia(cliente);
            continue;
        }
        // Only TIPO_PESSOA "J" is consulted; any other is marked "H" and shown enabled, with no
        // occurrence recorded.
        if (q->FieldByName("TIPO_PESSOA")->AsString() != "J") {
            AtualizaSituacaoSefazPedido("H", tipo, pedido);
            AdicionaLinhaResultado(linha + kHabilitado, clGreen, {});
            continue;
        }
        int resultado = 0;
        // A consultation that throws a std::exception records nothing, leaves the order's status
        // and the verdict as they were, and is not counted as unconsulted; other exceptions leave
        // the loop.
        try {
            resultado = F_SEFAZ->ConsultaCNPJ(q->FieldByName("CODIGO_EMPRESA")->AsFloat(), cgc,
                                              q->FieldByName("UF")->AsString());
        } catch (const std::exception&) {
            AdicionaLinhaResultado("***ERRO NA CONSULTA A SEFAZ***", clRed, {});
            continue;
        }
        switch (resultado) {
            case 0:
                GravaOcorrenciaSefazRomaneio(cliente, cgc, kConsultaAutomatica);
                AtualizaSituacaoSefazPedido("H", tipo, pedido);
                AdicionaLinhaResultado(linha + kHabilitado, clGreen, {});
                break;
            case 1:
                GravaOcorrenciaSefazRomaneio(cliente, cgc, kConsultaAutomatica);
                BloqueiaClienteSefazRomaneio(cliente);
                AtualizaSituacaoSefazPedido("B", tipo, pedido);
                AdicionaLinhaResultado(linha + kBloqueado, clRed, {});
                bloqueia(cliente);
                break;
            case -1:
                // The registry could not be asked: the check fails open.
                GravaOcorrenciaSefazRomaneio(cliente, cgc, kConsultaAutomatica);
                AtualizaSituacaoSefazPedido("H", tipo, pedido);
                AdicionaLinhaResultado(linha + kIsento, clGreen, {});
                break;
            // Any other result records the connection-problem history, status "N", and adds one to
            // qtdeNaoConsultado.
            default:
                GravaOcorrenciaSefazRomaneio(cliente, cgc,
                                             "Não foi possível efetuar a consulta na Sefaz no momento da Expedição "
                                             "por problemas com conexão na Internet.");
                AtualizaSituacaoSefazPedido("N", tipo, pedido);
                AdicionaLinhaResultado(linha + kNaoConsultado, clBlack, {});
                qtdeNaoConsultado += 1;
                break;
        }
    }
    // Closes the table; bloqueado, sMsg and qtdeNaoConsultado now hold the verdict.
    AdicionaLinhaResultado(kSeparador, clBlack, {});
}

bool TF_ExpedicaoNovoConsultaClienteSefaz::validarPedidosSemConsulta()
{
    // The permission is the libera_pedido_sem_sintegra flag of the employee whose username is the
    // trimmed session user; no row, or any value but 1, goes to Recusa.
    auto q = NovaQuery(
        " SELECT f.libera_pedido_sem_sintegra, f.username FROM kavro_rh.funcionario f WHERE username = trim(user)");
    q->Open();
    if (q->IsEmpty() || q->Fields(0)->AsInteger() != 1) {
        Recusa("Usuário sem permissão para Liberar Romaneio", mtWarning);
    }
    q->Close();
    // After the permission, the session user must prove the password again through the re-login
    // form.
    TF_ExpedicaoLogin* login = NewForm<TF_ExpedicaoLogin>(this);
    // Frees the login form on every way out, including the Abort below.
    TScopeExit libera([login] { login->Free(); });
    try {
        login->ShowModal();
    } catch (...) {
        // Any exception while the login is shown becomes Abort, the VCL's silent exception.
        Abort();
    }
    // True only when the re-login succeeded during this showing.
    return login->Conectou;
}
