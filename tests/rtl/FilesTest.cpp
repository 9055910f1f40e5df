// File helpers, the private temporary folder, atomic writes and ini files, on a scratch folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "rtl/Files.h"
#include "rtl/IniFiles.h"

namespace {

// Each test gets its own new folder from mkdtemp. dir_ keeps a trailing slash so that tests can
// build paths by plain concatenation.
class Files : public ::testing::Test {
protected:
    void SetUp() override
    {
        char templ[] = "/tmp/rtl-files-XXXXXX";
        ASSERT_NE(::mkdtemp(templ), nullptr);
        dir_ = std::string(templ) + "/";
    }
    void TearDown() override
    {
        // Tests change these process-wide folder settings, so they are reset here and a later test
        // sees the defaults again.
        SetPrivateTempFolder("");
        SetHostExeFolder("");
        (void)std::system(("rm -rf '" + dir_ + "'").c_str());
    }
    std::string dir_;
};

TEST_F(Files, PathParts)
{
    struct Row {
        const char* name;
        std::string path, filePath, fileDir, fileName, ext;
    };
    // ExtractFilePath keeps the trailing slash and ExtractFileDir drops it, except at the root,
    // where both give "/". The extension comes from the file name only, so a dot in a folder gives
    // none and "arq.x.gz" gives just ".gz".
    const Row rows[] = {
        {"full path", "/opt/kavro/nfeConfig.ini", "/opt/kavro/", "/opt/kavro", "nfeConfig.ini", ".ini"},
        {"no folder", "rel.txt", "", "", "rel.txt", ".txt"},
        {"no extension", "/opt/kavro/LEIAME", "/opt/kavro/", "/opt/kavro", "LEIAME", ""},
        {"dot in folder", "/opt/k.v/arq", "/opt/k.v/", "/opt/k.v", "arq", ""},
        {"root", "/arq.x.gz", "/", "/", "arq.x.gz", ".gz"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ExtractFilePath(row.path), row.filePath);
        EXPECT_EQ(ExtractFileDir(row.path), row.fileDir);
        EXPECT_EQ(ExtractFileName(row.path), row.fileName);
        EXPECT_EQ(ExtractFileExt(row.path), row.ext);
    }
    EXPECT_EQ(ChangeFileExt("/a/b.xls", ".xlsx"), "/a/b.xlsx");
    // With no extension in the name, the new one is appended; the dot in the folder "a.d" is not
    // taken as one.
    EXPECT_EQ(ChangeFileExt("/a.d/b", ".pdf"), "/a.d/b.pdf");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/a"), "/a/");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/a/"), "/a/");
}

TEST_F(Files, ExistenceAndFolders)
{
    EXPECT_FALSE(FileExists(dir_ + "x"));
    AtomicWriteFile(dir_ + "x", "dados");
    EXPECT_TRUE(FileExists(dir_ + "x"));
    // FileExists is false for a folder, so it tells regular files apart from directories.
    EXPECT_FALSE(FileExists(dir_));
    EXPECT_TRUE(DirectoryExists(dir_));
    EXPECT_EQ(ReadFileBytes(dir_ + "x"), "dados");
    EXPECT_TRUE(ForceDirectories(dir_ + "a/b/c"));
    EXPECT_TRUE(DirectoryExists(dir_ + "a/b/c"));
    EXPECT_TRUE(DeleteFile(dir_ + "x"));
    // Deleting a name that is already gone reports false rather than throwing, while reading it
    // throws EInOutError.
    EXPECT_FALSE(DeleteFile(dir_ + "x"));
    EXPECT_THROW((void)ReadFileBytes(dir_ + "x"), EInOutError);
}

TEST_F(Files, AtomicWriteReplacesAndRefusesLinks)
{
    const std::string target = dir_ + "conf.ini";
    AtomicWriteFile(target, "um");
    ::chmod(target.c_str(), 0640);
    AtomicWriteFile(target, "dois");
    EXPECT_EQ(ReadFileBytes(target), "dois");
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640U);

    const std::string victim = dir_ + "victim";
    AtomicWriteFile(victim, "intacto");
    // A symlink as the target is refused with EInOutError and the file it points to keeps its
    // content. A missing parent folder also throws.
    ASSERT_EQ(::symlink(victim.c_str(), (dir_ + "link").c_str()), 0);
    EXPECT_THROW(AtomicWriteFile(dir_ + "link", "mal"), EInOutError);
    EXPECT_EQ(ReadFileBytes(victim), "intacto");
    EXPECT_THROW(AtomicWriteFile(dir_ + "missing/file", "x"), EInOutError);
}

