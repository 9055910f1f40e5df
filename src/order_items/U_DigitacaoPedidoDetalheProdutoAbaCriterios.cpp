// The item form's tab "Critério Expedição": its components and the criteria dataset with its update
// statements, the handlers of its buttons, radio buttons and lookups, and the checks of a criterion
// before it is stored.
#include "order_items/U_DigitacaoPedidoDetalheProdutoAbaCriterios.h"

#include <cmath>

#include "framework/C_Form5.h"
#include "framework/U_Componentes.h"
#include "framework/U_FuncoesBanco.h"
#include "framework/U_FuncoesTela.h"
#include "order_items/U_DigitacaoPedidoDetalheProdutoAbas.h"
#include "order_items/U_DigitacaoPedidoDetalheProdutoComum.h"
#include "order_items/U_DigitacaoPedidoDetalheProdutoCriterioExpedicao.h"
#include "rtl/DateTime.h"
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"
#include "vcl/Dialogs.h"
#include "vcl/EventGuard.h"
#include "vcl/Graphics.h"

using namespace detalhe_produto;

namespace {

// A warning whose only button is Yes.
void AvisoSim(const std::string& texto)
{
    // The button the user presses is not read: the dialog only holds the handler until it is
    // dismissed.
    MessageDlg(texto, mtWarning, {mbYes}, 0);
}

}  // namespace

// Keeps the item form's interface by reference. The components and datasets are made in Constroi,
// which has to run before any other method of the tab is used.
TAbaCriteriosItem::TAbaCriteriosItem(TDetalheProdutoAbas& item) : item_(item) {}

