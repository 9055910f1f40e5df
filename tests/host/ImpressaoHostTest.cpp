// The host's print and its document: the stamps of the lots and the files at the output path are
// one outcome, whatever fails and whenever the host dies, and a failed print leaves the document
// that was there before as it was.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "HostRun.h"
#include "support/ToolRuns.h"

namespace {

using namespace hosttest;

void Escreve(const std::filesystem::path& arquivo, const std::string& bytes)
{
    std::ofstream(arquivo, std::ios::binary) << bytes;
}

// The bytes of every file in `pasta` and below it.
std::map<std::string, std::string> Arquivos(const std::filesystem::path& pasta)
{
    std::map<std::string, std::string> arquivos;
    for (const std::string& nome : Conteudo(pasta)) {
        if (std::filesystem::is_regular_file(pasta / nome)) {
            arquivos[nome] = Bytes((pasta / nome).string());
        }
    }
    return arquivos;
}

// A print whose output could not be made once kept the lots it had stamped, and one that failed
// over an old document deleted it. A failing output of any kind leaves neither a stamp nor a file,
// nor a part of one, and the files at the output path as they were: a new PNG's second page that
// cannot be written takes nothing of the first with it, and an old document is never touched. The
// host runs where file permissions hold, as root too.
TEST(HostProgram, AFailingOutputLeavesNeitherStampsNorFilesAndTheOldDocumentAsItWas)
{
    const std::string path = TempPath("saida-falha.db");
    ASSERT_EQ(RunHost("--database " + path + " --init").status, 0);
    const std::filesystem::path pasta = TempPath("saida-falha");
    std::filesystem::remove_all(pasta);
    std::filesystem::create_directories(pasta / "pasta.txt");
    std::filesystem::create_directories(pasta / "guia-2.png");
    std::filesystem::create_symlink(pasta / "outro.pdf", pasta / "atalho.pdf");
    std::filesystem::create_directories(pasta / "velha" / "c-2.png");
    Escreve(pasta / "velha" / "c.png", "a primeira página do documento velho");
    std::filesystem::create_directories(pasta / "fechada");
    Escreve(pasta / "fechada" / "c.pdf", "o certificado velho");
    Escreve(pasta / "fechada" / "g.txt", "a guia velha");
    std::filesystem::permissions(pasta / "fechada",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    struct Case {
        const char* name;
        std::string arguments;
        std::string message;
    };
    const Case cases[] = {
        {"a framed certificate into a folder that is not there",
         "--print ex_impressao_certificado_sanitario_zentaro --output " + (pasta / "nenhuma/c.pdf").string(),
         "Cannot create file"},
        {"a framed certificate whose second page cannot be written",
         "--print ex_impressao_certificado_sanitario_zentaro --output " + (pasta / "guia.png").string(),
         "guia-2.png\": it is not a file"},
        {"a lot certificate, stamped row by row, onto a folder",
         "--print ex_impressao_certificado_sanitario_gavremo --output " + (pasta / "pasta.txt").string(),
         "pasta.txt\": it is not a file"},
        {"a lot guide onto a link",
         "--kind 0 --print ex_impressao_guia_transito_gavremo --output " + (pasta / "atalho.pdf").string(),
         "atalho.pdf\": it is a link"},
        {"a PNG over an old one whose second page cannot be written",
         "--print ex_impressao_certificado_sanitario_zentaro --output " + (pasta / "velha/c.png").string(),
         "c-2.png\": it is not a file"},
        {"a PDF over an old one in a folder that cannot be written",
         "--print ex_impressao_certificado_sanitario_zentaro --output " + (pasta / "fechada/c.pdf").string(),
         "Cannot create file \"" + (pasta / "fechada/c.pdf").string() + "\": Permission denied"},
        {"a lot guide's text over an old one in a folder that cannot be written",
         "--kind 0 --print ex_impressao_guia_transito_gavremo --output " + (pasta / "fechada/g.txt").string(),
         "Cannot create file \"" + (pasta / "fechada/g.txt").string() + "\": Permission denied"},
    };
    const std::map<std::string, std::string> antes = Arquivos(pasta);
    const std::vector<std::string> nomes = Conteudo(pasta);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HostRun run = RunHost("--database " + path + " --orders 1,2 --document 99 " + c.arguments, "",
                                    "senha-teste", oracle::test::UnderFilePermissions() + KAVRO_HOST_FILE);
        EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 1) << run.output;
        EXPECT_NE(run.output.find("kavro-host: the print failed: "), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("LibExit: the library shut down"), std::string::npos) << run.output;
        EXPECT_EQ(Carimbados(path, 99), 0);
        EXPECT_EQ(Conteudo(pasta), nomes) << "no file, no part of one";
        EXPECT_EQ(Arquivos(pasta), antes) << "the old documents as they were";
    }
    std::filesystem::permissions(pasta / "fechada", std::filesystem::perms::owner_all);
    std::filesystem::remove_all(pasta);
    std::filesystem::remove(path);
}

