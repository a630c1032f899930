#pragma once

#include <QWidget>
#include <string>

#include "evaluation/evaluation_outcome.h"
#include "evaluation/project.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;

namespace bidsim::project {

class CollapsibleSplitter;
class GridTableModel;
class GridView;

// The evaluation page: the parameter group (each line reads as a formula), the
// read-only result group, the command buttons, the collapsible splitter and
// the evaluation sheet. A view of the project: it shows the project's
// parameters and results and hands every edit of a parameter to the project.
class EvaluationPage : public QWidget, private evaluation::ProjectObserver {
    Q_OBJECT

public:
    EvaluationPage(evaluation::Project& project, GridTableModel* sheetModel, QWidget* parent = nullptr);

    // The field that edits a parameter (for the award rule: the highest-score button).
    QWidget* field(evaluation::ParameterField field) const;

    // The score-decimals text as the spin field holds it: a whole number from
    // 0 to 6 (one that is no whole number reads as 0).
    static std::string spinDecimalsText(const std::string& text);

    GridView* sheetView() const { return sheetView_; }
    CollapsibleSplitter* splitter() const { return splitter_; }

    struct Buttons {
        QPushButton* sum = nullptr;           // 分析
        QPushButton* depose = nullptr;        // 废标
        QPushButton* taxis = nullptr;         // 排序 (ascending)
        QPushButton* deposeCancel = nullptr;  // 取消废标, never shown
        QPushButton* add = nullptr;           // 增加, never shown
        QPushButton* remove = nullptr;        // 删除, never shown
        QPushButton* downSort = nullptr;      // 降序, never shown
    };
    const Buttons& buttons() const { return buttons_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void projectParametersChanged() override { showParameters(); }
    void projectResultsChanged() override { showResults(); }
    void showParameters();
    void showResults();
    void connectEdits();
    template <typename Change>
    void editParameters(Change&& change);

    QWidget* buildParameterGroup();
    QWidget* buildResultGroup();
    QWidget* buildButtonRow();

    QLineEdit* txtBdj_ = nullptr;
    QLineEdit* txtXjXf_ = nullptr;
    QComboBox* cboxCost_ = nullptr;
    QLineEdit* txtCbXf_ = nullptr;
    QComboBox* cboxNorm_ = nullptr;
    QLineEdit* txtKvalue_ = nullptr;
    QLineEdit* txtUp_ = nullptr;
    QLineEdit* txtDown_ = nullptr;
    QSpinBox* spinDecimal_ = nullptr;
    QRadioButton* rbtnHighScore_ = nullptr;
    QRadioButton* rbtnLowest_ = nullptr;

    QLineEdit* txtHightCost_ = nullptr;
    QLineEdit* txtMidCost_ = nullptr;
    QLineEdit* txtStandCost_ = nullptr;
    QLineEdit* txtMark_ = nullptr;
    QLabel* label23_ = nullptr;
    QLineEdit* txtValidCount_ = nullptr;

    evaluation::Project& project_;
    grid::ObserverRegistration registration_;
    bool showing_ = false;  // the fields are being set from the project, not edited

    Buttons buttons_;
    QWidget* upperPanel_ = nullptr;
    QScrollArea* upperArea_ = nullptr;  // scrolls the panel in a small window
    CollapsibleSplitter* splitter_ = nullptr;
    GridView* sheetView_ = nullptr;
    bool splitterPlaced_ = false;
};

}  // namespace bidsim::project
