// The store choice of a distributed order: the network's stores with the column each chosen one
// holds, the ticks counted against the 50 columns, and the confirm that writes them, each block
// committing on its own.
#include "order_items/U_DigitacaoPedidoDetalhesRedeLojas.h"

#include <set>
#include <vector>

#include "framework/U_Componentes.h"
#include "framework/U_FuncoesBanco.h"
#include "framework/U_FuncoesTela.h"
#include "orders/U_DigitacaoPedidoItens.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"
#include "vcl/Dialogs.h"
#include "vcl/Graphics.h"

// Points at the store dialog while it exists; the destructor clears it only when it still points
// at that instance.
TF_DigitacaoPedidoDetalhesRedeLojas* F_DigitacaoPedidoDetalhesRedeLojas = nullptr;

namespace {

// Marker placed as an SQL comment in every statement this dialog builds.
const char* const kTag = "/*PRG#RedeLojas*/";
// Shared by the tick check and by the save, the two places that refuse going past
// kColunasDistribuicao columns.
const char* const kLimite = "ATENÇÃO! É permitido selecionar apenas 50 Lojas para a distribuição. Por favor verifique.";

// Columns are read-only and can be neither filtered nor moved; a width of 0 or less leaves the
// grid's own width.
TcxGridDBColumn* Coluna(TF_DigitacaoPedidoDetalhesRedeLojas* form, const std::string& campo, const std::string& titulo,
                        int largura, bool visivel)
{
    TcxGridDBColumn* c = form->cxGridRedesLojasDBTV->CreateColumn();
    c->SetName("cxGridRedesLojasDBTV" + campo);
    c->DataBinding().SetFieldName(campo);
    c->SetCaption(titulo);
    if (largura > 0) {
        c->SetWidth(largura);
    }
    c->SetVisible(visivel);
    c->Options().SetEditing(false);
    c->Options().SetFiltering(false);
    c->Options().SetMoving(false);
    return c;
}

}  // namespace

// Runs one command inside an anonymous PL/SQL block, with COMMIT after it when asked, so each call
// stands on its own. :SEQUENCIAL_PEDIDO is always bound and must appear in the command;
// :CODIGO_CLIENTE is bound only when a client is given.
void ExecutaBlocoDistribuicao(const std::string& comando, double pedido, const Variant& cliente, bool commit)
{
    auto bloco = NovaQuery();
    bloco->SQL().Add("BEGIN");
    bloco->SQL().Add(comando);
    if (commit) {
        bloco->SQL().Add("  COMMIT;");
    }
    bloco->SQL().Add("END;");
    bloco->ParamByName("SEQUENCIAL_PEDIDO")->SetAsFloat(pedido);
    if (!cliente.IsEmpty()) {
        bloco->ParamByName("CODIGO_CLIENTE")->SetValue(cliente);
    }
    bloco->ExecSQL();
}

// Builds a distribution column name, throwing for numbers outside 1 to kColunasDistribuicao so a
// bad number never reaches SQL text. Example: ("QUANTIDADE_", 7) gives "QUANTIDADE_7".
std::string ColunaDistribuicao(const char* prefixo, int n)
{
    if (n < 1 || n > kColunasDistribuicao) {
        throw Exception("Coluna de distribuição inválida: " + std::to_string(n));
    }
    return std::string(prefixo) + std::to_string(n);
}

// WHERE condition that limits a statement to the distribution rows of the order's items; it needs
// :SEQUENCIAL_PEDIDO.
std::string SqlLinhasDistribuicaoPedido()
{
    return "SEQUENCIAL_ITEM_PEDIDO IN (SELECT IT.SEQUENCIAL_ITEM_PEDIDO FROM KAVRO_VEN.ITEM_PEDIDO IT"
           " WHERE IT.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO)";
}

// One SELECT per column joined by UNION ALL, each giving the client a column holds and the
// column's number; for n = 2 it reads PDR.CODIGO_CLIENTE_2 with 2 as COLUNA. ROWNUM = 1 takes the
// client from one item row, so every item row of an order is expected to hold the same client in a
// column, which the updates below keep by writing all rows at once. An empty column gives no row.
std::string SqlColunasDistribuicao()
{
    std::string sql;
    for (int n = 1; n <= kColunasDistribuicao; ++n) {
        const std::string coluna = ColunaDistribuicao("PDR.CODIGO_CLIENTE_", n);
        if (n > 1) {
            sql += "\nUNION ALL\n";
        }
        sql += "SELECT " + coluna + " CODIGO_CLIENTE, " + std::to_string(n) +
               " COLUNA FROM KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE PDR, KAVRO_VEN.ITEM_PEDIDO IT"
               " WHERE IT.SEQUENCIAL_ITEM_PEDIDO = PDR.SEQUENCIAL_ITEM_PEDIDO"
               " AND IT.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND " +
               coluna + " IS NOT NULL AND ROWNUM = 1";
    }
    return sql;
}

