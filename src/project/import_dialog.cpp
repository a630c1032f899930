/*
 * Previews a table file and collects the choices for importing bids from it: sheet, table, header
 * row, firm and price columns, price unit, mode and registry option. The constructor reads the
 * chosen sheet into table_ and calls showTable. showTable fills the preview and the table box,
 * then guesses the columns; guessColumns sets the header row and the column boxes and ends in
 * showChoice. showChoice shades the preview, runs the import plan and enables the import button
 * only when the plan succeeds. Programmatic widget changes run under signal blockers so the
 * handlers are not re-entered, and after acceptance the caller reads columns(), choices(), mode()
 * and addsFirmsToRegistry().
 */
#include "project/import_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

#include "exchange/exchange_error.h"
#include "exchange/table_file.h"
#include "project/native_path.h"
#include "project/std_text.h"

namespace bidsim::project {

namespace {

// Preview shades for the header row, the firm column and the price column; in showChoice the
// header row's shade wins where it crosses a chosen column.
const QColor kHeaderShade(0xE4, 0xE4, 0xE4);
const QColor kFirmShade(0xDD, 0xEB, 0xF7);
const QColor kPriceShade(0xE2, 0xF0, 0xD9);

}  // namespace

QString skippedLinesText(const std::vector<exchange::SkippedLine>& skipped) {
    std::map<exchange::SkipReason, int> counts;
    // One count per reason, listed in the order of the SkipReason values. Example: three lines
    // skipped for one reason and one for another give two parts joined by the separator; no
    // skipped lines give an empty text, and showChoice then leaves the skipped clause out.
    for (const auto& line : skipped) ++counts[line.reason];
    QStringList parts;
    for (const auto& [reason, count] : counts)
        parts << QStringLiteral("%1 %2 行").arg(fromStd(std::string(exchange::skipReasonText(reason)))).arg(count);
    return parts.join(QStringLiteral("，"));
}

QString importNotesText(const exchange::ImportPlan& plan) {
    QString text;
    for (const std::string& note : exchange::importNotes(plan)) text += fromStd(note) + QStringLiteral("。");
    return text;
}

QString importWarningsText(const exchange::ImportPlan& plan, int maxLines) {
    QStringList lines;
    for (const exchange::ImportWarning& warning : plan.warnings) {
        // At most maxLines warnings are listed, then one line giving the total. Example: maxLines
        // 5 with 8 warnings gives 5 lines plus a line stating 8.
        if (lines.size() == maxLines) {
            lines << QStringLiteral("……共 %1 条").arg(plan.warnings.size());
            break;
        }
        const QString text = fromStd(warning.text);
        // A fileRow of 0 carries no row, so the text goes without a row prefix.
        lines << (warning.fileRow > 0 ? QStringLiteral("第 %1 行：%2").arg(warning.fileRow).arg(text) : text);
    }
    return lines.join(QLatin1Char('\n'));
}

ImportDialog::ImportDialog(const QString& path, bool offerAppend, QWidget* parent) : QDialog(parent), path_(path) {
    setObjectName(QStringLiteral("FrmImport"));
    setWindowTitle(QStringLiteral("导入投标报价"));
    resize(860, 600);

    // When the file has no sheets, the whole file is read below without a sheet name.
    const exchange::SheetList sheetList = exchange::tableSheets(nativePath(path_));
    QStringList sheetLabels;
    for (const exchange::SheetEntry& sheet : sheetList.sheets) {
        sheets_ << fromStd(sheet.name);
        sheetLabels << (sheet.hidden ? QStringLiteral("%1（隐藏）").arg(fromStd(sheet.name)) : fromStd(sheet.name));
    }
    if (!sheetList.sheets.empty()) {
        shownSheet_ = static_cast<int>(exchange::chooseSheet(sheetList, {}, nativePath(path_)));
        // shownSheet_ indexes both sheets_ and the sheet box; value() gives an empty name for an
        // index out of range.
        table_ = exchange::readTableFile(nativePath(path_), sheets_.value(shownSheet_).toStdString());
    } else {
        table_ = exchange::readTableFile(nativePath(path_));
    }

    auto* fileLabel = new QLabel(QStringLiteral("文件：%1").arg(QFileInfo(path_).fileName()), this);
    fileLabel->setToolTip(path_);
    sheetBox_ = new QComboBox(this);
    sheetBox_->setObjectName(QStringLiteral("CBoxSheet"));
    sheetBox_->addItems(sheetLabels);
    // The current sheet is set before sheetChosen is connected, so building the dialog reads the
    // table only once.
    sheetBox_->setCurrentIndex(shownSheet_);
    headerRowBox_ = new QSpinBox(this);
    headerRowBox_->setObjectName(QStringLiteral("SpinHeaderRow"));
    // The spin box holds a 1-based row number, and its minimum of 0 shows the special text meaning
    // there is no header; columns() converts the value to a 0-based row.
    headerRowBox_->setSpecialValueText(QStringLiteral("无表头"));
    headerRowBox_->setPrefix(QStringLiteral("第 "));
    headerRowBox_->setSuffix(QStringLiteral(" 行"));
    firmBox_ = new QComboBox(this);
    firmBox_->setObjectName(QStringLiteral("CBoxFirmColumn"));
    priceBox_ = new QComboBox(this);
    priceBox_->setObjectName(QStringLiteral("CBoxPriceColumn"));
    unitBox_ = new QComboBox(this);
    unitBox_->setObjectName(QStringLiteral("CBoxPriceUnit"));
    // The first unit entry carries no data; at index 0, choices() leaves the unit unset, and the
    // unit comes from the table.
    unitBox_->addItem(QStringLiteral("按表格所写（未写时为元）"));
    unitBox_->addItem(QStringLiteral("元"), QVariant::fromValue(static_cast<int>(evaluation::AmountUnit::Yuan)));
    unitBox_->addItem(QStringLiteral("千元"), QVariant::fromValue(static_cast<int>(evaluation::AmountUnit::ThousandYuan)));
    unitBox_->addItem(QStringLiteral("万元"), QVariant::fromValue(static_cast<int>(evaluation::AmountUnit::TenThousandYuan)));
    tableBox_ = new QComboBox(this);
    tableBox_->setObjectName(QStringLiteral("CBoxTable"));

    auto* choices = new QFormLayout;
    choices->addRow(fileLabel);
    if (!sheets_.isEmpty()) choices->addRow(QStringLiteral("工作表："), sheetBox_);
    else sheetBox_->hide();
    choices->addRow(QStringLiteral("表格："), tableBox_);
    choices->addRow(QStringLiteral("表头行："), headerRowBox_);
    choices->addRow(QStringLiteral("投标单位名称列："), firmBox_);
    choices->addRow(QStringLiteral("报价(元)列："), priceBox_);
    choices->addRow(QStringLiteral("报价单位："), unitBox_);

    preview_ = new QTableWidget(this);
    preview_->setObjectName(QStringLiteral("GridPreview"));
    preview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    preview_->horizontalHeader()->setDefaultSectionSize(110);
    preview_->setWordWrap(false);

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("LblSummary"));
    summary_->setWordWrap(true);
    warnings_ = new QListWidget(this);
    warnings_->setObjectName(QStringLiteral("ListWarnings"));
    warnings_->setWordWrap(true);
    warnings_->setStyleSheet(QStringLiteral("color: #9C5700"));
    warnings_->setMaximumHeight(110);
    warnings_->hide();

