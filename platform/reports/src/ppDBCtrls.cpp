// Field texts of the pipeline's current row. A memo's lines are its field wrapped to its width;
// stretching, the band grows by what the lines need beyond the memo's designed height.
#include "reports/ppDBCtrls.h"

#include <algorithm>
#include <string_view>

#include "ppEngine.h"
#include "reports/ppDBPipe.h"
#include "rtl/SysUtils.h"

namespace {

// These types go through FormatFloat when a display format is set; IsDateTime picks the types that
// go through FormatDateTime.
bool IsNumeric(TFieldType t)
{
    return t == ftSmallint || t == ftInteger || t == ftWord || t == ftFloat || t == ftCurrency || t == ftBCD ||
           t == ftLargeint;
}

bool IsDateTime(TFieldType t)
{
    return t == ftDate || t == ftTime || t == ftDateTime;
}

}  // namespace

TppDBComponent::~TppDBComponent() = default;

void TppDBComponent::SetDataPipeline(TppDBPipeline* pipeline)
{
    // Only the new pipeline is asked to notify when freed; that notification clears pipeline_.
    pipeline_ = pipeline;
    if (pipeline != nullptr) {
        pipeline->FreeNotification(this);
    }
}

void TppDBComponent::Notification(TComponent* component, TOperation operation)
{
    TppCustomText::Notification(component, operation);
    if (operation == TOperation::opRemove && component == pipeline_) {
        pipeline_ = nullptr;
    }
}

// Throws EDatabaseError when no pipeline is set; otherwise the pipeline resolves the name, and it
// throws in turn when it has no dataset.
TField* TppDBComponent::BoundField() const
{
    if (pipeline_ == nullptr) {
        throw EDatabaseError(Name() + ": no data pipeline");
    }
    return pipeline_->FieldByName(dataField_);
}

TppDBText::~TppDBText() = default;

std::string TppDBText::Text() const
{
    const TField* field = BoundField();
    // A null field prints as empty text whatever the display format, and AddText then adds
    // nothing.
    if (field->IsNull()) {
        return "";
    }
    // With a display format, numeric types go through FormatFloat and date or time types through
    // FormatDateTime; any other type is treated as an edit mask.
    if (!displayFormat_.empty()) {
        if (IsNumeric(field->DataType())) {
            return FormatFloat(displayFormat_, field->AsFloat());
        }
        if (IsDateTime(field->DataType())) {
            return FormatDateTime(displayFormat_, field->AsDateTime());
        }
        return FormatMaskText(displayFormat_, field->AsString());
    }
    return field->DisplayText();
}

void TppDBText::Emit(TppEngine& engine, TppBandContent& content) const
{
    engine.AddText(content, *this, Text(), Top());
}

TppDBMemo::~TppDBMemo() = default;

std::string TppDBMemo::Text() const
{
    const TField* field = BoundField();
    return field->IsNull() ? std::string() : field->AsString();
}

void TppDBMemo::Emit(TppEngine& engine, TppBandContent& content) const
{
    // Lines are wrapped to the memo's width and stacked one line height apart from Top. Without
    // stretch_, output stops at the first line whose bottom passes the designed height by more
    // than 1e-6. With height 10 and line height 4, lines at 0 and 4 print, and the third, which
    // would end at 12, is dropped.
    const std::vector<std::string> lines = engine.Metrics().Wrap(Font(), Text(), Width());
    const double lineHeight = engine.Metrics().LineHeight(Font());
    int printed = 0;
    for (const std::string& line : lines) {
        const double top = Top() + printed * lineHeight;
        if (!stretch_ && top + lineHeight > Top() + Height() + 1e-6) {
            break;
        }
        engine.AddText(content, *this, line, top);
        ++printed;
    }
    if (stretch_) {
        // Grow is how far the lines reach past the designed height: 5 lines of 4 in a height of 10
        // give 10. A shorter text gives a negative value, which the max against the content's Grow
        // keeps from lowering it.
        content.Grow = std::max(content.Grow, printed * lineHeight - Height());
    }
}

TppDBCalc::~TppDBCalc() = default;

