// Field texts of the pipeline's current row. A memo's lines are its field wrapped to its width;
// stretching, the band grows by what the lines need beyond the memo's designed height.
#include "reports/ppDBCtrls.h"

#include <algorithm>

#include "ppEngine.h"
#include "reports/ppDBPipe.h"
#include "rtl/SysUtils.h"

namespace {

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
    if (field->IsNull()) {
        return "";
    }
    if (!displayFormat_.empty()) {
        if (IsNumeric(field->DataType())) {
            return FormatFloat(displayFormat_, field->AsFloat());
        }
        if (IsDateTime(field->DataType())) {
            return FormatDateTime(displayFormat_, field->AsDateTime());
        }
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
        content.Grow = std::max(content.Grow, printed * lineHeight - Height());
    }
}
