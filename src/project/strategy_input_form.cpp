/*
 * Builds and drives the input form of the quote strategy page. It holds the quote range, the
 * candidate lists of the standard method, the opponents' spread with draw count and seed, our
 * firm, a tickable list of evaluation methods, and candidate fields for the drawn parameters of
 * other methods. inputs() reads every field as trimmed text into a strategy::StrategyInputs, and
 * setInputs() writes one back. Each list field shows how many candidates its text yields and
 * recounts on every edit. listMethods() rebuilds the method list from a catalog and the project's
 * own method; showCandidateFields() then shows the fields those methods need, and parameterTexts_
 * keeps typed parameter text across rebuilds.
 */
#include "project/strategy_input_form.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <functional>
#include <set>

#include "project/method_words.h"
#include "strategy/decimal_steps.h"
#include "strategy/default_quotes.h"
#include "strategy/strategy_plan.h"
#include "strategy/strategy_types.h"

namespace bidsim::project {

namespace {

using strategy::InputField;

// Passed as the last argument of strategy::defaultQuotes, together with the floor and limit in
// fen, when the quote fields are filled in.
constexpr long long kDefaultSteps = 200;
constexpr int kMethodRole = Qt::UserRole;      // the method's id
// Items added for ids that no catalog lists get an empty name here; listMethods tells them apart
// by this.
constexpr int kNameRole = Qt::UserRole + 1;    // its name; empty for a method this machine lacks

QString caption(InputField field) { return QString::fromStdString(strategy::fieldCaption(field)); }

// `field` names the field in the messages about what was typed into it.
QLineEdit* lineField(const char* name, InputField field, int width, QWidget* parent) {
    // The accessible name is the field's caption, which parameterCaption and the parameter counts
    // read back later. A width of zero or less leaves the width to the layout.
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setAccessibleName(caption(field));
    if (width > 0) edit->setFixedWidth(width);
    return edit;
}

QLabel* countLabel(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setMinimumWidth(90);
    return label;
}

std::string typed(const QLineEdit* field) { return field->text().trimmed().toStdString(); }

// Shows in `count` how many candidates `field` holds as `countOf` reads its
// text, or that the text does not read (the reason in the tool tip).
void showCandidateCount(const QLineEdit* field, QLabel* count,
                        const std::function<std::size_t(const std::string&)>& countOf,
                        const QString& whenEmpty = QStringLiteral("(本项目的值)")) {
    const std::string text = typed(field);
    // Cleared first, so that the reason from an earlier failed parse does not linger once the text
    // reads again or is emptied.
    count->setToolTip(QString());
    // Empty text means the value comes from elsewhere, so countOf is not called and `whenEmpty` is
    // shown instead.
    if (text.empty()) {
        count->setText(whenEmpty);
        return;
    }
    // StrategyRangeError is tested before StrategyError, so a range error gets its own text.
    // Exceptions of any other type pass on to the caller.
    try {
        count->setText(QStringLiteral("(%1 个)").arg(countOf(text)));
    } catch (const strategy::StrategyRangeError& e) {
        count->setText(QStringLiteral("(超出范围)"));
        count->setToolTip(QString::fromUtf8(e.what()));
    } catch (const strategy::StrategyError& e) {
        count->setText(QStringLiteral("(格式有误)"));
        count->setToolTip(QString::fromUtf8(e.what()));
    }
}

// The caption of a drawn parameter's candidate field: "系数C候选", "限价下浮率t2候选(%)".
QString candidateCaption(const evaluation::MethodParameter& p) {
    // Falls back to the parameter's name when it has no caption; a non-empty unit is appended in
    // parentheses.
    QString text = QString::fromStdString(p.caption.empty() ? p.name : p.caption) + QStringLiteral("候选");
    if (!p.unit.empty()) text += QStringLiteral("(%1)").arg(QString::fromStdString(p.unit));
    return text;
}

QString candidatePlaceholder(const evaluation::MethodParameter& p) {
    // Non-word parameters get the numeric example. Word parameters list their allowed words, each
    // followed by its caption in parentheses when the caption differs from the word.
    if (p.kind != evaluation::ParameterKind::Word)
        return QStringLiteral("如 0.95、0.97 或 0.95:1.00:0.01");
    QStringList words;
    for (const std::string& w : p.words) {
        const QString wordCaption = methodWordCaption(p.name, w);
        const QString word = QString::fromStdString(w);
        words << (wordCaption == word ? word : QStringLiteral("%1(%2)").arg(word, wordCaption));
    }
    return QStringLiteral("可选：") + words.join(QStringLiteral("、"));
}

}  // namespace

StrategyInputForm::StrategyInputForm(QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);