void TAbaCriteriosItem::Constroi(TComponent* dono, TTabSheet* aba)
{
    // The owner is kept because operaCriterio makes the criterion dialog with it as owner each
    // time a button is pressed.
    dono_ = dono;
    aba_ = aba;
    using F = TAbaCriteriosItem;
    // Turns a member handler into an OnClick callable: the outer lambda takes the member pointer
    // and returns a lambda that calls it on this tab unit. Each wiring below then fits on one
    // line.
    auto clique = [this](void (F::*m)(TObject*)) { return [this, m](TObject* s) { (this->*m)(s); }; };
    DBCheckBox1 = Ligado<TDBCheckBox>(dono, aba, "DBCheckBox1", "PERMITE_CARREGAR_PRODUCAO_DIA");
    DBCheckBox1->SetCaption("Permite Carregar Produção Dia");
    // The flag is stored in the item's field as the strings "1" and "0".
    DBCheckBox1->SetValueChecked("1");
    DBCheckBox1->SetValueUnchecked("0");
    // Configura shows or hides this panel, and with it the check box that switches off the
    // sales-order validation.
    pnlDesativarValidacao = Cria<TPanel>(dono, aba, "pnlDesativarValidacao");
    DBCheckBox2 = Ligado<TDBCheckBox>(dono, pnlDesativarValidacao, "DBCheckBox2", "DESATIVAR_CONTRATO");
    DBCheckBox2->SetCaption("Desativar Validação da Ordem de Venda");
    DBCheckBox2->SetValueChecked("1");
    DBCheckBox2->SetValueUnchecked("0");
    lblOrdemVenda = CriaRotulo(dono, aba, "lblOrdemVenda", "Ordem de Venda");
    DBEdit9 = Ligado<TDBEdit>(dono, aba, "DBEdit9", "ID_ORDEM_VENDA");
    b_OrdemVenda = CriaBotaoPesquisa(dono, aba, "b_OrdemVenda", "Pesquisa Ordem de Venda");
    dbDescOrdemVenda = Ligado<TDBText>(dono, aba, "dbDescOrdemVenda", "DESC_ORDEM_VENDA");
    pnlDestinoAbate = Cria<TPanel>(dono, aba, "pnlDestinoAbate");
    // Stays hidden until MostraDestinoAbate is given the classification "CCO".
    pnlDestinoAbate->SetVisible(false);
    lblDestinoAbate = CriaRotulo(dono, pnlDestinoAbate, "lblDestinoAbate", "Mercado Destino");
    dbedtDestinoAbate = Ligado<TDBEdit>(dono, pnlDestinoAbate, "dbedtDestinoAbate", "ID_DESTINO_ABATE");
    btnDestinoAbate = CriaBotaoPesquisa(dono, pnlDestinoAbate, "btnDestinoAbate", "Pesquisa Mercado Destino");
    dbDescDestinoAbate = Ligado<TDBText>(dono, pnlDestinoAbate, "dbDescDestinoAbate", "DESCRICAO_DESTINO_ABATE");
    for (TDBText* t : {dbDescOrdemVenda, dbDescDestinoAbate}) {
        t->Font().SetColor(clNavy);
        t->Font().SetStyle({fsBold});
    }
    // Both radio buttons share one panel, so checking one unchecks the other. When neither is
    // checked, TipoCriterio returns "L", a batch criterion.
    auto* tipo = Cria<TPanel>(dono, aba, "pnlTipoCriterio");
    RBDataProducao = Cria<TRadioButton>(dono, tipo, "RBDataProducao");
    RBDataProducao->SetCaption("Data de Produção");
    RbDataValidade = Cria<TRadioButton>(dono, tipo, "RbDataValidade");
    RbDataValidade->SetCaption("Data de Validade");
    // Production date is the kind until AbreCriteriosExpedicao reads the item's first stored
    // criterion.
    RBDataProducao->SetChecked(true);
    B_Adiciona = CriaBotao<TSpeedButton>(dono, aba, "B_Adiciona", "", "Inclui Itens Pedido");
    B_Altera = CriaBotao<TSpeedButton>(dono, aba, "B_Altera", "", "Altera Itens Pedido");
    B_Exclui = CriaBotao<TSpeedButton>(dono, aba, "B_Exclui", "", "Exclui Itens Pedido");
    DefineGlifo(B_Adiciona, TGlifo::Inclui);
    DefineGlifo(B_Altera, TGlifo::Altera);
    DefineGlifo(B_Exclui, TGlifo::Exclui);
    // ColunasCriterioExpedicao addresses these columns by position: 0 and 1 are the dates and 2 is
    // the quantity, so their order here matters.
    DBGrid1 = Grade(dono, aba, "DBGrid1", nullptr,
                    {{"DATA_INICIAL", "Data Inicial"}, {"DATA_FINAL", "Data Final"}, {"QUANTIDADE", "Quantidade"}});

    B_Adiciona->OnClick = clique(&F::b_adicionaClick);
    B_Altera->OnClick = clique(&F::b_alteraClick);
    B_Exclui->OnClick = clique(&F::B_ExcluiClick);
    DBGrid1->OnDblClick = clique(&F::DBGrid1DblClick);
    RBDataProducao->OnClick = clique(&F::RBDataProducaoClick);
    RbDataValidade->OnClick = clique(&F::RbDataValidadeClick);
    DBCheckBox2->OnClick = clique(&F::DBCheckBox2Click);
    b_OrdemVenda->OnClick = clique(&F::b_OrdemVendaClick);
    // The key handlers take a key and a shift state, so they are wired with their own lambdas
    // rather than through clique.
    DBEdit9->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { DBEdit9KeyDown(s, k, sh); };
    DBEdit9->OnExit = clique(&F::DBEdit9Exit);
    btnDestinoAbate->OnClick = clique(&F::btnDestinoAbateClick);
    dbedtDestinoAbate->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { dbedtDestinoAbateKeyDown(s, k, sh); };
    dbedtDestinoAbate->OnExit = clique(&F::dbedtDestinoAbateExit);

    Q_CriterioExpedicao = CriaQuery(dono, "Q_CriterioExpedicao");
    TStringList& c = Q_CriterioExpedicao->SQL();
    c.Add(std::string("SELECT ") + kTag + " C.ID_CRITERIO_EXPEDICAO, C.SEQUENCIAL_ITEM_PEDIDO, C.DATA_INICIAL,");
    c.Add("       C.DATA_FINAL, C.QUANTIDADE, C.USUARIO_CRIACAO, NVL(C.AUTOMATICO, 0) AUTOMATICO, C.NUMERO_LOTE,");
    c.Add("       C.CRITERIO");
    c.Add("  FROM KAVRO_VEN.CRITERIO_EXPEDICAO C");
    c.Add(" WHERE C.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO");
    c.Add(" ORDER BY C.ID_CRITERIO_EXPEDICAO");
    // Declared as a float to match the item's numeric key, which AbreCriteriosExpedicaoItem passes
    // in.
    Q_CriterioExpedicao->ParamByName("SEQUENCIAL_ITEM_PEDIDO")->SetDataType(ftFloat);
    Upd_CriterioExpedicao = Cria<TUpdateSQL>(dono, "Upd_CriterioExpedicao");
    Upd_CriterioExpedicao->InsertSQL().Add(std::string("INSERT ") + kTag + " INTO KAVRO_VEN.CRITERIO_EXPEDICAO");
    Upd_CriterioExpedicao->InsertSQL().Add(
        "       (ID_CRITERIO_EXPEDICAO, SEQUENCIAL_ITEM_PEDIDO, DATA_INICIAL, DATA_FINAL, QUANTIDADE,");
    Upd_CriterioExpedicao->InsertSQL().Add("        USUARIO_CRIACAO, NUMERO_LOTE, CRITERIO)");
    Upd_CriterioExpedicao->InsertSQL().Add(
        "VALUES (:ID_CRITERIO_EXPEDICAO, :SEQUENCIAL_ITEM_PEDIDO, :DATA_INICIAL, :DATA_FINAL, :QUANTIDADE,");
    Upd_CriterioExpedicao->InsertSQL().Add("        :USUARIO_CRIACAO, :NUMERO_LOTE, :CRITERIO)");
    Upd_CriterioExpedicao->ModifySQL().Add(std::string("UPDATE ") + kTag + " KAVRO_VEN.CRITERIO_EXPEDICAO");
    Upd_CriterioExpedicao->ModifySQL().Add(
        "   SET DATA_INICIAL = :DATA_INICIAL, DATA_FINAL = :DATA_FINAL, QUANTIDADE = :QUANTIDADE,");
    Upd_CriterioExpedicao->ModifySQL().Add(
        "       USUARIO_CRIACAO = :USUARIO_CRIACAO, NUMERO_LOTE = :NUMERO_LOTE, CRITERIO = :CRITERIO");
    // Changes and deletes find the stored row by the key it had when read (OLD_), while inserts
    // take the ID that the AfterInsert handler assigned.
    Upd_CriterioExpedicao->ModifySQL().Add(" WHERE ID_CRITERIO_EXPEDICAO = :OLD_ID_CRITERIO_EXPEDICAO");
    Upd_CriterioExpedicao->DeleteSQL().Add(std::string("DELETE ") + kTag + " FROM KAVRO_VEN.CRITERIO_EXPEDICAO");
    Upd_CriterioExpedicao->DeleteSQL().Add(" WHERE ID_CRITERIO_EXPEDICAO = :OLD_ID_CRITERIO_EXPEDICAO");
    // With cached updates, a Post or Delete only changes the cached rows. The statements of
    // Upd_CriterioExpedicao run only when those updates are applied.
    Q_CriterioExpedicao->SetCachedUpdates(true);
    Q_CriterioExpedicao->SetUpdateObject(Upd_CriterioExpedicao);
    DS_CriterioExpedicao = Cria<TDataSource>(dono, "DS_CriterioExpedicao");
    DS_CriterioExpedicao->SetDataSet(Q_CriterioExpedicao);
    DBGrid1->SetDataSource(DS_CriterioExpedicao);
    // AfterInsert fills the keys and BeforePost fixes up and checks the row. AfterPost and
    // AfterDelete set the kind buttons and columns again from the rows now held.
    Q_CriterioExpedicao->AfterInsert = [this](TDataSet* d) { Q_CriterioExpedicaoAfterInsert(d); };
    Q_CriterioExpedicao->BeforePost = [this](TDataSet* d) { Q_CriterioExpedicaoBeforePost(d); };
    Q_CriterioExpedicao->AfterPost = [this](TDataSet* d) { Q_CriterioExpedicaoAfterPost(d); };
    Q_CriterioExpedicao->AfterDelete = [this](TDataSet* d) { Q_CriterioExpedicaoAfterDelete(d); };

    // The item's units as stored: its quantity, or the quantity of each of its product's pieces.
    Q_Peso = CriaQuery(dono, "Q_Peso");
    TStringList& p = Q_Peso->SQL();
    // A non-unit item counts as 0. A product with no composition rows gets one joined row with a
    // null C, so COUNT is 0 and the item's quantity is used. Otherwise every piece is multiplied:
    // 10 units of a product made of pieces of 2 and 3 give 10*2 + 10*3 = 50. An unknown item
    // yields one all-null row, which NVL turns into 0.
    p.Add(std::string("SELECT ") + kTag + " NVL(CASE WHEN MAX(IT.TIPO_UNIDADE_MEDIDA) <> 'U' THEN 0");
    p.Add("                WHEN COUNT(C.SEQUENCIAL_PRODUTO) = 0 THEN MAX(IT.QUANTIDADE)");
    p.Add("                ELSE SUM(IT.QUANTIDADE * C.QUANTIDADE) END, 0) QUANTIDADE");
    p.Add("  FROM KAVRO_VEN.ITEM_PEDIDO IT");
    p.Add("  LEFT JOIN KAVRO_VEN.COMPOSICAO C ON C.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO");
    p.Add(" WHERE IT.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO");
    Q_Peso->ParamByName("SEQUENCIAL_ITEM_PEDIDO")->SetDataType(ftFloat);
}

