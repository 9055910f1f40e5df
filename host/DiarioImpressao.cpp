// The host's print journal.
#include "DiarioImpressao.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "rtl/Exceptions.h"

namespace host {

namespace {

// A row per file of a printed document, from its print's commit until the file is in its place.
// ANTERIOR tells the file that was at the place before (or none), so that a file put there later
// by someone else is never overwritten with an older document.
const char* const kDiario[] = {
    "CREATE TABLE KAVRO.DIARIO_IMPRESSAO (ID_IMPRESSAO NUMBER(18) NOT NULL, ORDEM NUMBER(6) NOT NULL,"
    " DONO VARCHAR2(200) NOT NULL, CAMINHO VARCHAR2(4000) NOT NULL, ANTERIOR VARCHAR2(200), CONTEUDO BLOB,"
    " CONSTRAINT PK_DIARIO_IMPRESSAO PRIMARY KEY (ID_IMPRESSAO, ORDEM))",
    "CREATE SEQUENCE KAVRO.SQ_DIARIO_IMPRESSAO START WITH 1 INCREMENT BY 1",
};

std::string primeiraLinha(const std::string& arquivo)
{
    std::ifstream in(arquivo);
    std::string linha;
    std::getline(in, linha);
    return linha;
}

// A process as the journal names it: the machine's boot, its number and when it started, so that
// a later process that gets the same number is not taken for it. Empty when /proc cannot tell.
std::string processo(long pid)
{
    const std::string boot = primeiraLinha("/proc/sys/kernel/random/boot_id");
    const std::string estado = primeiraLinha("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t nome = estado.rfind(')');
    if (boot.empty() || nome == std::string::npos) {
        return "";
    }
    // After the name come the state (the third field) and the others; the start is the 22nd.
    std::istringstream campos(estado.substr(nome + 1));
    std::string campo;
    for (int i = 3; i <= 22; ++i) {
        if (!(campos >> campo)) {
            return "";
        }
    }
    return boot + " " + std::to_string(pid) + " " + campo;
}

bool vivo(const std::string& dono)
{
    std::istringstream partes(dono);
    std::string boot;
    long pid = 0;
    return static_cast<bool>(partes >> boot >> pid) && pid > 0 && processo(pid) == dono;
}

// The file at `caminho` as it is now (device, inode, size, change), "" when there is none.
std::string identidade(const std::string& caminho)
{
    struct stat st {};
    if (::lstat(caminho.c_str(), &st) != 0) {
        return "";
    }
    return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) + ":" +
           std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
}

// The name beside its place a file of print `numero` passes by when it replaces one there: the
// same for the host that prints and for the one that completes the print.
std::string passagem(const std::string& caminho, std::int64_t numero, std::int64_t ordem)
{
    const std::filesystem::path p(caminho);
    return (p.parent_path() /
            ("." + p.filename().string() + ".impressao-" + std::to_string(numero) + "-" + std::to_string(ordem)))
        .string();
}

void preparaDiario(oracle::Connection& admin)
{
    try {
        (void)admin.Execute("SELECT COUNT(*) FROM KAVRO.DIARIO_IMPRESSAO WHERE 1 = 0");
        return;
    } catch (const EDBEngineError& e) {
        if (e.ErrorCode() != 942) {
            throw;
        }
    }
    for (const char* ddl : kDiario) {
        try {
            (void)admin.Execute(ddl);
        } catch (const EDBEngineError& e) {
            if (e.ErrorCode() != 955) {  // another host made it meanwhile
                throw;
            }
        }
    }
}

// Puts one file of a committed print in its place, unless a later file is there; gives what
// happened.
std::string completa(const std::string& caminho, const std::string& anterior, const std::string& bytes,
                     const std::string& porOnde)
{
    const std::string atual = identidade(caminho);
    std::string feito;
    if (atual == anterior) {
        TStagedFile(caminho, bytes).Publish(porOnde);
        feito = "put in place";
    } else if (!atual.empty() && ReadFileBytes(caminho) == bytes) {
        feito = "";  // its host put it there and ended before it said so
    } else {
        feito = "left alone: another file took its place since";
    }
    (void)::unlink(porOnde.c_str());
    return feito;
}

}  // namespace

TDocumentoImpresso::TDocumentoImpresso(oracle::Connection& sessao, const std::vector<ArquivoImpressao>& arquivos)
    : sessao_(sessao)
{
    std::vector<std::string> anteriores;
    for (const auto& [caminho, bytes] : arquivos) {
        anteriores.push_back(identidade(caminho));
        arquivos_.emplace_back(caminho, bytes);
    }
    numero_ = sessao_.Execute("SELECT KAVRO.SQ_DIARIO_IMPRESSAO.NEXTVAL FROM DUAL").rows.at(0).at(0).AsInteger();
    const std::string dono = processo(::getpid());
    for (std::size_t i = 0; i < arquivos.size(); ++i) {
        oracle::Binds b{{"ID", Variant(numero_)},
                        {"ORDEM", Variant(static_cast<std::int64_t>(i + 1))},
                        {"DONO", Variant(dono)},
                        {"CAMINHO", Variant(std::filesystem::absolute(arquivos[i].first).string())},
                        {"ANTERIOR", Variant(anteriores[i])},
                        {"CONTEUDO", Variant::FromBlob(arquivos[i].second)}};
        sessao_.Execute(
            "INSERT INTO KAVRO.DIARIO_IMPRESSAO (ID_IMPRESSAO, ORDEM, DONO, CAMINHO, ANTERIOR, CONTEUDO) VALUES (:ID, "
            ":ORDEM, :DONO, :CAMINHO, :ANTERIOR, :CONTEUDO)",
            b);
    }
}

void TDocumentoImpresso::Coloca()
{
    for (std::size_t i = 0; i < arquivos_.size(); ++i) {
        arquivos_[i].Publish(passagem(std::filesystem::absolute(arquivos_[i].Path()).string(), numero_,
                                      static_cast<std::int64_t>(i + 1)));
    }
    // A row left behind only costs the next start a look: it finds the files in place.
    try {
        oracle::Binds b{{"ID", Variant(numero_)}};
        sessao_.Execute("DELETE FROM KAVRO.DIARIO_IMPRESSAO WHERE ID_IMPRESSAO = :ID", b);
        sessao_.Commit();
    } catch (const Exception&) {
        sessao_.Rollback();
    }
}

void ConcluiImpressoes(oracle::Database& db, std::ostream& out, std::ostream& err)
{
    std::unique_ptr<oracle::Connection> admin = db.ConnectAs("SYSTEM");
    preparaDiario(*admin);
    const oracle::Result impressoes =
        admin->Execute("SELECT DISTINCT ID_IMPRESSAO, DONO FROM KAVRO.DIARIO_IMPRESSAO ORDER BY ID_IMPRESSAO");
    for (const oracle::Row& impressao : impressoes.rows) {
        if (vivo(impressao.at(1).AsString())) {
            continue;  // still printing
        }
        oracle::Binds b{{"ID", impressao.at(0)}};
        std::string caminho;
        try {
            const oracle::Result arquivos = admin->Execute(
                "SELECT ORDEM, CAMINHO, ANTERIOR, CONTEUDO FROM KAVRO.DIARIO_IMPRESSAO WHERE ID_IMPRESSAO = :ID ORDER "
                "BY ORDEM",
                b);
            // Out of the journal first: that takes the database's lock, so another host completing
            // the same print waits and then finds it gone. A failure below puts the rows back.
            if (admin->Execute("DELETE FROM KAVRO.DIARIO_IMPRESSAO WHERE ID_IMPRESSAO = :ID", b).rowsAffected == 0) {
                admin->Rollback();
                continue;
            }
            for (const oracle::Row& arquivo : arquivos.rows) {
                caminho = arquivo.at(1).AsString();
                const std::string feito =
                    completa(caminho, arquivo.at(2).AsString(), arquivo.at(3).BlobBytes(),
                             passagem(caminho, impressao.at(0).AsInteger(), arquivo.at(0).AsInteger()));
                if (!feito.empty()) {
                    out << "print: " << caminho << " " << feito
                        << ", a file of a document stamped before its host ended\n";
                }
            }
            admin->Commit();
        } catch (const Exception& e) {
            admin->Rollback();
            err << "kavro-host: " << caminho
                << ", a file of a document stamped before its host ended, could not be put in place: " << e.Message()
                << "; the next start tries again\n";
        }
    }
}

}  // namespace host
