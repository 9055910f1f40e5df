// The Vimaru transit guide on RDprint2: fifteen product lines from row 12 with the observation
// inside the item area of every full page, the block on rows 27 to 39 with the shipping point, the
// official stamp, the establishment of origin and the city.
#include "printing/list/U_Impressao_Guia_Transito_Vimaru.h"

#include "db/Query.h"
#include "framework/U_FuncoesTexto.h"
#include "printing/common/U_CertificadoInspecao.h"
#include "printing/common/U_ConsultasLista.h"
#include "printing/common/U_FragmentosSql.h"
#include "printing/common/U_LayoutLista.h"
#include "printing/common/U_RotinaImpressao.h"
#include "printing/common/U_ValoresBloco.h"
#include "printing/common/U_ValoresLista.h"
#include "rtl/SysUtils.h"
#include "vcl/StdCtrls.h"

namespace {

constexpr TFonte c17{comp17};
constexpr TFonte n10{normal};

constexpr auto kDados = JuntaCampos(
    NotasTotaisGuiaVimaru(),
    {
        {.Linha = Linha(29), .Coluna = 28, .Fontes = c17, .Valor = PontoEmbarque},
        {.Linha = Linha(29), .Coluna = 84, .Fontes = c17, .Valor = Remetente},
        {.Linha = Linha(31), .Coluna = 28, .Fontes = c17, .Texto = "CARIMBO OFICIAL"},
        {.Linha = Linha(31), .Coluna = 84, .Fontes = c17, .Valor = ConsignatarioLista},
        {.Linha = Linha(32), .Coluna = 35, .Fontes = c17, .Valor = OrigemOuSifDesdobramento},
        {.Linha = Linha(32), .Coluna = 86, .Fontes = c17, .Valor = Embarcador},
        {.Linha = Linha(34), .Coluna = 33, .Fontes = c17, .Valor = MeioTransporte},
        // "DIVERSOS" two columns right of where the destination prints, as on the form in use.
        {.Linha = Linha(34), .Coluna = 86, .Fontes = c17, .Texto = "DIVERSOS", .Condicao = ComDiversos},
        {.Linha = Linha(34), .Coluna = 84, .Fontes = c17, .Valor = CampoRelatorio<"DESTINO">, .Condicao = SemDiversos},
        {.Linha = Linha(35), .Coluna = 35, .Fontes = c17, .Valor = HoraLacre},
        {.Linha = Linha(35), .Coluna = 84, .Fontes = c17, .Valor = LacreSif},
        {.Linha = Linha(37), .Coluna = 74, .Fontes = c17, .Valor = Vias, .Condicao = ComVias},
        {.Linha = Linha(39), .Coluna = 72, .Fontes = c17, .Valor = CidadeRelatorio},
        {.Linha = Linha(39), .Coluna = 98, .Fontes = n10, .Valor = DiaEmissao},
        {.Linha = Linha(39), .Coluna = 110, .Fontes = n10, .Valor = MesEmissao},
        {.Linha = Linha(39), .Coluna = 128, .Fontes = n10, .Valor = AnoEmissao4},
    });

void dados(TEstadoImpressao& E)
{
    ImprimeBloco(E, kDados);
}

std::string memoAparado(const TEstadoImpressao& E)
{
    return Trim(E.Form().Memo1->Text());
}

// 126 "*", "Obs:" and the trimmed memo; the item rows it takes, none for an empty memo.
void montaObservacao(TEstadoImpressao& E)
{
    E.Observacao = ReplicaCaractere('*', 126) + "Obs:" + memoAparado(E);
    E.LinhasObservacao = memoAparado(E).empty() ? 0 : LinhasDe126(E.Observacao);
}

void preparacao(TEstadoImpressao& E, const TLayoutLista&)
{
    montaObservacao(E);
    MontaRelatorioComposicaoVimaru(*E.Form().Q_Relatorio);
}

void primeiraLinha(TEstadoImpressao& E, const TLayoutLista&)
{
    TF_CertificadoInspecao& form = E.Form();
    E.Consignatario = DigitadoOuCampo(E, *form.edit_consignatario, "CONSIGNATARIO");
    RemetenteEmbarcadorDigitados(E);
    E.DataEmissao = form.edit_data_emissao->Date() > 0 ? form.edit_data_emissao->Date() : Date();
}

void imprimeLinhaObservacao(TEstadoImpressao& E)
{
    TCursorPagina& c = E.Cursor;
    c.Put(c.R, 5, LinhaPreenchida(E, E.Observacao), {comp17});
    ++c.R;
}

// A page that the list fills to the observation's height ends with it.
void aposItem(TEstadoImpressao& E, const TLayoutLista& L)
{
    const TCursorPagina& c = E.Cursor;
    if (E.LinhasObservacao > 0 && L.N - E.LinhasObservacao == c.R - c.F) {
        while (Length(E.Observacao) > 1) {
            imprimeLinhaObservacao(E);
        }
        montaObservacao(E);
    }
}

// After the last item the observation fills the rest of the item area, cut at its last row; the
// lines after the text are all "X".
void observacao(TEstadoImpressao& E, const TLayoutLista&)
{
    if (Length(memoAparado(E)) <= 1) {
        return;
    }
    while (TemEspaco(E)) {
        imprimeLinhaObservacao(E);
    }
}

bool comMemo(const TEstadoImpressao& E)
{
    return !memoAparado(E).empty();
}

const TLayoutLista kVimaru{
    .F = 12,
    .N = 15,
    .Item = kItemGuiaVimaru,
    .ImprimeDados = dados,
    .Fechamento = {.Asteriscos = 74, .Coluna = 5, .ComObservacao = comMemo, .SoSemObservacao = true},
    .Preparacao = preparacao,
    .PrimeiraLinha = primeiraLinha,
    .AposItem = aposItem,
    .Observacao = observacao,
};

}  // namespace

void MontaRelatorioComposicaoVimaru(TQuery& Relatorio)
{
    Relatorio.Close();
    Relatorio.SQL().Clear();
    Relatorio.SQL().Add(TextoComposicaoPorProduto());
    Relatorio.Open();
}

void ImpressaoGuiaTransitoVimaru(TF_CertificadoInspecao*& Form)
{
    TRotinaImpressao rotina(Form);
    TEstadoImpressao E(rotina, &TF_CertificadoInspecao::RDprint2);
    ImprimeLista(E, kVimaru);
}