TF_DigitacaoPedidoDetalhesRedeLojas::TF_DigitacaoPedidoDetalhesRedeLojas(TComponent* owner) : TF_Single_Form5(owner)
{
    SetName("F_DigitacaoPedidoDetalhesRedeLojas");
    SetCaption("Redes Lojas");
    SetClientWidth(999);
    SetClientHeight(459);

    ToolButton1 = Cria<TToolButton>(this, ToolBar1, "ToolButton1");
    ToolButton1->SetStyle(tbsSeparator);
    B_Adicionar = CriaBotao<TToolButton>(this, ToolBar1, "B_Adicionar", "&Confirmar", "Adicionar Lojas Selecionadas");
    B_Adicionar->Font().SetStyle({fsBold});
    B_Adicionar->Font().SetColor(clNavy);
    B_Adicionar->OnClick = [this](TObject* s) { B_AdicionarClick(s); };

    Q_RedesLojas = CriaQuery(this, "Q_RedesLojas");
    UPD_RedesLojas = Cria<TUpdateSQL>(this, "UPD_RedesLojas");
    Q_RedesLojas->SetCachedUpdates(true);
    Q_RedesLojas->SetUpdateObject(UPD_RedesLojas);
    TStringList& sql = Q_RedesLojas->SQL();
    // SELECIONADO and OLD_SELECAO start equal, so the save can tell what the user changed; both
    // are 1 for a store that already holds a column.
    sql.Add(std::string("SELECT ") + kTag + " CASE WHEN COL.COLUNA IS NULL THEN 0 ELSE 1 END SELECIONADO,");
    sql.Add("       CASE WHEN COL.COLUNA IS NULL THEN 0 ELSE 1 END OLD_SELECAO,");
    // The window count repeats on every row the number of stores holding a column, which FormShow
    // takes as the starting tick count.
    sql.Add("       COUNT(COL.COLUNA) OVER () QTDE_ADICIONADA,");
    sql.Add("       COL.COLUNA, C.CODIGO_CLIENTE, C.CGC, C.NOME_FANTAZIA, C.RAZAO_SOCIAL,");
    sql.Add("       NVL(H.TIPO, 'D') SITUACAO_CLIENTE,");
    sql.Add("       CASE WHEN H.TIPO = 'B' THEN 'Bloqueado' ELSE 'Desbloqueado' END DESCRICAO_SIT_CLIENTE");
    sql.Add("  FROM KAVRO_VEN.PEDIDO P");
    sql.Add("  JOIN KAVRO_FIN.CLIENTE CP ON CP.CODIGO_CLIENTE = P.CODIGO_CLIENTE");
    // The stores are every client whose CGC_MATRIZ equals the order client's CGC_MATRIZ, or its
    // own CGC when that is empty.
    sql.Add("  JOIN KAVRO_FIN.CLIENTE C ON C.CGC_MATRIZ = NVL(CP.CGC_MATRIZ, CP.CGC)");
    sql.Add("  LEFT JOIN (" + SqlColunasDistribuicao() + ") COL ON COL.CODIGO_CLIENTE = C.CODIGO_CLIENTE");
    // The latest blocking row: the greatest date, then the greatest key.
    sql.Add("  LEFT JOIN KAVRO_FIN.HISTORICO_BLOQUEIO_CLIENTE H ON H.CODIGO_CLIENTE = C.CODIGO_CLIENTE");
    sql.Add("       AND NOT EXISTS (SELECT 1 FROM KAVRO_FIN.HISTORICO_BLOQUEIO_CLIENTE H2");
    sql.Add("                        WHERE H2.CODIGO_CLIENTE = H.CODIGO_CLIENTE");
    sql.Add("                          AND (H2.DATA > H.DATA OR (H2.DATA = H.DATA");
    sql.Add("                               AND H2.ID_HISTORICO_BLOQUEIO > H.ID_HISTORICO_BLOQUEIO)))");
    sql.Add(" WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO");
    // Stores holding a column come first in column order; 9999 pushes the rest after them, sorted
    // by name.
    sql.Add(" ORDER BY NVL(COL.COLUNA, 9999), C.RAZAO_SOCIAL, C.CODIGO_CLIENTE");
    DS_RedesLojas = Cria<TDataSource>(this, "DS_RedesLojas");
    DS_RedesLojas->SetDataSet(Q_RedesLojas);

    // Finds the column a given client holds in the order; the save uses it when a store is
    // unticked.
    Q_LocalizaColuna = CriaQuery(this, "Q_LocalizaColuna");
    Q_LocalizaColuna->SQL().Add(std::string("SELECT ") + kTag + " COLUNA FROM (" + SqlColunasDistribuicao() + ")");
    Q_LocalizaColuna->SQL().Add(" WHERE CODIGO_CLIENTE = :CODIGO_CLIENTE");

    cxGridRedesLojas = Cria<TcxGrid>(this, this, "cxGridRedesLojas");
    cxGridRedesLojas->SetAlign(alClient);
    cxGridRedesLojasDBTV = cxGridRedesLojas->CreateView<TcxGridDBTableView>();
    cxGridRedesLojasDBTV->SetName("cxGridRedesLojasDBTV");
    cxGridRedesLojasDBTV->DataController().SetDataSource(DS_RedesLojas);
    cxGridRedesLojasDBTV->OptionsView().SetColumnAutoWidth(true);
    cxGridRedesLojasDBTV->OptionsView().SetGroupByBox(false);
    cxGridRedesLojasDBTV->OptionsCustomize().SetColumnFiltering(false);
    cxGridRedesLojasDBTV->OptionsCustomize().SetColumnMoving(false);
    cxGridRedesLojasDBTV->OptionsData().SetInserting(false);
    cxGridRedesLojasDBTV->OptionsData().SetDeleting(false);
    cxGridRedesLojasLevel1 = CriaNivelGrade(cxGridRedesLojas, "cxGridRedesLojasLevel1", cxGridRedesLojasDBTV);

    cxGridRedesLojasDBTVSELECIONADO = Coluna(this, "SELECIONADO", "", 28, true);
    cxGridRedesLojasDBTVSELECIONADO->Options().SetEditing(true);
    cxGridRedesLojasDBTVSELECIONADO->Properties().SetCheckBox(Variant(1), Variant(0));
    cxGridRedesLojasDBTVSELECIONADO->Properties().SetImmediatePost(true);
    cxGridRedesLojasDBTVSELECIONADO->Properties().OnChange = [this](TObject* s) {
        cxGridRedesLojasDBTVSELECIONADOPropertiesChange(s);
    };
    // Hidden columns still carry their values in the view data, where the save and the cell
    // drawing read OLD_SELECAO, COLUNA and SITUACAO_CLIENTE.
    cxGridRedesLojasDBTVOLD_SELECAO = Coluna(this, "OLD_SELECAO", "", 0, false);
    cxGridRedesLojasDBTVCOLUNA = Coluna(this, "COLUNA", "", 0, false);
    cxGridRedesLojasDBTVCODIGO_CLIENTE = Coluna(this, "CODIGO_CLIENTE", "Código", 54, true);
    cxGridRedesLojasDBTVCGC = Coluna(this, "CGC", "CNPJ", 139, true);
    cxGridRedesLojasDBTVNOME_FANTAZIA = Coluna(this, "NOME_FANTAZIA", "Fantasia", 235, true);
    cxGridRedesLojasDBTVRAZAO_SOCIAL = Coluna(this, "RAZAO_SOCIAL", "Razão Social", 225, true);
    cxGridRedesLojasDBTVSITUACAO_CLIENTE = Coluna(this, "SITUACAO_CLIENTE", "", 0, false);
    cxGridRedesLojasDBTVDESCRICAO_SIT_CLIENTE = Coluna(this, "DESCRICAO_SIT_CLIENTE", "Situação", 124, true);
    cxGridRedesLojasDBTV->OnCustomDrawCell = [this](TcxCustomGridTableView* v, TcxCanvas* c,
                                                    TcxGridTableDataCellViewInfo* i,
                                                    bool& done) { cxGridRedesLojasDBTVCustomDrawCell(v, c, i, done); };

    // The handler already set is kept and run before FormShow, so assigning OnShow does not drop
    // it.
    auto baseShow = OnShow;
    OnShow = [this, baseShow](TObject* s) {
        baseShow(s);
        FormShow(s);
    };
}