    ownBid_ = new QComboBox(this);
    ownBid_->setObjectName(QStringLiteral("ownBidPicker"));
    ownBid_->setMinimumWidth(200);
    // activated fires only on a user choice, not on the clear()/setCurrentIndex() calls in
    // showFirms. So chosenFirm_ holds the firm name the user last picked, and showFirms follows it
    // when rows move.
    connect(ownBid_, qOverload<int>(&QComboBox::activated), this,
            [this] { chosenFirm_ = ownBid_->currentData(kFirmRole).toString(); });
    grid->addWidget(new QLabel(QStringLiteral("我方投标单位："), this), 0, 0);
    grid->addWidget(ownBid_, 0, 1, 1, 2);
    // Columns 0–5 hold the fields, in two groups of label, field and count (columns 0–2 and 3–5).
    // Column 6 holds the method list, which spans rows 0–4.
    grid->addLayout(buildQuoteRow(), 0, 3, 1, 3);
    buildStandardLists(grid);
    // The fifth standard list lands in row 3, columns 0–2, which leaves columns 3–5 of row 3 for
    // the spread row.
    grid->addWidget(new QLabel(QStringLiteral("对手报价浮动±："), this), 3, 3);
    grid->addLayout(buildSpreadRow(), 3, 4, 1, 2);

    // The drawn parameters of the methods other than the standard one.
    parameterFields_ = new QWidget(this);
    parameterFields_->setObjectName(QStringLiteral("methodParameterFields"));
    parameterGrid_ = new QGridLayout(parameterFields_);
    parameterGrid_->setContentsMargins(0, 0, 0, 0);
    parameterGrid_->setHorizontalSpacing(6);
    parameterFields_->setVisible(false);
    grid->addWidget(parameterFields_, 4, 0, 1, 6);

    grid->addWidget(buildMethodList(), 0, 6, 5, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);
}

QLayout* StrategyInputForm::buildQuoteRow() {
    quoteFrom_ = lineField("quoteFromField", InputField::QuoteFrom, 100, this);
    quoteTo_ = lineField("quoteToField", InputField::QuoteTo, 100, this);
    quoteStep_ = lineField("quoteStepField", InputField::QuoteStep, 80, this);
    auto* quotes = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{new QLabel(QStringLiteral("报价从"), this), quoteFrom_,
                                                      new QLabel(QStringLiteral("到"), this), quoteTo_,
                                                      new QLabel(QStringLiteral("步长"), this), quoteStep_,
                                                      new QLabel(QStringLiteral("元"), this)}) {
        quotes->addWidget(w);
    }
    quotes->addStretch(1);
    return quotes;
}

