// The header validation chain. Each step builds its statement line by line on a query of its own
// and binds every value taken from the header.
#include "orders/U_DigitacaoPedidoValidacao.h"

#include <memory>
#include <vector>

#include "db/Query.h"
#include "framework/U_FuncoesBanco.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoCabecalho.h"
#include "rtl/SysUtils.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBCtrls.h"
#include "vcl/WinApi.h"

namespace {

const char* const kTag = "/*PRG# 0263*/";

// Focuses the control when it can take the focus; a control that refuses is left alone.
bool Foca(TWinControl* controle)
{
    if (controle == nullptr || !controle->CanFocus()) {
        return false;
    }
    try {
        controle->SetFocus();
    } catch (const Exception&) {
        return false;
    }
    return true;
}

bool Vazio(const TField* campo)
{
    return campo->IsNull() || Trim(campo->AsString()).empty();
}

}  // namespace

TValidacaoCabecalhoPedido::TValidacaoCabecalhoPedido(TF_DigitacaoPedido& lista, TDataSet& pedido)
    : lista_(lista), pedido_(pedido), form_(CabecalhoPedido())
{}

void TValidacaoCabecalhoPedido::Recusa(const std::string& mensagem, TMsgDlgType tipo)
{
    MessageDlg(mensagem, tipo, {mbOK}, 0);
    Abort();
}

bool TValidacaoCabecalhoPedido::alterado(const char* campo) const
{
    const TField* f = pedido_.FieldByName(campo);
    return f->Value() != f->OldValue();
}

void TValidacaoCabecalhoPedido::Executa()
{
    CategoriaAtiva();
    TipoFrete();
    GruposIcmsItens();
    EnderecoEntidadeCliente();
    EnderecoCliente();
    RegiaoVenda();
    NumeroReservado();
    RegiaoPermitida();
    EquipeVenda();
    Agente();
    PedidoDuplicado();
    ClienteBloqueado();
    ClienteRemessaBloqueado();
    ClienteDoRepresentante();
}

