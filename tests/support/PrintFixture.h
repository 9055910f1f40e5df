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

#include "printing/common/U_CertificadoInspecao.h"
#include "support/PrinterExpect.h"
#include "support/ShellFixture.h"

namespace printtest {

// A host session that keeps the text of every statement it runs.
class RecordingConnection : public oracle::Connection {
public:
    explicit RecordingConnection(oracle::Connection& inner) : inner_(inner) {}

    oracle::Result Execute(const std::string& sql, oracle::Binds& binds) override;
    void Commit() override { inner_.Commit(); }
    void Rollback() override { inner_.Rollback(); }
    [[nodiscard]] bool InTransaction() const override { return inner_.InTransaction(); }
    [[nodiscard]] const std::string& User() const override { return inner_.User(); }
    [[nodiscard]] int Uid() const override { return inner_.Uid(); }
    [[nodiscard]] oracle::Nls& NlsSettings() override { return inner_.NlsSettings(); }
    [[nodiscard]] Variant GetState(const std::string& key) const override { return inner_.GetState(key); }
    void SetState(const std::string& key, Variant value) override { inner_.SetState(key, std::move(value)); }
    [[nodiscard]] oracle::Database& Owner() override { return inner_.Owner(); }

    std::vector<std::string> Statements;
    // The recorded statements that contain `text`.
    [[nodiscard]] int Count(const std::string& text) const;

private:
    oracle::Connection& inner_;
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

    // As the host calls an export: key 0 written, the report and the company opened, the job of
    // RDprint1 open (pages kept), the export called with &form, the job closed.
    void Imprime(PrintExport exportacao);
    // Everything Imprime does before the call, the job left closed.
    void Prepara();

    [[nodiscard]] TRDprint& Impressora() { return *form->RDprint1; }

    std::unique_ptr<RecordingConnection> recording;
    TF_CertificadoInspecao* form = nullptr;

private:
    std::vector<int> selecionados_{10};
    int proximaOrdem_ = 1;
};

// The font set of the placement that shows at (row, col) of `page`.
void ExpectFonts(const TRDprint& printer, int page, int row, int col, TFonte fonts,
                 std::source_location where = std::source_location::current());
// Nothing shows in `width` cells from (row, col) of `page`.
void ExpectNothingAt(const TRDprint& printer, int page, int row, int col, int width,
                     std::source_location where = std::source_location::current());

}  // namespace printtest