void StrategyInputForm::buildStandardLists(QGridLayout* grid) {
    // `rules` picks the rule parser (ruleCandidates) over the value parser (candidateTexts), and
    // it also picks the placeholder.
    struct ListRow {
        InputField field;
        const char* name;
        QLineEdit** edit;
        bool rules;
    };
    const ListRow lists[] = {
        {InputField::KFactors, "kFactors", &kFactors_, false},
        {InputField::LimitReductions, "limitReductions", &limitReductions_, false},
        {InputField::WarningReductions, "warningReductions", &warningReductions_, false},
        {InputField::WarningRules, "warningRules", &warningRules_, true},
        {InputField::BasePriceRules, "basePriceRules", &basePriceRules_, true},
    };
    // The bound of 5 matches the number of entries in `lists`.
    for (int i = 0; i < 5; ++i) {
        const ListRow& l = lists[i];
        const QString name = QString::fromLatin1(l.name);
        // Built with an empty object name, which is then set from the row's name.
        QLineEdit* edit = *l.edit = lineField("", l.field, 0, this);
        edit->setObjectName(name + QStringLiteral("Field"));
        edit->setPlaceholderText(l.rules ? QStringLiteral("0到5，如 0,4 或 0:5:1")
                                         : QStringLiteral("如 0.95、0.97 或 0.95:1.00:0.01"));
        edit->setToolTip(QStringLiteral("候选值用逗号、分号、顿号或空格分隔，或写成范围 从:到:步长"));
        // Wide enough for its whole (short) placeholder, frame and text margins beside it.
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(edit->placeholderText()) + 16);
        QLabel* count = countLabel(name + QStringLiteral("Count"), this);
        auto* label = new QLabel(caption(l.field) + QStringLiteral("："), this);
        label->setBuddy(edit);
        // Two lists per grid row, starting at row 1. For example, i = 3 gives row 2, column 3; i =
        // 4 gives row 3, column 0.
        const int row = 1 + i / 2;
        const int col = (i % 2) * 3;
        grid->addWidget(label, row, col);
        grid->addWidget(edit, row, col + 1);
        grid->addWidget(count, row, col + 2);
        // Kept together so that showCandidateFields can show or hide all the standard fields at
        // once.
        standardFields_.insert(standardFields_.end(), {label, edit, count});
        const bool rules = l.rules;
        const auto recount = [edit, count, rules, field = l.field] {
            // The inner lambda captures `field` and `rules` by reference from this closure. That
            // is sound because showCandidateCount calls it before returning.
            showCandidateCount(edit, count, [&](const std::string& text) {
                const std::string name = strategy::fieldCaption(field);
                return rules ? strategy::ruleCandidates(text, name).size() : strategy::candidateTexts(text, name).size();
            });
        };
        connect(edit, &QLineEdit::textChanged, this, recount);
        // Run once now so the count label shows its empty-field text before any edit.
        recount();
    }
}

QLayout* StrategyInputForm::buildSpreadRow() {
    spread_ = lineField("spreadField", InputField::Spread, 60, this);
    spread_->setPlaceholderText(QStringLiteral("不浮动"));
    draws_ = new QSpinBox(this);
    draws_->setObjectName(QStringLiteral("drawsField"));
    draws_->setAccessibleName(caption(InputField::Draws));
    // The draw count is bounded to 1..strategy::kMaxScenarios; values set later are clamped to
    // this range.
    draws_->setRange(1, static_cast<int>(strategy::kMaxScenarios));
    draws_->setValue(static_cast<int>(strategy::kDefaultDraws));
    draws_->setSingleStep(1000);
    seed_ = lineField("seedField", InputField::Seed, 70, this);
    seed_->setPlaceholderText(QStringLiteral("0"));
    seed_->setToolTip(QStringLiteral("同一种子、同样的条件得出同样的抽样；换一个种子抽取另一组对手报价"));
    auto* row = new QHBoxLayout;
    row->addWidget(spread_);
    row->addWidget(new QLabel(QStringLiteral("%   抽样次数："), this));
    row->addWidget(draws_);
    row->addWidget(new QLabel(QStringLiteral("随机种子："), this));
    row->addWidget(seed_);
    row->addStretch(1);
    return row;
}

