#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <QHash>

#include <utility>
#include <vector>

#include "evaluation/method/method_catalog.h"
#include "strategy/method_candidates.h"
#include "strategy/project_bids.h"
#include "strategy/strategy_inputs.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QSpinBox;

namespace bidsim::project {

// The inputs of the page 报价策略分析 as a form over one strategy::StrategyInputs
// value: our bid, the quotes, the methods the opening draws from and the
// candidates of their drawn parameters, the rivals' spread. Each list shows
// how many values it holds as the strategy reads it.
class StrategyInputForm : public QWidget {
    Q_OBJECT
public:
    explicit StrategyInputForm(QWidget* parent = nullptr);

    // The texts as typed; the methods as the ids of those ticked.
    strategy::StrategyInputs inputs() const;
    // Shows `inputs`; a method no item lists is added, ticked, so that a run refuses it by name.
    void setInputs(const strategy::StrategyInputs& inputs);

    // The firms to choose our bid from: the one the user chose stays chosen (the first until then).
    void showFirms(const strategy::ProjectBids& bids);
    int ownRow() const;  // 1 = first bid; 0 when there is none
    // From `floor` to `limit` in about 200 round steps while the quote fields
    // are empty or hold the range filled in before; figures that are not
    // amounts in 元 give no range.
    void fillDefaultQuotes(const QString& floor, const QString& limit);

    // The methods to tick among 评标办法候选: those of `catalog`, and the project's own.
    void listMethods(const evaluation::MethodCatalog& catalog, const evaluation::MethodProgram& own);
    // The candidate fields of `methods`: the standard lists when the standard
    // method is among them, and one field per parameter the others draw.
    // False when the fields shown were already those of these methods.
    bool showCandidateFields(const std::vector<strategy::CandidateMethod>& methods);
    // The candidate field of a drawn parameter; null when none shows.
    QLineEdit* parameterField(const QString& name) const;
    // The caption of a drawn parameter's field, as the messages name it.
    std::string parameterCaption(const std::string& name) const;

signals:
    // A method was ticked or unticked.
    void methodChoiceChanged();

private:
    struct DrawnField {
        std::string name;
        QLineEdit* edit;
    };
    QLayout* buildQuoteRow();
    void buildStandardLists(QGridLayout* grid);
    QLayout* buildSpreadRow();
    QWidget* buildMethodList();
    void clearParameterFields();
    void methodsTicked();
    QListWidgetItem* addMethodItem(const QString& id, const QString& name, const QString& text, bool ticked);

    QComboBox* ownBid_ = nullptr;
    QString chosenFirm_;  // empty until the user chooses our firm
    static constexpr int kFirmRole = Qt::UserRole + 1;
    QLineEdit* quoteFrom_ = nullptr;
    QLineEdit* quoteTo_ = nullptr;
    QLineEdit* quoteStep_ = nullptr;
    QStringList defaultQuotes_;  // the quote range last filled in, while the user keeps it
    QLineEdit* kFactors_ = nullptr;
    QLineEdit* limitReductions_ = nullptr;
    QLineEdit* warningReductions_ = nullptr;
    QLineEdit* warningRules_ = nullptr;
    QLineEdit* basePriceRules_ = nullptr;
    std::vector<QWidget*> standardFields_;  // shown when the standard method is a candidate
    QListWidget* methods_ = nullptr;
    std::string ownId_;  // the project's method
    QLabel* methodsNote_ = nullptr;
    QWidget* parameterFields_ = nullptr;
    QGridLayout* parameterGrid_ = nullptr;
    std::vector<DrawnField> drawnFields_;
    std::vector<strategy::CandidateMethod> shownMethods_;  // the methods the fields are those of
    QHash<QString, QString> parameterTexts_;  // typed lists by parameter name, across changes of method
    QLineEdit* spread_ = nullptr;
    QSpinBox* draws_ = nullptr;
    QLineEdit* seed_ = nullptr;
};

}  // namespace bidsim::project