double TppDBCalc::Value() const
{
    // Without this check, TRowWalk would see no rows and the sum would silently be 0.
    if (DataPipeline() == nullptr) {
        throw EDatabaseError(Name() + ": no data pipeline");
    }
    double sum = 0;
    // Sums the bound field over every row. The walk disables controls and puts the cursor back
    // afterwards, so the band's current row is unchanged when Emit prints. Null values are
    // skipped, and no rows give 0.
    for (TRowWalk rows(DataPipeline()); !rows.Eof(); rows.Next()) {
        const TField* field = BoundField();
        if (!field->IsNull()) {
            sum += field->AsFloat();
        }
    }
    return sum;
}

void TppDBCalc::Emit(TppEngine& engine, TppBandContent& content) const
{
    const double value = Value();
    engine.AddText(content, *this, displayFormat_.empty() ? FloatToStr(value) : FormatFloat(displayFormat_, value),
                   Top());
}

std::string FormatMaskText(const std::string& editMask, const std::string& value)
{
    // The mask is split at its last two semicolons, so a literal ';' may stand in the mask.
    std::string mask = editMask;
    bool saveLiterals = true;
    std::string blank = "_";
    // A mask such as "99-99;0;_" is split into the mask "99-99", the literal flag "0" and the
    // blank "_". With a single semicolon, the whole mask is used as written.
    const size_t second = mask.rfind(';');
    if (second != std::string::npos) {
        // When the last ';' is at position 0, the search finds that same semicolon, and the first
        // < second test rejects it.
        const size_t first = mask.rfind(';', second == 0 ? 0 : second - 1);
        if (first != std::string::npos && first < second) {
            // Only a middle field of exactly "0" turns literal saving off.
            saveLiterals = mask.substr(first + 1, second - first - 1) != "0";
            // A mask ending in ';' keeps the default blank "_".
            if (second + 1 < mask.size()) {
                blank = mask.substr(second + 1);
            }
            mask.resize(first);
        }
    }
    // UTF-32 lines up each mask character with one value character, even for multibyte text.
    const std::u32string m = ToUtf32(mask);
    const std::u32string v = ToUtf32(value);
    const std::u32string b = ToUtf32(blank);
    // A text already written with the mask's literals (a stored "12.345.678/0001-90") stays as it is.
    if (!saveLiterals) {
        size_t shown = 0;
        bool masked = true;
        // The value must match the mask position by position: each literal exactly, each
        // placeholder with any one character, and nothing left over.
        for (size_t i = 0; i < m.size(); ++i) {
            char32_t c = m[i];
            if (c == U'>' || c == U'<' || c == U'!') {
                continue;
            }
            const bool escaped = c == U'\\' && i + 1 < m.size();
            if (escaped) {
                c = m[++i];
            }
            const bool literal = escaped || std::u32string_view(U"09#LlAaCc").find(c) == std::u32string_view::npos;
            if (shown >= v.size() || (literal && v[shown] != c)) {
                masked = false;
                break;
            }
            ++shown;
        }
        if (masked && shown == v.size()) {
            return value;
        }
    }
    std::u32string out;
    size_t next = 0;
    // Case markers are skipped and do not change letters. Take "99-99;0;_" with value "123". The
    // value fails the match above at the '-', so this loop builds "12-3_".
    for (size_t i = 0; i < m.size(); ++i) {
        char32_t c = m[i];
        if (c == U'>' || c == U'<' || c == U'!') {
            continue;
        }
        bool literal = true;
        if (c == U'\\' && i + 1 < m.size()) {
            c = m[++i];
        } else {
            literal = std::u32string_view(U"09#LlAaCc").find(c) == std::u32string_view::npos;
        }
        // A literal is copied into the output. When literals are saved, the value is expected to
        // hold it as well, so one value character is passed over.
        if (literal) {
            out += c;
            if (saveLiterals && next < v.size()) {
                ++next;
            }
            continue;
        }
        // A placeholder takes the next value character; once the value runs out, it takes the
        // first blank character.
        if (next < v.size()) {
            out += v[next++];
        } else {
            out += b.empty() ? U' ' : b[0];
        }
    }
    return FromUtf32(out);
}