    replaceButton_ = new QRadioButton(QStringLiteral("替换现有投标行"), this);
    replaceButton_->setObjectName(QStringLiteral("RBtnReplace"));
    appendButton_ = new QRadioButton(QStringLiteral("追加到现有投标行之后"), this);
    appendButton_->setObjectName(QStringLiteral("RBtnAppend"));
    replaceButton_->setChecked(true);
    // Replace is checked by default, so mode() returns Replace when the two buttons are hidden.
    replaceButton_->setVisible(offerAppend);
    appendButton_->setVisible(offerAppend);
    registryBox_ = new QCheckBox(QStringLiteral("将投标单位库中没有的单位加入投标单位库"), this);
    registryBox_->setObjectName(QStringLiteral("ChkAddToRegistry"));

    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons_->button(QDialogButtonBox::Ok)->setText(QStringLiteral("导入(&I)"));
    buttons_->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));

    auto* modes = new QHBoxLayout;
    modes->addWidget(replaceButton_);
    modes->addWidget(appendButton_);
    modes->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(warnings_);
    layout->addWidget(preview_, 1);
    layout->addWidget(summary_);
    layout->addLayout(modes);
    layout->addWidget(registryBox_);
    layout->addWidget(buttons_);

    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(sheetBox_, &QComboBox::currentIndexChanged, this, &ImportDialog::sheetChosen);
    // A new header row changes the column labels; fillColumnBoxes keeps the columns already
    // chosen.
    connect(headerRowBox_, &QSpinBox::valueChanged, this, [this] {
        fillColumnBoxes();
        showChoice();
    });
    connect(firmBox_, &QComboBox::currentIndexChanged, this, &ImportDialog::showChoice);
    // Picked by the user, even the column guessed: the user's choice stands.
    for (auto signal : {&QComboBox::currentIndexChanged, &QComboBox::activated})
        connect(priceBox_, signal, this, [this] {
            priceChosenByUser_ = true;
            showChoice();
        });
    connect(unitBox_, &QComboBox::currentIndexChanged, this, &ImportDialog::showChoice);
    connect(tableBox_, &QComboBox::currentIndexChanged, this, &ImportDialog::tableChosen);

    // Runs last, once every widget that showTable and showChoice touch exists.
    showTable();
}

