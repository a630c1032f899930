// The main window's commands that lead into the chart, the printed report,
// the settings, the bidder registry, help and about, each answered as a user
// would answer its windows.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <functional>

#include "../gui_support/gui_test_support.h"
#include "../gui_support/modal_answers.h"
#include "../gui_support/qt_test_registry.h"
#include "app/about_box.h"
#include "app/bid_unit_dialog.h"
#include "app/help_window.h"
#include "app/main_window.h"
#include "app/option_dialog.h"
#include "app_test_support.h"
#include "evaluation/sheet.h"
#include "project/evaluation_page.h"
#include "project/evaluation_report.h"
#include "project/grid_table_model.h"
#include "project/grid_view.h"
#include "project/project_window.h"
#include "project/result_chart.h"
#include "project/result_chart_page.h"
#include "project/std_text.h"
#include "storage/grid_stream.h"

using namespace bidsim;
using app::MainWindow;
using evaluation::kFirmColumn;
using evaluation::kPriceColumn;
using evaluation::kScoreColumn;
using project::ProjectWindow;
using testing::answerNextModal;
using testing::ModalAnswers;
using testing::squeezed;
using testing::trigger;

namespace {

// The six names written to the registry before each test. Their order matters: newPricedProject
// gives them prices by row, and the registry dialog's third row must hold kFirms[2].
const QStringList kFirms{"甲建设公司", "乙建工集团", "丙路桥公司", "丁市政公司", "戊安装公司", "己园林公司"};

// A new project with every registry firm extracted, priced and the parameters filled in.
ProjectWindow* newPricedProject(MainWindow& window) {
    // The new project opens as the active window, so activeProjectWindow returns it at once.
    // Clicking BtnCheckall and then BtnDistill copies every registry firm into the sheet, one row
    // per firm below header row 0.
    trigger(window, app::CommandId::NewProject);
    ProjectWindow* project = window.activeProjectWindow();
    project->findChild<QPushButton*>(QStringLiteral("BtnCheckall"))->click();
    project->findChild<QPushButton*>(QStringLiteral("BtnDistill"))->click();
    // prices[row - 1] pairs each bid row with a price, so the loop expects exactly the six rows
    // that kFirms produces. Row 1 gets 96 and row 5 gets 70, the two rows the analysis test
    // expects to drop.
    const char* const prices[] = {"96", "90", "88", "85", "70", "91"};
    for (int row = 1; row < project->sheet().rowCount(); ++row) project->sheet().setText(kPriceColumn, row, prices[row - 1]);
    evaluation::Parameters parameters;
    // A reference price of 100 with a limit reduction of 5 gives the upper limit of 95 that the
    // report header prints. Row 1's price of 96 is above it.
    parameters.referencePrice = "100";
    parameters.limitReduction = "5";
    // Rule 0 for the warning and for the base price is the one the report header describes as the
    // average after dropping the highest and lowest prices. The warning value is 5% below that
    // average.
    parameters.warningRule = 0;
    parameters.warningReduction = "5";
    parameters.basePriceRule = 0;
    // These two deductions are checked later in the printed report: 2 below the base price and 4
    // above it.
    parameters.belowDeduction = "2";
    parameters.aboveDeduction = "4";
    project->project().setParameters(parameters);
    // The project name typed here is what the report's first header line carries.
    project->findChild<QLineEdit*>(QStringLiteral("TxtGcName"))->setText(QStringLiteral("滨江花园一期"));
    return project;
}

// Counts how many times part occurs in the squeezed form of text. The report test uses it to show
// that each line appears exactly once on a PDF page.
int countOf(const QString& text, const QString& part) { return static_cast<int>(squeezed(text).count(part)); }

}  // namespace

// Each private slot is one test case. init runs before every case and cleanup after it, so every
// case starts from its own program-data folder with the same registry.
class IntegrationTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::ProgramDataFolder> dataDir_;

