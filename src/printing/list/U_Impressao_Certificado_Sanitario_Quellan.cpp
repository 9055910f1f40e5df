// The Quellan sanitary certificate on RDprint2: the Vimaru certificate's page and block over the
// per-invoice statement with each invoice's item count, a page per invoice, the observation (126
// "*", "Obs:", the memo and the order's certificate observation) at the foot of the item area,
// filled with "X" down to row 22.
#include "printing/list/U_Impressao_Certificado_Sanitario_Quellan.h"

#include "db/Query.h"
#include "framework/U_FuncoesBanco.h"
#include "framework/U_FuncoesTexto.h"
#include "printing/common/U_CertificadoInspecao.h"
#include "printing/common/U_ConsultasLista.h"
#include "printing/common/U_LayoutLista.h"
#include "printing/common/U_RotinaImpressao.h"
#include "printing/list/U_Impressao_Certificado_Sanitario_Vimaru.h"
#include "rtl/SysUtils.h"
#include "vcl/StdCtrls.h"

namespace {

constexpr TFonte c17{comp17};

constexpr auto kDados = BlocoCertificadoVimaru({.Remetente = RemetenteDocumento, .Embarcador = EmbarcadorDocumento});

void dados(TEstadoImpressao& E)
{
    ImprimeBloco(E, kDados);
}

// The memo and the current row's order observation, trimmed together.
std::string textoObservacao(const TEstadoImpressao& E)
{
    return Trim(E.Form().Memo1->Text() + " " + E.Campo("OBSERVACAO_CERTIFICADO"));
}

// Built on the current row.
void montaObservacao(TEstadoImpressao& E)
{
    E.Observacao = ReplicaCaractere('*', 126) + "Obs:" + textoObservacao(E);
}

// The line count is the first row's, for the whole document: a later invoice's observation,
// rebuilt from its own row, keeps the room the first one took, also when its text is empty.
void preparacao(TEstadoImpressao& E, const TLayoutLista&)
{
    AbreRelatorioPorNota(*E.Form().Q_Relatorio, true);
    montaObservacao(E);
    E.LinhasObservacao = textoObservacao(E).empty() ? 0 : LinhasDe126(E.Observacao);
}

void primeiraLinha(TEstadoImpressao& E, const TLayoutLista&)
{
    TF_CertificadoInspecao& form = E.Form();
    E.Consignatario = DigitadoOuCampo(E, *form.edit_consignatario, "CONSIGNATARIO");
    RemetenteEmbarcadorDigitados(E);
    E.DataEmissao = form.edit_data_emissao->Date() > 0 ? form.edit_data_emissao->Date() : DataHoraServidor();
}

// The observation's lines, the last filled with "X", then "X" lines to the end of the item area.
// A line that finds the page full ends the page (block, "CONTINUA...") and goes on the next, so
// an observation longer than the area continues there instead of running into the block.
void imprimeObservacao(TEstadoImpressao& E, const TLayoutLista& L)
{
    TCursorPagina& c = E.Cursor;
    while (Length(E.Observacao) > 1 || TemEspaco(E)) {
        TestaPaginaLista(E, L, TEtapaLista::Observacao);
        c.Put(c.R, 9, LinhaPreenchida(E, E.Observacao), {comp17});
        ++c.R;
    }
    montaObservacao(E);
}

// At the foot of a page the invoice's items fill to the observation's height, and after the
// invoice's last item.
void aposItem(TEstadoImpressao& E, const TLayoutLista& L)
{
    const TCursorPagina& c = E.Cursor;
    if (E.LinhasObservacao > 0 && (c.R - c.F == L.N - E.LinhasObservacao ||
                                   E.Relatorio().FieldByName("QTDE_ITEM_NOTA")->AsInteger() == E.ItensNota)) {
        imprimeObservacao(E, L);
    }
}

bool comObservacao(const TEstadoImpressao& E)
{
    return !textoObservacao(E).empty();
}

const TLayoutLista kQuellan{
    .F = 11,
    .N = 12,
    .Item = kItemCertificadoVimaru,
    .ImprimeDados = dados,
    .Marcador = {.Texto = "CONTINUA...", .Coluna = 124, .Linha = TLinhaMarcador::Cursor},
    .Fechamento =
        {.Asteriscos = 126, .Coluna = 9, .Fontes = c17, .ComObservacao = comObservacao, .SoSemObservacao = true},
    .PaginaPorNota = true,
    .Preparacao = preparacao,
    .PrimeiraLinha = primeiraLinha,
    .AposItem = aposItem,
};

}  // namespace

void ImpressaoCertificadoSanitarioQuellan(TF_CertificadoInspecao*& Form)
{
    TRotinaImpressao rotina(Form);
    TEstadoImpressao E(rotina, &TF_CertificadoInspecao::RDprint2);
    ImprimeLista(E, kQuellan);
}