exchange::ImportColumns ImportDialog::columns() const {
    exchange::ImportColumns columns;
    // currentIndex() is -1 on an empty box, and max turns that into the first table.
    columns.firstRow = tableStarts_.at(static_cast<std::size_t>(std::max(tableBox_->currentIndex(), 0)));
    // Example: a spin value of 3 gives a headerRow of 2; a value of 0 leaves headerRow unset.
    if (headerRowBox_->value() > 0) columns.headerRow = static_cast<std::size_t>(headerRowBox_->value() - 1);
    // The placeholder item carries exchange::kNoColumn, so an unchosen column reads back as that
    // value.
    columns.firmColumn = firmBox_->currentData().value<std::size_t>();
    columns.priceColumn = priceBox_->currentData().value<std::size_t>();
    return columns;
}

exchange::ImportChoices ImportDialog::choices() const {
    exchange::ImportChoices choices;
    choices.table = static_cast<std::size_t>(std::max(tableBox_->currentIndex(), 0));
    if (unitBox_->currentIndex() > 0) choices.unit = static_cast<evaluation::AmountUnit>(unitBox_->currentData().toInt());
    choices.projectPrice = projectPrice_;
    choices.projectPriceName = projectPriceName_.toStdString();
    return choices;
}

void ImportDialog::setProjectPrice(double price, const QString& name) {
    projectPrice_ = price;
    projectPriceName_ = name;
    // The summary is worked out again so that the plan includes the new project price.
    showChoice();
}

exchange::ImportMode ImportDialog::mode() const {
    return appendButton_->isChecked() ? exchange::ImportMode::Append : exchange::ImportMode::Replace;
}

bool ImportDialog::addsFirmsToRegistry() const { return registryBox_->isChecked(); }

void ImportDialog::sheetChosen(int index) {
    try {
        // shownSheet_ changes only after the read succeeds.
        table_ = exchange::readTableFile(nativePath(path_), sheets_.value(index).toStdString());
        shownSheet_ = index;
        showTable();
    } catch (const std::exception& error) {
        // The sheet shown stays, with the choice that goes with it.
        const QSignalBlocker quiet(sheetBox_);
        sheetBox_->setCurrentIndex(shownSheet_);
        if (errorSink_) errorSink_(QString::fromUtf8(error.what()));
    }
}

