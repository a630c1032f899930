#include "project/import_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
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

const QColor kHeaderShade(0xE4, 0xE4, 0xE4);
const QColor kFirmShade(0xDD, 0xEB, 0xF7);
const QColor kPriceShade(0xE2, 0xF0, 0xD9);

}  // namespace

QString skippedLinesText(const std::vector<exchange::SkippedLine>& skipped) {
    std::map<exchange::SkipReason, int> counts;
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
        if (lines.size() == maxLines) {
            lines << QStringLiteral("……共 %1 条").arg(plan.warnings.size());
            break;
        }
        const QString text = fromStd(warning.text);
        lines << (warning.fileRow > 0 ? QStringLiteral("第 %1 行：%2").arg(warning.fileRow).arg(text) : text);
    }
    return lines.join(QLatin1Char('\n'));
}

ImportDialog::ImportDialog(const QString& path, bool offerAppend, QWidget* parent) : QDialog(parent), path_(path) {
    setObjectName(QStringLiteral("FrmImport"));
    setWindowTitle(QStringLiteral("导入投标报价"));
    resize(860, 600);

    const exchange::SheetList sheetList = exchange::tableSheets(nativePath(path_));
    QStringList sheetLabels;
    for (const exchange::SheetEntry& sheet : sheetList.sheets) {
        sheets_ << fromStd(sheet.name);
        sheetLabels << (sheet.hidden ? QStringLiteral("%1（隐藏）").arg(fromStd(sheet.name)) : fromStd(sheet.name));
    }
    if (!sheetList.sheets.empty()) {
        shownSheet_ = static_cast<int>(exchange::chooseSheet(sheetList, {}, nativePath(path_)));
        table_ = exchange::readTableFile(nativePath(path_), sheets_.value(shownSheet_).toStdString());
    } else {
        table_ = exchange::readTableFile(nativePath(path_));
    }

    auto* fileLabel = new QLabel(QStringLiteral("文件：%1").arg(QFileInfo(path_).fileName()), this);
    fileLabel->setToolTip(path_);
    sheetBox_ = new QComboBox(this);
    sheetBox_->setObjectName(QStringLiteral("CBoxSheet"));
    sheetBox_->addItems(sheetLabels);
    sheetBox_->setCurrentIndex(shownSheet_);
    headerRowBox_ = new QSpinBox(this);
    headerRowBox_->setObjectName(QStringLiteral("SpinHeaderRow"));
    headerRowBox_->setSpecialValueText(QStringLiteral("无表头"));
    headerRowBox_->setPrefix(QStringLiteral("第 "));
    headerRowBox_->setSuffix(QStringLiteral(" 行"));
    firmBox_ = new QComboBox(this);
    firmBox_->setObjectName(QStringLiteral("CBoxFirmColumn"));
    priceBox_ = new QComboBox(this);
    priceBox_->setObjectName(QStringLiteral("CBoxPriceColumn"));

    auto* choices = new QFormLayout;
    choices->addRow(fileLabel);
    if (!sheets_.isEmpty()) choices->addRow(QStringLiteral("工作表："), sheetBox_);
    else sheetBox_->hide();
    choices->addRow(QStringLiteral("表头行："), headerRowBox_);
    choices->addRow(QStringLiteral("投标单位名称列："), firmBox_);
    choices->addRow(QStringLiteral("报价(元)列："), priceBox_);

    preview_ = new QTableWidget(this);
    preview_->setObjectName(QStringLiteral("GridPreview"));
    preview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    preview_->horizontalHeader()->setDefaultSectionSize(110);
    preview_->setWordWrap(false);

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("LblSummary"));
    summary_->setWordWrap(true);
    warnings_ = new QLabel(this);
    warnings_->setObjectName(QStringLiteral("LblWarnings"));
    warnings_->setWordWrap(true);
    warnings_->setStyleSheet(QStringLiteral("color: #9C5700"));
    warnings_->hide();

    replaceButton_ = new QRadioButton(QStringLiteral("替换现有投标行"), this);
    replaceButton_->setObjectName(QStringLiteral("RBtnReplace"));
    appendButton_ = new QRadioButton(QStringLiteral("追加到现有投标行之后"), this);
    appendButton_->setObjectName(QStringLiteral("RBtnAppend"));
    replaceButton_->setChecked(true);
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
    layout->addWidget(preview_, 1);
    layout->addWidget(summary_);
    layout->addWidget(warnings_);
    layout->addLayout(modes);
    layout->addWidget(registryBox_);
    layout->addWidget(buttons_);

    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(sheetBox_, &QComboBox::currentIndexChanged, this, &ImportDialog::sheetChosen);
    connect(headerRowBox_, &QSpinBox::valueChanged, this, [this] {
        fillColumnBoxes();
        showChoice();
    });
    connect(firmBox_, &QComboBox::currentIndexChanged, this, &ImportDialog::showChoice);
    connect(priceBox_, &QComboBox::currentIndexChanged, this, &ImportDialog::showChoice);

    showTable();
}

