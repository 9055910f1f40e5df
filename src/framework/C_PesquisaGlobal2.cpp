// The search dialog TF_PesquisaGlobal2.
#include "framework/C_PesquisaGlobal2.h"

#include "framework/U_Componentes.h"
#include "framework/U_FuncoesBanco.h"
#include "framework/U_FuncoesTela.h"
#include "vcl/WinApi.h"

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

namespace {
// The position of each word here is the DefaultOperator index that Open passes on. The count of 9
// given in the constructor must equal the length of this array.
const char* const kOperadores2[] = {"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"};
}  // namespace

TF_PesquisaGlobal2::TF_PesquisaGlobal2(TComponent* owner)
    : TForm(owner),
      TPesquisaPorCampo(static_cast<TForm&>(*this), {"&Pesquisar", false, true}, {kOperadores2, 9}, "&Localizar", true)
{
    SetName("F_PesquisaGlobal2");
    SetClientWidth(705);
    SetClientHeight(440);
    B_Pesquisa = CriaBotao<TSpeedButton>(this, Panel1, "B_Pesquisa", "&Pesquisar", "");
    botaoPesquisa_ = B_Pesquisa;
    Query = CriaQuery(this, "Query");
    LigaDados(Query, Query);

    B_Pesquisa->OnClick = [this](TObject* s) { B_PesquisaClick(s); };
    DBGrid1->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { DBGrid1KeyDown(s, k, sh); };
    OnShow = [this](TObject* s) { FormShow(s); };
}

TF_PesquisaGlobal2::~TF_PesquisaGlobal2() = default;

Variant TF_PesquisaGlobal2::Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                 pgStyle Style)
{
    return AbrePesquisa(SQL, {}, "", ResultField, DefaultField, DefaultOperator, Style, false);
}

// The result of Localiza is discarded; the button only refreshes the list.
void TF_PesquisaGlobal2::B_PesquisaClick(TObject* /*Sender*/)
{
    (void)Localiza();
}

void TF_PesquisaGlobal2::Word_SearchChange(TObject* /*Sender*/)
{
    // The button stays disabled while the search text is empty.
    B_Pesquisa->SetEnabled(!Word_Search->Text().empty());
}

void TF_PesquisaGlobal2::FormShow(TObject* /*Sender*/)
{
    FocaSePuder(Word_Search);
}

void TF_PesquisaGlobal2::DBGrid1KeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/)
{
    // Enter in the grid clicks B_OK, so it confirms the current row just as the OK button does.
    if (Key == VK_RETURN) {
        B_OK->Click();
    }
}