void TAbaCriteriosItem::Configura(bool permiteDesativarValidacao)
{
    // Reads the employee row of the database session's user (USER).
    auto usuario = NovaQuery();
    usuario->SQL().Add(std::string("SELECT ") + kTag +
                       " VISUALIZA_CRITERIO_EXPEDICAO FROM KAVRO_RH.FUNCIONARIO WHERE USERNAME = USER");
    usuario->Open();
    // The tab is shown only when that row exists and its flag is 1; a user with no row does not
    // see it.
    aba_->SetTabVisible(!usuario->IsEmpty() && usuario->Fields(0)->AsInteger() == 1);
    pnlDesativarValidacao->SetVisible(permiteDesativarValidacao);
    // Resets the tab's state for this item operation. operaCriterio sets criterio to 1 once a
    // dialog is used.
    criterio = 0;
    // The item's criteria must be open before AbreCriteriosExpedicao, which reads the first of
    // them to set the kind.
    AbreCriteriosExpedicaoItem();
    AbreCriteriosExpedicao();
    situacao_alteracao = 0;
}

void TAbaCriteriosItem::Trava()
{
    // An item with batches in expedition keeps its criteria and lookups as they are.
    const bool livre = Item("EXPEDIDO")->AsFloat() <= 0;
    for (TControl* c : std::initializer_list<TControl*>{
             DBCheckBox1, lblOrdemVenda, lblDestinoAbate, DBEdit9, dbedtDestinoAbate, b_OrdemVenda, btnDestinoAbate,
             dbDescOrdemVenda, dbDescDestinoAbate, B_Adiciona, B_Altera, B_Exclui}) {
        c->SetEnabled(livre);
    }
}

