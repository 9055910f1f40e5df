// The order benchmarks' database: a fresh file from the schema with the demo's stored code and the
// benchmark's own rows, the library's session on it, and that session's SQLite handle, which the
// hand-written side of each benchmark runs on.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <unistd.h>

#include "ConnectionImpl.h"
#include "DemoDatabase.h"
#include "DemoPackages.h"
#include "oracle/Oracle.h"

struct BenchDatabase {
    std::string path;
    std::shared_ptr<oracle::Database> db;
    std::unique_ptr<oracle::Connection> sessao;
    sqlite3* bruto = nullptr;

    BenchDatabase(const std::string& nome, const char* mundo)
        : path((std::filesystem::temp_directory_path() / (nome + "-" + std::to_string(getpid()) + ".db")).string())
    {
        db = oracle::CreateFromSchema(path, KAVRO_SCHEMA_DIR);
        host::InstallDemoObjects(*db, KAVRO_SCHEMA_DIR);
        host::RegisterDemoPackages(*db);
        db->RunScript(mundo, "SYSTEM");
        sessao = db->ConnectAs("KAVRO");
        bruto = dynamic_cast<oracle::ConnectionImpl&>(*sessao).Handle();
    }
    // Runs after the benchmark's own teardown, which still uses the session.
    ~BenchDatabase()
    {
        sessao.reset();
        db.reset();
        std::filesystem::remove(path);
    }
    BenchDatabase(const BenchDatabase&) = delete;
    BenchDatabase& operator=(const BenchDatabase&) = delete;

    void Exec(const std::string& sql) const
    {
        char* erro = nullptr;
        if (sqlite3_exec(bruto, sql.c_str(), nullptr, nullptr, &erro) != SQLITE_OK) {
            std::fprintf(stderr, "%s\n", erro);
            sqlite3_free(erro);
            std::abort();
        }
    }
};
