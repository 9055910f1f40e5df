// What the item form's files and its tab units share: the statement tag, the order form's item row
// and header as they read them, the data-aware control on the item's data source, the read-only data
// grid and the number of a setting. Only the item form's files and its tab units include it.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "db/DataSource.h"
#include "framework/U_Componentes.h"
#include "framework/U_FuncoesBanco.h"
#include "orders/U_DigitacaoPedidoItens.h"
#include "rtl/SysUtils.h"
#include "rtl/Variant.h"
#include "vcl/DBGrids.h"

namespace detalhe_produto {

const char* const kTag = "/*PRG# 271*/";
const char* const kFormatoQuantidade = "###,###,##0.000";

// A data-aware control on `campo` of the order form's item, or of `fonte` when one is given.
template <class T>
T* Ligado(TComponent* owner, TWinControl* parent, const std::string& name, const std::string& campo,
          TDataSource* fonte = nullptr)
{
    auto* c = Cria<T>(owner, parent, name);
    c->SetDataField(campo);
    c->SetDataSource(fonte != nullptr ? fonte : ItensPedido()->DSQ_Item_Pedido);
    return c;
}

inline TDataSet* Itens()
{
    return ItensPedido()->Q_Item_Pedido;
}

inline TDataSet* Cabecalho()
{
    return ItensPedido()->PedidoCabecalho();
}

inline TField* Item(const char* campo)
{
    return Itens()->FieldByName(campo);
}

inline TField* Pedido(const char* campo)
{
    return Cabecalho()->FieldByName(campo);
}

inline bool EditandoItem()
{
    const TDataSetState estado = Itens()->State();
    return estado == dsEdit || estado == dsInsert;
}

// A row read back from the database shows its unit as the grid does ("UN"); the form edits "U".
inline bool VendidoPorUnidade()
{
    const std::string tipo = Item("TIPO_UNIDADE_MEDIDA")->AsString();
    return tipo == "U" || tipo == "UN";
}

// A value as a number; empty, null or not a number as 0.
inline double Numero(const Variant& v)
{
    return v.IsNull() || v.IsEmpty() ? 0.0 : StrToFloatDef(VarToStr(v), 0);
}

inline double Parametro(const char* coluna)
{
    return Numero(ParametroSistema(coluna));
}

// A column of the company's sales parameters kept by the order list (0 without them).
[[nodiscard]] double ParametroVenda(const char* coluna);

inline void Habilita(std::initializer_list<TControl*> controles, bool habilita)
{
    for (TControl* c : controles) {
        c->SetEnabled(habilita);
    }
}

// A read-only data grid with these columns (field, title).
inline TDBGrid* Grade(TComponent* owner, TWinControl* parent, const std::string& nome, TDataSource* fonte,
                      std::initializer_list<std::pair<const char*, const char*>> colunas)
{
    auto* g = Cria<TDBGrid>(owner, parent, nome);
    g->SetDataSource(fonte);
    g->SetReadOnly(true);
    for (const auto& [campo, titulo] : colunas) {
        TColumn* c = g->Columns().Add();
        c->SetFieldName(campo);
        c->Title().SetCaption(titulo);
    }
    return g;
}

}  // namespace detalhe_produto
