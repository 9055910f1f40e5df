// The header validation chain. Each step builds its statement line by line on a query of its own
// and binds every value taken from the header.
#include "orders/U_DigitacaoPedidoValidacao.h"

#include <memory>
#include <vector>

#include "db/Query.h"
#include "framework/U_FuncoesBanco.h"
#include "framework/U_FuncoesTela.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoCabecalho.h"
#include "rtl/SysUtils.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBCtrls.h"
#include "vcl/StdCtrls.h"
#include "vcl/WinApi.h"

namespace {

// Written right after the first keyword of every statement this chain builds, except
// CondicaoDaTabela, which carries its own tag.
const char* const kTag = "/*PRG# 0263*/";

// A null field and a field holding only blanks are both empty.
bool Vazio(const TField* campo)
{
    return campo->IsNull() || Trim(campo->AsString()).empty();
}

}  // namespace

// form_ is whatever CabecalhoPedido returns and may be nullptr. The steps that touch header
// controls test it before use.
TValidacaoCabecalhoPedido::TValidacaoCabecalhoPedido(TF_DigitacaoPedido& lista, TDataSet& pedido)
    : lista_(lista), pedido_(pedido), form_(CabecalhoPedido())
{}

bool TValidacaoCabecalhoPedido::alterado(const char* campo) const
{
    // True when the field's current value differs from the value read from the database.
    const TField* f = pedido_.FieldByName(campo);
    return f->Value() != f->OldValue();
}

// Later steps read fields that earlier steps fill, so the order matters. RegiaoVenda fills the
// region that RegiaoPermitida, RegrasRegiao and SetorVenda use. TabelaPreco fills the table key
// that TabelaBloqueada and TabelaDoAgente check. CondicaoPagamento fills the condition key bound
// by CondicaoDoCliente, ParcelasCondicao, CondicaoDaTabela, EspecieCobranca and CondicaoDesconto.
// CategoriaPedido sets retornoBeneficiamento_ for ClienteDoAgente.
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
    TabelaPreco();
    TabelaBloqueada();
    TabelaDoAgente();
    CondicaoPagamento();
    CondicaoDoCliente();
    ParcelasCondicao();
    CondicaoDaTabela();
    EspecieCobranca();
    RegrasRegiao();
    CategoriaPedido();
    ClienteDoAgente();
    CategoriaEmExpedicao();
    Credito();
    Descontos();
    LocalEntrega();
    SecaoComercial();
    Suframa();
    PedidoAgrupado();
    PedidoFaturado();
    PortoExportacao();
    SituacaoCadastroCliente();
    SituacaoCadastroClienteRemessa();
    OrigemRefaturamento();
    CondicaoDesconto();
    NotaDevolucao();
    SetorVenda();
    DistribuicaoRede();
    DataEntregaObrigatoria();
    ClienteAtivo();
    AgenteAtivo();
    CobrancaFrete();
}

void TValidacaoCabecalhoPedido::CategoriaAtiva()
{
    // Checked only for a new order or a changed category. An inactive category aborts the save,
    // putting the focus on the category edit when the header form is open.
    if (pedido_.State() != dsInsert && !alterado("SEQUENCIAL_CATEGORIA_PEDIDO")) {
        return;
    }
    if (!CategoriaPedidoAtiva(pedido_.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO")->AsFloat())) {
        if (form_ != nullptr) {
            FocaPrimeiroQueAceite({form_->DBEdit3});
        }
        Abort();
    }
}

void TValidacaoCabecalhoPedido::TipoFrete()
{
    // Modalities 1, 2 and 4 make the freight "F"; every other modality, 0 and 3 included, makes it
    // "C". Example: modality 3 gives "C".
    const int modalidade = pedido_.FieldByName("CODIGO_MODALIDADE_FRETE")->AsInteger();
    const bool fob = modalidade == 1 || modalidade == 2 || modalidade == 4;
    pedido_.FieldByName("TIPO_FRETE")->SetAsString(fob ? "F" : "C");
}

void TValidacaoCabecalhoPedido::GruposIcmsItens()
{
    TField* categoria = pedido_.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO");
    // Only an order in edit whose category changed to a non-empty value is checked. Inserts and
    // unchanged categories return at once.
    if (pedido_.State() != dsEdit || Vazio(categoria) || !alterado("SEQUENCIAL_CATEGORIA_PEDIDO")) {
        return;
    }
    auto itens = NovaQuery();
    TStringList& sql = itens->SQL();
    sql.Add("SELECT " + std::string(kTag) + " PR.CODIGO_PRODUTO, PR.SEQUENCIAL_PRODUTO, PR.DESCRICAO,");
    sql.Add("       GI.CODIGO_GRUPO_ICMS, PR.SEQUENCIAL_GRUPO_ICMS,");
    // REGRAS counts the item_grupo_icms rules for the item's product and group, the order's
    // CODIGO_REGIAO_UF as destination, and the new category. A count of 0 means the item has no
    // rule.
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
        // grupo ends up holding the group of the last item read, whether or not that item has
        // rules, and that is the group the message shows.
        grupo = itens->FieldByName("CODIGO_GRUPO_ICMS")->AsString();
        if (itens->FieldByName("REGRAS")->AsInteger() == 0) {
            if (!faltando.empty()) {
                faltando += '\r';
            }
            faltando += itens->FieldByName("CODIGO_PRODUTO")->AsString();
            faltando += ' ';
            // Each item without rules adds its code and the first 20 characters of its
            // description, one item per line separated by carriage returns.
            faltando += Copy(itens->FieldByName("DESCRICAO")->AsString(), 1, 20);
        }
        itens->Next();
    }
    if (faltando.empty()) {
        return;
    }
    Recusa(
        "Operação cancelada! Os seguintes itens não possuem grupo de icms informado para a "
        "categoria " +
            categoria->AsString() + " e destino " + pedido_.FieldByName("CODIGO_REGIAO_UF")->AsString() + "\r" +
            "Grupo ICMS: " + grupo + "\r" + "Produtos: " + "\r" + faltando,
        lista_.Caption(), MB_ICONWARNING);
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
    // No client, or no row found, returns without a message. With several rows, the last one is
    // the one checked.
    if (endereco->IsEmpty()) {
        return;
    }
    endereco->Last();
    const std::string cep = endereco->FieldByName("CEP")->AsString();
    // Three checks in order: a CEP, then a city for that CEP, then the city's IBGE municipality
    // code. Each has its own message.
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
    // A region that is already filled and not 0 is kept; otherwise the client's registered region
    // is copied in.
    TField* regiao = pedido_.FieldByName("SEQUENCIAL_REGIAO_VENDA");
    if (!Vazio(regiao) && regiao->AsFloat() != 0) {
        return;
    }
    const Variant cadastrada = BuscaValor("KAVRO_FIN.CLIENTE", "SEQUENCIAL_REGIAO_VENDA", "CODIGO_CLIENTE", "",
                                          pedido_.FieldByName("CODIGO_CLIENTE")->Value());
    // A client with no registered region gets the information message. The assignment below sets
    // the field to whatever BuscaValor returned.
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
    // Runs only while the header shows the reserved-number panel. A number above 0 needs a series,
    // and then the list form generates the reservation record.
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
    // Applies only when order entry is filtered by region ("R").
    if (lista_.vFiltro_digitacao_pedido != "R") {
        return;
    }
    // Permissions are loaded if not yet open, because VISUALIZAR_PEDIDOS decides which table the
    // region is checked against.
    if (!lista_.Q_VerificaPermissao->Active()) {
        lista_.BuscaPermissaoUsuario();
    }
    auto regiao = NovaQuery();
    TStringList& sql = regiao->SQL();
    // A user who sees all orders may use any existing region. Any other user may use only a region
    // listed in REGIAO_USUARIO for the connected database USER.
    if (lista_.Q_VerificaPermissao->FieldByName("VISUALIZAR_PEDIDOS")->AsInteger() != 0) {
        sql.Add("SELECT " + std::string(kTag) + " 1 FROM KAVRO_FIN.REGIAO_VENDA");
        sql.Add(" WHERE SEQUENCIAL_REGIAO_VENDA = :regiao");
    } else {
        sql.Add("SELECT " + std::string(kTag) + " 1 FROM KAVRO_FIN.REGIAO_USUARIO");
        sql.Add(" WHERE SEQUENCIAL_REGIAO_VENDA = :regiao AND USUARIO = USER");
    }
    regiao->ParamByName("regiao")->SetValue(pedido_.FieldByName("SEQUENCIAL_REGIAO_VENDA")->Value());
    regiao->Open();
    if (regiao->IsEmpty()) {
        Recusa("Região de Venda não permitida para o usuário! ", mtError);
    }
}

