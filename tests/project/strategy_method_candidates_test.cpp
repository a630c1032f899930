// 评标办法候选 on the quote strategy page, on the group median's worked
// example: the methods an opening draws from, ticked among the shipped and
// the user's methods; the candidate fields of those methods; a run over them
// that counts each method's scenarios; texts that name no method refused.
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "../evaluation/method/group_median_example.h"
#include "../gui_support/gui_test_support.h"
#include "../gui_support/modal_answers.h"
#include "../gui_support/qt_test_registry.h"
#include "evaluation/sheet.h"
#include "project_window_fixture.h"
#include "project/project_window.h"
#include "project/strategy_input_form.h"
#include "project/strategy_page.h"
#include "strategy/strategy_run.h"

using namespace bidsim;
using project::ProjectWindow;
using project::StrategyPage;
using testing::FakeProjectHost;
using testing::ModalAnswers;
using testing::child;

namespace {

// The example under the standard method after one analysis, with the user's
// own method 中间区间平均法 (it draws K, as the standard method does) in the user's folder.
struct Fixture : testing::ProjectWindowFixture {
    Fixture() {
        useOwnDataFolder();
        QDir(dir.path()).mkpath(QStringLiteral("methods"));
        QFile::copy(QString::fromUtf8(qgetenv("BIDSIM_TEST_DATA_DIR")) + QStringLiteral("/methods/central-average.json"),
                    dir.filePath(QStringLiteral("methods/central-average.json")));
        openWindow();
        evaluation::testing::enterGroupMedianExample(window->project());
        ModalAnswers answers;
        answers.click(QMessageBox::Ok);
        window->analyse();
        window->sheet().setCurrentCell(evaluation::kPriceColumn, 5);
        window->resize(1280, 800);
        window->show();
        window->showPage(ProjectWindow::StrategyPageIndex);
    }

    StrategyPage& page() const { return *window->strategyPage(); }
    QListWidget* methods() const { return child<QListWidget>(page(), "methodCandidatesList"); }
    QListWidgetItem* item(const char* id) const {
        for (int i = 0; i < methods()->count(); ++i)
            if (methods()->item(i)->data(Qt::UserRole).toString() == QLatin1String(id)) return methods()->item(i);
        qFatal("no method %s listed", id);
    }
    // Ticks exactly the methods `ids`, as a user clicks their boxes.
    void tick(std::initializer_list<const char*> ids) const {
        for (int i = 0; i < methods()->count(); ++i) methods()->item(i)->setCheckState(Qt::Unchecked);
        for (const char* id : ids) item(id)->setCheckState(Qt::Checked);
    }
    QLineEdit* field(const char* name) const { return child<QLineEdit>(page(), name); }
    // Our bid is the 845 of row 5; the quotes span the example's prices.
    std::optional<strategy::StrategyResult> run() const {
        strategy::StrategyInputs inputs = page().form()->inputs();
        inputs.quoteFrom = "780";
        inputs.quoteTo = "980";
        inputs.quoteStep = "10";
        page().form()->setInputs(inputs);
        QSignalSpy ended(&page(), &StrategyPage::runEnded);
        child<QPushButton>(page(), "startButton")->click();
        if (!ended.wait(20000) || !host.errors.isEmpty()) return std::nullopt;
        return page().result();
    }
};

}  // namespace

class StrategyMethodCandidatesTest : public QObject {
    Q_OBJECT

private slots:
    void theListHoldsEveryMethodByItsChineseName() {
        Fixture f;
        QCOMPARE(f.item("standard")->checkState(), Qt::Unchecked);
        QCOMPARE(f.item("group-median")->text(), QStringLiteral("组距中位数法"));
        QCOMPARE(f.item("central-average")->text(), QStringLiteral("中间区间平均法"));  // the user's own
        QCOMPARE(child<QLabel>(f.page(), "methodCandidatesNote")->text(), QStringLiteral("(未勾选：本项目的办法)"));
        f.tick({"group-median", "lowest"});
        QCOMPARE(child<QLabel>(f.page(), "methodCandidatesNote")->text(), QStringLiteral("(开标时从 2 种中抽取)"));
        QCOMPARE(f.page().form()->inputs().methods, std::string("group-median,lowest"));
    }