void TAbaCriteriosItem::MostraDestinoAbate(const std::string& classificacao)
{
    // Any other classification, the empty one included, hides the panel and clears the market and
    // its description, so a hidden market is not kept on the item.
    const bool abate = classificacao == "CCO";
    pnlDestinoAbate->SetVisible(abate);
    if (!abate) {
        Item("ID_DESTINO_ABATE")->Clear();
        Item("DESCRICAO_DESTINO_ABATE")->Clear();
    }
}

void TAbaCriteriosItem::AbreCriteriosExpedicaoItem()
{
    // Closing first makes Open run the statement again, even when the item's key has not changed
    // since the last open.
    Q_CriterioExpedicao->Close();
    Q_CriterioExpedicao->ParamByName("SEQUENCIAL_ITEM_PEDIDO")->SetValue(Item("SEQUENCIAL_ITEM_PEDIDO")->Value());
    Q_CriterioExpedicao->Open();
}

void TAbaCriteriosItem::AbreCriteriosExpedicao()
{
    // The first criterion fixes the kind of all of them; a batch or a kindless one checks neither.
    const bool vazio = !Q_CriterioExpedicao->Active() || Q_CriterioExpedicao->IsEmpty();
    // The kind can be chosen only while the item has no criterion, so all of an item's criteria
    // share the kind of the first one.
    RBDataProducao->SetEnabled(vazio);
    RbDataValidade->SetEnabled(vazio);
    if (!vazio) {
        const std::string tipo = Q_CriterioExpedicao->FieldByName("CRITERIO")->AsString();
        const THandlerDetach producao(RBDataProducao->OnClick);
        const THandlerDetach validade(RbDataValidade->OnClick);
        RBDataProducao->SetChecked(tipo == "P");
        RbDataValidade->SetChecked(tipo == "V");
        // A stored "L" (batch) or any other value leaves both unchecked, and TipoCriterio then
        // reads the kind as "L".
        if (tipo != "P" && tipo != "V") {
            RBDataProducao->SetChecked(false);
            RbDataValidade->SetChecked(false);
        }
    }
    ColunasCriterioExpedicao();
}