TF_DigitacaoPedidoDetalhesRedeLojas::~TF_DigitacaoPedidoDetalhesRedeLojas()
{
    if (F_DigitacaoPedidoDetalhesRedeLojas == this) {
        F_DigitacaoPedidoDetalhesRedeLojas = nullptr;
    }
}

double TF_DigitacaoPedidoDetalhesRedeLojas::pedido() const
{
    return ItensPedido()->PedidoCabecalho()->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat();
}

// Lays the buttons out left to right, then reopens the stores on every show, so the list and the
// tick count reflect what is stored now. An empty list starts the count at 0.
void TF_DigitacaoPedidoDetalhesRedeLojas::FormShow(TObject* /*Sender*/)
{
    ToolButton1->SetLeft(0);
    B_Adicionar->SetLeft(ToolButton1->Left() + ToolButton1->Width());
    B_Sair->SetLeft(B_Adicionar->Left() + B_Adicionar->Width());
    Q_RedesLojas->Close();
    Q_RedesLojas->ParamByName("SEQUENCIAL_PEDIDO")->SetAsFloat(pedido());
    Q_RedesLojas->Open();
    qtdeAdicionada = Q_RedesLojas->IsEmpty() ? 0 : Q_RedesLojas->FieldByName("QTDE_ADICIONADA")->AsInteger();
}

