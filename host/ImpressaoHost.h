// The host's print command: checks what it was asked before anything runs, then, on a session
// handed to the plug-in, writes the orders into key 0, builds and fills its certificate form,
// sets the layout's page, opens the job, calls the print export with the address of its form
// variable, closes the job, commits the lots it stamped with the document in the print journal,
// puts the document's files in their place and reports the lots.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "SessaoHost.h"
#include "oracle/Oracle.h"

namespace host {

struct OpcoesImpressao {
    std::string exportacao;
    std::vector<std::int64_t> pedidos;
    std::string saida;
    std::int64_t documento = 1;
    int tipo = 1;             // AdrockRadioGroup1: 0 transit guide, 1 sanitary certificate, 2 additional certificate
    std::int64_t modelo = 0;  // vModeloFormulario: 0 a layout's first form model, any other its second
    int empresa = 1;          // the company selected on the form
};

// The order keys of "K,K,...": whole numbers only. Gives the error text, empty when they are fine.
[[nodiscard]] std::string LePedidos(const std::string& texto, std::vector<std::int64_t>& pedidos);
// The export's name, the orders and the output's extension (.pdf, .txt, .png); the error text.
[[nodiscard]] std::string VerificaImpressao(const OpcoesImpressao& o);

using PrintExportFn = void (*)(void* FormVariable);

// Runs the print on `sessao` (already handed to the plug-in with DBSync). Refuses, exit code 2,
// order keys that are no orders of the session's company and orders with no item to print,
// before anything runs. Commits what the layout wrote together with the document
// (DiarioImpressao.h) once every file of it could be written, rolls it back otherwise, and puts the
// files in place after the commit. Gives the exit code.
int ImprimeCertificado(TSessaoHost& sessao, PrintExportFn exportacao, const OpcoesImpressao& o, std::istream& in,
                       std::ostream& out, std::ostream& err);

}  // namespace host
