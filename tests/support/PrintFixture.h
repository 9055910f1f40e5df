// The world of a print test: a fresh stand-in with the library started and handed the host's
// session through a connection that records every statement; the host's certificate form built
// and filled as the host fills it; the report query over a fixture table holding every report
// column (plus ORDEM); and the call of a print export as the host makes it, with the address of
// the form variable. Defaults: today 07/03/2024, the server 09/03/2024; edSerie "1", edGrau1
// "-18", edGrau2 "GRAUS", edVias 3, seal 14:30:00, the overrides empty, one order selected (10),
// calculo_faturamento NULL, both print switches 0, Q_Empresa.CIDADE "DOURADOS".
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "oracle/ForwardingConnection.h"
#include "printing/common/U_CertificadoInspecao.h"
#include "support/PrinterExpect.h"
#include "support/ShellFixture.h"

namespace printtest {

// A host session that keeps the text of every statement it runs.
class RecordingConnection : public oracle::ForwardingConnection {
public:
    explicit RecordingConnection(oracle::Connection& inner) : ForwardingConnection(inner) {}

    using ForwardingConnection::Execute;
    oracle::Result Execute(const std::string& sql, oracle::Binds& binds) override;
    oracle::Result Execute(const std::string& sql, oracle::Binds& binds, oracle::RowSink& sink) override;

    std::vector<std::string> Statements;
    // The recorded statements that contain `text`.
    [[nodiscard]] int Count(const std::string& text) const;

};

// One report row: column name -> value, on top of the defaults.
using Valores = std::map<std::string, Variant>;

using PrintExport = void (*)(void* FormVariable);

class PrintTest : public shelltest::ShellTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Report rows "PRODUTO 1" ... "PRODUTO n" with the defaults; `muda` changes row i (1-based).
    void Linhas(int n, const std::function<void(int i, Valores&)>& muda = {});
    // The orders the host writes into key 0 before the call.
    void Selecionados(std::vector<int> pedidos);
    // COMESTIVEL of the product invoiced to the fixture's order 10 (1 edible).
    void Comestivel(int valor);
    // Runs a script on the host's session, committed.
    void Roda(const std::string& script);
    // KAVRO_VEN.PKG_NOTA_SAIDA.DATA_FATURAMENTO registered with `resposta` as its body (a date, NULL,
    // or an exception).
    void Faturamento(std::function<Variant(oracle::Call&)> resposta);
    // The installation's kavrovendas.ini with `texto`, in a folder of the test's own that stands for
    // the host program's folder until the test ends.
    void Configuracao(const std::string& texto);

    // The invoices the composition statements read: order 10 of customer 1 ("CLIENTE A",
    // "CAMPO GRANDE - MS"; customer 2 is "CLIENTE B", "DOURADOS - MS") on loading list 1 (vehicle 7 "TRUCK BAU", plate
    // "ABC1D23", seal "L77", departure 14:30) of company 1; KAVRO_FRO.DESCRICAO_EQUIPAMENTO registered for vehicle 7.
    void MundoNotas();
    // Invoice `numero` of `pedido` with `itens` product lines of new products "ITEM <numero>-<i>"
    // (code "<numero>-<ii>"), QUANTIDADE 10 and PESO 1000.5 each, for `cliente`; `muda` changes
    // line i.
    struct ItemNota {
        std::string descricao;
        double quantidade = 10;
        double peso = 1000.5;
    };
    void NotaFiscal(int numero, int itens, const std::function<void(int i, ItemNota&)>& muda = {},
                    const std::string& situacao = "G", int pedido = 10, int cliente = 1);

    // As the host calls an export: key 0 written, the report and the company opened, the orders
    // of key 0 selected in DBGrid2, the job of `impressora` open (pages kept), the export called
    // with &form, the job closed.
    void Imprime(PrintExport exportacao,
                 TRDprint* TF_CertificadoInspecao::*impressora = &TF_CertificadoInspecao::RDprint1);
    // Everything Imprime does before the call, the job left closed.
    void Prepara();
    // What Imprime does after Prepara: the job opened, the export called, the job closed.
    void Chama(PrintExport exportacao,
               TRDprint* TF_CertificadoInspecao::*impressora = &TF_CertificadoInspecao::RDprint1);

    [[nodiscard]] TRDprint& Impressora() { return *form->RDprint1; }

    std::unique_ptr<RecordingConnection> recording;
    TF_CertificadoInspecao* form = nullptr;

private:
    std::string pastaHost_;
    std::vector<int> selecionados_{10};
    int proximaOrdem_ = 1;
    int proximoItemNota_ = 1000;
};

// The font set of the placement that shows at (row, col) of `page`.
void ExpectFonts(const TRDprint& printer, int page, int row, int col, TFonte fonts, CallSite where = CallSite::Here());
// Nothing shows in `width` cells from (row, col) of `page`.
void ExpectNothingAt(const TRDprint& printer, int page, int row, int col, int width, CallSite where = CallSite::Here());

}  // namespace printtest
