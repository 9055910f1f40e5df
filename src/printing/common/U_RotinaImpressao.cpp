// The frame of a print routine's call.
#include "printing/common/U_RotinaImpressao.h"

#include <exception>

#include "db/Query.h"
#include "framework/U_FuncoesBanco.h"
#include "printing/common/U_CertificadoInspecao.h"

// Keeps the address of the host's variable rather than the form itself, so that Form() sees a form
// the host swaps in later. It also counts the exceptions in flight now, so the destructor can tell
// whether it is running during unwinding.
TRotinaImpressao::TRotinaImpressao(TF_CertificadoInspecao*& Form) : form_(&Form), excecoes_(std::uncaught_exceptions())
{}

// Sets only avulso_ and leaves form_ null. Form() therefore throws for a frame built this way, and
// Avulso() reports true.
TRotinaImpressao::TRotinaImpressao(TF_CertificadoInspecaoAvulsa*& Form)
    : avulso_(&Form), excecoes_(std::uncaught_exceptions())
{}

TRotinaImpressao::~TRotinaImpressao() noexcept(false)
{
    // This is true when a new exception began after construction and is unwinding the routine now.
    const bool falhando = std::uncaught_exceptions() > excecoes_;
    std::exception_ptr primeira;
    // Undo actions run last registered first, so nested changes come back in reverse order.
    for (auto it = desfazer_.rbegin(); it != desfazer_.rend(); ++it) {
        try {
            (*it)();
        } catch (...) {
            if (!primeira) {
                primeira = std::current_exception();
            }
        }
    }
    // Queries are freed after every undo action has run, so undo code may still use them.
    consultas_.clear();
    if (primeira && !falhando) {
        // Rethrows only when no unwinding is in progress, because throwing from a destructor
        // during unwinding calls std::terminate. This is why the destructor is declared
        // noexcept(false).
        std::rethrow_exception(primeira);
    }
}

TF_CertificadoInspecao& TRotinaImpressao::Form() const
{
    // This throws for a frame built from the standalone form as well as for a host variable that
    // is null.
    if (form_ == nullptr || *form_ == nullptr) {
        throw Exception("The host handed over no form to print on");
    }
    return **form_;
}

TF_CertificadoInspecaoAvulsa& TRotinaImpressao::FormAvulso() const
{
    if (avulso_ == nullptr || *avulso_ == nullptr) {
        throw Exception("The host handed over no form to print on");
    }
    return **avulso_;
}

// Each call makes a new query. The returned reference stays valid after further calls, because the
// vector moves the pointers, not the queries.
TQuery& TRotinaImpressao::Consulta()
{
    consultas_.push_back(NovaQuery());
    return *consultas_.back();
}

void TRotinaImpressao::AoTerminar(std::function<void()> Desfaz)
{
    desfazer_.push_back(std::move(Desfaz));
}
