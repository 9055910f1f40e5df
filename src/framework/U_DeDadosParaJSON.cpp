// One dataset-column-to-JSON-field mapping; a plain value holder.
#include "framework/U_DeDadosParaJSON.h"

#include <utility>

// Both names are taken by value and moved in, so a caller passing temporaries makes no extra copy;
// neither name is checked, and either may be empty.
TDeDadosParaJSON::TDeDadosParaJSON(std::string ANomeColunaDataSet, std::string ANomeColunaAPI,
                                   TJSONTipoCampo ATipoDoCampoJSon)
    : FNomeColunaDataSet(std::move(ANomeColunaDataSet)),
      FNomeColunaAPI(std::move(ANomeColunaAPI)),
      FTipoDoCampoJSON(ATipoDoCampoJSon)
{}

TDeDadosParaJSON::~TDeDadosParaJSON() = default;

// The setters store the value as given, without checks; an empty name is kept.
void TDeDadosParaJSON::SetNomeColunaDataSet(const std::string& Value)
{
    FNomeColunaDataSet = Value;
}

void TDeDadosParaJSON::SetNomeColunaAPI(const std::string& Value)
{
    FNomeColunaAPI = Value;
}

void TDeDadosParaJSON::SetTipoDoCampoJSON(TJSONTipoCampo Value)
{
    FTipoDoCampoJSON = Value;
}
