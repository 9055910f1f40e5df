// The lot loop, once for every lot certificate and guide.
#include "printing/common/U_LayoutLote.h"

#include "db/Query.h"
#include "framework/U_FuncoesTexto.h"
#include "printing/common/U_CertificadoInspecao.h"
#include "printing/common/U_ConsultasImpressao.h"
#include "printing/common/U_RotinaImpressao.h"
#include "rtl/SysUtils.h"

namespace {

// The typed value when its trimmed text is not empty (the text itself, blanks kept), else the
// first report row's field.
std::string digitadoOuCampo(const TEstadoImpressao& E, TEdit* TF_CertificadoInspecao::*Edit, const char* Campo)
{
    const std::string digitado = (E.Form().*Edit)->Text();
    return !Trim(digitado).empty() ? digitado : E.Campo(Campo);
}

std::string textoObservacao(const TEstadoImpressao& E, const TLayoutLote& L)
{
    const std::string memo = E.Form().Memo1->Text();
    return Trim((L.MemoSemAparar ? memo : Trim(memo)) + " " + E.Campo("OBSERVACAO_CERTIFICADO"));
}

void carimba(const TEstadoImpressao& E, const TLayoutLote& L)
{
    const TF_CertificadoInspecao& form = E.Form();
    CarimbaLotesProduto(
        E.TipoDocumento, form.vNumeroDocumento, form.Q_Relatorio->FieldByName("SEQUENCIAL_PEDIDO")->AsInteger(),
        form.Q_Relatorio->FieldByName("SEQUENCIAL_PRODUTO")->AsInteger(), L.TagCarimbo, L.TagCarimboUpdate);
}

class TLoteImpressao {
public:
    TLoteImpressao(TRotinaImpressao& Rotina, const TLayoutLote& Layout)
        : E(Rotina, &TF_CertificadoInspecao::RDprint1), L(Layout), c(E.Cursor)
    {}

    void Imprime()
    {
        if (L.Preparacao != nullptr) {
            L.Preparacao(E);
        }
        E.Comestivel = VerificaComestivelPedido(E.Form().Q_Relatorio->FieldByName("SEQUENCIAL_PEDIDO")->AsInteger(),
                                                L.TagComestivel);
        if (L.AposVerificacao != nullptr) {
            L.AposVerificacao(E);
        }
        const TFolhaLote& folha = E.Comestivel == 1 ? L.FolhaComestivel : L.FolhaNaoComestivel;
        c.F = folha.F;
        c.N = folha.K;
        c.B = L.B;
        c.R = c.F;
        c.ZeraTotais();
        Inicio();
        Linhas();
        Fechamento();
        Bloco(TOcasiao::Final);
    }

private:
    void Inicio()
    {
        E.Form().Q_Relatorio->First();
        E.Consignatario = digitadoOuCampo(E, &TF_CertificadoInspecao::edit_consignatario, "CONSIGNATARIO");
        E.Embarcador = digitadoOuCampo(E, &TF_CertificadoInspecao::edit_embarcador, "EMBARCADOR");
        E.Remetente = L.RemetenteFixo != nullptr
                          ? std::string(L.RemetenteFixo)
                          : digitadoOuCampo(E, &TF_CertificadoInspecao::edit_remetente, "REMETENTE");
        const TDateTime digitada = E.Form().edit_data_emissao->Date();
        if (digitada > 0) {
            emissao_ = digitada;
        } else {
            emissao_ = L.DataEmissao == TDataEmissaoLote::Hoje
                           ? Date()
                           : E.Form().Q_Relatorio->FieldByName("DATA_EMISSAO")->AsDateTime();
        }
        if (L.ValoresIniciais != nullptr) {
            L.ValoresIniciais(E);
        }
        texto_ = textoObservacao(E, L);
        n_ = LinhasObservacaoLote(Length(texto_), L.LarguraObservacao);
        if (L.Guia) {
            E.TipoDocumento = TipoDocumento(E.Form());
            carimba(E, L);
        }
    }