void TAbaCriteriosItem::ColunasCriterioExpedicao()
{
    // Date criteria show the two date columns and hide the quantity. A batch criterion shows only
    // the quantity.
    const bool datas = RBDataProducao->Checked() || RbDataValidade->Checked();
    DBGrid1->Columns()[0]->SetVisible(datas);
    DBGrid1->Columns()[1]->SetVisible(datas);
    DBGrid1->Columns()[2]->SetVisible(!datas);
}

std::string TAbaCriteriosItem::TipoCriterio() const
{
    return RBDataProducao->Checked() ? "P" : RbDataValidade->Checked() ? "V" : "L";
}

void TAbaCriteriosItem::RBDataProducaoClick(TObject* /*Sender*/)
{
    ColunasCriterioExpedicao();
}

void TAbaCriteriosItem::RbDataValidadeClick(TObject* /*Sender*/)
{
    ColunasCriterioExpedicao();
}

void TAbaCriteriosItem::operaCriterio(const std::function<void(TQuery*&)>& acao)
{
    F_DigitacaoPedidoDetalheProdutoCriterioExpedicao =
        NewForm<TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao>(dono_);
    // Frees the dialog and clears the global pointer even when the action throws, for example when
    // the check in the BeforePost handler refuses a post. That handler reads the dialog's date
    // editors through this global, so the global has to stay set for as long as the action runs.
    const TScopeExit libera([] {
        if (F_DigitacaoPedidoDetalheProdutoCriterioExpedicao != nullptr) {
            F_DigitacaoPedidoDetalheProdutoCriterioExpedicao->Free();
            F_DigitacaoPedidoDetalheProdutoCriterioExpedicao = nullptr;
        }
    });
    // Set before the action runs, so a cancelled or failed dialog still marks the criteria as
    // touched.
    criterio = 1;
    acao(Q_CriterioExpedicao);
}

void TAbaCriteriosItem::b_adicionaClick(TObject* /*Sender*/)
{
    // An item with a FIFO campaign gets its criteria automatically, so adding one by hand is
    // refused.
    if (Item("ID_CAMPANHA_FIFO")->AsFloat() != 0) {
        AvisoSim("Para a campanha FIFO o critério de Expedição será incluido automaticamente!");
        return;
    }
    operaCriterio([this](TQuery*& criterios) {
        // The item is stored first. Its key and its stored quantity are what Q_Peso and the total
        // check in the BeforePost handler read.
        item_.GravaItemAntes();
        // 0 marks an addition, so the BeforePost check does not subtract a previous quantity.
        situacao_alteracao = 0;
        quantidade_pedido = unidadesGravadas();
        F_DigitacaoPedidoDetalheProdutoCriterioExpedicao->NovoRegistro(criterios);
        // Reopens the criteria from the database after the dialog closes.
        AbreCriteriosExpedicaoItem();
    });
}

