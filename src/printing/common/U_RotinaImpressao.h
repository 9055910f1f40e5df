// TRotinaImpressao: the frame of one print routine's call. It reaches the host's form through the
// host's own variable at every use, owns the queries the routine makes (freed however the call
// ends), refuses with one error box and the silent abort, and puts back whatever form state the
// routine moved for a while, also when the call fails.
#pragma once

#include <functional>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "framework/KavroShared.h"
#include "rtl/Exceptions.h"

class TQuery;
class TF_CertificadoInspecao;
class TF_CertificadoInspecaoAvulsa;

class KAVRO_SHARED TRotinaImpressao {
public:
    explicit TRotinaImpressao(TF_CertificadoInspecao*& Form);
    // The standalone pair prints from the host's standalone-certificate form.
    explicit TRotinaImpressao(TF_CertificadoInspecaoAvulsa*& Form);
    // Puts the moved state back, last moved first, then frees the routine's queries.
    ~TRotinaImpressao() noexcept(false);
    TRotinaImpressao(const TRotinaImpressao&) = delete;
    TRotinaImpressao& operator=(const TRotinaImpressao&) = delete;

    // The host's form as its variable holds it now.
    [[nodiscard]] TF_CertificadoInspecao& Form() const;
    [[nodiscard]] TF_CertificadoInspecaoAvulsa& FormAvulso() const;
    // Whether the call prints from the standalone-certificate form.
    [[nodiscard]] bool Avulso() const { return avulso_ != nullptr; }

    // A query on "Data_Base" that lives until the call ends.
    TQuery& Consulta();

    // `Desfaz` runs when the call ends, however it ends.
    void AoTerminar(std::function<void()> Desfaz);
    // `Alvo` gets its present value back when the call ends; the second form sets `Novo` now.
    template <class T>
    void Restaura(T& Alvo)
    {
        AoTerminar([&Alvo, guardado = Alvo] { Alvo = guardado; });
    }
    template <class T>
    void Restaura(T& Alvo, T Novo)
    {
        Restaura(Alvo);
        Alvo = std::move(Novo);
    }

private:
    TF_CertificadoInspecao** form_ = nullptr;
    TF_CertificadoInspecaoAvulsa** avulso_ = nullptr;
    std::vector<std::unique_ptr<TQuery>> consultas_;
    std::vector<std::function<void()>> desfazer_;
    int excecoes_;
};