QWidget* StrategyInputForm::buildMethodList() {
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(6, 0, 0, 0);
    layout->setSpacing(2);
    methods_ = new QListWidget(box);
    methods_->setObjectName(QStringLiteral("methodCandidatesList"));
    methods_->setAccessibleName(caption(InputField::Methods));
    methods_->setToolTip(QStringLiteral("招标文件规定开标时从几种评标办法中抽取一种时，勾选这几种；不勾选则按本项目的评标办法分析"));
    methods_->setSelectionMode(QAbstractItemView::NoSelection);
    methods_->setMinimumWidth(190);
    // About five methods in view; the list scrolls for the rest.
    methods_->setFixedHeight(methods_->fontMetrics().height() * 6 + 8);
    methodsNote_ = new QLabel(box);
    methodsNote_->setObjectName(QStringLiteral("methodCandidatesNote"));
    auto* title = new QLabel(caption(InputField::Methods) + QStringLiteral("："), box);
    title->setBuddy(methods_);
    layout->addWidget(title);
    layout->addWidget(methods_);
    layout->addWidget(methodsNote_);
    layout->addStretch(1);
    connect(methods_, &QListWidget::itemChanged, this, &StrategyInputForm::methodsTicked);
    // Run once on the still-empty list to set the note; it also emits methodChoiceChanged.
    methodsTicked();
    return box;
}

void StrategyInputForm::methodsTicked() {
    int ticked = 0;
    // A bool adds 1 for each checked item.
    for (int i = 0; i < methods_->count(); ++i) ticked += methods_->item(i)->checkState() == Qt::Checked;
    methodsNote_->setText(ticked == 0 ? QStringLiteral("(未勾选：本项目的办法)")
                                      : QStringLiteral("(开标时从 %1 种中抽取)").arg(ticked));
    // Emitted on every itemChanged, not only on a tick change; data or text changes also fire it
    // unless signals are blocked.
    emit methodChoiceChanged();
}

QListWidgetItem* StrategyInputForm::addMethodItem(const QString& id, const QString& name, const QString& text,
                                                   bool ticked) {
    auto* item = new QListWidgetItem(text, methods_);
    item->setData(kMethodRole, id);
    item->setData(kNameRole, name);
    // Checkable but not selectable, which matches the list's NoSelection mode.
    item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    return item;
}

strategy::StrategyInputs StrategyInputForm::inputs() const {
    strategy::StrategyInputs in;
    in.quoteFrom = typed(quoteFrom_);
    in.quoteTo = typed(quoteTo_);
    in.quoteStep = typed(quoteStep_);
    in.kFactors = typed(kFactors_);
    in.limitReductions = typed(limitReductions_);
    in.warningReductions = typed(warningReductions_);
    in.warningRules = typed(warningRules_);
    in.basePriceRules = typed(basePriceRules_);
    QStringList ticked;
    for (int i = 0; i < methods_->count(); ++i)
        if (methods_->item(i)->checkState() == Qt::Checked) ticked << methods_->item(i)->data(kMethodRole).toString();
    in.methods = ticked.join(QLatin1Char(',')).toStdString();
    for (const DrawnField& field : drawnFields_)
        if (!typed(field.edit).empty()) in.parameterLists.emplace_back(field.name, typed(field.edit));
    in.spread = typed(spread_);
    // The spin box always holds a number, so draws is never empty in the inputs.
    in.draws = std::to_string(draws_->value());
    in.seed = typed(seed_);
    return in;
}