exchange::ImportColumns ImportDialog::columns() const {
    exchange::ImportColumns columns;
    if (headerRowBox_->value() > 0) columns.headerRow = static_cast<std::size_t>(headerRowBox_->value() - 1);
    columns.firmColumn = firmBox_->currentData().value<std::size_t>();
    columns.priceColumn = priceBox_->currentData().value<std::size_t>();
    return columns;
}

exchange::ImportMode ImportDialog::mode() const {
    return appendButton_->isChecked() ? exchange::ImportMode::Append : exchange::ImportMode::Replace;
}

bool ImportDialog::addsFirmsToRegistry() const { return registryBox_->isChecked(); }

void ImportDialog::sheetChosen(int index) {
    try {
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
    const int widest = std::max(360, preview_->viewport()->width() * 2 / 3);
    for (int col = 0; col < cols; ++col)
        if (preview_->columnWidth(col) > widest) preview_->setColumnWidth(col, widest);

    const exchange::ImportColumns guess = exchange::guessImportColumns(table_);
    {
        const QSignalBlocker quiet(headerRowBox_);
        headerRowBox_->setRange(0, static_cast<int>(table_.rows.size()));
        headerRowBox_->setValue(guess.headerRow ? static_cast<int>(*guess.headerRow) + 1 : 0);
    }
    fillColumnBoxes();
    selectColumn(firmBox_, guess.firmColumn);
    selectColumn(priceBox_, guess.priceColumn);
    showChoice();
}

// Column choices name the column by its letters and its header text.
void ImportDialog::fillColumnBoxes() {
    const exchange::ImportColumns current = columns();
    const int header = headerRowBox_->value() - 1;
    for (QComboBox* box : {firmBox_, priceBox_}) {
        const QSignalBlocker quiet(box);
        box->clear();
        box->addItem(QStringLiteral("（未选择）"), QVariant::fromValue(exchange::kNoColumn));
        for (std::size_t col = 0; col < table_.columnCount(); ++col) {
            QString label = fromStd(exchange::columnLetters(col));
            const QString title = header >= 0 ? fromStd(table_.cell(static_cast<std::size_t>(header), col)).simplified()
                                              : QString();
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
    box->setCurrentIndex(std::max(index, 0));
}

// Shades the header row and the chosen columns, and says what the import would do.
void ImportDialog::showChoice() {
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
        }
    }
    QPushButton* importButton = buttons_->button(QDialogButtonBox::Ok);
    try {
        const exchange::ImportPlan plan = exchange::planImport(table_, chosen, QFileInfo(path_).fileName().toStdString());
        QString text = QStringLiteral("将导入 %1 个投标单位。").arg(plan.bids.size());
        const QString skipped = skippedLinesText(plan.skipped);
        if (!skipped.isEmpty()) text += QStringLiteral("跳过：%1。").arg(skipped);
        text += importNotesText(plan);
        summary_->setStyleSheet(QString());
        summary_->setText(text);
        const QString warnings = importWarningsText(plan);
        warnings_->setText(warnings.isEmpty() ? QString() : QStringLiteral("请核对：\n") + warnings);
        warnings_->setVisible(!warnings.isEmpty());
        importButton->setEnabled(true);
    } catch (const exchange::ExchangeError& error) {
        summary_->setStyleSheet(QStringLiteral("color: #B00000"));
        summary_->setText(QString::fromUtf8(error.what()));
        warnings_->clear();
        warnings_->hide();
        importButton->setEnabled(false);
    }
}

}  // namespace bidsim::project