void TAbaCriteriosItem::b_alteraClick(TObject* /*Sender*/)
{
    if (Q_CriterioExpedicao->IsEmpty()) {
        return;
    }
    // Automatic criteria (a null AUTOMATICO counts as 0) cannot be changed.
    if (Q_CriterioExpedicao->FieldByName("AUTOMATICO")->AsInteger() == 1) {
        AvisoSim("Critério de Expedição incluido automaticamente, não será possível Alterar !");
        return;
    }
    operaCriterio([this](TQuery*& criterios) {
        const Variant chave = criterios->FieldByName("ID_CRITERIO_EXPEDICAO")->Value();
        item_.GravaItemAntes();
        // The store may have moved the criteria: the one chosen is changed.
        if (!criterios->Locate("ID_CRITERIO_EXPEDICAO", chave)) {
            return;
        }
        // The edited row's old quantity, rounded to the nearest whole number (12.6 becomes 13),
        // which the BeforePost check subtracts. For example, a stored total of 40 that includes
        // this row's 10, changed to 15, is checked as 40 + 15 - 10 = 45.
        peso_anterior = static_cast<int>(std::nearbyint(criterios->FieldByName("QUANTIDADE")->AsFloat()));
        situacao_alteracao = 1;
        quantidade_pedido = unidadesGravadas();
        F_DigitacaoPedidoDetalheProdutoCriterioExpedicao->AlteraRegistro(criterios);
    });
}

void TAbaCriteriosItem::DBGrid1DblClick(TObject* Sender)
{
    // The grid follows the button's state, so the lock set by Trava on an expedited item covers
    // double clicks too.
    if (B_Altera->Enabled()) {
        b_alteraClick(Sender);
    }
}

void TAbaCriteriosItem::B_ExcluiClick(TObject* /*Sender*/)
{
    // On an empty dataset the dialog is still made, but the action below deletes nothing.
    if (!Q_CriterioExpedicao->IsEmpty() && Q_CriterioExpedicao->FieldByName("AUTOMATICO")->AsInteger() == 1) {
        AvisoSim("Critério de Expedição incluido automaticamente, não será possível Excluir !");
        return;
    }
    operaCriterio([this](TQuery*& criterios) {
        // Reopens the criteria even if the deletion throws.
        const TScopeExit reabre([this] { AbreCriteriosExpedicaoItem(); });
        if (!criterios->IsEmpty()) {
            F_DigitacaoPedidoDetalheProdutoCriterioExpedicao->ExcluiRegistro(criterios, true, 0);
        }
    });
}

double TAbaCriteriosItem::unidadesGravadas()
{
    Q_Peso->Close();
    Q_Peso->ParamByName("SEQUENCIAL_ITEM_PEDIDO")->SetValue(Item("SEQUENCIAL_ITEM_PEDIDO")->Value());
    Q_Peso->Open();
    // Reads the stored item, not unsaved edits, which is why the callers store the item before
    // calling this.
    return Q_Peso->IsEmpty() ? 0 : Q_Peso->FieldByName("QUANTIDADE")->AsFloat();
}

void TAbaCriteriosItem::Q_CriterioExpedicaoAfterInsert(TDataSet* DataSet)
{
    // The ID is taken from the database sequence at insert time, so the insert statement has its
    // key before the row is posted.
    DataSet->FieldByName("ID_CRITERIO_EXPEDICAO")->SetAsFloat(ProximoSequencial("Kavro_Ven.SQ_Criterio_Expedicao"));
    DataSet->FieldByName("SEQUENCIAL_ITEM_PEDIDO")->SetValue(Item("SEQUENCIAL_ITEM_PEDIDO")->Value());
}

