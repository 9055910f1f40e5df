/*
 * Builds the loading-order variant of the loading-list assembly. The constructor names the form
 * and creates its two order queries from the same base SQL. It then hooks FormCreate, which runs
 * the base form's creation before setting vFiltro_digitacao_pedido to "R".
 */
#include "approvals/U_Adiciona_Pedido_Romaneio_Carregamento.h"

#include "framework/U_Componentes.h"

TF_AdicionaPedidoRomaneioCarregamento* F_AdicionaPedidoRomaneioCarregamento = nullptr;

namespace {

// The marker line is only an SQL comment, so as built the query selects every order of
// :CODIGO_EMPRESA, with the marker last after the company condition.
TQuery* CriaQuery(TComponent* owner, const std::string& name)
{
    auto* q = Cria<TQuery>(owner, name);
    q->SetDatabaseName("Data_Base");
    q->SQL().Add("SELECT /*PRG# 6544*/ PEDIDO.SEQUENCIAL_PEDIDO FROM KAVRO_VEN.PEDIDO PEDIDO");
    q->SQL().Add(" WHERE PEDIDO.CODIGO_EMPRESA = :CODIGO_EMPRESA");
    q->SQL().Add("/*FILTRO_PEDIDOS*/");
    return q;
}

}  // namespace

TF_AdicionaPedidoRomaneioCarregamento::TF_AdicionaPedidoRomaneioCarregamento(TComponent* owner) : TF_Single_Form5(owner)
{
    SetName("F_AdicionaPedidoRomaneioCarregamento");
    SetCaption("-");
    Q_PedidosRegiao = CriaQuery(this, "Q_PedidosRegiao");
    Q_PedidosEquipe = CriaQuery(this, "Q_PedidosEquipe");
    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
}

TF_AdicionaPedidoRomaneioCarregamento::~TF_AdicionaPedidoRomaneioCarregamento() = default;

void TF_AdicionaPedidoRomaneioCarregamento::FormCreate(TObject* Sender)
{
    TF_Single_Form5::FormCreate(Sender);
    vFiltro_digitacao_pedido = std::string(1, 'R');
}