// A new table: its first rows, and the guess of its header row and columns.
void ImportDialog::showTable() {
    // The preview shows at most kPreviewRows rows, while the header-row range and the plan use the
    // whole table.
    const int rows = static_cast<int>(std::min<std::size_t>(table_.rows.size(), kPreviewRows));
    const int cols = static_cast<int>(table_.columnCount());
    preview_->clear();
    preview_->setRowCount(rows);
    preview_->setColumnCount(cols);
    QStringList letters, numbers;
    for (int col = 0; col < cols; ++col) letters << fromStd(exchange::columnLetters(static_cast<std::size_t>(col)));
    for (int row = 0; row < rows; ++row) numbers << QString::number(row + 1);  // as the table program numbers them
    preview_->setHorizontalHeaderLabels(letters);
    preview_->setVerticalHeaderLabels(numbers);
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            auto* item = new QTableWidgetItem(fromStd(table_.cell(static_cast<std::size_t>(row), static_cast<std::size_t>(col))));
            item->setToolTip(item->text());
            preview_->setItem(row, col, item);
        }
    }
    // Columns as wide as their texts, so firm names show whole; a very long
    // text is cut at a width that leaves the other columns in view.
    preview_->resizeColumnsToContents();
    // Example: an 900-pixel viewport caps columns at 600 pixels, and a 300-pixel viewport caps
    // them at 360.
    const int widest = std::max(360, preview_->viewport()->width() * 2 / 3);
    for (int col = 0; col < cols; ++col)
        if (preview_->columnWidth(col) > widest) preview_->setColumnWidth(col, widest);

    // The table starts must be known before guessing, because guessColumns takes the first row of
    // the chosen table from columns().
    fillTableBox();
    guessColumns();
}

// The tables of the sheet, each from its first row.
void ImportDialog::fillTableBox() {
    tableStarts_ = exchange::tableStarts(table_);
    // The blocker keeps clearing and refilling the box from calling tableChosen; showTable calls
    // guessColumns itself.
    const QSignalBlocker quiet(tableBox_);
    tableBox_->clear();
    for (std::size_t i = 0; i < tableStarts_.size(); ++i)
        tableBox_->addItem(QStringLiteral("第 %1 个表格（第 %2 行起）").arg(i + 1).arg(tableStarts_[i] + 1));
    tableBox_->setCurrentIndex(0);
    // With only one table there is nothing to choose, so the box is disabled.
    tableBox_->setEnabled(tableStarts_.size() > 1);
}

void ImportDialog::tableChosen() { guessColumns(); }

// The guess of the header row and the columns of the chosen table.
void ImportDialog::guessColumns() {
    const exchange::ImportColumns guess = exchange::guessImportColumns(table_, columns().firstRow);
    // A new guess makes the price column a guess again, so showChoice checks it with
    // priceColumnDoubt.
    priceChosenByUser_ = false;
    {
        const QSignalBlocker quiet(headerRowBox_);
        headerRowBox_->setRange(0, static_cast<int>(table_.rows.size()));
        // The 0-based guessed header row is shown 1-based, and no header row shows as 0.
        headerRowBox_->setValue(guess.headerRow ? static_cast<int>(*guess.headerRow) + 1 : 0);
    }
    // The boxes are refilled first, so their labels carry the new header row's texts before the
    // guessed columns are selected.
    fillColumnBoxes();
    selectColumn(firmBox_, guess.firmColumn);
    selectColumn(priceBox_, guess.priceColumn);
    showChoice();
}

// Column choices name the column by its letters and its header text.
void ImportDialog::fillColumnBoxes() {
    // The current columns are read before the boxes are cleared, so the same columns can be
    // selected again afterwards.
    const exchange::ImportColumns current = columns();
    // With no header (spin value 0), header is -1 and the labels carry only the column letters.
    const int header = headerRowBox_->value() - 1;
    for (QComboBox* box : {firmBox_, priceBox_}) {
        const QSignalBlocker quiet(box);
        box->clear();
        box->addItem(QStringLiteral("（未选择）"), QVariant::fromValue(exchange::kNoColumn));
        for (std::size_t col = 0; col < table_.columnCount(); ++col) {
            QString label = fromStd(exchange::columnLetters(col));
            const QString title = header >= 0 ? fromStd(table_.cell(static_cast<std::size_t>(header), col)).simplified()
                                              : QString();
            // Example: when the header row has a title in the third column, the label is that
            // column's letters followed by the title.
            if (!title.isEmpty()) label += QStringLiteral("：") + title;
            box->addItem(label, QVariant::fromValue(col));
        }
    }
    selectColumn(firmBox_, current.firmColumn);
    selectColumn(priceBox_, current.priceColumn);
}