void TAbaCriteriosItem::Q_CriterioExpedicaoBeforePost(TDataSet* DataSet)
{
    // The creator is rewritten on every post, so a changed criterion records the user who last
    // stored it.
    DataSet->FieldByName("USUARIO_CRIACAO")->SetAsString(UsuarioBanco());
    if (auto* dialogo = F_DigitacaoPedidoDetalheProdutoCriterioExpedicao; dialogo != nullptr) {
        auto data = [DataSet](const char* campo, TDBEdit* editor) {
            TDateTime valor;
            // The dates are read again from the dialog's editor text. Text that is not a date,
            // such as an empty box, clears the field instead of keeping a stale value.
            if (TryStrToDate(Trim(editor->Text()), valor)) {
                DataSet->FieldByName(campo)->SetAsDateTime(valor);
            } else {
                DataSet->FieldByName(campo)->Clear();
            }
        };
        data("DATA_INICIAL", dialogo->AdrockDBDateTimeEdit1);
        data("DATA_FINAL", dialogo->AdrockDBDateTimeEdit2);
    }
    const std::string tipo = TipoCriterio();
    // Only the fields of the row's kind are kept: a batch row has no dates, and a date row has no
    // batch number.
    if (tipo == "L") {
        DataSet->FieldByName("DATA_INICIAL")->Clear();
        DataSet->FieldByName("DATA_FINAL")->Clear();
    } else {
        DataSet->FieldByName("NUMERO_LOTE")->Clear();
    }
    DataSet->FieldByName("CRITERIO")->SetAsString(tipo);
    // The quantity limit applies only to items sold by unit.
    if (!VendidoPorUnidade()) {
        return;
    }
    auto gravado = NovaQuery();
    gravado->SQL().Add(std::string("SELECT ") + kTag + " NVL(SUM(C.QUANTIDADE), 0) TOTAL");
    gravado->SQL().Add("  FROM KAVRO_VEN.CRITERIO_EXPEDICAO C");
    gravado->SQL().Add("  JOIN KAVRO_VEN.ITEM_PEDIDO IT ON IT.SEQUENCIAL_ITEM_PEDIDO = C.SEQUENCIAL_ITEM_PEDIDO");
    gravado->SQL().Add(" WHERE C.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO AND IT.TIPO_UNIDADE_MEDIDA = 'U'");
    gravado->ParamByName("SEQUENCIAL_ITEM_PEDIDO")->SetValue(Item("SEQUENCIAL_ITEM_PEDIDO")->Value());
    gravado->Open();
    // The stored criteria of a unit item plus this row. For example, with quantidade_pedido 50
    // (the piece count from Q_Peso) and 30 already stored, a new row of 25 gives 55, which is over
    // the limit.
    double total = gravado->FieldByName("TOTAL")->AsFloat() + DataSet->FieldByName("QUANTIDADE")->AsFloat();
    if (situacao_alteracao == 1) {
        total -= peso_anterior;
    }
    if (total > quantidade_pedido) {
        Recusa("Quantidade do critério(" + FloatToStr(total) + ") deve ser menor ou igual a quantidade do Pedido(" +
                   FloatToStr(quantidade_pedido) +
                   ")!!\r\n\r\nObs: Aqui é considerado a quantidade da composição do produto.",
               mtWarning);
    }
}

void TAbaCriteriosItem::Q_CriterioExpedicaoAfterPost(TDataSet* /*DataSet*/)
{
    AbreCriteriosExpedicao();
}

void TAbaCriteriosItem::Q_CriterioExpedicaoAfterDelete(TDataSet* /*DataSet*/)
{
    AbreCriteriosExpedicao();
}

void TAbaCriteriosItem::DBCheckBox2Click(TObject* /*Sender*/)
{
    // Any non-zero expedited amount, negative ones included, leaves the check box without effect.
    if (Item("EXPEDIDO")->AsFloat() != 0) {
        return;
    }
    const bool desativa = DBCheckBox2->Checked();
    Habilita({DBEdit9, dbDescOrdemVenda, b_OrdemVenda}, !desativa);
    DBEdit9->SetColor(desativa ? clMenu : clWindow);
    // The order is cleared only while the item is being edited, so showing a stored item does not
    // change it.
    if (desativa && EditandoItem()) {
        Item("ID_ORDEM_VENDA")->Clear();
        Item("DESC_ORDEM_VENDA")->Clear();
    }
}

void TAbaCriteriosItem::pesquisaCampo(TDBEdit* editor, const std::string& sql, const TParametrosPesquisa& parametros,
                                      const std::function<void()>& saida)
{
    // The editor gets the focus before the lookup dialog opens.
    FocaSePuder(editor);
    const Variant escolhido = F_PesquisaGlobal5->Open(sql, parametros, 1, 2, 3, pgWordSearch, "");
    // A cancelled lookup returns Null and leaves the item as it was.
    if (escolhido.IsNull()) {
        return;
    }
    // The value goes into the item field the editor is bound to. The editor's exit handler then
    // runs to fill the description.
    Item(editor->DataField().c_str())->SetValue(escolhido);
    saida();
}

