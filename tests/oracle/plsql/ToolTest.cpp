// kavro-sql with blocks, a login through the dictionary and the demo stand-ins: the session
// company set by a block is the one the next query reads.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

class ToolTest : public ::testing::Test {
protected:
    std::string db;

    void SetUp() override
    {
        db =
            (std::filesystem::temp_directory_path() / ("kavro-sql-plsql-" + std::to_string(getpid()) + ".db")).string();
        ASSERT_EQ(std::system((std::string(KAVRO_SQL_BIN) + " --init " + db +
                               " --user KAVRO --password kavro_demo_1 > /dev/null")
                                  .c_str()),
                  0);
    }

    void TearDown() override
    {
        for (const char* s : {"", "-wal", "-shm"}) {
            std::filesystem::remove(db + s);
        }
    }

    std::string Run(const std::string& args, const std::string& input, int& status)
    {
        auto dir = std::filesystem::temp_directory_path();
        std::string in = (dir / ("kavro-sql-plsql-in-" + std::to_string(getpid()) + ".sql")).string();
        std::string out = (dir / ("kavro-sql-plsql-out-" + std::to_string(getpid()) + ".txt")).string();
        std::ofstream(in) << input;
        status = std::system(
            (std::string(KAVRO_SQL_BIN) + " " + args + " " + db + " " + in + " > " + out + " 2>&1").c_str());
        std::ifstream f(out);
        std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        std::filesystem::remove(in);
        std::filesystem::remove(out);
        return text;
    }
};

TEST_F(ToolTest, BlockSetsTheSessionCompanyThatTheNextQueryReads)
{
    int status = 0;
    std::string out =
        Run("--user KAVRO --password kavro_demo_1",
            "BEGIN KAVRO.PKG_KAVRO.SET_EMPRESA(3); END;\n/\nSELECT KAVRO.PKG_KAVRO.Get_Empresa E FROM DUAL;\n", status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out, "E\n3\n");
}

TEST_F(ToolTest, WrongPasswordIsRefusedWithoutShowingIt)
{
    int status = 0;
    std::string out = Run("--user KAVRO --password senha_errada", "SELECT 1 FROM DUAL;\n", status);
    EXPECT_NE(status, 0);
    EXPECT_EQ(out, "ORA-01017: invalid username/password; logon denied\n");
}

TEST_F(ToolTest, DemoUsersHaveTheirRights)
{
    int status = 0;
    const std::string rights =
        "SELECT NVL(kavro.pkg_kavro.get_NO_INSERT,0) NO_INSERT, NVL(kavro.pkg_kavro.get_NO_UPDATE,0) NO_UPDATE, "
        "NVL(kavro.pkg_kavro.get_NO_DELETE,0) NO_DELETE from DUAL;\n";
    EXPECT_EQ(Run("--user CONSULTA", rights, status), "NO_INSERT\tNO_UPDATE\tNO_DELETE\n1\t1\t1\n");
    EXPECT_EQ(Run("--user VENDEDOR", rights, status), "NO_INSERT\tNO_UPDATE\tNO_DELETE\n0\t0\t1\n");
    // The demo users have no password until one is set, so no login with a password reaches them.
    EXPECT_EQ(Run("--user VENDEDOR --password qualquer", rights, status),
              "ORA-01017: invalid username/password; logon denied\n");
}

}  // namespace