// A staged file shows nothing until it is published, and one given up leaves nothing behind, not
// even a temporary name; files written together are all there or none is.
TEST_F(Files, StagedFilesShowOnlyWhenPublishedAndTogether)
{
    // Lists the scratch folder's names in sorted order, so any temporary name left behind by
    // staging shows up in the comparisons.
    auto nomes = [this] {
        std::vector<std::string> n;
        for (const auto& e : std::filesystem::directory_iterator(dir_)) {
            n.push_back(e.path().filename().string());
        }
        std::sort(n.begin(), n.end());
        return n;
    };
    {
        TStagedFile novo(dir_ + "novo.pdf", "novo");
        TStagedFile velho(dir_ + "velho.pdf", "velho");
        EXPECT_TRUE(nomes().empty()) << "nothing shows before it is published";
        // Only novo is published. velho is destroyed unpublished at the closing brace, and the
        // next check finds no trace of it.
        novo.Publish();
    }
    EXPECT_EQ(nomes(), std::vector<std::string>{"novo.pdf"}) << "the one given up left nothing";
    EXPECT_EQ(ReadFileBytes(dir_ + "novo.pdf"), "novo");
    TStagedFile outra(dir_ + "novo.pdf", "outra");
    outra.Publish();
    EXPECT_EQ(ReadFileBytes(dir_ + "novo.pdf"), "outra");
    // A staged file can be published only once; a second call throws.
    EXPECT_THROW(outra.Publish(), EInOutError) << "once only";

    // A folder under the second target's name makes the pair's write fail. The check that follows
    // shows the first file was not left behind either.
    ASSERT_TRUE(ForceDirectories(dir_ + "p-2.png"));
    EXPECT_THROW(WriteFilesTogether({{dir_ + "p.png", "um"}, {dir_ + "p-2.png", "dois"}}), EInOutError);
    EXPECT_EQ(nomes(), (std::vector<std::string>{"novo.pdf", "p-2.png"})) << "no first page without the second";
    WriteFilesTogether({{dir_ + "q.png", "um"}, {dir_ + "q-2.png", "dois"}});
    EXPECT_EQ(ReadFileBytes(dir_ + "q-2.png"), "dois");

    // Over a file already there it passes by the name it is given, one an earlier attempt may have
    // left behind, and keeps none of it.
    AtomicWriteFile(dir_ + ".q.png.passagem", "sobra");
    // The argument names the path used on the way to the target. A stale file already at that name
    // is overwritten and removed, so only q.png remains.
    TStagedFile(dir_ + "q.png", "tres").Publish(dir_ + ".q.png.passagem");
    EXPECT_EQ(ReadFileBytes(dir_ + "q.png"), "tres");
    EXPECT_FALSE(FileExists(dir_ + ".q.png.passagem"));
}

// What a name is when it is not a regular file: a reader of a FIFO or a device waits, or reads,
// without end.
TEST_F(Files, NamesThatAreNoRegularFilesSayWhatTheyAre)
{
    AtomicWriteFile(dir_ + "arquivo", "x");
    ASSERT_EQ(::mkfifo((dir_ + "fifo").c_str(), 0600), 0);
    ASSERT_EQ(::symlink((dir_ + "arquivo").c_str(), (dir_ + "atalho").c_str()), 0);
    // An empty kind means a regular file, a symlink to one, or a name that does not exist. Any
    // other name gets a short description of what it is.
    const std::pair<std::string, std::string> rows[] = {
        {dir_ + "arquivo", ""}, {dir_ + "atalho", ""},     {dir_ + "nenhum", ""},
        {dir_, "a folder"},     {dir_ + "fifo", "a FIFO"}, {"/dev/zero", "a device"},
    };
    for (const auto& [name, kind] : rows) {
        EXPECT_EQ(NotARegularFile(name), kind) << name;
    }
}

