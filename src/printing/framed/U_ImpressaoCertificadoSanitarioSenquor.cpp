// The Senquor sanitary certificate: ten columns further left under "METODO_C", the page-break and
// end markers beside the last product, Memo1 in up to three pieces of 126 without filler rows.
#include "printing/framed/U_ImpressaoCertificadoSanitarioSenquor.h"

#include "printing/common/U_CertificadoInspecao.h"
#include "printing/common/U_ConsultasImpressao.h"
#include "printing/common/U_CursorPagina.h"
#include "printing/common/U_FormatosImpressao.h"
#include "printing/common/U_LayoutEmQuadro.h"
#include "printing/common/U_RotinaImpressao.h"
#include "printing/common/U_TabelaBloco.h"
#include "printing/common/U_ValoresBloco.h"

namespace {

constexpr auto kItem =
    ItemProduto({.Descricao = 20, .Peso = 98, .Quantidade = 117, .LarguraQuantidade = 12, .Natureza = 137});

// Pieces of 126 from positions 1, 127 and 253 once the trimmed text reaches them.
constexpr int kPeca = 126;
constexpr TPecaLimiar kPecas[] = {{1, 1}, {127, 127}, {253, 253}};

void BlocoDoFormulario(TEstadoImpressao& E)
{
    E.Form().ImprimeDadosCertificadoSenquor();
}

void EscolheBase(TEstadoImpressao& E, const TLayoutEmQuadro&)
{
    E.Cursor.B = CalculoMetodoC() ? -10 : 0;
}

// A full frame of products is marked as finished beside its last one.
void Fechamento(TEstadoImpressao& E, const TLayoutEmQuadro& Layout)
{
    TCursorPagina& c = E.Cursor;
    if (E.Itens >= 10) {
        c.Put(E.UltimaLinhaItem, 140, "FINALIZADO   ", {comp17});
    }
    ImprimeLinhaFechamento(E, Layout);
    for (const std::string& peca : PecasPorLimiar(E.Form().Memo1->Text(), kPecas, kPeca)) {
        TestaPagina(E, Layout);
        c.Put(c.R, 15, peca, {comp17});
        ++c.R;
    }
}

const TLayoutEmQuadro kCertificadoSenquor{
    .QuadroComestivel = {.F = 12, .N = 10, .D = 0},
    .Item = kItem,
    .ImprimeDados = BlocoDoFormulario,
    .Marcador = {.Texto = "CONTINUA...", .Coluna = 140, .NaLinhaDoUltimoItem = true},
    .LinhaFechamento = {.Comprimento = 89, .Coluna = 15},
    .TagCarimbo = "/*PRG# 6111*/",
    .Preparacao = EscolheBase,
    .Quebra = QuebraGuardandoTotais,
    .Fechamento = Fechamento,
};

}  // namespace

void ImpressaoCertificadoSanitarioSenquor(TF_CertificadoInspecao*& Form)
{
    TRotinaImpressao rotina(Form);
    ImprimeEmQuadro(rotina, kCertificadoSenquor);
}