void StrategyInputForm::setInputs(const strategy::StrategyInputs& in) {
    const auto show = [](QLineEdit* field, const std::string& text) { field->setText(QString::fromStdString(text)); };
    show(quoteFrom_, in.quoteFrom);
    show(quoteTo_, in.quoteTo);
    show(quoteStep_, in.quoteStep);
    show(kFactors_, in.kFactors);
    show(limitReductions_, in.limitReductions);
    show(warningReductions_, in.warningReductions);
    show(warningRules_, in.warningRules);
    show(basePriceRules_, in.basePriceRules);
    show(spread_, in.spread);
    // An empty draws text leaves the spin box as it is.
    if (!in.draws.empty()) draws_->setValue(static_cast<int>(strategy::drawCountOf(in.draws)));
    show(seed_, in.seed);
    for (const auto& [name, list] : in.parameterLists) {
        const QString key = QString::fromStdString(name);
        // Stored even when no field for this name exists now, so a field built later by
        // showCandidateFields starts with this text.
        parameterTexts_.insert(key, QString::fromStdString(list));
        if (QLineEdit* field = parameterField(key)) field->setText(QString::fromStdString(list));
    }
    {
        // Blocks itemChanged from each setCheckState and each added item; methodsTicked below
        // updates the note and emits once.
        const QSignalBlocker quiet(methods_);
        std::set<std::string> wanted;
        for (const std::string& item : strategy::methodItemsOf(in)) wanted.insert(item);
        for (int i = 0; i < methods_->count(); ++i) {
            QListWidgetItem* item = methods_->item(i);
            // An entry ticks an item if it matches either the item's id or its name. Each match is
            // erased from `wanted`, so whatever remains matches no item. For example, with wanted
            // {"a", "Method B"}, the item with id "a" and the item named "Method B" are both
            // ticked and nothing is left over.
            const bool named = wanted.erase(item->data(kMethodRole).toString().toStdString()) +
                                   wanted.erase(item->data(kNameRole).toString().toStdString()) > 0;
            item->setCheckState(named ? Qt::Checked : Qt::Unchecked);
        }
        // Leftover entries become ticked items with an empty name role, so a later listMethods
        // keeps them.
        for (const std::string& unknown : wanted) {
            const QString id = QString::fromStdString(unknown);
            addMethodItem(id, {}, id + QStringLiteral("（本机没有）"), true);
        }
    }
    methodsTicked();
}

// Our firm is the one the user chose, followed by its name when rows move;
// until a choice, the first. Which row the sheet's cursor is on says nothing.
void StrategyInputForm::showFirms(const strategy::ProjectBids& bids) {
    // currentData() with the default role is the 1-based row number given to addItem. With nothing
    // chosen yet, row 1 is assumed.
    const int shownRow = ownBid_->currentIndex() < 0 ? 1 : ownBid_->currentData().toInt();
    ownBid_->clear();
    for (std::size_t i = 0; i < bids.rows.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        const QString firm = QString::fromStdString(bids.rows[i].firm);
        ownBid_->addItem(QStringLiteral("%1. %2").arg(number).arg(firm), number);
        ownBid_->setItemData(ownBid_->count() - 1, firm, kFirmRole);
    }
    // Prefer the firm the user picked, found by name even if its row number changed. Otherwise
    // take the same row number as before, and otherwise the first row.
    int index = chosenFirm_.isEmpty() ? -1 : ownBid_->findData(chosenFirm_, kFirmRole);
    if (index < 0) index = ownBid_->findData(shownRow);
    ownBid_->setCurrentIndex(index >= 0 ? index : 0);
}

// Returns the 1-based row number of our firm, or 0 when the picker is empty.
int StrategyInputForm::ownRow() const { return ownBid_->currentIndex() < 0 ? 0 : ownBid_->currentData().toInt(); }

void StrategyInputForm::fillDefaultQuotes(const QString& floor, const QString& limit) {
    const QStringList shown{quoteFrom_->text().trimmed(), quoteTo_->text().trimmed(), quoteStep_->text().trimmed()};
    // The fields are overwritten only while they still hold the last filled-in values or both From
    // and To are empty. For example, after the user edits only the step, `shown` differs from
    // defaultQuotes_ and From is not empty, so nothing changes.
    const bool untouched = shown == defaultQuotes_ || (shown[0].isEmpty() && shown[1].isEmpty());
    if (!untouched) return;
    try {
        const strategy::DefaultQuotes range = strategy::defaultQuotes(
            strategy::fenOf(floor.toStdString()), strategy::fenOf(limit.toStdString()), kDefaultSteps);
        // Remembered so a later call can tell the fields were not touched by the user.
        defaultQuotes_ = {QString::fromStdString(strategy::yuanText(range.fromFen)),
                          QString::fromStdString(strategy::yuanText(range.toFen)),
                          QString::fromStdString(strategy::yuanText(range.stepFen))};
        quoteFrom_->setText(defaultQuotes_[0]);
        quoteTo_->setText(defaultQuotes_[1]);
        quoteStep_->setText(defaultQuotes_[2]);
    } catch (const strategy::StrategyError&) {
        // Before a completed run, or with a range a price cannot span, the user types the quotes.
    }
}

