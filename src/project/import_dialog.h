#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

#include "exchange/import_apply.h"
#include "exchange/import_plan.h"
#include "exchange/table.h"

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QListWidget;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace bidsim::project {

// The import dialog of a bid table (.xlsx, .xls or .csv): the first rows of
// the table, its header row and the columns of the firm name and the price as
// guessed, for the user to check and change; the sheet of a workbook (the one
// the import reads unless told otherwise first, hidden ones marked), the table
// of a sheet holding several, and the unit of the prices (as the sheet states
// it, or the user's); the warnings in a list above the preview, the skipped
// lines greyed with their reason; what the import would do, with the unit
// converted and the hidden rows; replace or append (when the import goes into
// a project that has bid rows); and whether new firms go into the bidder
// registry. A refused import cannot be confirmed, nor one whose guessed price
// column holds no prices while another does, until the user picks the price
// column. It only chooses: the caller plans and applies the import, so a
// refusal changes nothing.
class ImportDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPreviewRows = 100;

    // Reads the table of `path` (of a workbook the sheet an import reads by
    // default) and guesses its columns. Throws exchange::ExchangeError when the file cannot be read.
    ImportDialog(const QString& path, bool offerAppend, QWidget* parent = nullptr);

    // Where failures to read another sheet go (the owner's general error report).
    using ErrorSink = std::function<void(const QString&)>;
    void setErrorSink(ErrorSink sink) { errorSink_ = std::move(sink); }

    const QString& path() const { return path_; }
    const exchange::Table& table() const { return table_; }
    exchange::ImportColumns columns() const;
    // The table, the unit and the project's price to check against, as chosen.
    exchange::ImportChoices choices() const;
    // The project's reference or upper limit price (元) and its name: the
    // magnitudes of the prices are checked against it.
    void setProjectPrice(double price, const QString& name);
    exchange::ImportMode mode() const;
    bool addsFirmsToRegistry() const;

    QComboBox* sheetBox() const { return sheetBox_; }
    QSpinBox* headerRowBox() const { return headerRowBox_; }
    QComboBox* firmColumnBox() const { return firmBox_; }
    QComboBox* priceColumnBox() const { return priceBox_; }
    // 按表格 (the sheet's own unit), 元, 千元, 万元.
    QComboBox* unitBox() const { return unitBox_; }
    // The tables of the sheet, "第 1 个表格（第 1 行起）"; hidden when there is one.
    QComboBox* tableBox() const { return tableBox_; }
    QTableWidget* preview() const { return preview_; }
    QLabel* summary() const { return summary_; }
    // The warnings of the planned import, one item each; hidden when there are none.
    QListWidget* warnings() const { return warnings_; }
    QRadioButton* replaceButton() const { return replaceButton_; }
    QRadioButton* appendButton() const { return appendButton_; }
    QCheckBox* registryBox() const { return registryBox_; }
    QDialogButtonBox* buttons() const { return buttons_; }

private:
    void readSheet(const QString& sheet);
    void sheetChosen(int index);
    void showTable();
    void fillColumnBoxes();
    void selectColumn(QComboBox* box, std::size_t column);
    void showChoice();
    void fillTableBox();
    void tableChosen();
    void guessColumns();

    QString path_;
    exchange::Table table_;
    QStringList sheets_;  // the workbook's sheet names, in tab order
    int shownSheet_ = 0;
    ErrorSink errorSink_;
    QComboBox* sheetBox_ = nullptr;
    QSpinBox* headerRowBox_ = nullptr;
    QComboBox* firmBox_ = nullptr;
    QComboBox* priceBox_ = nullptr;
    QTableWidget* preview_ = nullptr;
    QLabel* summary_ = nullptr;
    QListWidget* warnings_ = nullptr;
    QComboBox* unitBox_ = nullptr;
    QComboBox* tableBox_ = nullptr;
    std::vector<std::size_t> tableStarts_{0};
    double projectPrice_ = 0;
    QString projectPriceName_;
    bool priceChosenByUser_ = false;
    QRadioButton* replaceButton_ = nullptr;
    QRadioButton* appendButton_ = nullptr;
    QCheckBox* registryBox_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
};

// What an import skipped, counted by reason: "标题行 2 行，表头 1 行，空行 1 行";
// empty when nothing was skipped.
QString skippedLinesText(const std::vector<exchange::SkippedLine>& skipped);

// The notes of an import (unit converted, hidden rows) as sentences, each
// ending in "。"; empty when there are none.
QString importNotesText(const exchange::ImportPlan& plan);

// The warnings of an import, one line each: "第 3 行：报价为 0", the first
// `maxLines` of them and then how many there are; empty when none.
QString importWarningsText(const exchange::ImportPlan& plan, int maxLines = 12);

}  // namespace bidsim::project