void TValidacaoCabecalhoPedido::CategoriaAtiva()
{
    if (pedido_.State() != dsInsert && !alterado("SEQUENCIAL_CATEGORIA_PEDIDO")) {
        return;
    }
    if (!CategoriaPedidoAtiva(pedido_.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO")->AsFloat())) {
        if (form_ != nullptr) {
            Foca(form_->DBEdit3);
        }
        Abort();
    }
}

void TValidacaoCabecalhoPedido::TipoFrete()
{
    const int modalidade = pedido_.FieldByName("CODIGO_MODALIDADE_FRETE")->AsInteger();
    const bool fob = modalidade == 1 || modalidade == 2 || modalidade == 4;
    pedido_.FieldByName("TIPO_FRETE")->SetAsString(fob ? "F" : "C");
}

void TValidacaoCabecalhoPedido::GruposIcmsItens()
{
    TField* categoria = pedido_.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO");
    if (pedido_.State() != dsEdit || Vazio(categoria) || !alterado("SEQUENCIAL_CATEGORIA_PEDIDO")) {
        return;
    }
    auto itens = NovaQuery();
    TStringList& sql = itens->SQL();
    sql.Add("SELECT " + std::string(kTag) + " PR.CODIGO_PRODUTO, PR.SEQUENCIAL_PRODUTO, PR.DESCRICAO,");
    sql.Add("       GI.CODIGO_GRUPO_ICMS, PR.SEQUENCIAL_GRUPO_ICMS,");
    sql.Add("       (SELECT COUNT(*) FROM kavro_ven.item_grupo_icms IGI");
    sql.Add("         WHERE IGI.sequencial_grupo_icms = PR.SEQUENCIAL_GRUPO_ICMS");
    sql.Add("           AND IGI.destino = :destino");
    sql.Add("           AND IGI.sequencial_categoria_pedido = :categoria");
    sql.Add("           AND IGI.sequencial_produto = PR.SEQUENCIAL_PRODUTO) REGRAS");
    sql.Add("  FROM KAVRO_VEN.ITEM_PEDIDO IT");
    sql.Add("  JOIN KAVRO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO");
    sql.Add("  LEFT JOIN KAVRO_VEN.GRUPO_ICMS GI ON GI.SEQUENCIAL_GRUPO_ICMS = PR.SEQUENCIAL_GRUPO_ICMS");
    sql.Add(" WHERE IT.SEQUENCIAL_PEDIDO = :pedido");
    // Ordered by key, so that the last item read is always the same one.
    sql.Add(" ORDER BY IT.SEQUENCIAL_ITEM_PEDIDO");
    itens->ParamByName("destino")->SetValue(pedido_.FieldByName("CODIGO_REGIAO_UF")->Value());
    itens->ParamByName("categoria")->SetValue(categoria->Value());
    itens->ParamByName("pedido")->SetValue(pedido_.FieldByName("SEQUENCIAL_PEDIDO")->Value());
    itens->Open();
    std::string faltando;
    std::string grupo;
    while (!itens->Eof()) {
        grupo = itens->FieldByName("CODIGO_GRUPO_ICMS")->AsString();
        if (itens->FieldByName("REGRAS")->AsInteger() == 0) {
            if (!faltando.empty()) {
                faltando += '\r';
            }
            faltando += itens->FieldByName("CODIGO_PRODUTO")->AsString();
            faltando += ' ';
            faltando += Copy(itens->FieldByName("DESCRICAO")->AsString(), 1, 20);
        }
        itens->Next();
    }
    if (faltando.empty()) {
        return;
    }
    Application->MessageBox(
        "Operação cancelada! Os seguintes itens não possuem grupo de icms informado para a "
        "categoria " +
            categoria->AsString() + " e destino " + pedido_.FieldByName("CODIGO_REGIAO_UF")->AsString() + "\r" +
            "Grupo ICMS: " + grupo + "\r" + "Produtos: " + "\r" + faltando,
        lista_.Caption(), MB_ICONWARNING);
    Abort();
}

void TValidacaoCabecalhoPedido::verificaEndereco(const std::string& origem, const char* semCep, const char* semCidade)
{
    if (Vazio(pedido_.FieldByName("CODIGO_CLIENTE"))) {
        return;
    }
    auto endereco = NovaQuery();
    TStringList& sql = endereco->SQL();
    sql.Add("SELECT " + std::string(kTag) + " " + origem + ".CEP, CIDADE.ID_CIDADE, CIDADE.DESCRICAO,");
    sql.Add("       CIDADE.CODIGO_MUNICIPIO_IBGE");
    if (origem == "E") {
        // The client's entity, found through the client's own key.
        sql.Add("  FROM KAVRO_VEN.ENTIDADE E");
        sql.Add("  JOIN KAVRO_FIN.CLIENTE CL ON CL.ID_ENTIDADE = E.ID_ENTIDADE");
    } else {
        sql.Add("  FROM KAVRO_FIN.CLIENTE CL");
    }
    sql.Add("  LEFT JOIN KAVRO_FIN.CEP CEP ON CEP.CEP = " + origem + ".CEP");
    sql.Add("  LEFT JOIN KAVRO_FIN.CIDADE CIDADE ON CIDADE.ID_CIDADE = CEP.CODIGO_CIDADE");
    sql.Add(" WHERE CL.CODIGO_CLIENTE = :cliente");
    endereco->ParamByName("cliente")->SetValue(pedido_.FieldByName("CODIGO_CLIENTE")->Value());
    endereco->Open();
    if (endereco->IsEmpty()) {
        return;
    }
    endereco->Last();
    const std::string cep = endereco->FieldByName("CEP")->AsString();
    if (cep.empty()) {
        Recusa(semCep, mtWarning);
    }
    if (Vazio(endereco->FieldByName("ID_CIDADE"))) {
        Recusa(std::string(semCidade) + "\rCEP: " + cep, mtWarning);
    }
    if (Vazio(endereco->FieldByName("CODIGO_MUNICIPIO_IBGE"))) {
        Recusa("Verifique o cadastro de cidade!\rCódigo do município no IBGE não informado!\rCidade: " +
                   endereco->FieldByName("ID_CIDADE")->AsString() + " - " +
                   endereco->FieldByName("DESCRICAO")->AsString(),
               mtWarning);
    }
}

void TValidacaoCabecalhoPedido::EnderecoEntidadeCliente()
{
    verificaEndereco("E", "Verifique o cadastro de entidade!\rCEP da entidade do cliente não informado!",
                     "Verifique o cadastro de CEP!\rCidade não informada para o CEP da entidade do cliente!");
}

void TValidacaoCabecalhoPedido::EnderecoCliente()
{
    verificaEndereco("CL", "Verifique o detalhe do cliente no cadastro de entidade!\rCEP do cliente não informado!",
                     "Verifique o cadastro de CEP!\rCidade não informada para o CEP do cliente!");
}

void TValidacaoCabecalhoPedido::RegiaoVenda()
{
    TField* regiao = pedido_.FieldByName("SEQUENCIAL_REGIAO_VENDA");
    if (!Vazio(regiao) && regiao->AsFloat() != 0) {
        return;
    }
    const Variant cadastrada = BuscaValor("KAVRO_FIN.CLIENTE", "SEQUENCIAL_REGIAO_VENDA", "CODIGO_CLIENTE", "",
                                          pedido_.FieldByName("CODIGO_CLIENTE")->Value());
    if (VarIsNull(cadastrada) || VarToStr(cadastrada).empty()) {
        Recusa(
            " Este cliente não tem uma região de venda cadastrada.\r Cadastre uma região para o cliente ou "
            "informe uma região \r na tela de seleção de pedidos.",
            mtInformation);
    }
    regiao->SetValue(cadastrada);
}

void TValidacaoCabecalhoPedido::NumeroReservado()
{
    if (form_ == nullptr || form_->pnlNumeroReservado == nullptr || !form_->pnlNumeroReservado->Visible()) {
        return;
    }
    if (pedido_.FieldByName("NUMERO_RESERVADO_NOTA")->AsFloat() > 0 &&
        Vazio(pedido_.FieldByName("SERIE_RESERVADO_NOTA"))) {
        Recusa("O Campo Número Nota  Fiscal Reservado foi preenchido e o campo série está vazio! Por Favor Verifique!",
               mtWarning);
    }
    lista_.geraRegistroNumeroReservado();
}

void TValidacaoCabecalhoPedido::RegiaoPermitida()
{
    if (lista_.vFiltro_digitacao_pedido != "R") {
        return;
    }
    if (!lista_.Q_VerificaPermissao->Active()) {
        lista_.BuscaPermissaoUsuario();
    }
    auto regiao = NovaQuery();
    TStringList& sql = regiao->SQL();
    if (lista_.Q_VerificaPermissao->FieldByName("VISUALIZAR_PEDIDOS")->AsInteger() != 0) {
        sql.Add("SELECT " + std::string(kTag) + " 1 FROM KAVRO_FIN.REGIAO_VENDA");
        sql.Add(" WHERE SEQUENCIAL_REGIAO_VENDA = :regiao");
    } else {
        sql.Add("SELECT " + std::string(kTag) + " 1 FROM KAVRO_FIN.REGIAO_USUARIO");
        sql.Add(" WHERE SEQUENCIAL_REGIAO_VENDA = :regiao AND USERNAME = USER");
    }
    regiao->ParamByName("regiao")->SetValue(pedido_.FieldByName("SEQUENCIAL_REGIAO_VENDA")->Value());
    regiao->Open();
    if (regiao->IsEmpty()) {
        Recusa("Região de Venda não permitida para o usuário! ", mtError);
    }
}

void TValidacaoCabecalhoPedido::EquipeVenda()
{
    if (lista_.vFiltro_digitacao_pedido != "E") {
        pedido_.FieldByName("ID_EQUIPE_VENDA")->Clear();
        return;
    }
    const std::string codigo = Trim(pedido_.FieldByName("CODIGO_EQUIPE_VENDA")->AsString());
    if (codigo.empty()) {
        Recusa("Atenção! É Obrigatório informar a Equipe de Venda. Por favor verifique.", mtInformation);
    }
    auto equipe = NovaQuery();
    TStringList& sql = equipe->SQL();
    sql.Add("SELECT DISTINCT " + std::string(kTag) + " EV.ID_EQUIPE_VENDA, EV.DESCRICAO");
    sql.Add("  FROM KAVRO_VEN.EQUIPE_VENDA EV");
    sql.Add("  JOIN KAVRO_VEN.EQUIPE_VENDA_USUARIO EVU ON EVU.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA");
    sql.Add(" WHERE EV.CODIGO_EQUIPE_VENDA = :codigo");
    sql.Add("   AND EVU.USERNAME = USER");
    equipe->ParamByName("codigo")->SetAsString(codigo);
    equipe->Open();
    if (equipe->IsEmpty()) {
        MessageDlg("O usuário \"" + UsuarioBanco() + "\" não possui permissão de cadastro de pedidos" + "\r" +
                       "na Equipe de Venda informada ou a equipe de venda não existe." + "\r" + "\r" +
                       "Informe uma Equipe de Venda válida!",
                   mtInformation, {mbOK}, 0);
        if (form_ != nullptr) {
            Foca(form_->dbEquipeVenda);
        }
        Abort();
    }
    pedido_.FieldByName("ID_EQUIPE_VENDA")->SetValue(equipe->FieldByName("ID_EQUIPE_VENDA")->Value());
    pedido_.FieldByName("DESCRICAO_EQUIPE_VENDA")->SetValue(equipe->FieldByName("DESCRICAO")->Value());

    auto membro = NovaQuery();
    TStringList& m = membro->SQL();
    m.Add("SELECT " + std::string(kTag) + " 1");
    m.Add("  FROM kavro_fin.representante R");
    m.Add("  JOIN kavro_ven.entidade E ON E.id_entidade = R.id_entidade");
    m.Add("  JOIN kavro_ven.equipe_venda_membro M ON M.codigo_representante = R.codigo_representante");
    m.Add("  JOIN kavro_ven.equipe_venda EV ON EV.id_equipe_venda = M.id_equipe_venda");
    m.Add("  JOIN kavro_ven.equipe_venda_usuario EVU ON EVU.id_equipe_venda = EV.id_equipe_venda");
    m.Add(" WHERE E.codigo_entidade = :agente");
    m.Add("   AND TO_CHAR(EV.codigo_equipe_venda) = :codigo");
    m.Add("   AND EVU.username = USER");
    membro->ParamByName("agente")->SetValue(pedido_.FieldByName("CODIGO_ENTIDADE_REPRESENTANTE")->Value());
    membro->ParamByName("codigo")->SetAsString(codigo);
    membro->Open();
    if (membro->IsEmpty()) {
        MessageDlg("Este representante não existe ou não está relacionado\rcom a Equipe de Venda informada !",
                   mtWarning, {mbOK}, 0);
        if (form_ != nullptr && !Foca(form_->DBEdit1)) {
            Foca(form_->PageControl1);
        }
        Abort();
    }
}

void TValidacaoCabecalhoPedido::Agente()
{
    lista_.codigo_agente = pedido_.FieldByName("CODIGO_REPRESENTANTE")->AsFloat();
}

void TValidacaoCabecalhoPedido::PedidoDuplicado()
{
    if (lista_.Q_Parametros->FieldByName("VALIDAR_DUPLICIDADE_PEDIDO")->AsInteger() != 1) {
        return;
    }
    auto duplicado = NovaQuery();
    TStringList& sql = duplicado->SQL();
    sql.Add("SELECT " + std::string(kTag) + " NVL(DATA_EMISSAO, DATA_CRIACAO) DATA_EMISSAO, DATA_ENTREGA");
    sql.Add("  FROM KAVRO_VEN.PEDIDO");
    sql.Add(" WHERE SITUACAO IN ('E', 'A')");
    sql.Add("   AND SEQUENCIAL_ROMANEIO IS NULL");
    sql.Add("   AND CODIGO_EMPRESA = :empresa");
    sql.Add("   AND CODIGO_CLIENTE = :cliente");
    sql.Add("   AND SEQUENCIAL_PEDIDO <> :pedido");
    sql.Add("   AND DATA_ENTREGA = :entrega");
    duplicado->ParamByName("empresa")->SetValue(lista_.Q_Empresa->FieldByName("CODIGO_EMPRESA")->Value());
    duplicado->ParamByName("cliente")->SetValue(pedido_.FieldByName("CODIGO_CLIENTE")->Value());
    duplicado->ParamByName("pedido")->SetValue(pedido_.FieldByName("SEQUENCIAL_PEDIDO")->Value());
    // No delivery date is the zero date, which no order carries.
    duplicado->ParamByName("entrega")->SetAsDateTime(pedido_.FieldByName("DATA_ENTREGA")->AsDateTime());
    duplicado->Open();
    if (duplicado->IsEmpty()) {
        return;
    }
    if (lista_.vValidouDuplicidadePedido) {
        if (form_ != nullptr && form_->GravandoPedido) {
            form_->CancelaPedido();
            form_->FechaPedido();
        }
        Abort();
    }
    const std::string pergunta =
        "Esse cliente já possui pedido para a entrega no dia " +
        DateToStr(duplicado->FieldByName("DATA_ENTREGA")->AsDateTime()) + ". Este pedido foi digitado em " +
        DateTimeToStr(duplicado->FieldByName("DATA_EMISSAO")->AsDateTime()) + "! Deseja continuar?";
    if (MessageDlg(pergunta, mtConfirmation, {mbYes, mbNo}, 0) != mrYes) {
        lista_.vValidouDuplicidadePedido = true;
        Abort();
    }
}

namespace {

// TIPO and TIPO_MOTIVO of the client's latest block row: the latest DATA, then the highest key.
std::unique_ptr<TQuery> UltimoBloqueio(const Variant& cliente)
{
    auto bloqueio = NovaQuery();
    TStringList& sql = bloqueio->SQL();
    sql.Add("SELECT " + std::string(kTag) + " TIPO, TIPO_MOTIVO");
    sql.Add("  FROM KAVRO_FIN.HISTORICO_BLOQUEIO_CLIENTE");
    sql.Add(" WHERE ID_HISTORICO_BLOQUEIO =");
    sql.Add("       (SELECT MAX(H.ID_HISTORICO_BLOQUEIO) FROM KAVRO_FIN.HISTORICO_BLOQUEIO_CLIENTE H");
    sql.Add("         WHERE H.CODIGO_CLIENTE = :cliente");
    sql.Add("           AND H.DATA = (SELECT MAX(D.DATA) FROM KAVRO_FIN.HISTORICO_BLOQUEIO_CLIENTE D");
    sql.Add("                          WHERE D.CODIGO_CLIENTE = :cliente))");
    bloqueio->ParamByName("cliente")->SetValue(cliente);
    bloqueio->Open();
    return bloqueio;
}

}  // namespace

void TValidacaoCabecalhoPedido::ClienteBloqueado()
{
    if (pedido_.FieldByName("TIPO_ESPECIE_COBRANCA")->AsString() == "CT") {
        return;
    }
    auto bloqueio = UltimoBloqueio(pedido_.FieldByName("CODIGO_CLIENTE")->Value());
    if (!bloqueio->IsEmpty() && bloqueio->FieldByName("TIPO")->AsString() == "B") {
        Recusa("Não é possível realizar esta operação com um Cliente Bloqueado!", mtError);
    }
}

void TValidacaoCabecalhoPedido::ClienteRemessaBloqueado()
{
    if (pedido_.FieldByName("TIPO_ESPECIE_COBRANCA")->AsString() == "CT") {
        return;
    }
    auto bloqueio = UltimoBloqueio(pedido_.FieldByName("CODIGO_CLIENTE_REMESSA")->Value());
    if (!bloqueio->IsEmpty() && bloqueio->FieldByName("TIPO")->AsString() == "B" &&
        bloqueio->FieldByName("TIPO_MOTIVO")->AsInteger() == 7) {
        Recusa(
            "Não é possível gravar o Pedido porque o Cliente da Nota de Remessa está \"NEGATIVADO - INATIVO NA "
            "SEFAZ\"!",
            mtError);
    }
}

void TValidacaoCabecalhoPedido::ClienteDoRepresentante()
{
    auto relacao = NovaQuery();
    relacao->SQL().Add("SELECT " + std::string(kTag) + " 1 FROM KAVRO_FIN.CLIENTE_REPRESENTANTE");
    relacao->SQL().Add(" WHERE CODIGO_CLIENTE = :cliente AND CODIGO_REPRESENTANTE = :representante");
    relacao->ParamByName("cliente")->SetValue(pedido_.FieldByName("CODIGO_CLIENTE")->Value());
    relacao->ParamByName("representante")->SetValue(pedido_.FieldByName("CODIGO_REPRESENTANTE")->Value());
    relacao->Open();
    if (relacao->IsEmpty()) {
        Recusa("Esse Cliente não é deste Representante!", mtError);
    }
}