void StrategyInputForm::listMethods(const evaluation::MethodCatalog& catalog, const evaluation::MethodProgram& own) {
    // Stored for the parameter recount, which tells the project's own method from the other
    // methods.
    ownId_ = own.id;
    // Clearing and re-adding items would otherwise emit itemChanged, and with it
    // methodChoiceChanged, for each item.
    const QSignalBlocker quiet(methods_);
    QStringList ticked;
    QStringList unknown;  // ticked items no catalog lists: kept, so that a run names them
    for (int i = 0; i < methods_->count(); ++i) {
        const QListWidgetItem* item = methods_->item(i);
        if (item->checkState() != Qt::Checked) continue;
        ticked << item->data(kMethodRole).toString();
        // An empty name role marks an item added for an id that was not listed.
        if (item->data(kNameRole).toString().isEmpty()) unknown << item->data(kMethodRole).toString();
    }
    methods_->clear();
    bool ownListed = false;
    for (const evaluation::MethodEntry& entry : catalog.methods) {
        const QString id = QString::fromStdString(entry.program->id);
        const QString name = QString::fromStdString(entry.program->name);
        // Items follow catalog order, and each one keeps its tick by id across the rebuild.
        addMethodItem(id, name, name, ticked.contains(id));
        ownListed = ownListed || entry.program->id == own.id;
    }
    // A method that came with the project and is not among this machine's methods.
    if (!ownListed) {
        const QString id = QString::fromStdString(own.id);
        const QString name = QString::fromStdString(own.name);
        addMethodItem(id, name, name + QStringLiteral("（随工程保存）"), ticked.contains(id));
    }
    // Unlisted ticked ids are re-added ticked unless the catalog now lists them or they are the
    // own method, which is already listed above with its tick.
    for (const QString& id : unknown)
        if (!catalog.find(id.toStdString()) && id.toStdString() != own.id)
            addMethodItem(id, {}, id + QStringLiteral("（本机没有）"), true);
}

QLineEdit* StrategyInputForm::parameterField(const QString& name) const {
    // Linear search by parameter name; returns nullptr when no drawn field has that name.
    for (const DrawnField& field : drawnFields_)
        if (QString::fromStdString(field.name) == name) return field.edit;
    return nullptr;
}

std::string StrategyInputForm::parameterCaption(const std::string& name) const {
    for (const DrawnField& field : drawnFields_)
        if (field.name == name) return field.edit->accessibleName().toStdString();
    return name;
}

