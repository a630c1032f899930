// A first start, with no firm registered yet: the 基本信息 page says what to do
// and leads there, and 帮助 offers the sample project.
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest>

#include "../gui_support/gui_test_support.h"
#include "../gui_support/modal_answers.h"
#include "../gui_support/qt_test_registry.h"
#include "app/bid_unit_dialog.h"
#include "app/command_set.h"
#include "app/main_window.h"
#include "app/program_files.h"
#include "app_test_support.h"
#include "evaluation/sheet.h"
#include "project/bidder_pick_list.h"
#include "project/project_info_page.h"
#include "project/project_window.h"
#include "project/std_text.h"

using namespace bidsim;
using app::MainWindow;
using project::ProjectWindow;
using testing::answerNextModal;
using testing::ModalAnswers;

// init gives each test a new, empty data folder, so the firm registry is empty unless a test
// writes one before creating the window.
class FirstStartTest : public QObject {
    Q_OBJECT

private slots:
    void init() { data_ = std::make_unique<testing::ProgramDataFolder>(); }

    // With no firm registered, a new project's info page shows the hint, and its label names both
    // ways in: the registry menu entry and the bid import command.
    void anEmptyRegistryLeadsToTheRegistry() {
        MainWindow window;
        window.show();
        testing::trigger(window, app::CommandId::NewProject);
        ProjectWindow* project = window.activeProjectWindow();
        QWidget* hint = project->infoPage()->emptyRegistryHint();
        QVERIFY(hint->isVisible());
        const QString said = hint->findChild<QLabel*>()->text();
        QVERIFY2(said.contains(QStringLiteral("数据维护 > 投标单位")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("文件 > 导入投标报价…")), qPrintable(said));

        // 添加投标单位… opens the registry; the firm added there is listed at once.
        auto registry = answerNextModal<app::BidUnitDialog>([](app::BidUnitDialog* dialog) {
            // The name prompt's answer is registered inside the registry dialog's handler, with
            // that dialog as parent, so the input box that opens on the 新建 click gets the firm
            // name and is accepted.
            auto name = answerNextModal<QInputDialog>(
                [](QInputDialog* input) {
                    input->setTextValue(QStringLiteral("甲建设公司"));
                    input->accept();
                },
                dialog);
            // 新建 adds the firm through the prompt above, then 关闭 ends the registry dialog, which
            // returns control to the click on the hint button.
            QTest::mouseClick(dialog->newButton(), Qt::LeftButton);
            QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        });
        // The button opens the registry dialog modally; the handler set up above runs while this
        // click is still in progress.
        QTest::mouseClick(testing::child<QPushButton>(*hint, "HintAddFirmsButton"), Qt::LeftButton);
        QVERIFY(registry->answered);
        // Once the dialog closes, the pick list already holds the new firm and the hint is hidden,
        // without reopening the project.
        QCOMPARE(project->infoPage()->pickList()->count(), 1);
        QCOMPARE(project->infoPage()->pickList()->item(0)->text(), QStringLiteral("甲建设公司"));
        QVERIFY(!hint->isVisible());
    }

    void anEmptyRegistryLeadsToTheImport() {
        MainWindow window;
        window.show();
        testing::trigger(window, app::CommandId::NewProject);
        QWidget* hint = window.activeProjectWindow()->infoPage()->emptyRegistryHint();
        ModalAnswers answers;
        // The file dialog is answered with cancel; checking its title confirms that the hint's
        // import button opened the bid import command.
        answers.cancelFile();
        QTest::mouseClick(testing::child<QPushButton>(*hint, "HintImportBidsButton"), Qt::LeftButton);
        QVERIFY(answers.allAnswered());
        QCOMPARE(answers.seen.front().title, QStringLiteral("导入投标报价"));
    }

    void aRegistryWithFirmsShowsNoHint() {
        // The registry is written before the window exists, so the new project starts with one
        // firm and shows no hint.
        testing::writeRegistry(data_->path(), {QStringLiteral("甲建设公司")});
        MainWindow window;
        window.show();
        testing::trigger(window, app::CommandId::NewProject);
        QVERIFY(!window.activeProjectWindow()->infoPage()->emptyRegistryHint()->isVisible());
    }

    void theSampleProjectOpensUntitledAndRunsToTheWorkedExample() {
        // The sample project file comes from the build, so an empty path fails with that reason.
        QVERIFY2(!app::sampleProjectPath().isEmpty(), "the build writes the sample project");
        MainWindow window;
        window.show();
        testing::trigger(window, app::CommandId::OpenSample);
        ProjectWindow* sample = window.activeProjectWindow();
        QVERIFY(sample);
        QCOMPARE(sample->windowTitle(), QStringLiteral("示例工程"));
        QVERIFY(!sample->hasExistingFile());  // saving asks where: the installed file stays as it is
        // The sample holds 7 rows.
        QCOMPARE(sample->sheet().rowCount(), 7);
        // Nothing is queued here, so an empty seen list after Analyse proves the analysis ran
        // without showing any dialog.
        ModalAnswers answers;
        testing::trigger(window, app::CommandId::Analyse);
        QVERIFY(answers.seen.empty());
        // The results are compared as text: upper limit 95, warning value 83.28, base price 89 and
        // award figure 97.75, with the row at index 3 marked as first candidate.
        QCOMPARE(project::fromStd(sample->project().results().upperLimit), QStringLiteral("95"));
        QCOMPARE(project::fromStd(sample->project().results().warningValue), QStringLiteral("83.28"));
        QCOMPARE(project::fromStd(sample->project().results().basePrice), QStringLiteral("89"));
        QCOMPARE(project::fromStd(sample->project().results().awardFigure), QStringLiteral("97.75"));
        QCOMPARE(project::fromStd(sample->sheet().text(evaluation::kStatusColumn, 3)), QStringLiteral("第一中标候选人"));
        // A No is queued before closing, so any message box raised while closing the analysed
        // sample is answered and does not block the test.
        answers.click(QMessageBox::No);
        testing::trigger(window, app::CommandId::CloseProject);
    }

private:
    std::unique_ptr<testing::ProgramDataFolder> data_;
};

BIDSIM_QTEST(FirstStartTest)
#include "first_start_test.moc"
