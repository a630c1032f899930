/*
 * Edits a table parameter as rows of numbers in a modal dialog. The constructor fills one row per
 * given row, and the buttons add a zero row or remove the current one. accept checks every cell
 * before closing. Only an accepted dialog sets valueText_, a bracketed list of rows that the
 * parameter form hands on as the new text.
 */
#include "project/method_table_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "evaluation/text/numbers.h"
#include "project/message_box.h"
#include "project/method_number_text.h"

namespace bidsim::project {

namespace {

QStringList columnCaptions(const evaluation::MethodParameter& parameter) {
    // The parameters named table and points get fixed captions. Any other parameter gets 第1列, 第2列
    // and so on, one per column.
    if (parameter.name == "table") return {QStringLiteral("有效标家数自"), QStringLiteral("去掉最高家数"), QStringLiteral("去掉最低家数")};
    if (parameter.name == "points") return {QStringLiteral("偏差率(%)"), QStringLiteral("得分")};
    QStringList captions;
    for (int i = 0; i < parameter.columns; ++i) captions << QStringLiteral("第%1列").arg(i + 1);
    return captions;
}

}  // namespace

MethodTableDialog::MethodTableDialog(const evaluation::MethodParameter& parameter,
                                     const std::vector<std::vector<double>>& rows, QWidget* parent)
    : QDialog(parent), parameter_(parameter) {
    setObjectName(QStringLiteral("MethodTableDialog"));
    setWindowTitle(QString::fromStdString(parameter.caption));
    // The table starts with no rows, and the column count comes from the parameter, so every row
    // has the same width.
    table_ = new QTableWidget(0, parameter.columns, this);
    table_->setObjectName(QStringLiteral("MethodTable"));
    table_->setHorizontalHeaderLabels(columnCaptions(parameter));
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    for (const std::vector<double>& row : rows) addRow(row);

    auto* add = new QPushButton(QStringLiteral("增加行"), this);
    add->setObjectName(QStringLiteral("AddRow"));
    auto* remove = new QPushButton(QStringLiteral("删除行"), this);
    remove->setObjectName(QStringLiteral("RemoveRow"));
    // A new row is all zeros, one per column, so it reads as numbers until the user types.
    connect(add, &QPushButton::clicked, this, [this] { addRow(std::vector<double>(static_cast<std::size_t>(parameter_.columns), 0.0)); });
    connect(remove, &QPushButton::clicked, this, [this] {
        // With no current row, currentRow is -1 and nothing is removed.
        if (table_->currentRow() >= 0) table_->removeRow(table_->currentRow());
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    // This connects to the dialog's own accept, so OK runs the cell check; Cancel goes straight to
    // reject.
    connect(buttons, &QDialogButtonBox::accepted, this, &MethodTableDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* rowButtons = new QHBoxLayout;
    rowButtons->addWidget(add);
    rowButtons->addWidget(remove);
    rowButtons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    layout->addLayout(rowButtons);
    layout->addWidget(buttons);
    resize(420, 300);
}

void MethodTableDialog::addRow(const std::vector<double>& numbers) {
    const int row = table_->rowCount();
    table_->insertRow(row);
    // Cells past the shorter of the column count and the given numbers get no item, and accept
    // reads them as empty text.
    for (int col = 0; col < parameter_.columns && col < static_cast<int>(numbers.size()); ++col)
        table_->setItem(row, col, new QTableWidgetItem(QString::fromStdString(evaluation::shortestDecimalText(numbers[static_cast<std::size_t>(col)]))));
}

void MethodTableDialog::accept() {
    QStringList rows;
    for (int row = 0; row < table_->rowCount(); ++row) {
        QStringList cells;
        for (int col = 0; col < table_->columnCount(); ++col) {
            const QTableWidgetItem* item = table_->item(row, col);
            const QString typed = item ? item->text() : QString();
            const std::optional<std::string> number = exactMethodNumber(typed);
            if (!number) {
                // The first cell that is not a number stops the accept. The message names its row,
                // counted from 1, and its column caption. That cell becomes current, and the
                // dialog stays open with valueText_ unchanged.
                refuseTypedValue(this, QStringLiteral("第%1行“%2”的“%3”不是数字，请重新输入。")
                                           .arg(row + 1)
                                           .arg(table_->horizontalHeaderItem(col)->text(), typed));
                table_->setCurrentCell(row, col);
                return;
            }
            cells << QString::fromStdString(*number);
        }
        rows << QLatin1Char('[') + cells.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    // For example, rows 1,2 and 3,4 give [[1,2],[3,4]], and no rows give [].
    valueText_ = QLatin1Char('[') + rows.join(QLatin1Char(',')) + QLatin1Char(']');
    QDialog::accept();
}

}  // namespace bidsim::project
