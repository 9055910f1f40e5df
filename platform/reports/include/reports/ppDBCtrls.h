// Data-aware components: a field of the pipeline's current row as one line (TppDBText) or as a
// memo wrapped to its width (TppDBMemo). A stretching memo grows with its lines and pushes the
// bottom of its band down; a fixed one prints only the lines that fit its height.
#pragma once

#include <string>

#include "reports/ppCtrls.h"

class TppDBPipeline;
class TField;

// A component bound to one field of a pipeline.
class REPORTS_API TppDBComponent : public TppCustomText {
public:
    using TppCustomText::TppCustomText;
    ~TppDBComponent() override;

    [[nodiscard]] TppDBPipeline* DataPipeline() const { return pipeline_; }
    void SetDataPipeline(TppDBPipeline* pipeline);
    [[nodiscard]] const std::string& DataField() const { return dataField_; }
    void SetDataField(const std::string& name) { dataField_ = name; }

protected:
    void Notification(TComponent* component, TOperation operation) override;
    // The field of the current row; EDatabaseError without a pipeline or when it is not there.
    [[nodiscard]] TField* BoundField() const;

private:
    TppDBPipeline* pipeline_ = nullptr;
    std::string dataField_;
};

class REPORTS_API TppDBText : public TppDBComponent {
public:
    using TppDBComponent::TppDBComponent;
    ~TppDBText() override;

    // A FormatFloat mask for numeric fields, a FormatDateTime mask for dates, an edit mask
    // (FormatMaskText) for texts; empty: the field's own display text. It may change per row.
    [[nodiscard]] const std::string& DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(const std::string& f) { displayFormat_ = f; }
    [[nodiscard]] std::string Text() const;  // of the current row; empty for Null

protected:
    void Emit(TppEngine& engine, TppBandContent& content) const override;

private:
    std::string displayFormat_;
};

class REPORTS_API TppDBMemo : public TppDBComponent {
public:
    using TppDBComponent::TppDBComponent;
    ~TppDBMemo() override;

    [[nodiscard]] bool Stretch() const { return stretch_; }
    void SetStretch(bool v) { stretch_ = v; }
    [[nodiscard]] std::string Text() const;  // the whole field of the current row

protected:
    void Emit(TppEngine& engine, TppBandContent& content) const override;

private:
    bool stretch_ = false;
};

// The sum of a numeric field over every row of its pipeline as the dataset stands when the
// component prints (in a sub-report's summary: the rows the sub-report has just printed).
class REPORTS_API TppDBCalc : public TppDBComponent {
public:
    using TppDBComponent::TppDBComponent;
    ~TppDBCalc() override;

    [[nodiscard]] const std::string& DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(const std::string& f) { displayFormat_ = f; }
    [[nodiscard]] double Value() const;

protected:
    void Emit(TppEngine& engine, TppBandContent& content) const override;

private:
    std::string displayFormat_;
};

// A text through an edit mask "mask;save;blank": with save 0 the text holds only the characters
// of the mask's places (0 9 # L l A a C c), which fill them in order between the literals; with 1
// it holds the literals too and is taken place by place (so does a text with save 0 that already
// has every literal in its place). Places left over show the blank ("_"
// unless given); a backslash makes the next mask character a literal; > < ! are case marks.
[[nodiscard]] REPORTS_API std::string FormatMaskText(const std::string& editMask, const std::string& value);