void TValidacaoCabecalhoPedido::EquipeVenda()
{
    // Outside the team filter ("E"), the team id is cleared and nothing else is checked.
    if (lista_.vFiltro_digitacao_pedido != "E") {
        pedido_.FieldByName("ID_EQUIPE_VENDA")->Clear();
        return;
    }
    const std::string codigo = Trim(pedido_.FieldByName("CODIGO_EQUIPE_VENDA")->AsString());
    // The team code is required. It must then name a team the connected user is linked to, and the
    // id and description found are copied into the order.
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
        Recusa("O usuário \"" + UsuarioBanco() + "\" não possui permissão de cadastro de pedidos" + "\r" +
                   "na Equipe de Venda informada ou a equipe de venda não existe." + "\r" + "\r" +
                   "Informe uma Equipe de Venda válida!",
               mtInformation, [this] {
                   if (form_ != nullptr) {
                       FocaPrimeiroQueAceite({form_->dbEquipeVenda});
                   }
               });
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
    // The team code is bound as text, so the column is converted with TO_CHAR for the comparison.
    m.Add("   AND TO_CHAR(EV.codigo_equipe_venda) = :codigo");
    m.Add("   AND EVU.username = USER");
    // The representative's entity must be a member of that same team. A miss puts the focus on the
    // representative's edit.
    membro->ParamByName("agente")->SetValue(pedido_.FieldByName("CODIGO_ENTIDADE_REPRESENTANTE")->Value());
    membro->ParamByName("codigo")->SetAsString(codigo);
    membro->Open();
    if (membro->IsEmpty()) {
        Recusa("Este representante não existe ou não está relacionado\rcom a Equipe de Venda informada !", mtWarning,
               [this] {
                   if (form_ != nullptr) {
                       FocaPrimeiroQueAceite({form_->DBEdit1, form_->PageControl1});
                   }
               });
    }
}

void TValidacaoCabecalhoPedido::Agente()
{
    // Keeps the order's representative code on the list form.
    lista_.codigo_agente = pedido_.FieldByName("CODIGO_REPRESENTANTE")->AsFloat();
}

void TValidacaoCabecalhoPedido::PedidoDuplicado()
{
    // Runs only when the VALIDAR_DUPLICIDADE_PEDIDO parameter is 1.
    if (lista_.Q_Parametros->FieldByName("VALIDAR_DUPLICIDADE_PEDIDO")->AsInteger() != 1) {
        return;
    }
    auto duplicado = NovaQuery();
    TStringList& sql = duplicado->SQL();
    // Counts as a duplicate: another order of the same company and client, with situation E or A,
    // not yet in a romaneio, and with the same delivery date.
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
    // Once the user has declined, a later run aborts without asking again. If the header is saving
    // at that point, the order is canceled and closed first.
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
    // Any answer other than Yes sets the flag tested in the branch above, then aborts.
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
    // Orders with charging species "CT" skip the block check.
    if (pedido_.FieldByName("TIPO_ESPECIE_COBRANCA")->AsString() == "CT") {
        return;
    }
    auto bloqueio = UltimoBloqueio(pedido_.FieldByName("CODIGO_CLIENTE")->Value());
    // A client with no block history passes. Only a latest row with TIPO "B" refuses.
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
    // For the shipping client, only a block with TIPO_MOTIVO 7 refuses; other blocks pass.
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
    // The exact pair of client and representative must exist in CLIENTE_REPRESENTANTE.
    relacao->SQL().Add("SELECT " + std::string(kTag) + " 1 FROM KAVRO_FIN.CLIENTE_REPRESENTANTE");
    relacao->SQL().Add(" WHERE CODIGO_CLIENTE = :cliente AND CODIGO_REPRESENTANTE = :representante");
    relacao->ParamByName("cliente")->SetValue(pedido_.FieldByName("CODIGO_CLIENTE")->Value());
    relacao->ParamByName("representante")->SetValue(pedido_.FieldByName("CODIGO_REPRESENTANTE")->Value());
    relacao->Open();
    if (relacao->IsEmpty()) {
        Recusa("Esse Cliente não é deste Representante!", mtError);
    }
}

namespace {

// Whether the statement returns a row; each value of `binds` is bound by name.
bool Existe(const std::vector<std::string>& linhas, const std::vector<std::pair<const char*, Variant>>& binds)
{
    // Example: Existe({"SELECT 1 FROM T", " WHERE K = :k"}, {{"k", 5}}) is true when T has a row
    // with K = 5. Every name in binds must occur in the statement's text.
    auto q = NovaQuery();
    for (const std::string& linha : linhas) {
        q->SQL().Add(linha);
    }
    for (const auto& [nome, valor] : binds) {
        q->ParamByName(nome)->SetValue(valor);
    }
    q->Open();
    return !q->IsEmpty();
}

}  // namespace

