// The hand-written side of a benchmark: a prepared SQLite statement stepped to its end, every value
// of every row read as a dataset's records take them (texts by length, the rest as numbers).
#pragma once

#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <string>

// The rows the statement returned; the statement is reset for its next run.
inline int LeTodasAsLinhas(sqlite3_stmt* stmt)
{
    int linhas = 0;
    double soma = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            if (sqlite3_column_type(stmt, c) == SQLITE_TEXT) {
                soma += static_cast<double>(
                    std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c))).size());
            } else {
                soma += sqlite3_column_double(stmt, c);
            }
        }
        ++linhas;
    }
    sqlite3_reset(stmt);
    benchmark::DoNotOptimize(soma);
    return linhas;
}