TEST_F(Files, PrivateTempFolderIsCheckedOnUse)
{
    // Setting the folder and then reading it creates the folder with mode 0700, owned by the
    // current user, and returns it with a trailing slash.
    SetPrivateTempFolder(dir_ + "private");
    const std::string folder = PrivateTempFolder();
    EXPECT_EQ(folder, dir_ + "private/");
    struct stat st {};
    ASSERT_EQ(::lstat((dir_ + "private").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700U);
    EXPECT_EQ(st.st_uid, ::getuid());

    ::chmod((dir_ + "private").c_str(), 0755);
    (void)PrivateTempFolder();
    // The mode was widened to 0755 and then the folder was read again; it is back to 0700, so the
    // check runs on each use and not only on creation.
    ASSERT_EQ(::lstat((dir_ + "private").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700U);

    ASSERT_EQ(::symlink((dir_ + "private").c_str(), (dir_ + "linked").c_str()), 0);
    SetPrivateTempFolder(dir_ + "linked");
    // A symlink in place of the folder is rejected with EInOutError.
    EXPECT_THROW((void)PrivateTempFolder(), EInOutError);

    // An empty setting falls back to a default folder, which still ends in a slash.
    SetPrivateTempFolder("");
    EXPECT_EQ(PrivateTempFolder().back(), '/');
}

TEST_F(Files, HostExeFolderCanBePointedElsewhere)
{
    // real is read before any override, so the last check proves that an empty setting restores
    // the detected folder. An override gains a trailing slash.
    const std::string real = HostExeFolder();
    EXPECT_EQ(real.back(), '/');
    EXPECT_TRUE(DirectoryExists(real));
    SetHostExeFolder("/opt/host");
    EXPECT_EQ(HostExeFolder(), "/opt/host/");
    SetHostExeFolder("");
    EXPECT_EQ(HostExeFolder(), real);
}

TEST_F(Files, MemIniFileWritesOnlyOnUpdate)
{
    const std::string path = dir_ + "nfeConfig.ini";
    // The file mixes a comment line, CRLF and LF endings, blanks around a value and a hex number.
    // "UF = SP " reads as "SP" and "0x1F" as 31.
    AtomicWriteFile(path, "; comentário\r\n[Geral]\r\nUF = SP \r\nPorta=0x1F\r\n\r\n[Outra]\nAtivo=1\n");
    TMemIniFile ini(path);
    // Section and key lookups ignore case.
    EXPECT_EQ(ini.ReadString("geral", "uf", ""), "SP");
    EXPECT_EQ(ini.ReadInteger("Geral", "Porta", 0), 31);
    // A value that is not a number returns the given default, 7, instead of throwing.
    EXPECT_EQ(ini.ReadInteger("Geral", "UF", 7), 7);
    EXPECT_TRUE(ini.ReadBool("Outra", "Ativo", false));
    EXPECT_EQ(ini.ReadString("Nada", "x", "padrão"), "padrão");
    EXPECT_TRUE(ini.SectionExists("OUTRA"));
    EXPECT_TRUE(ini.ValueExists("Geral", "porta"));

    ini.WriteString("Geral", "UF", "PR");
    ini.WriteInteger("Nova", "Numero", 5);
    // Writes stay in memory until UpdateFile, so the file on disk still lacks "PR" at this point.
    EXPECT_EQ(ReadFileBytes(path).find("PR"), std::string::npos);
    ini.UpdateFile();

    TMemIniFile again(path);
    EXPECT_EQ(again.ReadString("Geral", "UF", ""), "PR");
    EXPECT_EQ(again.ReadInteger("Nova", "Numero", 0), 5);
    TStringList names;
    again.ReadSection("Geral", names);
    // ReadSection keeps the keys in file order with their original case. The new section "Nova"
    // comes after the existing ones.
    EXPECT_EQ(names.CommaText(), "UF,Porta");
    again.ReadSections(names);
    EXPECT_EQ(names.CommaText(), "Geral,Outra,Nova");
    again.ReadSectionValues("Geral", names);
    EXPECT_EQ(names.Values("Porta"), "0x1F");
    // These deletions change only the copy in memory; no UpdateFile follows.
    again.DeleteKey("Geral", "Porta");
    again.EraseSection("Outra");
    EXPECT_FALSE(again.ValueExists("Geral", "Porta"));
    EXPECT_FALSE(again.SectionExists("Outra"));
}

TEST_F(Files, IniFileWritesThrough)
{
    const std::string path = dir_ + "conf.ini";
    {
        TIniFile ini(path);
        ini.WriteBool("Opcoes", "Ativo", true);
    }
    // TIniFile writes on each call. The file holds the section with CRLF endings, the boolean as
    // 1, and a blank line after the section.
    EXPECT_EQ(ReadFileBytes(path), "[Opcoes]\r\nAtivo=1\r\n\r\n");
}

}  // namespace
