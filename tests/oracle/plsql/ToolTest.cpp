// kavro-sql with blocks and a login through the dictionary: what a block does in the session is
// what the next query of that session reads.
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
        ASSERT_EQ(std::system(("KAVRO_SQL_PASSWORD=kavro_demo_1 " + std::string(KAVRO_SQL_BIN) + " --init " + db +
                               " --user KAVRO > /dev/null")
                                  .c_str()),
                  0);
    }

    void TearDown() override
    {
        for (const char* s : {"", "-wal", "-shm"}) {
            std::filesystem::remove(db + s);
        }
    }

    // Runs the shell; `password` is the setting KAVRO_SQL_PASSWORD, when given.
    std::string Run(const std::string& args, const std::string& input, int& status, const std::string& password = "")
    {
        auto dir = std::filesystem::temp_directory_path();
        std::string in = (dir / ("kavro-sql-plsql-in-" + std::to_string(getpid()) + ".sql")).string();
        std::string out = (dir / ("kavro-sql-plsql-out-" + std::to_string(getpid()) + ".txt")).string();
        std::ofstream(in) << input;
        std::string setting = password.empty() ? "" : "KAVRO_SQL_PASSWORD=" + password + " ";
        status =
            std::system((setting + KAVRO_SQL_BIN + " " + args + " " + db + " " + in + " > " + out + " 2>&1").c_str());
        std::ifstream f(out);
        std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        std::filesystem::remove(in);
        std::filesystem::remove(out);
        return text;
    }
};

TEST_F(ToolTest, BlockWritesTheSessionRowsThatTheNextQueryReads)
{
    int status = 0;
    std::string out = Run("--user KAVRO",
                          "BEGIN INSERT INTO KAVRO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (3, 30); END;\n/\n"
                          "SELECT NUMERO E FROM KAVRO.CLAUSULA_IN WHERE CHAVE = 3;\n",
                          status, "kavro_demo_1");
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out, "E\n30\n");
}

TEST_F(ToolTest, WrongPasswordIsRefusedWithoutShowingIt)
{
    int status = 0;
    std::string out = Run("--user KAVRO", "SELECT 1 FROM DUAL;\n", status, "senha_errada");
    EXPECT_NE(status, 0);
    EXPECT_EQ(out, "ORA-01017: invalid username/password; logon denied\n");
    // On the command line a password is readable by every user of the machine: it is refused.
    out = Run("--user KAVRO --password kavro_demo_1", "SELECT 1 FROM DUAL;\n", status);
    EXPECT_NE(status, 0);
    EXPECT_EQ(out.find("kavro_demo_1"), std::string::npos) << out;
    EXPECT_NE(out.find("KAVRO_SQL_PASSWORD"), std::string::npos) << out;
}

}  // namespace