void ImportDialog::selectColumn(QComboBox* box, std::size_t column) {
    const QSignalBlocker quiet(box);
    const int index = box->findData(QVariant::fromValue(column));
    // A column not in the box, such as one past the width of a newly read table, falls back to
    // index 0, the unselected item.
    box->setCurrentIndex(std::max(index, 0));
}

// Shades the header row and the chosen columns, and says what the import would do.
void ImportDialog::showChoice() {
    // Every item's shade, colour, tip and row number is first reset, so the marks of the previous
    // plan disappear.
    const exchange::ImportColumns chosen = columns();
    for (int row = 0; row < preview_->rowCount(); ++row) {
        for (int col = 0; col < preview_->columnCount(); ++col) {
            QTableWidgetItem* item = preview_->item(row, col);
            const auto c = static_cast<std::size_t>(col);
            QColor shade;
            if (chosen.headerRow && static_cast<std::size_t>(row) == *chosen.headerRow) shade = kHeaderShade;
            else if (c == chosen.firmColumn) shade = kFirmShade;
            else if (c == chosen.priceColumn) shade = kPriceShade;
            item->setBackground(shade.isValid() ? QBrush(shade) : QBrush());
            item->setForeground(QBrush());
            item->setToolTip(item->text());
        }
        if (QTableWidgetItem* number = preview_->verticalHeaderItem(row)) {
            number->setText(QString::number(row + 1));
            number->setForeground(QBrush());
        }
    }
    QPushButton* importButton = buttons_->button(QDialogButtonBox::Ok);
    const std::string file = QFileInfo(path_).fileName().toStdString();
    // Warnings are cleared before planning, so after a failed plan the list is empty and hidden.
    warnings_->clear();
    try {
        // A guessed price column whose values are no prices, while another
        // column's are: the user picks the column before anything is imported.
        if (!priceChosenByUser_)
            if (const auto doubt = exchange::priceColumnDoubt(table_, chosen)) throw exchange::ExchangeError(file, "：" + *doubt + "。");
        const exchange::ImportPlan plan = exchange::planImport(table_, chosen, file, choices());
        QString text = QStringLiteral("将导入 %1 个投标单位。").arg(plan.bids.size());
        const QString skipped = skippedLinesText(plan.skipped);
        if (!skipped.isEmpty()) text += QStringLiteral("跳过：%1。").arg(skipped);
        text += importNotesText(plan);
        summary_->setStyleSheet(QString());
        summary_->setText(text);
        for (const exchange::ImportWarning& warning : plan.warnings) {
            const QString line = fromStd(warning.text);
            warnings_->addItem(warning.fileRow > 0 ? QStringLiteral("第 %1 行：%2").arg(warning.fileRow).arg(line) : line);
        }
        // The skipped lines greyed, their reason in the row number's tip.
        for (const exchange::SkippedLine& line : plan.skipped) {
            // fileRow is 1-based, so file row 5 is preview row 4; a skipped line past the
            // previewed rows ends the marking.
            const int row = static_cast<int>(line.fileRow) - 1;
            if (row >= preview_->rowCount()) break;
            const QString reason = QStringLiteral("跳过：") + fromStd(std::string(exchange::skipReasonText(line.reason)));
            for (int col = 0; col < preview_->columnCount(); ++col) {
                QTableWidgetItem* item = preview_->item(row, col);
                item->setForeground(QBrush(Qt::gray));
                item->setToolTip(item->text().isEmpty() ? reason : item->text() + QLatin1Char('\n') + reason);
            }
            if (QTableWidgetItem* number = preview_->verticalHeaderItem(row)) {
                number->setText(QStringLiteral("%1 %2").arg(row + 1).arg(fromStd(std::string(exchange::skipReasonText(line.reason)))));
                number->setForeground(QBrush(Qt::gray));
            }
        }
        importButton->setEnabled(true);
    } catch (const exchange::ExchangeError& error) {
        summary_->setStyleSheet(QStringLiteral("color: #B00000"));
        summary_->setText(QString::fromUtf8(error.what()));
        // A failed plan shows its message in the error colour and disables importing until another
        // choice succeeds.
        importButton->setEnabled(false);
    }
    warnings_->setVisible(warnings_->count() > 0);
}

}  // namespace bidsim::project
