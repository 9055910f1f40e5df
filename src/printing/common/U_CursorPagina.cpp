// The page cursor and the print's working state.
#include "printing/common/U_CursorPagina.h"

#include "db/Query.h"
#include "printing/common/U_CertificadoInspecao.h"
#include "printing/common/U_RotinaImpressao.h"
#include "textprint/RDprint.h"

TCursorPagina::TCursorPagina(TRotinaImpressao& Rotina, TRDprint* TF_CertificadoInspecao::*Impressora)
    : rotina_(Rotina), impressora_(Impressora)
{}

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
    return *(rotina_.Form().*impressora_);
}

void TCursorPagina::Put(int Linha, int Coluna, const std::string& Texto, TFonte Fontes) const
{
    Impressora().ImpF(Linha, B + Coluna, Texto, Fontes);
}

void TCursorPagina::NovaPagina() const
{
    Impressora().Novapagina();
}

TEstadoImpressao::TEstadoImpressao(TRotinaImpressao& Rotina, TRDprint* TF_CertificadoInspecao::*Impressora)
    : Rotina(Rotina), Cursor(Rotina, Impressora)
{}

TF_CertificadoInspecao& TEstadoImpressao::Form() const
{
    return Rotina.Form();
}

std::string TEstadoImpressao::Campo(const char* Nome) const
{
    return Form().Q_Relatorio->FieldByName(Nome)->AsString();
}

double TEstadoImpressao::Numero(const char* Nome) const
{
    return Form().Q_Relatorio->FieldByName(Nome)->AsFloat();
}
