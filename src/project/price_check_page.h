#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

#include "evaluation/checks/price_check_thresholds.h"
#include "evaluation/project.h"
#include "grid/grid.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableView;

namespace bidsim::project {

class PriceFindingModel;

// The page 报价分析 of a project window: the price pattern checks over the
// project's bid rows (equal prices, the same tail, series, fixed ratios,
// abnormally low prices) with their thresholds above the table of findings.
// It follows the sheet and the parameters; while hidden it only notes that
// they changed and checks again when shown. The thresholds are kept in the
// settings file. Findings are shown, never applied to the bids.
class PriceCheckPage : public QWidget, private evaluation::ProjectObserver, private grid::GridObserver {
    Q_OBJECT
public:
    using ErrorSink = std::function<void(const QString&)>;
    // Told the sheet rows of a finding the user chose.
    using RowsChosen = std::function<void(const std::vector<int>&)>;

    explicit PriceCheckPage(evaluation::Project& project, QWidget* parent = nullptr);

    void setErrorSink(ErrorSink sink) { errorSink_ = std::move(sink); }
    void setRowsChosen(RowsChosen chosen) { rowsChosen_ = std::move(chosen); }
    // CONFIG.ini: the thresholds are read from it now and written whenever one changes.
    void setSettingsPath(const QString& path);

    const evaluation::PriceCheckThresholds& thresholds() const { return thresholds_; }
    PriceFindingModel* findings() const { return model_; }
    QTableView* table() const { return table_; }
    QLabel* notes() const { return notes_; }
    // The threshold fields by their names (tailDigits, runLength, tolerance, lowRatio).
    QLineEdit* thresholdField(const QString& name) const;
    QComboBox* lowRuleBox() const { return lowRule_; }

    // Checks the project's prices now with the thresholds shown.
    void recheck();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void projectParametersChanged() override { projectChanged(); }
    void gridCellsChanged(const grid::CellRange&) override { projectChanged(); }
    void gridRowsInserted(int, int) override { projectChanged(); }
    void gridRowsRemoved(int, int) override { projectChanged(); }
    void gridLayoutChanged() override { projectChanged(); }
    void projectChanged();
    void thresholdEdited(const QString& name, const QString& text);
    void showThresholds();
    void rememberThresholds();
    void findingChosen(const QModelIndex& index);
    void reportError(const QString& text);

    evaluation::Project& project_;
    evaluation::PriceCheckThresholds thresholds_;
    QString settingsPath_;
    std::vector<std::pair<QString, QLineEdit*>> fields_;
    QComboBox* lowRule_ = nullptr;
    QTableView* table_ = nullptr;
    PriceFindingModel* model_ = nullptr;
    QLabel* notes_ = nullptr;
    bool stale_ = true;
    bool recheckQueued_ = false;
    ErrorSink errorSink_;
    RowsChosen rowsChosen_;
    grid::ObserverRegistration projectRegistration_;
    grid::ObserverRegistration sheetRegistration_;
};

}  // namespace bidsim::project