private slots:
    void init() {
        // Assigning a new folder destroys the previous case's folder, so nothing written by one
        // case is seen by the next.
        dataDir_ = std::make_unique<testing::ProgramDataFolder>();
        testing::useCjkFonts();
        testing::writeRegistry(dataDir_->path(), kFirms);
    }

    // Pending deletions run here, so windows that one case scheduled for deletion are gone before
    // the next case starts.
    void cleanup() { testing::flushDeletes(); }

    void analysisChartsTheValidBidsOnTheChartPage() {
        MainWindow window;
        window.show();
        ProjectWindow* project = newPricedProject(window);
        project::ResultChart& chart = project->chartPage()->chart();
        // Before any analysis the chart still has its default title. This shows that the title
        // compared after the Analyse command comes from that run.
        QCOMPARE(chart.title(), QStringLiteral("TChart"));
        QVERIFY(project->chartPageContainer()->isAncestorOf(&chart));

        // No answers are queued, so any message box during the analysis would be recorded in seen.
        // The check below then proves the analysis ran without one.
        ModalAnswers answers;
        trigger(window, app::CommandId::Analyse);
        QVERIFY(answers.seen.empty());
        // Row 1 lies above the upper limit and row 5 below the cost warning value.
        QCOMPARE(chart.title(), QStringLiteral("工程中标分析图表"));
        QCOMPARE(chart.points().size(), size_t(4));
        // The points come in row order. x is the row number, label is that row's price text and y
        // is its score parsed as a double. Rows 1 and 5 are missing, which leaves four points.
        const int rows[] = {2, 3, 4, 6};
        for (size_t i = 0; i < chart.points().size(); ++i) {
            const project::ChartPoint& point = chart.points()[i];
            QCOMPARE(point.x, double(rows[i]));
            QCOMPARE(point.label, bidsim::project::fromStd(project->sheet().text(kPriceColumn, rows[i])));
            // std::stod throws if the score cell does not begin with a number, so this check also
            // requires that every charted row has a numeric score.
            QCOMPARE(point.y, std::stod(std::string(project->sheet().text(kScoreColumn, rows[i]))));
        }

        trigger(window, app::CommandId::ShowChart);
        QCOMPARE(project->currentPage(), int(ProjectWindow::ChartPage));
        // QTRY_VERIFY keeps processing events until the chart becomes visible, because switching
        // pages need not show it at once.
        QTRY_VERIFY(chart.isVisible());

        // Hand edits leave the chart as the last completed run made it.
        project->sheet().setText(evaluation::kValidityColumn, 2, "No");
        QCOMPARE(chart.points().size(), size_t(4));
    }

    void chartPrintFailuresReachTheErrorReport() {
        // The queued answers start with the question about saving as PDF, which this path depends
        // on. With a printer present the case is skipped.
        if (!QPrinterInfo::availablePrinters().isEmpty()) QSKIP("a printer is installed here");
        MainWindow window;
        trigger(window, app::CommandId::NewProject);
        ProjectWindow* project = window.activeProjectWindow();
        ModalAnswers answers;
        // The chosen PDF lies inside a folder that does not exist, so writing fails. The final Ok
        // answers the error box that follows.
        answers.click(QMessageBox::Yes)  // save as PDF instead
            .chooseFile(dataDir_->filePath(QStringLiteral("no-such-folder/chart.pdf")))
            .click(QMessageBox::Ok);
        project->chartPage()->printButton()->click();
        // Printing runs from a button click, and its modals may appear after the click returns.
        // QTRY_VERIFY waits until all three queued answers are used.
        QTRY_VERIFY(answers.allAnswered());
        // Three modals in order: the PDF question, the file dialog and the error box. Only the
        // third is checked for its title and its critical icon.
        QCOMPARE(answers.seen.size(), size_t(3));
        QCOMPARE(answers.seen[2].title, QStringLiteral("汀朔模拟评标系统"));
        QCOMPARE(answers.seen[2].icon, QMessageBox::Critical);
    }

    void previewAndPrintCarryTheProjectWithoutRepeatingLines() {
        MainWindow window;
        window.show();
        ProjectWindow* project = newPricedProject(window);
        trigger(window, app::CommandId::Analyse);
        // The same GridPrinter object is used for every preview. The size checks after each pass
        // therefore show that a second preparation replaces its lines instead of adding to them.
        const project::GridPrinter& printer = project->report().gridPrinter();
        QVERIFY(printer.header().empty());  // nothing before the first preparation

        // From the menu's item, then from the toolbar's button of the same command.
        QAction* preview = testing::commandItem(window, app::CommandId::PreviewProject);
        // The toolbar's widget for the same QAction. qobject_cast yields null if that widget is
        // not a tool button, and the QVERIFY then stops the case.
        auto* previewButton = qobject_cast<QToolButton*>(window.findChild<QToolBar*>()->widgetForAction(preview));
        QVERIFY(previewButton);
        const std::function<void()> ways[] = {[&] { preview->trigger(); }, [&] { previewButton->click(); }};
        for (const auto& previewOnce : ways) {
            bool maximised = false;
            // The handler records whether the preview opened maximised, then closes it.
            // closed->answered shows the dialog really appeared during the call.
            auto closed = answerNextModal<QPrintPreviewDialog>([&](QPrintPreviewDialog* dialog) {
                maximised = dialog->windowState().testFlag(Qt::WindowMaximized);
                QApplication::activeModalWidget()->close();
            });
            previewOnce();
            QVERIFY(closed->answered);
            QVERIFY(maximised);
            // One title, twelve header lines and two footer lines after each of the two previews.
            // The count stays the same on the second pass instead of doubling.
            QCOMPARE(printer.titles().size(), size_t(1));
            QCOMPARE(printer.header().size(), size_t(12));
            QCOMPARE(printer.footer().size(), size_t(2));
        }
        // The progress strip shown while preparing leaves no QProgressBar behind once the preview
        // is done.
        QCOMPARE(window.findChildren<QProgressBar*>(QStringLiteral("ProgressStrip")).size(), 0);
        QCOMPARE(printer.header()[0].text, QStringLiteral("工程名称：滨江花园一期"));
        QCOMPARE(printer.header()[4].text, QStringLiteral("成本警戒值=去掉最高、最低报价后的算术平均值下浮5%"));
        // 100 reduced by 5% gives 95, the maximum price set in newPricedProject.
        QCOMPARE(printer.header()[9].text, QStringLiteral("商务标最高限价：95"));
        // A K factor other than 1 is named in the base price line, so that the figure can be reproduced.
        QCOMPARE(printer.header()[5].text, QStringLiteral("评标基准价=去掉最高、最低报价后的算术平均值"));
        // The parameters are copied, changed and set back. prepareReport then rebuilds the header,
        // so header[5] shows the new factor without another preview.
        evaluation::Parameters withK = project->project().parameters();
        withK.kFactor = "0.98";
        project->project().setParameters(withK);
        project->prepareReport();
        QCOMPARE(printer.header()[5].text, QStringLiteral("评标基准价=去掉最高、最低报价后的算术平均值×0.98"));

        // Everything below prints to a PDF through the save-as-PDF question, so it runs only when
        // no printer is available.
        if (!QPrinterInfo::availablePrinters().isEmpty()) QSKIP("a printer is installed here");
        // Printing after two previews: one set of lines on the page, the current fields in them.
        project->findChild<QLineEdit*>(QStringLiteral("TxtGcName"))->setText(QStringLiteral("滨江花园二期"));
        const QString pdf = dataDir_->filePath(QStringLiteral("report.pdf"));
        ModalAnswers answers;
        answers.click(QMessageBox::Yes).chooseFile(pdf);
        trigger(window, app::CommandId::PrintProject);
        // No QTRY here: the print command has used both answers by the time trigger returns.
        QVERIFY(answers.allAnswered());
        const QStringList pages = testing::pdfPageTexts(pdf);
        // The whole report fits on one page, and each expected line, the page count line among
        // them, occurs exactly once.
        QCOMPARE(pages.size(), 1);
        QCOMPARE(countOf(pages[0], QStringLiteral("工程评标信息表")), 1);
        QCOMPARE(countOf(pages[0], QStringLiteral("工程名称：滨江花园二期")), 1);
        QCOMPARE(countOf(pages[0], QStringLiteral("第1页共1页")), 1);
        QCOMPARE(countOf(pages[0], QStringLiteral("低于评标基准价,每下降1%扣:2分")), 1);
        QCOMPARE(countOf(pages[0], QStringLiteral("商务标最高限价：95")), 1);
    }

    void confirmedSettingsReachTheNextMainWindowOnly() {
        MainWindow window;
        QString chosenFace;
        // Inside the option dialog: the row height is set to 27 and a font is chosen through the
        // nested font dialog. OK then writes the settings.
        auto confirmed = answerNextModal<app::OptionDialog>([&](app::OptionDialog* dialog) {
            dialog->rowHeightField()->setValue(27);
            // Passing dialog as the last argument ties this answer to the font dialog opened from
            // the option dialog, not from the main window.
            auto fontChosen = answerNextModal<QFontDialog>(
                [](QFontDialog* fonts) {
                    fonts->setCurrentFont(QFont(QStringLiteral("Noto Serif CJK SC"), 12));
                    fonts->accept();
                },
                dialog);
            // The click opens the font dialog, and the handler above answers it. By the time the
            // click returns, the face and size fields hold the chosen font.
            QTest::mouseClick(dialog->fontButton(), Qt::LeftButton);
            // The face is taken from the field instead of from the requested family. The next
            // window is then expected to carry exactly the face the dialog showed.
            chosenFace = dialog->fontField()->text();
            QCOMPARE(dialog->sizeField()->text(), QStringLiteral("12"));
            dialog->okButton()->click();
        });
        trigger(window, app::CommandId::Options);
        QVERIFY(confirmed->answered);
        QVERIFY(!chosenFace.isEmpty());
        // Confirming the dialog creates CONFIG.ini in the program-data folder.
        QFile ini(dataDir_->filePath(QStringLiteral("CONFIG.ini")));
        QVERIFY(ini.exists());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);  // the dialog has gone

        trigger(window, app::CommandId::NewProject);  // this window keeps what it read at its creation
        // 19 is the row height this window read at its creation, before the new settings were
        // written.
        QCOMPARE(window.activeProjectWindow()->sheet().defaultRowHeight(), 19);
        QCOMPARE(window.activeProjectWindow()->sheet().font().face, "宋体");

        // A main window built after the save reads CONFIG.ini again, so its new sheets get row
        // height 27 and the chosen font.
        MainWindow next;
        trigger(next, app::CommandId::NewProject);
        const grid::Grid& sheet = next.activeProjectWindow()->sheet();
        QCOMPARE(sheet.defaultRowHeight(), 27);
        QCOMPARE(QString::fromStdString(sheet.font().face), chosenFace);
        // The font is stored as a height, and fontPointsFromHeight converts it back to the 12
        // points chosen in the dialog.
        QCOMPARE(grid::fontPointsFromHeight(sheet.font().height), 12);
    }

    void unwritableSettingsGoToTheErrorReport() {
        MainWindow window;
        ModalAnswers answers;
        // This handler answers the option dialog itself. Creating a folder with the settings
        // file's name makes the write on OK fail.
        answers.then([&](QWidget* modal, ModalAnswers&) {
            auto* dialog = qobject_cast<app::OptionDialog*>(modal);
            QVERIFY(dialog);
            // A folder takes the file's place while the dialog is open.
            QVERIFY(QDir(dataDir_->path()).mkdir(QStringLiteral("CONFIG.ini")));
            dialog->okButton()->click();
        });
        // The Ok answers the error box. A handler passed to then adds no entry to seen, so seen
        // holds only that box.
        answers.click(QMessageBox::Ok);
        trigger(window, app::CommandId::Options);
        QVERIFY(answers.allAnswered());
        QCOMPARE(answers.seen.size(), size_t(1));
        QCOMPARE(answers.seen[0].title, QStringLiteral("汀朔模拟评标系统"));
        QCOMPARE(answers.seen[0].icon, QMessageBox::Critical);
        // After the failed save the option dialog is still destroyed and does not stay open.
        QCOMPARE(window.findChildren<app::OptionDialog*>().size(), 0);
    }

    void popupAddSelectsFirmsIntoTheActiveProject() {
        MainWindow window;
        window.show();
        trigger(window, app::CommandId::NewProject);
        trigger(window, app::CommandId::NewProject);
        ProjectWindow* first = window.projectWindows()[0];
        ProjectWindow* second = window.projectWindows()[1];
        // The second window, created last, is active. Activating the first one shows that the
        // command goes to the active window and not to the newest.
        window.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(first->parentWidget()));

        bool selectShown = false;
        auto selected = answerNextModal<app::BidUnitDialog>([&](app::BidUnitDialog* dialog) {
            selectShown = !dialog->selectButton()->isHidden();
            project::GridView* view = dialog->firmView();
            // Cell (1, 3) is the third registry row, which holds kFirms[2].
            view->setCurrentIndex(view->gridModel()->indexForCell(1, 3));
            dialog->selectButton()->click();
            // Each click adds the current firm to the project, even when that firm is already
            // there. This is why two rows with the same name are expected.
            dialog->selectButton()->click();  // the dialog stays open: the same firm again
            QVERIFY(dialog->isVisible());
            dialog->closeButton()->click();
        });
        trigger(window, app::CommandId::AddBidder);
        QVERIFY(selected->answered);
        QVERIFY(selectShown);
        // Three rows: the header and the two copies of the same firm. Added rows carry only the
        // firm name, with no price and no validity mark.
        QCOMPARE(first->sheet().rowCount(), 3);
        for (int row : {1, 2}) {
            QCOMPARE(bidsim::project::fromStd(first->sheet().text(kFirmColumn, row)), kFirms[2]);
            QCOMPARE(first->sheet().text(kPriceColumn, row), "");
            QCOMPARE(first->sheet().text(evaluation::kValidityColumn, row), "");
        }
        // The second project still has only its header row.
        QCOMPARE(second->sheet().rowCount(), 1);
        QCOMPARE(window.findChildren<app::BidUnitDialog*>().size(), 0);

        // Again: the dialog starts at the first firm.
        auto again = answerNextModal<app::BidUnitDialog>([](app::BidUnitDialog* dialog) {
            dialog->selectButton()->click();  // the first firm is current
            dialog->closeButton()->click();
        });
        trigger(window, app::CommandId::AddBidder);
        QVERIFY(again->answered);
        // The new dialog starts on its first row, so one Select click appends kFirms[0] as row 3.
        QCOMPARE(bidsim::project::fromStd(first->sheet().text(kFirmColumn, 3)), kFirms[0]);
    }

    void registryFromTheMenuHasNoSelectButtonAndSavesOnClose() {
        // The registry file is deleted first, so finding it afterwards proves that closing the
        // dialog wrote it.
        QFile::remove(dataDir_->filePath(QStringLiteral("BidUnit.but")));
        MainWindow window;
        bool selectHidden = false;
        auto closed = answerNextModal<app::BidUnitDialog>([&](app::BidUnitDialog* dialog) {
            // When the registry is opened from the menu, the Select button is hidden. When it is
            // opened by AddBidder, that button is shown.
            selectHidden = dialog->selectButton()->isHidden();
            dialog->closeButton()->click();
        });
        trigger(window, app::CommandId::BidderRegistry);
        QVERIFY(closed->answered);
        QVERIFY(selectHidden);
        QVERIFY(QFile::exists(dataDir_->filePath(QStringLiteral("BidUnit.but"))));
    }

    void aRegistryThatCannotBeSavedIsReportedAndTheDialogGoes() {
        MainWindow window;
        trigger(window, app::CommandId::NewProject);
        ProjectWindow* project = window.activeProjectWindow();
        const QString moved = dataDir_->path() + QStringLiteral("-moved");
        ModalAnswers answers;
        answers.then([&](QWidget* modal, ModalAnswers&) {
            auto* dialog = qobject_cast<app::BidUnitDialog*>(modal);
            QVERIFY(dialog);
            // One firm is selected before the folder disappears, so the later row count shows what
            // happens to a selection made before a failed save.
            dialog->selectButton()->click();
            QVERIFY(QDir().rename(dataDir_->path(), moved));  // the registry's folder is gone at the close
            dialog->closeButton()->click();
        });
        answers.click(QMessageBox::Ok);
        trigger(window, app::CommandId::AddBidder);
        // The folder is renamed back before any check. A failed QVERIFY returns from the case at
        // once and would otherwise leave the folder moved for cleanup and for later cases.
        QDir().rename(moved, dataDir_->path());
        QVERIFY(answers.allAnswered());
        QCOMPARE(answers.seen.size(), size_t(1));
        QCOMPARE(answers.seen[0].icon, QMessageBox::Critical);
        QCOMPARE(window.findChildren<app::BidUnitDialog*>().size(), 0);
        // Two rows: the header and the firm selected before the save failed.
        QCOMPARE(project->sheet().rowCount(), 2);  // the selection made before stays
    }

    void helpIsOneWindowAndAboutIsModal() {
        MainWindow window;
        window.show();
        trigger(window, app::CommandId::Help);
        // HelpWindow::instance returns the one help window, or null when none is open.
        app::HelpWindow* help = app::HelpWindow::instance();
        QVERIFY(help);
        QVERIFY(help->isVisible());
        QVERIFY(!help->isModal());
        // A second Help command while minimised must bring back the same window and restore it,
        // not open another.
        help->showMinimized();
        trigger(window, app::CommandId::Help);
        QCOMPARE(app::HelpWindow::instance(), help);
        QVERIFY(!help->isMinimized());
        QCOMPARE(window.findChildren<app::HelpWindow*>().size(), 1);
        help->close();
        // The instance is cleared only after the closed window is deleted, so the check waits with
        // QTRY_VERIFY.
        QTRY_VERIFY(app::HelpWindow::instance() == nullptr);

        QString version;
        auto closed = answerNextModal<app::AboutBox>([&](app::AboutBox* box) {
            // The info memo's text is read inside the handler, before the box is closed and
            // destroyed.
            version = box->infoMemo()->toPlainText();
            box->closeButton()->click();
        });
        trigger(window, app::CommandId::About);
        QVERIFY(closed->answered);
        QCOMPARE(version, QStringLiteral("\n软件版本： V1.5"));
        // Closing the about box destroys it, so no AboutBox child is left.
        QCOMPARE(window.findChildren<app::AboutBox*>().size(), 0);
    }
};

BIDSIM_QTEST(IntegrationTest)
#include "integration_test.moc"