// Keeps qtdeAdicionada in step with the ticks: an untick lowers it and a tick raises it after
// passing two checks. A refused tick is unticked again through the callback given to Recusa.
// Example: with the count already at kColunasDistribuicao, one more tick is refused.
void TF_DigitacaoPedidoDetalhesRedeLojas::cxGridRedesLojasDBTVSELECIONADOPropertiesChange(TObject* /*Sender*/)
{
    TField* selecionado = Q_RedesLojas->FieldByName("SELECIONADO");
    if (selecionado->AsInteger() != 1) {
        if (selecionado->AsInteger() == 0) {
            --qtdeAdicionada;
        }
        return;
    }
    const auto desmarca = [selecionado] { selecionado->SetAsInteger(0); };
    if (Q_RedesLojas->FieldByName("SITUACAO_CLIENTE")->AsString() == "B") {
        Recusa("ATENÇÃO! O Cliente está Bloqueado. Por favor verifique.", mtError, desmarca);
    }
    if (qtdeAdicionada + 1 > kColunasDistribuicao) {
        Recusa(kLimite, mtError, desmarca);
    }
    ++qtdeAdicionada;
}

// Saves, then leaves through the same path as the exit button.
void TF_DigitacaoPedidoDetalhesRedeLojas::B_AdicionarClick(TObject* Sender)
{
    GravaLojasSelecionadas();
    B_SairClick(Sender);
}

