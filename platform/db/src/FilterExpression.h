// The text filter of a dataset: comparisons of fields with constants joined by AND, OR and NOT,
// "IS [NOT] NULL", and 'text*' for a prefix unless partial compare is off. Parsed once when set,
// bound to the dataset's fields when the view is built.
#pragma once

#include <memory>
#include <string>

#include "db/DB.h"

class TFilterExpression {
public:
    struct Node;
    explicit TFilterExpression(const std::string& text);  // EDatabaseError on a syntax error
    ~TFilterExpression();
    void Bind(const TDataSet& dataSet);  // EDatabaseError for an unknown field
    [[nodiscard]] bool Evaluate(TFilterOptions options) const;
    [[nodiscard]] bool IsEmpty() const { return root_ == nullptr; }

private:
    std::unique_ptr<Node> root_;
};
