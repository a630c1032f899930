#pragma once

#include <QDialog>
#include <vector>

#include "evaluation/method/method_program.h"

class QTableWidget;

namespace bidsim::project {

// Edits a table parameter of a method (a count table, score points) as rows
// of number cells, so that nobody needs to write it as text. Accepting it
// refuses a cell that is no number, naming the row and the column.
class MethodTableDialog : public QDialog {
    Q_OBJECT

public:
    MethodTableDialog(const evaluation::MethodParameter& parameter, const std::vector<std::vector<double>>& rows,
                      QWidget* parent = nullptr);

    // The rows as the method reads a table value: "[[0,0,0],[4,1,1]]".
    QString valueText() const { return valueText_; }

    void accept() override;

private:
    void addRow(const std::vector<double>& numbers);

    const evaluation::MethodParameter& parameter_;
    QTableWidget* table_ = nullptr;
    QString valueText_;
};

}  // namespace bidsim::project