void TValidacaoCabecalhoPedido::TabelaPreco()
{
    auto tabela = NovaQuery();
    tabela->SQL().Add("SELECT " + std::string(kTag) + " sequencial_tabela_preco FROM kavro_ven.tabela_preco");
    tabela->SQL().Add(" WHERE numero_tabela = :numero_tabela");
    // With decentralized price tables the number is also matched within the combo's company. That
    // line is added before binding, since :codigo_empresa exists only once it is added.
    const bool descentralizada = lista_.Q_Parametros->FieldByName("tabela_preco_descentralizada")->AsInteger() == 1;
    if (descentralizada) {
        tabela->SQL().Add("   AND codigo_empresa = :codigo_empresa");
        tabela->ParamByName("codigo_empresa")->SetValue(lista_.ComboEmpresa->KeyValue());
    }
    tabela->ParamByName("numero_tabela")->SetValue(pedido_.FieldByName("NUMERO_TABELA")->Value());
    tabela->Open();
    // A number that matches no table stores 0 as the table key.
    pedido_.FieldByName("SEQUENCIAL_TABELA_PRECO")
        ->SetAsFloat(tabela->IsEmpty() ? 0 : tabela->FieldByName("sequencial_tabela_preco")->AsFloat());
}

void TValidacaoCabecalhoPedido::TabelaBloqueada()
{
    auto ocorrencia = NovaQuery();
    TStringList& sql = ocorrencia->SQL();
    sql.Add("SELECT " + std::string(kTag) + " SITUACAO FROM KAVRO_VEN.OCORRENCIA_TABELA_PRECO O");
    sql.Add(" WHERE O.SEQUENCIAL_TABELA_PRECO = :tabela");
    // Only the occurrence with the latest DATA counts, read from the first row returned. A table
    // with no occurrence is not blocked.
    sql.Add("   AND O.DATA = (SELECT MAX(D.DATA) FROM KAVRO_VEN.OCORRENCIA_TABELA_PRECO D");
    sql.Add("                  WHERE D.SEQUENCIAL_TABELA_PRECO = :tabela)");
    ocorrencia->ParamByName("tabela")->SetValue(pedido_.FieldByName("SEQUENCIAL_TABELA_PRECO")->Value());
    ocorrencia->Open();
    if (!ocorrencia->IsEmpty() && ocorrencia->FieldByName("SITUACAO")->AsString() == "B") {
        Recusa("Não é possível realizar esta operação com uma Tabela Bloqueada!", mtError);
    }
}

void TValidacaoCabecalhoPedido::TabelaDoAgente()
{
    // Checked only while the price-table button is enabled on the header form.
    if (form_ == nullptr || form_->B_TabelaPreco == nullptr || !form_->B_TabelaPreco->Enabled()) {
        return;
    }
    const Variant tabela = pedido_.FieldByName("SEQUENCIAL_TABELA_PRECO")->Value();
    // The table passes when it is linked either to the representative or to the client.
    if (!Existe({"SELECT " + std::string(kTag) + " 1 FROM DUAL",
                 " WHERE EXISTS (SELECT 1 FROM KAVRO_VEN.TABELA_PRECO_REPRESENTANTE",
                 "                WHERE SEQUENCIAL_TABELA_PRECO = :tabela AND CODIGO_REPRESENTANTE = :representante)",
                 "    OR EXISTS (SELECT 1 FROM KAVRO_FIN.CLIENTE_TABELA_PRECO",
                 "                WHERE SEQUENCIAL_TABELA_PRECO = :tabela AND CODIGO_CLIENTE = :cliente)"},
                {{"tabela", tabela},
                 {"representante", pedido_.FieldByName("CODIGO_REPRESENTANTE")->Value()},
                 {"cliente", pedido_.FieldByName("CODIGO_CLIENTE")->Value()}})) {
        Recusa("Essa Tabela de Preço não pertence a este Representante!", mtWarning);
    }
}

void TValidacaoCabecalhoPedido::CondicaoPagamento()
{
    // Turns the typed condition code into its key, which the following condition steps bind.
    pedido_.FieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO")
        ->SetValue(BuscaValor("KAVRO_VEN.CONDICAO_PAGAMENTO", "SEQUENCIAL_CONDICAO_PAGAMENTO",
                              "CODIGO_CONDICAO_PAGAMENTO", "",
                              pedido_.FieldByName("CODIGO_CONDICAO_PAGAMENTO")->Value()));
}