    void Linhas()
    {
        while (!E.Form().Q_Relatorio->Eof()) {
            ++E.Itens;
            if (!L.Guia) {
                E.TipoDocumento = TipoDocumento(E.Form());
                carimba(E, L);
            }
            if (E.Itens + n_ > c.N && c.R == c.F + c.N) {
                NovaPagina(TOcasiao::Quebra);
            }
            E.ItemQuantidade = E.Numero("QUANTIDADE");
            E.ItemPeso = E.Numero("PESO");
            ImprimeCamposLote(E, L.Item, c.R);
            c.Soma(E.ItemQuantidade, E.ItemPeso);
            E.Form().Q_Relatorio->Next();
            E.UltimaLinhaItem = c.R;
            ++c.R;
            E.Form().VerificaDiversos();
            if (!texto_.empty() && E.Itens == c.N - n_) {
                for (int i = 0; i < n_; ++i) {
                    LinhaObservacao();
                    ++c.R;
                }
            }
        }
    }

    // After the last row the observation goes once more at the foot of the last page, from the
    // last row's order, unless it has just printed below the last item. A text that was empty at
    // the start reserved no rows: its line count is then taken from the text built again, so it
    // prints and the walk ends. Rows up to the last filler row are crossed out; a page whose item
    // area is used while text is left ends with its block, and the text goes on overleaf.
    void Fechamento()
    {
        if (n_ == 0 || E.Itens != c.N - n_) {
            texto_ = textoObservacao(E, L);
            if (n_ == 0) {
                n_ = LinhasObservacaoLote(Length(texto_), L.LarguraObservacao);
            }
        }
        const int ultimaRiscada = c.F + c.N - 1 - n_;
        while (true) {
            for (; c.R < c.F + c.N; ++c.R) {
                if (c.R <= ultimaRiscada) {
                    c.Put(c.R, L.ColunaObservacao, ReplicaCaractere('x', L.LarguraObservacao), {comp17});
                } else if (!texto_.empty()) {
                    LinhaObservacao();
                }
            }
            if (texto_.empty()) {
                return;
            }
            NovaPagina(TOcasiao::QuebraFechamento);
        }
    }

    // The next line of the observation on the cursor's row: its first characters trimmed, their
    // line breaks as blanks.
    void LinhaObservacao()
    {
        const std::string linha = Trim(CortaPeca(texto_, L.LarguraObservacao));
        c.Put(c.R, L.ColunaObservacao, E.Form().RemoveQuebraLinha(linha), {comp17});
    }

    void NovaPagina(TOcasiao Ocasiao)
    {
        Bloco(Ocasiao);
        c.R = c.F;
        c.NovaPagina();
        c.ZeraTotais();
    }

    void Bloco(TOcasiao Ocasiao)
    {
        c.Ocasiao = Ocasiao;
        E.DataEmissao = L.DataBloco != nullptr ? L.DataBloco(E, emissao_) : emissao_;
        ImprimeCamposLote(E, L.Dados);
    }

    TEstadoImpressao E;
    const TLayoutLote& L;
    TCursorPagina& c;
    TDateTime emissao_ = 0;
    std::string texto_;
    int n_ = 0;
};

}  // namespace

void ImprimeCamposLote(const TEstadoImpressao& E, std::span<const TCampoLote> Campos, int LinhaItem)
{
    const bool naoComestivel = E.Comestivel != 1;
    const auto daFolha = [naoComestivel](const int(&v)[2]) { return naoComestivel && v[1] != 0 ? v[1] : v[0]; };
    for (const TCampoLote& campo : Campos) {
        ImprimeCampo(E, TCampoBloco{.Linha = Linha(LinhaItem != 0 ? LinhaItem : daFolha(campo.Linha)),
                                    .Coluna = daFolha(campo.Coluna),
                                    .Fontes = campo.Fontes,
                                    .Valor = campo.Valor,
                                    .Texto = campo.Texto,
                                    .Alinha = campo.Alinha,
                                    .Condicao = campo.Condicao,
                                    .Ocasioes = campo.Ocasioes});
    }
}

void ImprimeEmLote(TRotinaImpressao& Rotina, const TLayoutLote& Layout)
{
    TLoteImpressao(Rotina, Layout).Imprime();
}
