// Typing into an edit of the search box's kind (a plain edit that upper-cases what is typed), key by
// key as the user does: 10 000 and 40 000 characters of accented Portuguese text. Prints the time of
// each and the larger over the smaller (goal: at most 5x; a keystroke that costs the same whatever
// the text's length gives 4x).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "rtl/SysUtils.h"
#include "support/Rounds.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/UserInput.h"

namespace {

// Rounds of both lengths back to back that the ratio is the median of.
constexpr int kRodadas = 21;

class TPesquisaForm : public TForm {
public:
    explicit TPesquisaForm(TComponent* owner) : TForm(owner)
    {
        SetCaption("Pesquisa");
        auto* painel = new TPanel(this);
        painel->SetName("Panel2");
        painel->SetParent(this);
        Word_Search = new TEdit(this);
        Word_Search->SetName("Word_Search");
        Word_Search->SetParent(painel);
        Word_Search->SetCharCase(ecUpperCase);
        Word_Search->SetBounds(8, 8, 300, 21);
    }

    TEdit* Word_Search;
};

TPesquisaForm& Tela()
{
    static TPesquisaForm* tela = [] {
        auto* f = NewForm<TPesquisaForm>(Application);
        f->Show();
        return f;
    }();
    return *tela;
}

// `n` characters of text with accented letters and blanks, as typed into the box.
std::string Texto(int n)
{
    const std::u32string frase = U"pão de açúcar, coração bovino e lingüiça ";
    std::u32string texto;
    while (static_cast<int>(texto.size()) < n) {
        texto += frase;
    }
    texto.resize(static_cast<std::size_t>(n));
    return FromUtf32(texto);
}

// The box emptied, focused, then typed into key by key.
void Digita(const std::string& texto)
{
    TPesquisaForm& tela = Tela();
    tela.Word_Search->SetText("");
    if (!UserFocus(*tela.Word_Search).empty() || !UserTypeKeys(tela, texto).empty()) {
        std::fprintf(stderr, "the search box did not take the keys\n");
        std::exit(1);
    }
}

void BM_Digitar(benchmark::State& state)
{
    const std::string texto = Texto(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Digita(texto);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Digitar)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const std::string curto = Texto(10000);
    const std::string longo = Texto(40000);
    const RoundRatios r = MeasureRounds({[&] { Digita(curto); }, [&] { Digita(longo); }}, kRodadas);
    // Typing that lost or changed keys measures nothing.
    Digita(longo);
    if (Tela().Word_Search->Text() != AnsiUpperCase(longo)) {
        std::fprintf(stderr, "the search box holds %d characters, not the 40 000 typed\n",
                     Length(Tela().Word_Search->Text()));
        return 1;
    }
    std::printf(
        "Search box, 10 000 characters typed %.1f ms, 40 000 typed %.1f ms: %.2fx the time (goal: at most 5.00x; "
        "middle half of %d rounds %.2f-%.2fx)\n",
        r.seconds[0] * 1e3, r.seconds[1] * 1e3, r.median[1], kRodadas, r.low[1], r.high[1]);
    benchmark::Shutdown();
    return 0;
}
