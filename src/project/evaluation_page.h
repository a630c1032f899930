#pragma once

#include <QWidget>
#include <functional>
#include <string>

#include "evaluation/evaluation_outcome.h"
#include "evaluation/method/method_catalog.h"
#include "evaluation/project.h"

class QBoxLayout;
class QComboBox;
class QFormLayout;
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
class MethodParameterForm;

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

    // Where a change of the method or its values goes (the window makes it an
    // undo step); without one the page sets the project's method itself.
    using MethodChanger = std::function<void(const QString& stepName, const evaluation::ProjectMethod& method,
                                             const evaluation::ResolvedMethod& resolved)>;
    void setMethodChanger(MethodChanger changer) { methodChanger_ = std::move(changer); }

    QComboBox* methodPicker() const { return methodPicker_; }
    // The fields of a method other than the standard one; null for the standard method.
    MethodParameterForm* methodForm() const { return methodForm_; }
    // The method's formula lines with the figures of the last run.
    QStringList formulaLines() const;

    GridView* sheetView() const { return sheetView_; }
    CollapsibleSplitter* splitter() const { return splitter_; }

    // The button row under the groups; the other bid row commands are the sheet's popup items.
    struct Buttons {
        QPushButton* analyse = nullptr;        // 分析
        QPushButton* invalidate = nullptr;     // 废标
        QPushButton* sortAscending = nullptr;  // 排序
    };
    const Buttons& buttons() const { return buttons_; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void projectParametersChanged() override { showParameters(); }
    void projectResultsChanged() override {
        showResults();
        showFormula();
    }
    void projectMethodChanged() override { showMethod(); }
    void showMethod();
    void placeSplitter();
    void showFormula();
    void listMethods();
    void chooseMethod(int item);
    void editMethodValue(const QString& name, const QString& text);
    // Says why a value was not taken and shows the stored one again.
    void refuseMethodValue(const QString& message);
    void changeMethod(const QString& stepName, const evaluation::ProjectMethod& method,
                      const evaluation::ResolvedMethod& resolved);
    QWidget* buildMethodPicker(QWidget* parent);
    void showParameters();
    void showResults();
    void connectEdits();
    template <typename Change>
    void editParameters(Change&& change);

    QWidget* buildParameterGroup();
    QWidget* buildResultGroup();
    QWidget* buildButtonRow();

    QLineEdit* referencePriceField_ = nullptr;
    QLineEdit* limitReductionField_ = nullptr;
    QComboBox* warningRuleList_ = nullptr;
    QLineEdit* warningReductionField_ = nullptr;
    QComboBox* basePriceRuleList_ = nullptr;
    QLineEdit* kFactorField_ = nullptr;
    QLineEdit* belowDeductionField_ = nullptr;
    QLineEdit* aboveDeductionField_ = nullptr;
    QSpinBox* scoreDecimalsBox_ = nullptr;
    QRadioButton* highestScoreButton_ = nullptr;
    QRadioButton* lowestPriceButton_ = nullptr;

    QComboBox* methodPicker_ = nullptr;
    evaluation::MethodCatalog catalog_;  // the methods listed in the picker
    QWidget* warningLine_ = nullptr;     // the cost warning line: the standard method, or a floor at the warning value
    QWidget* standardLines_ = nullptr;   // the K factor, deductions, decimals and award of the standard method
    QWidget* methodSection_ = nullptr;   // another method's fields and formula
    MethodParameterForm* methodForm_ = nullptr;
    QLabel* formulaLabel_ = nullptr;
    QWidget* resultGroup_ = nullptr;
    QFormLayout* resultForm_ = nullptr;  // below its standard rows, the figures of another method's last run
    int standardResultRows_ = 0;
    MethodChanger methodChanger_;

    QLineEdit* upperLimitField_ = nullptr;
    QLineEdit* warningValueField_ = nullptr;
    QLineEdit* basePriceField_ = nullptr;
    QLineEdit* awardFigureField_ = nullptr;
    QLabel* awardCaptionLabel_ = nullptr;
    QLineEdit* validCountField_ = nullptr;

    evaluation::Project& project_;
    grid::ObserverRegistration registration_;
    bool showing_ = false;  // the fields are being set from the project, not edited

    Buttons buttons_;
    QWidget* upperPanel_ = nullptr;
    QScrollArea* upperArea_ = nullptr;  // scrolls the panel in a small window
    QWidget* upperPart_ = nullptr;      // the scroll area and the button row below it: the splitter's upper pane
    QWidget* buttonRow_ = nullptr;
    QWidget* parameterGroup_ = nullptr;
    QBoxLayout* groupsLayout_ = nullptr;  // the two groups side by side, or one below the other when narrow
    CollapsibleSplitter* splitter_ = nullptr;
    GridView* sheetView_ = nullptr;
    bool splitterPlaced_ = false;
    bool splitterPlacedByUser_ = false;  // dragged or collapsed: placeSplitter leaves it
    std::string placedFor_;              // the id of the method the splitter was last placed for
};

}  // namespace bidsim::project