void TAbaCriteriosItem::b_OrdemVendaClick(TObject* Sender)
{
    pesquisaCampo(DBEdit9,
                  std::string("SELECT ") + kTag +
                      " OV.ID_ORDEM_VENDA \"Código\", OV.DESCRICAO \"Descrição\"\n"
                      "  FROM KAVRO_VEN.ORDEM_VENDA OV\n"
                      " WHERE EXISTS (SELECT 1 FROM KAVRO_VEN.ORDEM_VENDA_ITEM OI\n"
                      "                WHERE OI.ID_ORDEM_VENDA = OV.ID_ORDEM_VENDA\n"
                      "                  AND OI.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO)",
                  {{"SEQUENCIAL_PRODUTO", Variant(item_.SequencialProduto())}},
                  [this, Sender] { DBEdit9Exit(Sender); });
}

void TAbaCriteriosItem::DBEdit9KeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/)
{
    ClicaComF3(Key, b_OrdemVenda);
}

void TAbaCriteriosItem::DBEdit9Exit(TObject* /*Sender*/)
{
    // Outside an edit the item is left untouched, and so is the description.
    if (!EditandoItem()) {
        return;
    }
    TField* ordem = Item("ID_ORDEM_VENDA");
    // An empty order clears its description instead of looking one up.
    const Variant descricao =
        ordem->IsNull() ? Variant::Null()
                        : BuscaValor("KAVRO_VEN.ORDEM_VENDA", "DESCRICAO", "ID_ORDEM_VENDA", "", ordem->Value());
    Item("DESC_ORDEM_VENDA")->SetValue(descricao);
}

void TAbaCriteriosItem::btnDestinoAbateClick(TObject* Sender)
{
    pesquisaCampo(dbedtDestinoAbate,
                  std::string("SELECT ") + kTag +
                      " D.ID_DESTINO_ABATE \"Código\", D.DESCRICAO \"Descrição\", D.SIGLA \"Sigla\"\n"
                      "  FROM KAVRO_PEC.DESTINO_ABATE D\n"
                      " WHERE NVL(D.ATIVO, 1) = 1",
                  {}, [this, Sender] { dbedtDestinoAbateExit(Sender); });
}

void TAbaCriteriosItem::dbedtDestinoAbateKeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/)
{
    ClicaComF3(Key, btnDestinoAbate);
}

void TAbaCriteriosItem::dbedtDestinoAbateExit(TObject* /*Sender*/)
{
    TField* destino = Item("ID_DESTINO_ABATE");
    // An empty market clears its description, but only while the item is being edited.
    if (destino->IsNull()) {
        if (EditandoItem()) {
            Item("DESCRICAO_DESTINO_ABATE")->Clear();
        }
        return;
    }
    auto consulta = NovaQuery();
    consulta->SQL().Add(std::string("SELECT ") + kTag + " DESCRICAO FROM KAVRO_PEC.DESTINO_ABATE");
    // Only active markets are accepted; a null ATIVO counts as active.
    consulta->SQL().Add(" WHERE ID_DESTINO_ABATE = :ID_DESTINO_ABATE AND NVL(ATIVO, 1) = 1");
    consulta->ParamByName("ID_DESTINO_ABATE")->SetAsFloat(destino->AsFloat());
    consulta->Open();
    // An unknown or inactive market is warned about, removed from the item and the editor is
    // focused again, so the user can type another.
    if (consulta->IsEmpty()) {
        MessageDlg("Destino Abate não cadastrado ou inativo!", mtWarning, {mbOK}, 0);
        destino->Clear();
        FocaSePuder(dbedtDestinoAbate);
        return;
    }
    // The description is read by position, as the first and only column the statement selects.
    Item("DESCRICAO_DESTINO_ABATE")->SetValue(consulta->Fields(0)->Value());
}
