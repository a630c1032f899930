// A project file opens the same in the desktop and in bidsim-cli: both go
// through one opening, so a score-decimals text the spin field cannot show
// ("7") gives the same scores in both.
#include <QTemporaryDir>
#include <QtTest>

#include "../gui_support/qt_test_registry.h"
#include "evaluation/evaluation_apply.h"
#include "evaluation/sheet.h"
#include "fake_project_host.h"
#include "project/project_window.h"
#include "storage/project_file.h"
#include "storage/project_opening.h"

using namespace bidsim;

class ProjectOpeningTest : public QObject {
    Q_OBJECT

private slots:
    void aFileScoresTheSameInTheWindowAndInTheCommandLinesOpening() {
        QTemporaryDir dir;
        evaluation::Project saved;
        storage::startNewProject(saved, {});
        evaluation::Parameters p = saved.parameters();
        p.referencePrice = "100";
        p.limitReduction = "5";
        p.warningReduction = "5";
        p.warningRule = 0;
        p.basePriceRule = 0;
        p.belowDeduction = "2";
        p.aboveDeduction = "4";
        // Seven decimals is more than the spin field shows; openProjectFile is expected to read
        // this back as 6 below, and the window must score the same way.
        p.scoreDecimals = "7";
        saved.setParameters(p);
        // Five bids, each firm named after its own price, so every row has a distinct firm.
        for (const char* price : {"90", "88.125", "85", "91.3", "89"}) {
            const int row = saved.sheet().appendRow();
            saved.sheet().setText(evaluation::kFirmColumn, row, std::string("单位") + price);
            saved.sheet().setText(evaluation::kPriceColumn, row, price);
        }
        const QString path = dir.filePath(QStringLiteral("decimals.qtd"));
        storage::saveProjectFile(path.toStdString(), saved);

        testing::FakeProjectHost host;
        // The window gets a registry path with no file behind it; only the project file's contents
        // matter here.
        project::ProjectWindow window(host, dir.filePath(QStringLiteral("BidUnit.but")));
        // The window opens and scores the file through its own path, and its sheet is compared
        // below with the one opened without a window.
        window.loadFrom(path);
        window.analyse();

        evaluation::Project opened;
        storage::openProjectFile(path.toStdString(), opened, {});
        QCOMPARE(opened.parameters().scoreDecimals, std::string("6"));
        // The opened project must score to completion before its scores can be compared.
        QCOMPARE(evaluation::evaluateProject(opened).end, evaluation::RunEnd::Completed);
        // Rows start at 1 because row 0 is the sheet's header row; each bid row's score must match
        // the window's.
        for (int row = 1; row < opened.sheet().rowCount(); ++row) {
            const std::string_view score = opened.sheet().text(evaluation::kScoreColumn, row);
            QCOMPARE(window.sheet().text(evaluation::kScoreColumn, row), score);
            // Digits after the point are size minus the point's index minus one, for example
            // 97.123456 gives 9 − 2 − 1 = 6.
            QCOMPARE(score.size() - score.find('.') - 1, std::size_t{6});
        }
    }
};

BIDSIM_QTEST(ProjectOpeningTest)
#include "project_opening_test.moc"