void StrategyInputForm::clearParameterFields() {
    // Each field's text is saved before the widgets are deleted, so a rebuilt field with the same
    // name gets it back.
    for (const DrawnField& field : drawnFields_)
        parameterTexts_.insert(QString::fromStdString(field.name), field.edit->text());
    // Removes every layout item, including the note label. Items that hold no widget pass nullptr
    // to delete.
    while (QLayoutItem* item = parameterGrid_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Cleared because the edits it pointed to were just deleted.
    drawnFields_.clear();
}

bool StrategyInputForm::showCandidateFields(const std::vector<strategy::CandidateMethod>& methods) {
    bool standard = false;
    std::vector<const strategy::CandidateMethod*> others;
    for (const strategy::CandidateMethod& method : methods) {
        if (method.standard()) standard = true;
        else others.push_back(&method);
    }
    // The standard fields show only while at least one chosen method is standard.
    for (QWidget* w : standardFields_) w->setVisible(standard);

    const auto samePrograms = [&] {
        // The comparison is by program pointer, element by element, in order. Same programs with
        // different values count as the same.
        if (methods.size() != shownMethods_.size()) return false;
        for (std::size_t i = 0; i < methods.size(); ++i)
            if (methods[i].program != shownMethods_[i].program) return false;
        return true;
    };
    const bool rebuild = !samePrograms();
    // Updated before the recounts below, because each recount reads shownMethods_ when it runs.
    shownMethods_ = methods;
    if (!rebuild) {
        // The same fields; the counts follow the values they were read with.
        for (const DrawnField& field : drawnFields_) emit field.edit->textChanged(field.edit->text());
        // false means the fields were kept as they were; true means they were rebuilt, even when
        // none were needed.
        return false;
    }
    clearParameterFields();
    // Built hidden and shown at once, so that the new fields show with it.
    parameterFields_->setVisible(false);
    if (others.empty()) return true;

    int shown = 0;
    for (const strategy::CandidateMethod* method : others) {
        for (const evaluation::MethodParameter& p : method->program->parameters) {
            // Skips parameters that are not drawn, table parameters, and names a field already
            // covers. A parameter shared by several methods therefore gets one field, from the
            // first method that has it.
            if (!p.drawn || p.kind == evaluation::ParameterKind::Table || parameterField(QString::fromStdString(p.name)))
                continue;
            const QString name = QString::fromStdString(p.name);
            const QString fieldCaption = candidateCaption(p);
            auto* edit = new QLineEdit(parameterFields_);
            edit->setObjectName(QStringLiteral("parameterField_") + name);
            edit->setAccessibleName(fieldCaption);
            edit->setPlaceholderText(candidatePlaceholder(p));
            edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(edit->placeholderText()) + 16);
            edit->setText(parameterTexts_.value(name));
            QLabel* count = countLabel(QStringLiteral("parameterCount_") + name, parameterFields_);
            auto* label = new QLabel(fieldCaption + QStringLiteral("："), parameterFields_);
            label->setBuddy(edit);
            // Two fields per row. For example, the fourth field (shown = 3) goes to row 1, column
            // 3.
            const int row = shown / 2;
            const int col = (shown % 2) * 3;
            parameterGrid_->addWidget(label, row, col);
            parameterGrid_->addWidget(edit, row, col + 1);
            parameterGrid_->addWidget(count, row, col + 2);
            // Counted as the first method that draws it reads it; a run reads it for each.
            const auto recount = [this, edit, count, name = p.name] {
                bool othersDrawIt = false;  // a method other than the project's: empty takes its default
                for (const strategy::CandidateMethod& m : shownMethods_)
                    othersDrawIt = othersDrawIt || (m.program->id != ownId_ && m.program->parameterIndex(name) >= 0);
                const auto countOf = [&](const std::string& text) {
                    for (const strategy::CandidateMethod& m : shownMethods_) {
                        // Counts with the first non-standard method that has the parameter; 0 when
                        // none does.
                        const int index = m.standard() ? -1 : m.program->parameterIndex(name);
                        if (index < 0) continue;
                        return strategy::drawnCandidates(*m.program, m.values, static_cast<std::size_t>(index), text,
                                                         edit->accessibleName().toStdString())
                            .values.size();
                    }
                    return std::size_t{0};
                };
                showCandidateCount(edit, count, countOf,
                                   othersDrawIt ? QStringLiteral("(办法的默认值)") : QStringLiteral("(本项目的值)"));
            };
            connect(edit, &QLineEdit::textChanged, this, recount);
            recount();
            drawnFields_.push_back({p.name, edit});
            ++shown;
        }
    }
    if (shown == 0) {
        // Uses the singular text only when the one chosen method is a non-standard one.
        const QString text = others.size() == 1 && methods.size() == 1
                                 ? QStringLiteral("本评标办法没有开标时抽取的参数，按本项目的参数值分析。")
                                 : QStringLiteral("所选评标办法都没有开标时抽取的参数，按各办法的参数值分析。");
        parameterGrid_->addWidget(new QLabel(text, parameterFields_), 0, 0, 1, 6);
    }
    // Stretches the same columns as the main grid, so both grids share the two-group layout.
    parameterGrid_->setColumnStretch(1, 1);
    parameterGrid_->setColumnStretch(4, 1);
    parameterFields_->setVisible(true);
    return true;
}

}  // namespace bidsim::project