// A print over an old document whose database's disk was full at the commit once deleted the old
// document, while its lots kept the old document's stamps, and the shutdown after it failed with
// ORA-00600. Whatever room the disk has left, the print is whole or nothing: the old document and
// its stamps stay, the session goes on and the library shuts down. The database lies on a small
// file system of the test's own, which only root can mount, filled to a little less room each time.
TEST(HostProgram, AFullDiskKeepsTheOldDocumentAndItsStamps)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a full disk needs a small file system of the test's own, which only root can mount";
    }
    const std::string path = TempPath("disco-cheio.db");
    const std::filesystem::path pasta = TempPath("disco-cheio");
    std::filesystem::remove_all(pasta);
    std::filesystem::create_directories(pasta / "disco");
    const std::string imprime = " --print ex_impressao_certificado_sanitario_zentaro --orders 1,2 --output ";
    ASSERT_EQ(RunHost("--database " + path + " --init --document 55" + imprime + (pasta / "velho.pdf").string()).status,
              0);
    const std::string velho = Bytes((pasta / "velho.pdf").string());
    const int livres[] = {16, 32, 48, 64, 96, 160};  // KiB left on the disk as the host starts
    std::string rodadas;
    for (int livre : livres) {
        const std::filesystem::path aqui = pasta / std::to_string(livre);
        const std::string disco = (pasta / "disco").string();
        std::filesystem::create_directories(aqui);
        std::filesystem::copy_file(pasta / "velho.pdf", aqui / "old.pdf");
        rodadas += "rm -rf " + disco + "/* && cp " + path + " " + disco + "/kavro.db && livre=$(df -k --output=avail " +
                   disco + " | tail -1) && fallocate -l $(((livre - " + std::to_string(livre) + ") * 1024)) " + disco +
                   "/cheio && KAVRO_PASSWORD=senha-teste " + KAVRO_HOST_FILE + " --plugin " + KAVRO_PLUGIN_FILE +
                   " --database " + disco + "/kavro.db --document 66" + imprime + (aqui / "old.pdf").string() + " > " +
                   (aqui / "saida.txt").string() + " 2>&1; rm -f " + disco + "/cheio; cp " + disco + "/kavro.db* " +
                   aqui.string() + "/; ";
    }
    const std::string saida = (pasta / "montagem.txt").string();
    const int status = std::system(("unshare -m sh -c 'mount -t tmpfs -o size=8m tmpfs " + (pasta / "disco").string() +
                                    " && " + rodadas + "' > " + saida + " 2>&1 </dev/null")
                                       .c_str());
    const std::string montagem = Bytes(saida);
    if (montagem.find("mount:") != std::string::npos || montagem.find("unshare:") != std::string::npos) {
        GTEST_SKIP() << "no file system of the test's own could be mounted here: " << montagem;
    }
    ASSERT_EQ(status, 0) << montagem;
    int falhas = 0;
    for (int livre : livres) {
        SCOPED_TRACE(std::to_string(livre) + " KiB left");
        const std::filesystem::path aqui = pasta / std::to_string(livre);
        const std::string run = Bytes((aqui / "saida.txt").string());
        const std::string db = (aqui / "kavro.db").string();
        EXPECT_EQ(run.find("ORA-00600"), std::string::npos) << run;
        if (run.find("; stamped lots: 101, 102, 103, 1004\n") != std::string::npos) {
            EXPECT_NE(Bytes((aqui / "old.pdf").string()), velho) << run;
            EXPECT_EQ(Carimbados(db, 66), 4) << run;
            continue;
        }
        EXPECT_EQ(Bytes((aqui / "old.pdf").string()), velho) << run;
        EXPECT_EQ(Carimbados(db, 66), 0) << run;
        EXPECT_EQ(Carimbados(db, 55), 4) << run;
        if (run.find("kavro-host: the print failed: ORA-01114: IO error writing block to file: the disk is full; "
                     "nothing was printed or stamped") != std::string::npos) {
            ++falhas;
            EXPECT_NE(run.find("LibExit: the library shut down"), std::string::npos) << run;
        }
    }
    EXPECT_GT(falhas, 0) << "no print met the full disk at its commit";
    std::filesystem::remove_all(pasta);
    std::filesystem::remove(path);
}

