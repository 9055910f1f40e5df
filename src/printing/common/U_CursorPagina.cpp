// The page cursor and the print's working state.
#include "printing/common/U_CursorPagina.h"

#include "db/Query.h"
#include "printing/common/U_CertificadoInspecao.h"
#include "printing/common/U_CertificadoInspecaoAvulsa.h"
#include "printing/common/U_RotinaImpressao.h"
#include "textprint/RDprint.h"

// Each constructor sets only one of the two member pointers; the other stays nullptr, which is how
// Impressora picks the form.
TCursorPagina::TCursorPagina(TRotinaImpressao& Rotina, TRDprint* TF_CertificadoInspecao::*Impressora)
    : rotina_(Rotina), impressora_(Impressora)
{}

TCursorPagina::TCursorPagina(TRotinaImpressao& Rotina, TRDprint* TF_CertificadoInspecaoAvulsa::*Impressora)
    : rotina_(Rotina), impressoraAvulso_(Impressora)
{}

// The page totals only grow here; ZeraTotais sets both back to 0.
void TCursorPagina::Soma(double Quantidade, double Peso)
{
    TotalQuantidade += Quantidade;
    TotalPeso += Peso;
}

void TCursorPagina::ZeraTotais()
{
    TotalQuantidade = 0;
    TotalPeso = 0;
}

TRDprint& TCursorPagina::Impressora() const
{
    // A non-null standalone pointer selects the standalone form's printer; the pointer is applied
    // to the routine's form on each call, not stored as a printer object.
    return impressoraAvulso_ != nullptr ? *(rotina_.FormAvulso().*impressoraAvulso_) : *(rotina_.Form().*impressora_);
}

void TCursorPagina::Put(int Linha, int Coluna, const std::string& Texto, TFonte Fontes) const
{
    // Only the column gets B added; for example, with B 2 and Coluna 10 the text lands at column
    // 12, and the row is left as given.
    Impressora().ImpF(Linha, B + Coluna, Texto, Fontes);
}

void TCursorPagina::PutImp(int Linha, int Coluna, const std::string& Texto) const
{
    Impressora().Imp(Linha, B + Coluna, Texto);
}

void TCursorPagina::NovaPagina() const
{
    Impressora().Novapagina();
}

TEstadoImpressao::TEstadoImpressao(TRotinaImpressao& Rotina, TRDprint* TF_CertificadoInspecao::*Impressora)
    : Rotina(Rotina), Cursor(Rotina, Impressora)
{}

TEstadoImpressao::TEstadoImpressao(TRotinaImpressao& Rotina, TRDprint* TF_CertificadoInspecaoAvulsa::*Impressora)
    : Rotina(Rotina), Cursor(Rotina, Impressora)
{}

TF_CertificadoInspecao& TEstadoImpressao::Form() const
{
    return Rotina.Form();
}

TF_CertificadoInspecaoAvulsa& TEstadoImpressao::FormAvulso() const
{
    return Rotina.FormAvulso();
}

TQuery& TEstadoImpressao::Relatorio() const
{
    // Rotina.Avulso() decides which form's query is used; in standalone mode Form() is not
    // touched.
    return Rotina.Avulso() ? *Rotina.FormAvulso().Q_Certificado_Avulsa : *Form().Q_Relatorio;
}

std::string TEstadoImpressao::Campo(const char* Nome) const
{
    // The field is looked up by name on every call, on whatever row is current at that moment.
    return Relatorio().FieldByName(Nome)->AsString();
}

double TEstadoImpressao::Numero(const char* Nome) const
{
    return Relatorio().FieldByName(Nome)->AsFloat();
}

TMemo& TEstadoImpressao::Memo() const
{
    return Rotina.Avulso() ? *Rotina.FormAvulso().Memo1 : *Form().Memo1;
}

std::string TEstadoImpressao::RemoveQuebraLinha(const std::string& Texto) const
{
    // Each form's own RemoveQuebraLinha is used, matching the form the print comes from.
    return Rotina.Avulso() ? Rotina.FormAvulso().RemoveQuebraLinha(Texto) : Form().RemoveQuebraLinha(Texto);
}