    void theFieldsAreThoseOfTheTickedMethods() {
        Fixture f;
        // None ticked: the project's own, the standard method.
        QVERIFY(f.field("kFactorsField")->isVisible());
        QVERIFY(!child<QWidget>(f.page(), "methodParameterFields")->isVisible());

        f.tick({"standard", "group-median"});
        QVERIFY(f.field("kFactorsField")->isVisible());
        for (const char* name : {"t1", "t2", "C"}) QVERIFY(f.page().methodField(QString::fromLatin1(name)));
        QVERIFY(f.page().methodField(QStringLiteral("C"))->isVisible());
        // Not the project's method: an empty field takes the method's default.
        QCOMPARE(child<QLabel>(f.page(), "parameterCount_C")->text(), QStringLiteral("(办法的默认值)"));

        // Without the standard method its lists go; a parameter two methods draw has one field.
        f.page().methodField(QStringLiteral("C"))->setText(QStringLiteral("0.98,1"));
        f.tick({"group-median", "central-average"});
        QVERIFY(f.field("kFactorsField")->isHidden());
        QLineEdit* k = f.page().methodField(QStringLiteral("K"));
        QVERIFY(k);
        QCOMPARE(k->accessibleName(), QStringLiteral("下浮系数K候选"));
        QCOMPARE(f.page().methodField(QStringLiteral("C"))->text(), QStringLiteral("0.98,1"));  // kept
        k->setText(QStringLiteral("0.95:0.97:0.01"));
        QCOMPARE(child<QLabel>(f.page(), "parameterCount_K")->text(), QStringLiteral("(3 个)"));
    }

    // Without a spread each method's scenarios are its drawn parameters' combinations, so a run over
    // two methods counts what the runs over each of them count.
    void aRunOverTwoMethodsCountsWhatEachMethodsRunCounts() {
        Fixture f;
        f.field("basePriceRulesField")->setText(QStringLiteral("0,1"));
        const auto own = f.run();
        QVERIFY(own.has_value());
        f.tick({"standard"});
        const auto standard = f.run();
        QVERIFY(standard.has_value());
        QCOMPARE(standard->scenarios, 2u);
        // The standard lists, hidden now, count for nothing.
        f.tick({"group-median"});
        f.page().methodField(QStringLiteral("C"))->setText(QStringLiteral("0.98、1、1.02"));
        const auto groupMedian = f.run();
        QVERIFY(groupMedian.has_value());
        QCOMPARE(groupMedian->scenarios, 3u);
        // The standard lists cross every method's candidates, as in bidsim-cli strategy: one list item here.
        f.field("basePriceRulesField")->setText(QStringLiteral("1"));
        f.tick({"standard"});
        const auto standardOnce = f.run();
        QVERIFY(standardOnce.has_value());
        f.tick({"group-median", "standard"});
        const auto both = f.run();
        QVERIFY(both.has_value());
        QCOMPARE(both->scenarios, 4u);

        QCOMPARE(both->quotes.size(), standard->quotes.size());
        std::uint64_t groupMedianFirst = 0;
        for (std::size_t i = 0; i < both->quotes.size(); ++i) {
            // Ticking the project's own method alone is the run without ticks.
            QVERIFY(own->quotes[i].counts == standard->quotes[i].counts);
            for (std::size_t o = 0; o < both->quotes[i].counts.size(); ++o)
                QCOMPARE(both->quotes[i].counts[o],
                         standardOnce->quotes[i].counts[o] + groupMedian->quotes[i].counts[o]);
            groupMedianFirst += groupMedian->quotes[i].count(strategy::Outcome::First);
        }
        QVERIFY(groupMedianFirst > 0);
        // The table aggregates over the methods, as bidsim-cli strategy does: one row per quote.
        QCOMPARE(child<QTableWidget>(f.page(), "resultTable")->rowCount(), static_cast<int>(both->quotes.size()));
    }

    void methodTextsThatNameNoMethodAreRefusedNamingTheFieldAndTheText() {
        Fixture f;
        strategy::StrategyInputs inputs = f.page().form()->inputs();
        inputs.quoteFrom = "800";
        inputs.quoteTo = "900";
        inputs.quoteStep = "50";
        // By name as well as by id.
        inputs.methods = "组距中位数法";
        f.page().form()->setInputs(inputs);
        QCOMPARE(f.item("group-median")->checkState(), Qt::Checked);
        QVERIFY(f.page().methodField(QStringLiteral("C")));

        inputs.methods = "group-median,coastal-2031";
        f.page().form()->setInputs(inputs);
        QCOMPARE(f.item("coastal-2031")->text(), QStringLiteral("coastal-2031（本机没有）"));
        ModalAnswers answers;
        answers.click(QMessageBox::Ok);
        child<QPushButton>(f.page(), "startButton")->click();
        QCOMPARE(answers.seen.size(), std::size_t(1));
        QVERIFY2(answers.seen[0].text.contains(QStringLiteral("评标办法候选：没有评标办法“coastal-2031”")),
                 qPrintable(answers.seen[0].text));
        QVERIFY(!f.page().running());
        // Still listed after the project changes, until the user unticks it.
        f.page().refreshFromProject();
        QCOMPARE(f.item("coastal-2031")->checkState(), Qt::Checked);
    }
};

BIDSIM_QTEST(StrategyMethodCandidatesTest)
#include "strategy_method_candidates_test.moc"
