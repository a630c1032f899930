#pragma once

#include <QWidget>
#include <string>
#include <string_view>

#include "evaluation/evaluation_types.h"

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
// the evaluation sheet. Holds the parameters and results in its fields.
class EvaluationPage : public QWidget {
    Q_OBJECT

public:
    EvaluationPage(GridTableModel* sheetModel, QWidget* parent = nullptr);

    evaluation::Parameters parameters() const;
    void setParameters(const evaluation::Parameters& parameters);
    evaluation::Results results() const;
    void setResults(const evaluation::Results& results);

    // A parameter field by its name ("TxtBdj", "CBoxCost", ...), or nullptr.
    QWidget* fieldByName(std::string_view name) const;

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
    std::string lastScoreFormat_;

    Buttons buttons_;
    QWidget* upperPanel_ = nullptr;
    QScrollArea* upperArea_ = nullptr;  // scrolls the panel in a small window
    CollapsibleSplitter* splitter_ = nullptr;
    GridView* sheetView_ = nullptr;
    bool splitterPlaced_ = false;
};

}  // namespace bidsim::project
