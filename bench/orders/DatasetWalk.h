// The screen side of a benchmark: an open dataset walked from its first record to its end, every
// value read as a grid reads it (texts by length, the rest as numbers), as the hand-written side's
// SQLite walk reads its rows.
#pragma once

#include <benchmark/benchmark.h>

#include "db/DataSet.h"
#include "db/Field.h"

// The records the dataset holds.
inline int LeTodosOsRegistros(TDataSet& q)
{
    int linhas = 0;
    double soma = 0;
    for (q.First(); !q.Eof(); q.Next()) {
        for (int c = 0; c < q.FieldCount(); ++c) {
            TField* campo = q.Fields(c);
            if (campo->IsNull()) {
                continue;
            }
            soma += campo->DataType() == ftString ? static_cast<double>(campo->AsString().size()) : campo->AsFloat();
        }
        ++linhas;
    }
    benchmark::DoNotOptimize(soma);
    return linhas;
}
