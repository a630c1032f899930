#pragma once

#include <QLineEdit>
#include <QValidator>

namespace bidsim::project {

// Passes every character that reaches a numeric parameter field, typed or
// pasted, through the numeric key filter; the others are dropped one by one.
class NumericKeyValidator : public QValidator {
    Q_OBJECT

public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

// An edit field for a numeric parameter: key filter, no length limit, the
// light information background that sets input fields apart.
class NumericField : public QLineEdit {
    Q_OBJECT

public:
    explicit NumericField(QWidget* parent = nullptr);
};

}  // namespace bidsim::project