// Kills of the host while it printed once left an official certificate whose lots were not
// stamped: the document was put in place before the stamps committed. The print is killed at exact
// points, where its system calls are traced (as each page is written beside its place, as each page
// is put in place or passes by its own name on its way over an old page), and at points spread over
// it, over a new document and over an old one. Killed before the stamps commit, it leaves no stamp
// and the old document as it was; killed after, its stamps are there and the next start of the
// host puts every page in place. The lots are stamped exactly when the whole document is there, and
// no file, nor a part of one, is left otherwise.
TEST(HostProgram, AKilledPrintLeavesStampsAndDocumentTogetherOnceTheHostStartsAgain)
{
    const std::string path = TempPath("morte.db");
    ASSERT_EQ(RunHost("--database " + path + " --init").status, 0);
    const std::filesystem::path pasta = TempPath("morte");
    std::filesystem::remove_all(pasta);
    auto imprime = [&](int documento, const std::filesystem::path& saida) {
        return "--database " + path + " --print ex_impressao_certificado_sanitario_zentaro --orders 1,2 --document " +
               std::to_string(documento) + " --output " + saida.string();
    };

    // A whole print first: its pages and how long it takes after the hand-over.
    std::filesystem::create_directories(pasta / "inteira");
    HostProcess inteira(imprime(100, pasta / "inteira" / "c.png"));
    ASSERT_TRUE(inteira.ReadUpTo("DBSync:")) << inteira.Output();
    const auto inicio = std::chrono::steady_clock::now();
    ASSERT_EQ(inteira.Wait(), 0) << inteira.Output();
    const auto duracao = std::chrono::steady_clock::now() - inicio;
    const std::map<std::string, std::string> nova = Arquivos(pasta / "inteira");
    ASSERT_EQ(Conteudo(pasta / "inteira"), (std::vector<std::string>{"c-2.png", "c.png"}));
    ASSERT_EQ(Carimbados(path, 100), 4);
    const std::map<std::string, std::string> velha = {{"c-2.png", "a segunda página velha"},
                                                      {"c.png", "a primeira página velha"}};
    const bool rastreia = std::system("strace -f -qq -o /dev/null true >/dev/null 2>&1") == 0;

    struct Ponto {
        const char* nome;
        bool sobreVelha;      // the output holds an old document
        const char* chamada;  // killed as the print enters this system call for the `vez`-th time
        int vez;              // (without a call: `oitavos` eighths of the print's time in)
        int oitavos;
        bool confirmada;  // with a call: the stamps committed before the kill
    };
    const Ponto pontos[] = {
        {"as its first page is written beside its place", false, "fsync", 1, 0, false},
        {"as its second page is written beside its place", false, "fsync", 2, 0, false},
        {"as its first page is put in place", false, "linkat", 1, 0, true},
        {"as its second page is put in place", false, "linkat", 2, 0, true},
        {"over an old document, as its first page is written", true, "fsync", 1, 0, false},
        {"over an old document, as its first page is put in place", true, "linkat", 1, 0, true},
        {"over an old document, its first page by its own name beside the old one", true, "rename", 1, 0, true},
        {"over an old document, as its second page is put in place", true, "linkat", 3, 0, true},
        {"over an old document, its second page by its own name beside the old one", true, "rename", 2, 0, true},
        {"at the hand-over", false, nullptr, 0, 0, false},
        {"halfway through", false, nullptr, 0, 4, false},
        {"at its end", false, nullptr, 0, 8, false},
        {"over an old document, halfway through", true, nullptr, 0, 4, false},
    };
    int documento = 200;
    int mortas = 0;
    for (const Ponto& ponto : pontos) {
        ++documento;
        SCOPED_TRACE(std::string("killed ") + ponto.nome);
        if (ponto.chamada != nullptr && !rastreia) {
            std::cout << "not killed " << ponto.nome << ": strace cannot trace the host here\n";
            continue;
        }
        const std::filesystem::path aqui = pasta / std::to_string(documento);
        std::filesystem::create_directories(aqui);
        if (ponto.sobreVelha) {
            for (const auto& [arquivo, bytes] : velha) {
                Escreve(aqui / arquivo, bytes);
            }
        }
        int status = 0;
        if (ponto.chamada != nullptr) {
            const std::string chamada = ponto.chamada;
            const HostRun run = RunHost(imprime(documento, aqui / "c.png"),
                                        "strace -f -qq -o /dev/null -e trace=" + chamada + " -e inject=" + chamada +
                                            ":signal=SIGKILL:when=" + std::to_string(ponto.vez) + " env");
            status = run.status;
            EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 137)) << run.output;
            EXPECT_EQ(Carimbados(path, documento), ponto.confirmada ? 4 : 0);
            EXPECT_NE(Arquivos(aqui), nova) << "killed before the document was whole";
        } else {
            HostProcess host(imprime(documento, aqui / "c.png"));
            ASSERT_TRUE(host.ReadUpTo("DBSync:")) << host.Output();
            std::this_thread::sleep_for(duracao * ponto.oitavos / 8);
            host.Kill();
            status = host.Wait();
            mortas += WIFSIGNALED(status) ? 1 : 0;
        }
        // A page of the new document in place has its stamps.
        for (const auto& [arquivo, bytes] : Arquivos(aqui)) {
            if (nova.contains(arquivo) && bytes == nova.at(arquivo)) {
                EXPECT_EQ(Carimbados(path, documento), 4) << arquivo << " in place without its stamps";
            }
        }
        const bool completa = Carimbados(path, documento) == 4 && Arquivos(aqui) != nova;

        const HostRun proxima = RunHost("--database " + path);
        ASSERT_EQ(proxima.status, 0) << proxima.output;
        if (Carimbados(path, documento) == 4) {
            EXPECT_EQ(Conteudo(aqui), (std::vector<std::string>{"c-2.png", "c.png"})) << "a part of the document";
            EXPECT_EQ(Arquivos(aqui), nova) << proxima.output;
        } else {
            EXPECT_EQ(Carimbados(path, documento), 0);
            EXPECT_EQ(Conteudo(aqui),
                      ponto.sobreVelha ? (std::vector<std::string>{"c-2.png", "c.png"}) : std::vector<std::string>{})
                << "a file without stamps";
            EXPECT_EQ(Arquivos(aqui), ponto.sobreVelha ? velha : decltype(velha){});
        }
        EXPECT_EQ(proxima.output.find("put in place, a file of a document stamped before its host ended") !=
                      std::string::npos,
                  completa)
            << proxima.output;
    }
    EXPECT_GT(mortas, 0) << "every print ended before its kill";
    std::filesystem::remove_all(pasta);
    std::filesystem::remove(path);
}

}  // namespace