void TF_DigitacaoPedidoDetalhesRedeLojas::GravaLojasSelecionadas()
{
    const double sequencial = pedido();
    // With no tick left, every distribution row of the order's items is deleted in one block
    // instead of clearing columns one by one.
    if (qtdeAdicionada <= 0) {
        ExecutaBlocoDistribuicao("  DELETE " + std::string(kTag) + " FROM KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE WHERE " +
                                     SqlLinhasDistribuicaoPedido() + ";",
                                 sequencial);
        return;
    }

    // The list's changes in the grid's row order.
    struct Mudanca {
        bool marcada;
        Variant cliente;
    };
    std::vector<Mudanca> mudancas;
    TcxGridViewData& linhas = cxGridRedesLojasDBTV->ViewData();
    int novas = 0;
    int liberadas = 0;
    for (int r = 0; r < linhas.RowCount(); ++r) {
        TcxCustomGridRecord* linha = linhas.Rows(r);
        // VarToStr is compared with "1", so a null value counts as unticked.
        const int antes = VarToStr(linha->Values(cxGridRedesLojasDBTVOLD_SELECAO->Index())) == "1" ? 1 : 0;
        const int agora = VarToStr(linha->Values(cxGridRedesLojasDBTVSELECIONADO->Index())) == "1" ? 1 : 0;
        if (antes == agora) {
            continue;
        }
        mudancas.push_back({agora == 1, linha->Values(cxGridRedesLojasDBTVCODIGO_CLIENTE->Index())});
        if (agora == 1) {
            ++novas;
        } else if (!linha->Values(cxGridRedesLojasDBTVCOLUNA->Index()).IsNull()) {
            ++liberadas;
        }
    }

    // The columns in use now; a store that left the network still holds its own.
    std::set<int> ocupadas;
    {
        auto colunas = NovaQuery(std::string("SELECT ") + kTag + " COLUNA FROM (" + SqlColunasDistribuicao() + ")");
        colunas->ParamByName("SEQUENCIAL_PEDIDO")->SetAsFloat(sequencial);
        colunas->Open();
        for (; !colunas->Eof(); colunas->Next()) {
            ocupadas.insert(colunas->FieldByName("COLUNA")->AsInteger());
        }
    }
    // The check comes before any block is run. Example with a limit of 50: 48 columns in use and 2
    // freed leave room for 4 new stores; a fifth is refused.
    if (novas > kColunasDistribuicao - static_cast<int>(ocupadas.size()) + liberadas) {
        Recusa(kLimite, mtError);
    }

    // Gives every item of the order a distribution row, so the column updates below reach all of
    // them, including items that had none.
    ExecutaBlocoDistribuicao("  MERGE " + std::string(kTag) +
                                 " INTO KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE PDR"
                                 " USING (SELECT IT.SEQUENCIAL_ITEM_PEDIDO FROM KAVRO_VEN.ITEM_PEDIDO IT"
                                 " WHERE IT.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO) IT"
                                 " ON (PDR.SEQUENCIAL_ITEM_PEDIDO = IT.SEQUENCIAL_ITEM_PEDIDO)"
                                 " WHEN NOT MATCHED THEN INSERT (ID_PEDIDO_DISTRIBUICAO_REDE, SEQUENCIAL_ITEM_PEDIDO)"
                                 " VALUES (KAVRO_VEN.SQ_PEDIDO_DISTRIBUICAO_REDE.NEXTVAL, IT.SEQUENCIAL_ITEM_PEDIDO);",
                             sequencial);

    for (const Mudanca& m : mudancas) {
        if (m.marcada) {
            // A tick takes the lowest column not in use: with 1, 2 and 4 taken it gets 3.
            int livre = 1;
            while (ocupadas.count(livre) != 0) {
                ++livre;
            }
            if (livre > kColunasDistribuicao) {
                Recusa(kLimite, mtError);
            }
            ocupadas.insert(livre);
            // A column freed by a removal still holds the removed store's quantities: the new store
            // starts without any, or its order would carry quantities nobody typed for it.
            ExecutaBlocoDistribuicao("  UPDATE " + std::string(kTag) + " KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE SET " +
                                         ColunaDistribuicao("CODIGO_CLIENTE_", livre) + " = :CODIGO_CLIENTE, " +
                                         ColunaDistribuicao("QUANTIDADE_", livre) + " = NULL WHERE " +
                                         SqlLinhasDistribuicaoPedido() + ";",
                                     sequencial, m.cliente);
            continue;
        }
        // An untick clears only the client code of its column and removes the column from
        // ocupadas, so a later tick in this same save can take it.
        Q_LocalizaColuna->Close();
        Q_LocalizaColuna->ParamByName("SEQUENCIAL_PEDIDO")->SetAsFloat(sequencial);
        Q_LocalizaColuna->ParamByName("CODIGO_CLIENTE")->SetValue(m.cliente);
        Q_LocalizaColuna->Open();
        // A store with no column in the order writes nothing.
        if (!Q_LocalizaColuna->IsEmpty()) {
            const int coluna = Q_LocalizaColuna->FieldByName("COLUNA")->AsInteger();
            ExecutaBlocoDistribuicao("  UPDATE " + std::string(kTag) + " KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE SET " +
                                         ColunaDistribuicao("CODIGO_CLIENTE_", coluna) + " = NULL WHERE " +
                                         SqlLinhasDistribuicaoPedido() + ";",
                                     sequencial);
            ocupadas.erase(coluna);
        }
        Q_LocalizaColuna->Close();
    }
}

void TF_DigitacaoPedidoDetalhesRedeLojas::cxGridRedesLojasDBTVCustomDrawCell(TcxCustomGridTableView* /*Sender*/,
                                                                             TcxCanvas* ACanvas,
                                                                             TcxGridTableDataCellViewInfo* AViewInfo,
                                                                             bool& /*ADone*/)
{
    // Blocked clients are drawn in red, others in black; the focused row switches to white text on
    // a fixed background color.
    const bool bloqueado =
        VarToStr(AViewInfo->GridRecord()->Values(cxGridRedesLojasDBTVSITUACAO_CLIENTE->Index())) == "B";
    ACanvas->Font().SetColor(bloqueado ? clRed : clBlack);
    if (AViewInfo->Focused()) {
        ACanvas->Font().SetColor(clWhite);
        ACanvas->Brush().SetColor(static_cast<TColor>(6956042));
    }
    // The cell's bounds are filled with the brush chosen here; ADone is left as received.
    ACanvas->FillRect(AViewInfo->Bounds());
}
