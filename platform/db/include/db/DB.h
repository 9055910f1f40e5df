// Shared vocabulary of the dataset layer: field types, dataset states, options, events and the
// bookmark. Everything of the layer lives in the global namespace with the original's names.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "rtl/Component.h"
#include "rtl/Exceptions.h"
#include "rtl/Set.h"
#include "rtl/Variant.h"

#define DB_API __attribute__((visibility("default")))

class TDataSet;
class TField;
class TDataSource;

namespace oracle {
class Connection;
}
// A database session as the host hands it over (the BDE's database handle): above this layer only
// passed along and compared, never looked into.
using HDBIDB = oracle::Connection*;

enum class TFieldType {
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftBlob,
    ftMemo,
    ftLargeint,
    ftOraBlob,
    ftOraClob
};
inline constexpr TFieldType ftUnknown = TFieldType::ftUnknown;
inline constexpr TFieldType ftString = TFieldType::ftString;
inline constexpr TFieldType ftSmallint = TFieldType::ftSmallint;
inline constexpr TFieldType ftInteger = TFieldType::ftInteger;
inline constexpr TFieldType ftWord = TFieldType::ftWord;
inline constexpr TFieldType ftBoolean = TFieldType::ftBoolean;
inline constexpr TFieldType ftFloat = TFieldType::ftFloat;
inline constexpr TFieldType ftCurrency = TFieldType::ftCurrency;
inline constexpr TFieldType ftBCD = TFieldType::ftBCD;
inline constexpr TFieldType ftDate = TFieldType::ftDate;
inline constexpr TFieldType ftTime = TFieldType::ftTime;
inline constexpr TFieldType ftDateTime = TFieldType::ftDateTime;
inline constexpr TFieldType ftBlob = TFieldType::ftBlob;
inline constexpr TFieldType ftMemo = TFieldType::ftMemo;
inline constexpr TFieldType ftLargeint = TFieldType::ftLargeint;
inline constexpr TFieldType ftOraBlob = TFieldType::ftOraBlob;
inline constexpr TFieldType ftOraClob = TFieldType::ftOraClob;
// The integer and decimal types: their values show right-justified.
[[nodiscard]] DB_API bool IsNumericType(TFieldType type);

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert, dsCalcFields, dsFilter };
inline constexpr TDataSetState dsInactive = TDataSetState::dsInactive;
inline constexpr TDataSetState dsBrowse = TDataSetState::dsBrowse;
inline constexpr TDataSetState dsEdit = TDataSetState::dsEdit;
inline constexpr TDataSetState dsInsert = TDataSetState::dsInsert;
inline constexpr TDataSetState dsCalcFields = TDataSetState::dsCalcFields;
inline constexpr TDataSetState dsFilter = TDataSetState::dsFilter;

enum class TFieldKind { fkData, fkCalculated };
inline constexpr TFieldKind fkData = TFieldKind::fkData;
inline constexpr TFieldKind fkCalculated = TFieldKind::fkCalculated;

// What an update statement does with a field; a field without pfInUpdate is the screen's own.
enum class TProviderFlag { pfInUpdate, pfInWhere, pfInKey, pfHidden };
using TProviderFlags = Set<TProviderFlag>;
inline constexpr TProviderFlag pfInUpdate = TProviderFlag::pfInUpdate;
inline constexpr TProviderFlag pfInWhere = TProviderFlag::pfInWhere;
inline constexpr TProviderFlag pfInKey = TProviderFlag::pfInKey;
inline constexpr TProviderFlag pfHidden = TProviderFlag::pfHidden;

enum class TLocateOption { loCaseInsensitive, loPartialKey };
using TLocateOptions = Set<TLocateOption>;
inline constexpr TLocateOption loCaseInsensitive = TLocateOption::loCaseInsensitive;
inline constexpr TLocateOption loPartialKey = TLocateOption::loPartialKey;

enum class TFilterOption { foCaseInsensitive, foNoPartialCompare };
using TFilterOptions = Set<TFilterOption>;
inline constexpr TFilterOption foCaseInsensitive = TFilterOption::foCaseInsensitive;
inline constexpr TFilterOption foNoPartialCompare = TFilterOption::foNoPartialCompare;

enum class TDataAction { daFail, daAbort, daRetry };
inline constexpr TDataAction daFail = TDataAction::daFail;
inline constexpr TDataAction daAbort = TDataAction::daAbort;
inline constexpr TDataAction daRetry = TDataAction::daRetry;

enum class TUpdateKind { ukModify, ukInsert, ukDelete };
inline constexpr TUpdateKind ukModify = TUpdateKind::ukModify;
inline constexpr TUpdateKind ukInsert = TUpdateKind::ukInsert;
inline constexpr TUpdateKind ukDelete = TUpdateKind::ukDelete;

enum class TUpdateStatus : std::uint8_t { usUnmodified, usModified, usInserted, usDeleted };
inline constexpr TUpdateStatus usUnmodified = TUpdateStatus::usUnmodified;
inline constexpr TUpdateStatus usModified = TUpdateStatus::usModified;
inline constexpr TUpdateStatus usInserted = TUpdateStatus::usInserted;
inline constexpr TUpdateStatus usDeleted = TUpdateStatus::usDeleted;

// What a dataset tells its data sources, and they their data links.
enum class TDataEvent {
    deFieldChange,
    deRecordChange,
    deDataSetChange,
    deDataSetScroll,
    deLayoutChange,
    deUpdateRecord,
    deUpdateState,
    deCheckBrowseMode
};

// A bookmark names one record of one open dataset; it goes stale when the dataset closes.
struct TBookmark {
    std::int64_t id = 0;
    [[nodiscard]] bool IsNull() const { return id == 0; }
    explicit operator bool() const { return id != 0; }
    bool operator==(const TBookmark&) const = default;
};

using TDataSetNotifyEvent = std::function<void(TDataSet* DataSet)>;
using TDataSetErrorEvent = std::function<void(TDataSet* DataSet, const EDatabaseError& E, TDataAction& Action)>;
using TFilterRecordEvent = std::function<void(TDataSet* DataSet, bool& Accept)>;
using TFieldNotifyEvent = std::function<void(TField* Sender)>;
using TFieldGetTextEvent = std::function<void(TField* Sender, std::string& Text, bool DisplayText)>;
using TFieldSetTextEvent = std::function<void(TField* Sender, const std::string& Text)>;
using TDataChangeEvent = std::function<void(TObject* Sender, TField* Field)>;

// Raises EDatabaseError with the text, naming the component when it has a name ("Q1: text").
[[noreturn]] DB_API void DatabaseError(const std::string& message, const TComponent* component = nullptr);
