// Re-invoicing from a return bulletin. The host's bulletin screens open the order form with the
// order list's origin "BO"; the order form then adds the bulletin's products as items, puts the
// order on a loading list of its own linked to the bulletin, and undoes the order when that fails.
// The bulletin screens are the host's: they fill the two interfaces below and set the globals while
// they drive the order form. The routines read and write the bulletin through them.
#pragma once

#include <string>

#include "rtl/Variant.h"

class TDataSet;

// The host's bulletin list screen.
class TBoletimOcorrenciaLista {
public:
    virtual ~TBoletimOcorrenciaLista() = default;
    // The current bulletin's id_boletim_ocorrencia_dev.
    [[nodiscard]] virtual double IdBoletimOcorrenciaDev() const = 0;
};

// The vehicle of the bulletin's loading list; a null value is stored as null.
struct TVeiculoBoletim {
    Variant uf_placa;
    Variant codigo_veiculo;
    Variant placa_veiculo;
    Variant placa_carreta;
    Variant placa_carreta2;
    Variant numero_lacre;
    Variant sequencial_transportadora;
};

// The host's bulletin detail screen.
class TBoletimOcorrenciaDetalhe {
public:
    virtual ~TBoletimOcorrenciaDetalhe() = default;
    // The order header dataset, handed over by the order form before a loading list is made; the
    // loading list takes its company, dates and region from it.
    virtual void SetCabecalhoPedido(TDataSet* Cabecalho) = 0;
    [[nodiscard]] virtual TDataSet* CabecalhoPedido() const = 0;
    [[nodiscard]] virtual TVeiculoBoletim Veiculo() const = 0;
    // The bulletin dataset: its key, whether it is being edited or inserted, and the two
    // re-invoicing values written into it (PENDENTE_REFATURAMENTO, DESC_RAFATURAMENTO).
    [[nodiscard]] virtual double IdBoletimOcorrenciaDev() const = 0;
    [[nodiscard]] virtual bool BoletimEditando() const = 0;
    virtual void EscreveSituacaoRefaturamento(const Variant& PendenteRefaturamento,
                                              const std::string& DescRefaturamento) = 0;
    // While the screen's deciding control is visible, undoing an order keeps the bulletin pending.
    [[nodiscard]] virtual bool ControleMantemPendenteVisivel() const = 0;
};

// Set by the host's screens while they drive the order form; nullptr otherwise.
extern TBoletimOcorrenciaLista* F_BoletimOcorrencia;
extern TBoletimOcorrenciaDetalhe* F_BoletimOcorrenciaDetalhe;

// The loading list already made for the bulletin: that of its first link row whose order is not
// invoiced and has no cancelled invoice; 0 when none.
[[nodiscard]] double BuscaRomaneioRefaturamento(TBoletimOcorrenciaDetalhe& Tela, double IdBoletim);
// Makes the bulletin's loading list (or reuses it) and puts the order on it, closed.
void GeraRomaneioRefaturamento(TBoletimOcorrenciaDetalhe& Tela, double SequencialPedido, double IdBoletim);
// Links order, loading list and bulletin, and commits.
void RelacionaPedidoBoletimRefaturamento(TBoletimOcorrenciaDetalhe& Tela, double SequencialRomaneio,
                                         double SequencialPedido, double IdBoletim);
// Removes a re-invoicing order for good: its links, its items and the order, committed.
void DesfazPedidoRefaturamento(TBoletimOcorrenciaDetalhe& Tela, double SequencialPedido);
// The bulletin's pending flag and its description, written into the screen's bulletin while it is
// being edited.
void AtualizaSituacaoRefaturamento(TBoletimOcorrenciaDetalhe& Tela);
// A plate as the loading list stores it: seven characters (trimmed) as "ABC 1234", anything else
// unchanged.
[[nodiscard]] Variant PlacaRomaneio(const Variant& Placa);
