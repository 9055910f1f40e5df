// Statements built from their own lines and shared fragments.
#include "printing/common/U_FragmentosSql.h"

TLinhasSql& TLinhasSql::Add(const char* Linha)
{
    linhas_.emplace_back(Linha);
    return *this;
}

TLinhasSql& TLinhasSql::Add(TFragmentoSql Fragmento)
{
    linhas_.insert(linhas_.end(), Fragmento.begin(), Fragmento.end());
    return *this;
}

std::string TLinhasSql::Texto() const
{
    std::string texto;
    for (const std::string& linha : linhas_) {
        if (!texto.empty()) {
            texto += ' ';
        }
        texto += linha;
    }
    return texto;
}
