// One mapping of a dataset column to a field of an outside API's JSON, with the JSON type the
// value is written as. The boleto field maps are lists of these.
#pragma once

#include <string>

#include "rtl/Object.h"

enum class TJSONTipoCampo { tpString, tpNumeric, tpInteger, tpBoolean, tpDate, tpDateTime, tpMoney };
inline constexpr TJSONTipoCampo tpString = TJSONTipoCampo::tpString;
inline constexpr TJSONTipoCampo tpNumeric = TJSONTipoCampo::tpNumeric;
inline constexpr TJSONTipoCampo tpInteger = TJSONTipoCampo::tpInteger;
inline constexpr TJSONTipoCampo tpBoolean = TJSONTipoCampo::tpBoolean;
inline constexpr TJSONTipoCampo tpDate = TJSONTipoCampo::tpDate;
inline constexpr TJSONTipoCampo tpDateTime = TJSONTipoCampo::tpDateTime;
inline constexpr TJSONTipoCampo tpMoney = TJSONTipoCampo::tpMoney;

class TDeDadosParaJSON : public TObject {
public:
    TDeDadosParaJSON(std::string ANomeColunaDataSet, std::string ANomeColunaAPI, TJSONTipoCampo ATipoDoCampoJSon);
    ~TDeDadosParaJSON() override;

    // Empty when the API field has no dataset column.
    [[nodiscard]] const std::string& NomeColunaDataSet() const { return FNomeColunaDataSet; }
    void SetNomeColunaDataSet(const std::string& Value);
    // Empty in the key-only maps.
    [[nodiscard]] const std::string& NomeColunaAPI() const { return FNomeColunaAPI; }
    void SetNomeColunaAPI(const std::string& Value);
    [[nodiscard]] TJSONTipoCampo TipoDoCampoJSON() const { return FTipoDoCampoJSON; }
    void SetTipoDoCampoJSON(TJSONTipoCampo Value);

private:
    std::string FNomeColunaDataSet;
    std::string FNomeColunaAPI;
    TJSONTipoCampo FTipoDoCampoJSON;
};