void TValidacaoCabecalhoPedido::CondicaoDoCliente()
{
    // The client's situation must allow the condition for the order's company or for all companies
    // (a null company). The condition must also have installments.
    if (!Existe({"SELECT " + std::string(kTag) + " 1 FROM KAVRO_FIN.CONDICAO_SITUACAO CS",
                 "  JOIN KAVRO_FIN.CLIENTE CL ON CL.SEQUENCIAL_SITUACAO_CLIENTE = CS.SEQUENCIAL_SITUACAO_CLIENTE",
                 " WHERE CL.CODIGO_CLIENTE = :cliente", "   AND CS.SEQUENCIAL_CONDICAO_PAGAMENTO = :condicao",
                 "   AND (CS.CODIGO_EMPRESA IS NULL OR CS.CODIGO_EMPRESA = :empresa)",
                 "   AND EXISTS (SELECT 1 FROM KAVRO_VEN.Parcela_Condicao PC",
                 "                WHERE PC.SEQUENCIAL_CONDICAO_PAGAMENTO = CS.SEQUENCIAL_CONDICAO_PAGAMENTO)"},
                {{"cliente", pedido_.FieldByName("CODIGO_CLIENTE")->Value()},
                 {"condicao", pedido_.FieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO")->Value()},
                 {"empresa", pedido_.FieldByName("CODIGO_EMPRESA")->Value()}})) {
        Recusa("Esta Condição de Pagamento não é autorizada para este Cliente!", mtError);
    }
}

void TValidacaoCabecalhoPedido::ParcelasCondicao()
{
    if (!Existe({"SELECT " + std::string(kTag) + " 1 FROM KAVRO_VEN.Parcela_Condicao",
                 " WHERE SEQUENCIAL_CONDICAO_PAGAMENTO = :condicao"},
                {{"condicao", pedido_.FieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO")->Value()}})) {
        Recusa("Esta Condição de Pagamento não possui parcelas cadastradas !", mtError);
    }
}

void TValidacaoCabecalhoPedido::CondicaoDaTabela()
{
    // Decided by price type: "UN" accepts any condition, "CA" only one listed in
    // TABELA_PRECO_CONDICAO, and "CO" only one that some item price uses. Any other type fails.
    if (!Existe({"SELECT /*PRG#270*/ 1 FROM KAVRO_VEN.TABELA_PRECO T", " WHERE T.NUMERO_TABELA = :numero_tabela",
                 "   AND (T.TIPO_PRECO = 'UN'",
                 "        OR (T.TIPO_PRECO = 'CA' AND EXISTS (SELECT 1 FROM KAVRO_VEN.TABELA_PRECO_CONDICAO TC",
                 "              WHERE TC.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO",
                 "                AND TC.SEQUENCIAL_CONDICAO_PAGAMENTO = :condicao))",
                 "        OR (T.TIPO_PRECO = 'CO' AND EXISTS (SELECT 1 FROM KAVRO_VEN.ITEM_PRECO IP",
                 "              WHERE IP.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO",
                 "                AND IP.SEQUENCIAL_CONDICAO_PAGAMENTO = :condicao)))"},
                {{"numero_tabela", Variant(pedido_.FieldByName("NUMERO_TABELA")->AsFloat())},
                 {"condicao", pedido_.FieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO")->Value()}})) {
        Recusa("Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !", mtWarning);
    }
}

void TValidacaoCabecalhoPedido::EspecieCobranca()
{
    // Runs only when busca_especie_cobranca_venda is 0.
    if (lista_.Q_Parametros->FieldByName("busca_especie_cobranca_venda")->AsInteger() != 0) {
        return;
    }
    // With especie_pagamento_cliente set on the header, the species is checked against the
    // client's list; otherwise against the representative's.
    const bool doCliente = form_ != nullptr && form_->especie_pagamento_cliente != 0;
    const std::string tabela = doCliente ? "KAVRO_FIN.ESPECIE_COBRANCA_CLIENTE" : "KAVRO_FIN.ESPECIE_COBRANCA_REPRES";
    const std::string dono = doCliente ? "CODIGO_CLIENTE" : "CODIGO_REPRESENTANTE";
    // Belonging to the owner is not enough: the package function must also return 1 for the
    // species and the order's condition.
    const bool permitida =
        Existe({"SELECT " + std::string(kTag) + " 1 FROM " + tabela,
                " WHERE ID_ESPECIE_COBRANCA = :especie AND " + dono + " = :dono",
                "   AND KAVRO_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA(:especie, :condicao) = 1"},
               {{"especie", pedido_.FieldByName("ID_ESPECIE_COBRANCA")->Value()},
                {"dono", pedido_.FieldByName(doCliente ? "CODIGO_CLIENTE" : "CODIGO_REPRESENTANTE")->Value()},
                {"condicao", pedido_.FieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO")->Value()}});
    if (permitida) {
        return;
    }
    if (!doCliente) {
        Recusa("Essa Espécie Cobrança não é desse Representante ou não permitida para a Condição de Pagamento!",
               mtError);
    }
    // The client case re-enables the species edit, paints it white and puts the focus on it.
    Recusa(
        "Essa Espécie Cobrança não é autorizada para este Cliente ou não permitida para a Condição de "
        "Pagamento!",
        mtError, [this] {
            form_->DBEdit11->SetEnabled(true);
            form_->DBEdit11->SetColor(clWhite);
            FocaPrimeiroQueAceite({form_->DBEdit11});
        });
}

void TValidacaoCabecalhoPedido::RegrasRegiao()
{
    if (lista_.vFiltro_digitacao_pedido != "R") {
        return;
    }
    const Variant regiao = pedido_.FieldByName("SEQUENCIAL_REGIAO_VENDA")->Value();
    TQuery* especies = lista_.Q_EspecieCobranca;
    // A first run with species 0 tells whether the region returns any row. Only if it does must
    // the order's own species also return one.
    especies->Close();
    especies->ParamByName("sequencial_regiao_venda")->SetValue(regiao);
    especies->ParamByName("id_especie_cobranca")->SetAsFloat(0);
    especies->Open();
    if (!especies->IsEmpty()) {
        especies->Close();
        especies->ParamByName("id_especie_cobranca")->SetValue(pedido_.FieldByName("ID_ESPECIE_COBRANCA")->Value());
        especies->Open();
        if (especies->IsEmpty()) {
            Recusa("Espécie de Cobrança não permitida para esta Região de Venda! ", mtError);
        }
    }
    if (!lista_.Q_VerificaPermissao->Active()) {
        lista_.BuscaPermissaoUsuario();
    }
    const std::vector<std::string> agenteDaRegiao = {
        "SELECT " + std::string(kTag) + " 1 FROM KAVRO_FIN.REGIAO_REPRESENTANTE RR",
        "  JOIN KAVRO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = RR.CODIGO_REPRESENTANTE",
        "  JOIN KAVRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE",
        " WHERE E.CODIGO_ENTIDADE = :agente AND RR.SEQUENCIAL_REGIAO_VENDA = :regiao"};
    const std::vector<std::pair<const char*, Variant>> binds = {
        {"agente", pedido_.FieldByName("CODIGO_ENTIDADE_REPRESENTANTE")->Value()}, {"regiao", regiao}};
    // Users who see all orders need the agent in the client's region. Without VISUALIZAR_REGIOES,
    // they also need the region among their own.
    if (lista_.Q_VerificaPermissao->FieldByName("VISUALIZAR_PEDIDOS")->AsInteger() != 0) {
        if (!Existe(agenteDaRegiao, binds)) {
            Recusa("Este agente não é permitido para a região do cliente!", mtInformation);
        }
        if (lista_.Q_VerificaPermissao->FieldByName("VISUALIZAR_REGIOES")->AsInteger() == 0 &&
            !Existe({"SELECT " + std::string(kTag) + " 1 FROM kavro_fin.regiao_usuario",
                     " WHERE sequencial_regiao_venda = :regiao AND usuario = TRIM(USER)"},
                    {{"regiao", regiao}})) {
            Recusa(
                "Região de Venda não permitida para o usuário!\rUsuário sem permissão de visualizar todas as "
                "regiões de venda",
                mtInformation);
        }
        return;
    }
    // Other users need both in one statement: the agent in the region, and the region among the
    // REGIAO_USUARIO rows for USER.
    std::vector<std::string> doUsuario = agenteDaRegiao;
    doUsuario.push_back("   AND RR.SEQUENCIAL_REGIAO_VENDA IN (SELECT RU.SEQUENCIAL_REGIAO_VENDA");
    doUsuario.push_back("         FROM KAVRO_FIN.REGIAO_USUARIO RU WHERE RU.USUARIO = USER)");
    if (!Existe(doUsuario, binds)) {
        Recusa("Este não é um agente válido ou \rRegião de Venda não permitida para o usuário! ", mtInformation);
    }
}

void TValidacaoCabecalhoPedido::CategoriaPedido()
{
    const Variant valor = BuscaValor("KAVRO_VEN.PARAMETROS", "FILTRO_CATEGORIA_PEDIDO", "CODIGO_EMPRESA", "",
                                     lista_.ComboEmpresa->KeyValue());
    const std::string texto = Trim(VarToStr(valor));
    // An empty filter reads as 0; a filter the chain does not know is a parameter to correct.
    const int filtro = texto.empty() ? 0 : StrToIntDef(texto, -1);
    if (filtro < 0 || filtro > 3) {
        Recusa("Filtro de Categoria de Pedido inválido nos Parâmetros Comerciais: " + texto, mtInformation);
    }
    const std::string doAgente =
        "EXISTS (SELECT 1 FROM KAVRO_VEN.CATEGORIA_PEDIDO_REPRESENTANTE A"
        " WHERE A.SEQUENCIAL_CATEGORIA_PEDIDO = CP.SEQUENCIAL_CATEGORIA_PEDIDO"
        " AND A.CODIGO_REPRESENTANTE = :representante)";
    const std::string doCliente =
        "EXISTS (SELECT 1 FROM KAVRO_VEN.CATEGORIA_PEDIDO_CLIENTE C"
        " WHERE C.SEQUENCIAL_CATEGORIA_PEDIDO = CP.SEQUENCIAL_CATEGORIA_PEDIDO"
        " AND C.CODIGO_CLIENTE = :cliente)";
    const char* mensagens[] = {
        "Categoria de Pedido inválida para o Agente ou não permitida para a empresa do  Pedido!",
        "Categoria de Pedido inválida para o Cliente ou não permitida para a empresa do  Pedido!",
        "Categoria de Pedido inválida para o Agente/Cliente! ou não permitida para a empresa do  Pedido!"};
    auto categoria = NovaQuery();
    TStringList& sql = categoria->SQL();
    sql.Add("SELECT " + std::string(kTag) + " NVL(CP.RETORNO_BENEF_TERCEIRO, 0) RETORNO_BENEF_TERCEIRO");
    sql.Add("  FROM KAVRO_VEN.CATEGORIA_PEDIDO CP");
    sql.Add(" WHERE CP.SEQUENCIAL_CATEGORIA_PEDIDO = :categoria");
    // Filter 0 checks the agent's categories, filter 1 the client's, and filters 2 and 3 accept
    // either.
    sql.Add(filtro == 0   ? "   AND " + doAgente
            : filtro == 1 ? "   AND " + doCliente
                          : "   AND (" + doAgente + " OR " + doCliente + ")");
    // A category with PERMISSAO_EMPRESA set must also be listed for the order's company.
    sql.Add("   AND (NVL(CP.PERMISSAO_EMPRESA, 0) = 0");
    sql.Add("        OR EXISTS (SELECT 1 FROM KAVRO_VEN.CATEGORIA_PEDIDO_EMPRESA CE");
    sql.Add("                    WHERE CE.SEQUENCIAL_CATEGORIA_PEDIDO = CP.SEQUENCIAL_CATEGORIA_PEDIDO");
    sql.Add("                      AND CE.CODIGO_EMPRESA = :empresa))");
    categoria->ParamByName("categoria")->SetValue(pedido_.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO")->Value());
    // Only the parameters present in the chosen line are bound: filter 1 has no :representante and
    // filter 0 has no :cliente.
    if (filtro != 1) {
        categoria->ParamByName("representante")->SetValue(pedido_.FieldByName("CODIGO_REPRESENTANTE")->Value());
    }
    if (filtro != 0) {
        categoria->ParamByName("cliente")->SetValue(pedido_.FieldByName("CODIGO_CLIENTE")->Value());
    }
    categoria->ParamByName("empresa")->SetValue(pedido_.FieldByName("CODIGO_EMPRESA")->Value());
    categoria->Open();
    if (categoria->IsEmpty()) {
        // Filters 2 and 3 share the third message.
        Recusa(mensagens[filtro < 2 ? filtro : 2], mtInformation);
    }
    // Read by ClienteDoAgente, which runs later in Executa.
    retornoBeneficiamento_ = categoria->FieldByName("RETORNO_BENEF_TERCEIRO")->AsInteger() == 1;
}

void TValidacaoCabecalhoPedido::ClienteDoAgente()
{
    auto cliente = NovaQuery();
    TStringList& sql = cliente->SQL();
    sql.Add("SELECT " + std::string(kTag) + " E.CODIGO_ENTIDADE, E.FANTASIA, E.NOME, CL.CGC");
    sql.Add("  FROM KAVRO_VEN.ENTIDADE E");
    sql.Add("  JOIN KAVRO_FIN.CLIENTE CL ON CL.ID_ENTIDADE = E.ID_ENTIDADE");
    sql.Add("  JOIN KAVRO_FIN.CLIENTE_REPRESENTANTE CR ON CR.CODIGO_CLIENTE = CL.CODIGO_CLIENTE");
    // The client's entity must be linked to the order's representative.
    sql.Add(" WHERE E.CODIGO_ENTIDADE = :cliente AND CR.CODIGO_REPRESENTANTE = :representante");
    sql.Add(" ORDER BY E.FANTASIA");
    cliente->ParamByName("cliente")->SetValue(pedido_.FieldByName("CODIGO_ENTIDADE_CLIENTE")->Value());
    cliente->ParamByName("representante")->SetValue(pedido_.FieldByName("CODIGO_REPRESENTANTE")->Value());
    cliente->Open();
    if (cliente->IsEmpty()) {
        Recusa("Este Cliente não pertence ao Agente informado! ", mtInformation);
    }
    // Only categories that return goods processed for third parties go on to the warehouse check.
    if (!retornoBeneficiamento_) {
        return;
    }
    const Variant entidade = cliente->FieldByName("CODIGO_ENTIDADE")->Value();
    // The entity code must appear as ID_ENTIDADE_RELACIONADA in V_ALMOXARIFADO. A null result
    // refuses, naming the entity.
    if (VarIsNull(BuscaValor("KAVRO_MAT.V_ALMOXARIFADO", "ID_ENTIDADE_RELACIONADA", "ID_ENTIDADE_RELACIONADA", "",
                             entidade))) {
        Recusa("Não existe almoxarifado cadastrado com o tipo 'Estoque de Terceiro' para o terceiro " +
                   VarToStr(entidade) + " - " + cliente->FieldByName("NOME")->AsString(),
               mtError);
    }
}

void TValidacaoCabecalhoPedido::CategoriaEmExpedicao()
{
    const std::string situacao = pedido_.FieldByName("SITUACAO_PED")->AsString();
    // Checked only when an order in edit whose situation is Expedido or Em Expedição changes
    // category.
    if (pedido_.State() != dsEdit || (situacao != "Expedido" && situacao != "Em Expedição") ||
        !alterado("SEQUENCIAL_CATEGORIA_PEDIDO")) {
        return;
    }
    TField* categoria = pedido_.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO");
    // Reads gera_consistencia_entrada for a category; a missing or non-numeric value counts as 0.
    auto consistencia = [](const Variant& c) {
        return StrToIntDef(VarToStr(BuscaValor("KAVRO_VEN.CATEGORIA_PEDIDO", "gera_consistencia_entrada",
                                               "SEQUENCIAL_CATEGORIA_PEDIDO", "", c)),
                           0);
    };
    // Old and new categories must agree. Example: old 1 and a new category with no value (0) are
    // refused.
    if (consistencia(categoria->OldValue()) != consistencia(categoria->Value())) {
        Recusa("Não é permitido alterar a Categoria Pedido " + VarToStr(categoria->OldValue()) + " para categoria " +
                   categoria->AsString() + ", pois divergem no parâmetro Gera Consistência Entrada." + "\r" +
                   "Informe uma categoria com o parâmetro Gera Consistência Entrada, parametrizado conforme a "
                   "categoria anterior, ou caso " +
                   "\r" +
                   "seja necessário gere um novo pedido com a categoria desejada, e transfira as caixas expedidas "
                   "pelo programa de \"Exportação Produtos Expedidos\".",
               mtInformation);
    }
}

void TValidacaoCabecalhoPedido::Credito()
{
    // Needs the header form, which holds the limit calculations.
    if (form_ == nullptr) {
        return;
    }
    bool verifica = false;
    // A new order is checked for credit only with a total other than 0; an existing one when
    // total, client or category changed. The per-order limit below is checked every time.
    if (pedido_.State() == dsInsert) {
        verifica = pedido_.FieldByName("VALOR_TOTAL")->AsFloat() != 0;
    } else {
        verifica = alterado("VALOR_TOTAL") || alterado("CODIGO_CLIENTE") || alterado("SEQUENCIAL_CATEGORIA_PEDIDO");
    }
    if (verifica && form_->UltrapassouLimiteCredito(0, false)) {
        Recusa("Valor do Pedido Ultrapassou o limite de Crédito do Cliente !", ".:: Advertência ::.", MB_ICONWARNING);
    }
    if (form_->UltrapassouLimitePedido(0)) {
        Recusa("Valor do Pedido Ultrapassou o limite por pedido do Cliente !", ".:: Advertência ::.", MB_ICONWARNING);
    }
}

void TValidacaoCabecalhoPedido::Descontos()
{
    if (form_ == nullptr) {
        return;
    }
    struct Maximo {
        const char* campo;
        double maximo;
        const char* mensagem;
    };
    // Each maximum comes from the header form; a maximum of 0 means no limit for that discount.
    const Maximo maximos[] = {
        {"DESCONTO_PROMOCIONAL", form_->promocional_ate,
         "O desconto promocional informado é maior que o desconto promocional máximo permitido."},
        {"DESCONTO_ESPECIAL", form_->especial_ate,
         "O desconto especial informado é maior que o desconto especial máximo permitido."},
        {"DESCONTO_DUPLICATA", form_->financeiro_ate,
         "O desconto financeiro informado é maior que o desconto financeiro máximo permitido."},
    };
    for (const Maximo& m : maximos) {
        if (m.maximo != 0 && pedido_.FieldByName(m.campo)->AsFloat() > m.maximo) {
            Recusa(m.mensagem, mtError);
        }
    }
}

void TValidacaoCabecalhoPedido::LocalEntrega()
{
    if (form_ == nullptr || form_->DBLookupComboBox2 == nullptr) {
        return;
    }
    TField* local = pedido_.FieldByName("SEQUENCIAL_LOCAL_ENTREGA");
    const Variant chave = form_->DBLookupComboBox2->KeyValue();
    // An empty combo clears the delivery place. Otherwise the current row of Q_LocalEntrega is
    // copied when that query is open and has rows; if not, the field is left as it is.
    if (VarIsNull(chave)) {
        local->Clear();
    } else if (form_->Q_LocalEntrega->Active() && !form_->Q_LocalEntrega->IsEmpty()) {
        local->SetValue(form_->Q_LocalEntrega->FieldByName("SEQUENCIAL_LOCAL_ENTREGA")->Value());
    }
}

void TValidacaoCabecalhoPedido::SecaoComercial()
{
    TField* secao = pedido_.FieldByName("ID_SECAO_COMERCIAL");
    const Variant cliente = pedido_.FieldByName("CODIGO_CLIENTE")->Value();
    // A client with sections and a filled section must have that section listed. A client with no
    // sections, or an empty section, leaves the field cleared.
    const bool temSecoes = Existe({"SELECT " + std::string(kTag) + " 1 FROM kavro_ven.secao_comercial_cliente",
                                   " WHERE codigo_cliente = :cliente"},
                                  {{"cliente", cliente}});
    if (temSecoes && !Vazio(secao)) {
        if (!Existe({"SELECT " + std::string(kTag) + " 1 FROM kavro_ven.secao_comercial_cliente",
                     " WHERE codigo_cliente = :cliente AND id_secao_comercial = :secao"},
                    {{"cliente", cliente}, {"secao", secao->Value()}})) {
            Recusa("Seção inválida para o cliente informado !", mtError);
        }
        return;
    }
    secao->Clear();
}

void TValidacaoCabecalhoPedido::Suframa()
{
    const Variant valida =
        BuscaValor("kavro_ven.categoria_pedido", "NVL(valida_suframa, 0)", "sequencial_categoria_pedido", "",
                   pedido_.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO")->Value());
    // Only categories whose valida_suframa reads "1" are checked, and a client with no SUFRAMA
    // registration passes.
    if (VarToStr(valida) != "1") {
        return;
    }
    auto cliente = NovaQuery();
    cliente->SQL().Add("SELECT " + std::string(kTag) + " suframa, TRUNC(data_validade_suframa) data_validade_suframa");
    cliente->SQL().Add("  FROM kavro_fin.cliente WHERE codigo_cliente = :cliente");
    cliente->ParamByName("cliente")->SetValue(pedido_.FieldByName("CODIGO_CLIENTE")->Value());
    cliente->Open();
    if (cliente->IsEmpty() || cliente->FieldByName("suframa")->AsString().empty()) {
        return;
    }
    const TDateTime validade = cliente->FieldByName("data_validade_suframa")->AsDateTime();
    // Compared with the server's date. The lambda marks the category as not accepted on the header
    // form.
    if (DateOf(DataHoraServidor()) > validade) {
        Recusa("A data de validade SUFRAMA deste cliente venceu dia " + DateToStr(validade) + "!" + "\r" + "\n" +
                   "Atualize o cadastro do Cliente ou escolha outra Categoria de Pedido que não valide clientes "
                   "suframa.",
               mtError, [this] {
                   if (form_ != nullptr) {
                       form_->Categoria_OK = false;
                   }
               });
    }
}

void TValidacaoCabecalhoPedido::PedidoAgrupado()
{
    // Runs only for platform orders in edit, outside item changes, and when the system parameter
    // utiliza_pedido_plataforma is "1".
    if (pedido_.State() != dsEdit || (form_ != nullptr && form_->modifica_item) ||
        pedido_.FieldByName("PEDIDO_PLATAFORMA")->AsInteger() != 1 ||
        VarToStr(ParametroSistema("utiliza_pedido_plataforma")) != "1") {
        return;
    }
    auto agrupado = NovaQuery();
    TStringList& sql = agrupado->SQL();
    // TEM_DISTRIBUICAO counts the distribution rows of this order. TEM_NOTA counts those whose
    // order has no note or a note not in situation C. A refusal needs the first to be non-zero and
    // the second to be exactly 1.
    sql.Add("SELECT " + std::string(kTag) + " COUNT(*) TEM_DISTRIBUICAO,");
    sql.Add("       (SELECT COUNT(*) FROM KAVRO_VEN.DISTRIBUICAO_PEDIDO D2");
    sql.Add(
        "          JOIN KAVRO_VEN.ITEM_DISTRIBUICAO_PEDIDO I2 ON I2.ID_DISTRIBUICAO_PEDIDO = "
        "D2.ID_DISTRIBUICAO_PEDIDO");
    sql.Add("          LEFT JOIN KAVRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_PEDIDO = D2.SEQUENCIAL_PEDIDO");
    sql.Add("         WHERE I2.SEQUENCIAL_PEDIDO = :pedido");
    sql.Add("           AND (NS.SEQUENCIAL_NOTA_SAIDA IS NULL OR NS.SITUACAO <> 'C')) TEM_NOTA");
    sql.Add("  FROM KAVRO_VEN.DISTRIBUICAO_PEDIDO D");
    sql.Add("  JOIN KAVRO_VEN.ITEM_DISTRIBUICAO_PEDIDO I ON I.ID_DISTRIBUICAO_PEDIDO = D.ID_DISTRIBUICAO_PEDIDO");
    sql.Add(" WHERE I.SEQUENCIAL_PEDIDO = :pedido");
    agrupado->ParamByName("pedido")->SetValue(pedido_.FieldByName("SEQUENCIAL_PEDIDO")->Value());
    agrupado->Open();
    if (agrupado->FieldByName("TEM_DISTRIBUICAO")->AsInteger() != 0 &&
        agrupado->FieldByName("TEM_NOTA")->AsInteger() == 1) {
        Recusa("Alteração não permitida! O Pedido já foi agrupado pelo programa de Agrupamento de Pedidos!", mtError);
    }
}

void TValidacaoCabecalhoPedido::PedidoFaturado()
{
    // Runs only when an edit changes the situation.
    if (pedido_.State() != dsEdit || !alterado("SITUACAO")) {
        return;
    }
    auto faturado = NovaQuery();
    TStringList& sql = faturado->SQL();
    sql.Add("SELECT " + std::string(kTag) + " P.SITUACAO SIT_PEDIDO, NF.SITUACAO SIT_NFE");
    sql.Add("  FROM KAVRO_VEN.PEDIDO P");
    sql.Add("  JOIN KAVRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO");
    sql.Add("  JOIN KAVRO_NFE.NOTA_FISCAL NF ON NF.SEQUENCIAL_NOTA = NS.SEQUENCIAL_NOTA_SAIDA");
    sql.Add("                             AND NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL");
    sql.Add(" WHERE P.SEQUENCIAL_PEDIDO = :pedido");
    faturado->ParamByName("pedido")->SetValue(pedido_.FieldByName("SEQUENCIAL_PEDIDO")->Value());
    faturado->Open();
    // Refused when the saved order is "F" and its electronic note has any situation other than
    // "D". An order without a note passes.
    if (!faturado->IsEmpty() && faturado->FieldByName("SIT_PEDIDO")->AsString() == "F" &&
        faturado->FieldByName("SIT_NFE")->AsString() != "D") {
        Recusa("Alteração não permitida! O Pedido já foi faturado e a Nota Fiscal transmitida!", mtError);
    }
}

void TValidacaoCabecalhoPedido::PortoExportacao()
{
    // Needs the export tab shown and items loaded on the header form.
    if (form_ == nullptr || form_->Tab_Exp == nullptr || !form_->Tab_Exp->TabVisible() ||
        form_->Q_Item_Pedido == nullptr || !form_->Q_Item_Pedido->Active() || form_->Q_Item_Pedido->IsEmpty()) {
        return;
    }
    const int indireta =
        StrToIntDef(VarToStr(BuscaValor("KAVRO_VEN.CATEGORIA_PEDIDO", "NVL(venda_exportacao_indireta, 0)",
                                        "SEQUENCIAL_CATEGORIA_PEDIDO", "",
                                        pedido_.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO")->Value())),
                    0);
    TField* porto = pedido_.FieldByName("SEQUENCIAL_PORTO");
    // Only indirect-export categories are checked. An empty port passes; a filled one must exist
    // in PORTO.
    if (indireta <= 0 || Vazio(porto) ||
        Existe({"SELECT " + std::string(kTag) + " 1 FROM KAVRO_VEN.PORTO WHERE SEQUENCIAL_PORTO = :porto"},
               {{"porto", porto->Value()}})) {
        return;
    }
    // The lambda opens the export tab before focusing the port edit.
    Recusa(
        "ATENÇÃO: O campo Porto de Origem na aba Exportação precisa ser preenchido com um valor válido! Por "
        "favor verifique.",
        mtWarning, [this] {
            form_->PageControl1->SetActivePage(form_->Tab_Exp);
            FocaPrimeiroQueAceite({form_->DBEdit14});
        });
}

void TValidacaoCabecalhoPedido::SituacaoCadastroCliente()
{
    if (form_ == nullptr) {
        return;
    }
    // The SEFAZ query runs for a new order or a changed client or category, and only if the header
    // enables it for the category.
    const bool consulta =
        pedido_.State() == dsInsert || alterado("CODIGO_CLIENTE") || alterado("SEQUENCIAL_CATEGORIA_PEDIDO");
    if (!consulta || !form_->ativaConsultaSEFAZ(pedido_.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO")->AsFloat())) {
        return;
    }
    const std::string situacao = lista_.ConsultaCNPJClienteSEFAZ(pedido_.FieldByName("CODIGO_CLIENTE")->AsFloat(),
                                                                 lista_.ComboEmpresa->KeyValue().AsFloat());
    pedido_.FieldByName("SITUACAO_SINTEGRA")->SetAsString(situacao);
    // The result is stored in SITUACAO_SINTEGRA and shown. "F", "H" and "B" have their own texts,
    // and any other value shows the failure text. Only "N" enables btnHabilitaPedido.
    const char* texto = situacao == "F"   ? "HABILITADO PELO USUÁRIO"
                        : situacao == "H" ? "HABILITADO"
                        : situacao == "B" ? "NÃO HABILITADO - VENDA BLOQUEADA!"
                                          : "Não foi possível consultar...";
    form_->txtSituacaoConsultaSefaz->SetCaption(texto);
    form_->btnHabilitaPedido->SetEnabled(situacao == "N");
}

void TValidacaoCabecalhoPedido::SituacaoCadastroClienteRemessa()
{
    // Same trigger as for the main client: an insert, or a change of the shipping client or the
    // category.
    if (pedido_.State() == dsInsert || alterado("CODIGO_CLIENTE_REMESSA") || alterado("SEQUENCIAL_CATEGORIA_PEDIDO")) {
        lista_.ConsultaClienteNotaRemessaSituacaoSEFAZ();
    }
}

void TValidacaoCabecalhoPedido::OrigemRefaturamento()
{
    // Marked first, since ORIGEM is read right after. A rebilled order under the team filter needs
    // a team code.
    lista_.MarcaOrigemRefaturamento(&pedido_);
    if (lista_.vFiltro_digitacao_pedido == "E" && pedido_.FieldByName("ORIGEM")->AsString() == "R" &&
        Vazio(pedido_.FieldByName("CODIGO_EQUIPE_VENDA"))) {
        Recusa("Atenção! Informe a Equipe de Venda!", mtWarning);
    }
}

void TValidacaoCabecalhoPedido::CondicaoDesconto()
{
    // Looked up again only for a new order, or when one of the six fields the agreement query
    // binds has changed.
    if (pedido_.State() != dsInsert && !alterado("CODIGO_EMPRESA") && !alterado("CODIGO_CLIENTE") &&
        !alterado("CODIGO_REPRESENTANTE") && !alterado("ID_ESPECIE_COBRANCA") &&
        !alterado("SEQUENCIAL_CONDICAO_PAGAMENTO") && !alterado("ID_SECAO_COMERCIAL")) {
        return;
    }
    TQuery* acordo = lista_.Q_AcordoComercial;
    acordo->Close();
    acordo->ParamByName("CODIGO_EMPRESA")->SetValue(pedido_.FieldByName("CODIGO_EMPRESA")->Value());
    acordo->ParamByName("CODIGO_CLIENTE")->SetValue(pedido_.FieldByName("CODIGO_CLIENTE")->Value());
    acordo->ParamByName("CODIGO_REPRESENTANTE")->SetValue(pedido_.FieldByName("CODIGO_REPRESENTANTE")->Value());
    acordo->ParamByName("SEQ_ESPECIE_COBRANCA")->SetValue(pedido_.FieldByName("ID_ESPECIE_COBRANCA")->Value());
    acordo->ParamByName("SEQ_CONDICAO_PAGAMENTO")
        ->SetValue(pedido_.FieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO")->Value());
    acordo->ParamByName("ID_SECAO_COMERCIAL")->SetAsFloat(pedido_.FieldByName("ID_SECAO_COMERCIAL")->AsFloat());
    acordo->Open();
    TField* valor = pedido_.FieldByName("CONDICAO_DESCONTO_VALOR");
    TField* acrescer = pedido_.FieldByName("CONDICAO_DESCONTO_ACRESCER");
    // No agreement clears both fields; otherwise both are copied from the first row.
    if (acordo->IsEmpty()) {
        valor->Clear();
        acrescer->Clear();
        return;
    }
    valor->SetValue(acordo->FieldByName("condicao_desconto_valor")->Value());
    acrescer->SetValue(acordo->FieldByName("condicao_desconto_acrescer")->Value());
}

void TValidacaoCabecalhoPedido::NotaDevolucao()
{
    // Refused only when the return-note panel is shown and the note is empty.
    if (form_ == nullptr || !Vazio(pedido_.FieldByName("NOTA_DEVOLUCAO")) || form_->pnlNotaDevolucao == nullptr ||
        !form_->pnlNotaDevolucao->Visible()) {
        return;
    }
    Recusa("Atenção! Categoria utilizada exige que a nota de devolução seja informada! Por Favor verifique!", mtError,
           [this] { FocaPrimeiroQueAceite({form_->DBNotaDevolucao}); });
}

void TValidacaoCabecalhoPedido::SetorVenda()
{
    const TField* regiao = pedido_.FieldByName("SEQUENCIAL_REGIAO_VENDA");
    // Region 0 leaves the sector as it is; otherwise the field takes the region's sector.
    if (regiao->AsFloat() == 0) {
        return;
    }
    pedido_.FieldByName("SEQUENCIAL_SETOR_VENDA")
        ->SetValue(BuscaValor("KAVRO_FIN.REGIAO_VENDA", "SEQUENCIAL_SETOR_VENDA", "SEQUENCIAL_REGIAO_VENDA", "",
                              regiao->Value()));
}

void TValidacaoCabecalhoPedido::DistribuicaoRede()
{
    TField* distribuicao = pedido_.FieldByName("DISTRIBUICAO_REDE");
    // The old value counts as 0 for a new order or when it is null. Example: 1 before and 0 now
    // deletes; 0 before, or 1 now, does nothing.
    const int anterior = pedido_.State() == dsInsert         ? 0
                         : distribuicao->OldValue().IsNull() ? 0
                                                             : distribuicao->OldValue().AsInteger();
    if (distribuicao->AsInteger() != 0 || anterior != 1) {
        return;
    }
    // At once, inside the save: a failing save brings the rows back.
    auto exclui = NovaQuery();
    // Removes the network distribution rows of all of this order's items.
    exclui->SQL().Add("DELETE " + std::string(kTag) + " FROM KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE");
    exclui->SQL().Add(" WHERE SEQUENCIAL_ITEM_PEDIDO IN (SELECT SEQUENCIAL_ITEM_PEDIDO FROM KAVRO_VEN.ITEM_PEDIDO");
    exclui->SQL().Add("                                   WHERE SEQUENCIAL_PEDIDO = :pedido)");
    exclui->ParamByName("pedido")->SetValue(pedido_.FieldByName("SEQUENCIAL_PEDIDO")->Value());
    exclui->ExecSQL();
}

void TValidacaoCabecalhoPedido::DataEntregaObrigatoria()
{
    // Layouts 3 and 5 of LAYOUT_EXPORTACAO_DADOS require a delivery date. The lambda ticks the
    // date box and focuses the date edit.
    const int layout = lista_.Q_Parametros->FieldByName("LAYOUT_EXPORTACAO_DADOS")->AsInteger();
    if ((layout != 3 && layout != 5) || !Vazio(pedido_.FieldByName("DATA_ENTREGA"))) {
        return;
    }
    Recusa("É necessário informar a data de entrega!", mtInformation, [this] {
        if (form_ != nullptr) {
            form_->CheckBox1->SetChecked(true);
            FocaPrimeiroQueAceite({form_->AdrockDBDateTimeEdit1});
        }
    });
}

void TValidacaoCabecalhoPedido::verificaEntidadeAtiva(const char* tabela, const char* chave, const char* campo,
                                                      const char* mensagem)
{
    const TField* codigo = pedido_.FieldByName(campo);
    // An empty or 0 code is not checked.
    if (Vazio(codigo) || codigo->AsFloat() == 0) {
        return;
    }
    // Without an entity the row reads as inactive, never as a failed conversion.
    const std::string entidade = Trim(VarToStr(BuscaValor(tabela, "id_entidade", chave, "", codigo->Value())));
    const double id = entidade.empty() ? 0 : StrToFloatDef(entidade, 0);
    // An entity id of 0 counts as inactive, as does an EntidadeAtiva result of 0.
    if (id == 0 || EntidadeAtiva(id) == 0) {
        Recusa(mensagem, mtError);
    }
}

void TValidacaoCabecalhoPedido::ClienteAtivo()
{
    verificaEntidadeAtiva(
        "kavro_fin.cliente", "codigo_cliente", "CODIGO_CLIENTE",
        "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
}

void TValidacaoCabecalhoPedido::AgenteAtivo()
{
    verificaEntidadeAtiva("kavro_fin.representante", "codigo_representante", "CODIGO_REPRESENTANTE",
                          "Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
}

void TValidacaoCabecalhoPedido::CobrancaFrete()
{
    const int modalidade = pedido_.FieldByName("CODIGO_MODALIDADE_FRETE")->AsInteger();
    // Charging freight needs modality 0 or 3, the two that TipoFrete sets to "C" among 0 to 4.
    // Example: modality 1 with COBRAR_FRETE_VENDA 1 is refused.
    if (modalidade != 0 && modalidade != 3 && pedido_.FieldByName("COBRAR_FRETE_VENDA")->AsInteger() == 1) {
        Recusa("Atenção! Só é permitido cobrar frete do cliente caso a modalidade for ZERO ou TRÊS! ", mtError);
    }
}
