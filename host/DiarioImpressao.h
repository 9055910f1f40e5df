// The host's print journal. A printed document and the stamps of its lots are one outcome: the
// document's files go into the database (KAVRO.DIARIO_IMPRESSAO) in the same commit as the stamps,
// and only then into their places. A host that dies after that commit leaves the print in the
// journal, and the next host to open the database puts the files in place from there; one that
// dies before it leaves neither stamps nor files. Each row names the process that printed it, so
// that no host completes the print of another that is still running.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "oracle/Oracle.h"
#include "rtl/Files.h"

namespace host {

// A file of a document: where it goes and its bytes.
using ArquivoImpressao = std::pair<std::string, std::string>;

// The document of one print on its way to its place.
class TDocumentoImpresso {
public:
    // Stages every file beside its place, so that one that cannot be written stops the print
    // before anything is kept (EInOutError naming it), then records them in the journal in the
    // transaction of `sessao`, beside the stamps. Nothing is kept until that transaction commits.
    TDocumentoImpresso(oracle::Connection& sessao, const std::vector<ArquivoImpressao>& arquivos);

    // Once the transaction has committed: the files in their places, the journal's rows gone.
    // EInOutError when a file cannot be put there; the journal keeps it for the next start.
    void Coloca();

private:
    oracle::Connection& sessao_;
    std::int64_t numero_ = 0;
    std::vector<TStagedFile> arquivos_;
};

// Makes the journal where the database has none yet, then completes the prints of hosts that
// committed them and ended before their files were in place. What it did, and what it could not
// do, goes to `out` and `err`, a line each.
void ConcluiImpressoes(oracle::Database& db, std::ostream& out, std::ostream& err);

}  // namespace host
