// Import and export from the main window: 文件 > 导入投标报价… into the active
// project (replace, append, refusal, the bidder registry), 打开 of a table
// file into a new project window, and the 导出 submenu's files read back.
#include <QAction>
#include <QComboBox>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QSet>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QRadioButton>
#include <QSpinBox>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QXmlStreamReader>
#include <QStandardPaths>
#include <QFileInfo>
#include <QDir>
#include <QtTest>

#include "../gui_support/gui_test_support.h"
#include "../gui_support/modal_answers.h"
#include "../gui_support/qt_test_registry.h"
#include "app/main_window.h"
#include "app_test_support.h"
#include "evaluation/chart_points.h"
#include "evaluation/evaluation_types.h"
#include "evaluation/sheet.h"
#include "exchange/table_file.h"
#include "project/chart_image_dialog.h"
#include "project/import_dialog.h"
#include "project/project_window.h"
#include "project/result_chart.h"
#include "project/result_chart_page.h"
#include "project/std_text.h"
#include "storage/grid_stream.h"

using namespace bidsim;
using app::MainWindow;
using project::ImportDialog;
using project::ProjectWindow;
using testing::ModalAnswers;
using testing::flushDeletes;
using testing::trigger;

namespace {

// Builds a path in the exchange folder under the directory named by BIDSIM_TEST_DATA_DIR. If that
// variable is unset, the path starts at "/exchange/".
QString fixture(const char* name) {
    return QString::fromLocal8Bit(qgetenv("BIDSIM_TEST_DATA_DIR")) + QStringLiteral("/exchange/") + QString::fromUtf8(name);
}

// A failure to open the file, or to write every byte, stops the whole run through qFatal, so no
// test goes on with a missing or short file.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) qFatal("cannot write %s", qPrintable(path));
}

// The registry file lies directly in the given folder.
QString registryPath(const QTemporaryDir& folder) { return folder.filePath(QStringLiteral("BidUnit.but")); }

// Loads the registry file into a grid and returns column 1 of each row from row 1 on, skipping row
// 0.
QStringList registryFirms(const QTemporaryDir& folder) {
    grid::Grid registry(2, 1, 1, 1);
    storage::loadGridFromFile(registry, QFile::encodeName(registryPath(folder)).toStdString());
    QStringList firms;
    for (int row = 1; row < registry.rowCount(); ++row) firms << bidsim::project::fromStd(registry.text(1, row));
    return firms;
}

// The firm and price of every bid row.
QStringList bids(ProjectWindow& window) {
    // One entry per row from row 1: firm and price joined by one space, the form newProject takes.
    QStringList rows;
    const grid::Grid& sheet = window.sheet();
    for (int row = 1; row < sheet.rowCount(); ++row)
        rows << bidsim::project::fromStd(sheet.text(evaluation::kFirmColumn, row)) + " " +
                    bidsim::project::fromStd(sheet.text(evaluation::kPriceColumn, row));
    return rows;
}

// The workbook stores 1234567.5 and shows it as "1,234,567.50": the stored amount is read.
const QStringList kFixtureBids{"甲建筑工程有限公司 1234567.5", "乙建设集团 987654.32", "丙市政工程公司 1050000.1"};
// The CSV files of the same table hold the text the cell shows.
const QStringList kCsvFixtureBids{"甲建筑工程有限公司 1234567.50", "乙建设集团 987654.32", "丙市政工程公司 1050000.1"};

// Accepts the next import dialog, optionally appending and filling the registry.
ModalAnswers::Answer acceptImport(bool append = false, bool addToRegistry = false) {
    // Any other modal is recorded as "unexpected" under its title and rejected, so a wrong dialog
    // shows up in seen instead of blocking the test.
    return [=](QWidget* modal, ModalAnswers& answers) {
        auto* dialog = qobject_cast<ImportDialog*>(modal);
        if (!dialog) {
            answers.seen.push_back({QStringLiteral("unexpected"), modal->windowTitle(), {}, {}});
            static_cast<QDialog*>(modal)->reject();
            return;
        }
        // The dialog's summary text becomes the seen entry's text. The tests read it at index 1,
        // after the file dialog.
        answers.seen.push_back({QStringLiteral("import"), dialog->windowTitle(), dialog->summary()->text(), {}});
        if (append) dialog->appendButton()->setChecked(true);
        // The box is set either way, so false also unticks a box that starts ticked.
        dialog->registryBox()->setChecked(addToRegistry);
        dialog->accept();
    };
}

// Notes where the next file dialog starts and what name it offers, picks the
// file type `filterIndex` as a user does, then enters `path`.
ModalAnswers::Answer chooseExportFile(const QString& path, QString* offered, int filterIndex = 0) {
    return [=](QWidget* modal, ModalAnswers& answers) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        // The file name edit and the file type combo are found by object name among the dialog's
        // children. A modal without them is recorded as unexpected and rejected.
        auto* name = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        auto* types = dialog ? dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")) : nullptr;
        if (!name || !types) {
            answers.seen.push_back({QStringLiteral("unexpected"), modal->windowTitle(), {}, {}});
            static_cast<QDialog*>(modal)->reject();
            return;
        }
        answers.seen.push_back({QStringLiteral("file dialog"), dialog->windowTitle(), path, {}});
        // The offered path is read before the name is replaced: the dialog's starting folder
        // joined with the name it proposed.
        if (offered) *offered = dialog->directory().absoluteFilePath(name->text());
        types->setCurrentIndex(filterIndex);
        // setCurrentIndex emits neither signal, so both are sent by hand, and the dialog switches
        // its type as if a user had picked it.
        emit types->activated(filterIndex);  // what the combo box tells when the user picks an item
        emit types->textActivated(types->itemText(filterIndex));
        name->setText(path);
        // Accepting takes the typed path as the chosen file.
        static_cast<QDialog*>(dialog)->accept();
    };
}

}  // namespace

class ExchangeCommandsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::ProgramDataFolder> dataDir_;
    // Recreated in init and destroyed in cleanup, so each test starts with no project windows.
    std::unique_ptr<MainWindow> main_;

    // Runs New and appends one row per "firm price" string. The text before the first space is the
    // firm and everything after it the price, so a firm name must not contain a space.
    ProjectWindow* newProject(const QStringList& firmsAndPrices = {}) {
        trigger(*main_, app::CommandId::NewProject);
        ProjectWindow* window = main_->activeProjectWindow();
        grid::Grid& sheet = window->sheet();
        for (const QString& line : firmsAndPrices) {
            const int row = sheet.appendRow();
            sheet.setText(evaluation::kFirmColumn, row, line.section(u' ', 0, 0).toStdString());
            sheet.setText(evaluation::kPriceColumn, row, line.section(u' ', 1).toStdString());
        }
        return window;
    }

private slots:
    // Set once for all tests, before any window draws text.
    void initTestCase() { testing::useCjkFonts(); }

    // Every test starts with a new data folder whose registry holds two firms, and the registry
    // checks compare against those two names.
    void init() {
        dataDir_ = std::make_unique<testing::ProgramDataFolder>();
        testing::writeRegistry(dataDir_->path(), {"甲建筑工程有限公司", "戊公司"});
        main_ = std::make_unique<MainWindow>();
    }

    void cleanup() {
        // The main window is destroyed first, so the deletes flushed afterwards include those its
        // windows left pending.
        main_.reset();
        flushDeletes();
    }

    void theFileMenuHoldsImportAndTheExportSubmenuForOpenProjects() {
        // The File menu is taken to be the first menu of the menu bar.
        QMenu* file = main_->menuBar()->actions().front()->menu();
        QAction* import = main_->findChild<QAction*>(QStringLiteral("MenImport"));
        QVERIFY(file->actions().contains(import));
        QMenu* exports = main_->findChild<QMenu*>(QStringLiteral("MenExport"));
        QVERIFY(file->actions().contains(exports->menuAction()));
        QStringList captions;
        for (QAction* a : exports->actions()) captions << a->text();
        QCOMPARE(captions, (QStringList{"Excel 工作簿 (.xlsx)(&X)...", "CSV(&C)...", "PDF 报表(&P)...", "图表图片(&G)..."}));
        // Import is disabled until a project window exists. The export items are checked only
        // after one is open.
        QVERIFY(!import->isEnabled());
        newProject();
        QVERIFY(import->isEnabled());
        for (QAction* a : exports->actions()) QVERIFY(a->isEnabled());
        // The open dialog also offers table files, which lets 打开 read a table.
        QVERIFY(main_->openDialog()->nameFilters().contains(QStringLiteral("投标报价表(*.xlsx *.xlsm *.xls *.ods *.csv)")));
    }

    void importReplacesTheBidRowsAndCountsWhatItSkipped() {
        ProjectWindow* window = newProject({"旧公司 5"});
        ModalAnswers answers;
        // The answers come in order: the file to import, the import dialog, then Ok for the
        // closing message. seen keeps that order, so index 0 is the file dialog, 1 the import
        // dialog and 2 the message.
        answers.chooseFile(fixture("opening_record.xlsx")).then(acceptImport()).click(QMessageBox::Ok);
        trigger(*main_, "MenImport");
        QVERIFY(answers.allAnswered());
        QCOMPARE(answers.seen.at(0).title, QStringLiteral("导入投标报价"));
        // The single old row is replaced by the three rows of the workbook.
        QCOMPARE(bids(*window), kFixtureBids);
        QCOMPARE(window->sheet().text(evaluation::kValidityColumn, 1), std::string());  // not judged yet
        QCOMPARE(window->currentPage(), int(ProjectWindow::EvaluationPageIndex));
        QCOMPARE(answers.seen.at(2).title, QStringLiteral("提示"));
        // The five skipped rows are counted by kind: 2 title rows, 1 header, 1 empty row and 1
        // total row.
        QCOMPARE(answers.seen.at(2).text, QStringLiteral("已从“opening_record.xlsx”导入 3 个投标单位（替换了原有的投标行）。\n"
                                                         "跳过 5 行：标题行 2 行，表头 1 行，空行 1 行，合计行 1 行。"));
        QCOMPARE(registryFirms(*dataDir_), (QStringList{"甲建筑工程有限公司", "戊公司"}));  // not asked to

        // The import is one step: undo brings the old rows back, redo the imported ones.
        QUndoStack* undo = window->undoStack();
        // The whole import is one step on the project's stack.
        QCOMPARE(undo->undoText(), QStringLiteral("导入投标报价"));
        undo->undo();
        QCOMPARE(bids(*window), QStringList{"旧公司 5"});
        undo->redo();
        QCOMPARE(bids(*window), kFixtureBids);
    }

    void importClearsTheLastResultsAndUndoBringsThemBack() {
        ProjectWindow* window = newProject({"旧甲 100", "旧乙 120"});
        // A base price, an upper limit and a chart are set by hand, so the test can see the import
        // clear them.
        evaluation::Results results = window->project().results();
        results.basePrice = "110";
        results.upperLimit = "130";
        window->project().setResults(results);
        window->project().setChart(
            std::make_shared<const std::vector<evaluation::ChartPoint>>(evaluation::chartPointsOf(window->sheet())));
        // The chart is held through a shared pointer, so keeping this copy lets the later
        // comparison check identity.
        const evaluation::Project::Chart chartBefore = window->project().chart();
        ModalAnswers answers;
        // The first flag appends below the existing rows. The registry box stays unticked.
        answers.chooseFile(fixture("unit_ten_thousand.xlsx")).then(acceptImport(true)).click(QMessageBox::Ok);
        trigger(*main_, "MenImport");
        QVERIFY(answers.allAnswered());
        // The first two rows are the old ones. The imported prices, given in ten-thousands of
        // yuan, are stored converted to yuan.
        QCOMPARE(bids(*window).mid(2), (QStringList{"甲建筑工程有限公司 12345679", "乙建设集团有限公司 11802500",
                                                    "丙市政工程有限公司 13020000"}));
        // The unit note ends the import dialog's summary and also appears on a line of its own in
        // the closing message.
        QVERIFY(answers.seen.at(1).text.endsWith(QStringLiteral("报价单位为万元（表头“投标报价(万元)”），已换算为元。")));
        QVERIFY(answers.seen.at(2).text.contains(QStringLiteral("\n报价单位为万元（表头“投标报价(万元)”），已换算为元。")));
        QCOMPARE(window->project().results().basePrice, std::string());
        QCOMPARE(window->project().results().upperLimit, std::string());
        QVERIFY(!window->project().chart());
        // Undo brings back the old rows, the base price and the same chart object. Redo clears the
        // results again.
        window->undoStack()->undo();
        QCOMPARE(bids(*window), (QStringList{"旧甲 100", "旧乙 120"}));
        QCOMPARE(window->project().results().basePrice, std::string("110"));
        QVERIFY(window->project().chart() == chartBefore);  // the very chart, not one drawn again
        window->undoStack()->redo();
        QCOMPARE(window->project().results().basePrice, std::string());
    }

    void aChartBeforeAnyRunIsNotExported() {
        newProject({"甲 100", "乙 120"});
        ModalAnswers answers;
        answers.click(QMessageBox::Ok);
        trigger(*main_, "MenExportChart");
        QVERIFY(answers.allAnswered());
        QCOMPARE(answers.seen.size(), 1);  // no file dialog: the program says there is nothing to export
        QVERIFY(answers.seen.at(0).text.contains(QStringLiteral("没有可导出的图表")));
    }

    void importAppendsBelowTheBidRowsAndFillsTheRegistryWhenAsked() {
        ProjectWindow* window = newProject({"旧公司 5"});
        ModalAnswers answers;
        // The CSV fixture is appended, with the registry box ticked.
        answers.chooseFile(fixture("opening_record_utf8_bom.csv")).then(acceptImport(true, true)).click(QMessageBox::Ok);
        trigger(*main_, "MenImport");
        QVERIFY(answers.allAnswered());
        QCOMPARE(bids(*window), QStringList{"旧公司 5"} + kCsvFixtureBids);
        QVERIFY(answers.seen.at(2).text.contains(QStringLiteral("（追加在原有投标行之后）")));
        // One of the three imported firms is already in the registry, so 2 are added, and the
        // registry grows from 2 to 4 names, the new ones after the old.
        QVERIFY(answers.seen.at(2).text.endsWith(QStringLiteral("\n投标单位库新增 2 个单位。")));
        QCOMPARE(registryFirms(*dataDir_), (QStringList{"甲建筑工程有限公司", "戊公司", "乙建设集团", "丙市政工程公司"}));
        window->undoStack()->undo();
        QCOMPARE(bids(*window), QStringList{"旧公司 5"});
    }

    void aPriceThatIsNoNumberRefusesTheImportAndChangesNothing() {
        ProjectWindow* window = newProject({"旧公司 5", "另一公司 6"});
        const QString table = dataDir_->filePath(QStringLiteral("报价.csv"));
        writeFile(table, "投标单位,报价\r\n新公司,100\r\n坏公司,约12万元\r\n");
        ModalAnswers answers;
        // The registry box is ticked, yet the registry stays as it was because the whole import is
        // refused.
        answers.chooseFile(table).then(acceptImport(false, true)).click(QMessageBox::Ok);
        trigger(*main_, "MenImport");
        QVERIFY(answers.allAnswered());
        QCOMPARE(answers.seen.at(2).icon, QMessageBox::Critical);
        QCOMPARE(answers.seen.at(2).text, QStringLiteral("文件“%1”第 3 行的报价“约12万元”不是数字，没有导入任何内容。").arg(table));
        QCOMPARE(bids(*window), (QStringList{"旧公司 5", "另一公司 6"}));
        QCOMPARE(registryFirms(*dataDir_), (QStringList{"甲建筑工程有限公司", "戊公司"}));
        QVERIFY(!window->undoStack()->canUndo());  // a refused import leaves no step
    }

    void cancellingEitherDialogImportsNothing() {
        ProjectWindow* window = newProject({"旧公司 5"});
        ModalAnswers answers;
        // Cancelling the file dialog ends the command before any import dialog opens.
        answers.cancelFile();
        trigger(*main_, "MenImport");
        // This answer rejects the import dialog and records nothing, so seen ends up with just the
        // two file dialog entries.
        answers.chooseFile(fixture("opening_record.xlsx")).then([](QWidget* modal, ModalAnswers&) {
            static_cast<QDialog*>(modal)->reject();
        });
        trigger(*main_, "MenImport");
        QVERIFY(answers.allAnswered());
        QCOMPARE(answers.seen.size(), size_t(2));
        QCOMPARE(bids(*window), QStringList{"旧公司 5"});
    }

    void openingATableOffersItsImportIntoANewProjectWindow() {
        ProjectWindow* first = newProject({"旧公司 5"});
        ModalAnswers answers;
        answers.chooseFile(fixture("opening_record_gbk.csv")).then(acceptImport()).click(QMessageBox::Ok);
        // Open given a table file goes through the import dialog and puts the rows into a new
        // project window, leaving the active one as it was.
        trigger(*main_, app::CommandId::OpenProject);
        QVERIFY(answers.allAnswered());
        QCOMPARE(main_->projectWindows().size(), 2);
        ProjectWindow* opened = main_->projectWindows().back();
        QCOMPARE(main_->activeProjectWindow(), opened);
        QCOMPARE(bids(*opened), kCsvFixtureBids);
        QCOMPARE(opened->filePath(), QString());  // untitled: saving asks where
        // Untitled windows are numbered. The first project took 1, so the new one takes 2.
        QCOMPARE(opened->windowTitle(), QStringLiteral("未命名文件2"));
        QCOMPARE(opened->sheet().text(0, 0), std::string("序号"));  // a fresh project's sheet
        QCOMPARE(bids(*first), QStringList{"旧公司 5"});
    }

    void aRefusedTableOpensNoWindow() {
        const QString table = dataDir_->filePath(QStringLiteral("坏.csv"));
        writeFile(table, "投标人,报价\n甲,一百万\n");
        ModalAnswers answers;
        // No file dialog comes up here, because openProjectFile takes the path itself. seen
        // therefore starts with the import dialog, and index 1 is the error.
        answers.then(acceptImport()).click(QMessageBox::Ok);
        main_->openProjectFile(table);
        QVERIFY(answers.allAnswered());
        QCOMPARE(answers.seen.at(1).icon, QMessageBox::Critical);
        QVERIFY(answers.seen.at(1).text.contains(QStringLiteral("“一百万”不是数字")));
        QVERIFY(main_->projectWindows().isEmpty());
    }

    void exportsWriteTheSheetAsWorkbookCsvAndPdfNamedAfterTheProject() {
        ProjectWindow* window = newProject({"甲建筑工程有限公司 1234567.50", "乙建设集团 987654.32"});
        evaluation::ProjectFields fields = window->project().fields();
        // The offered export names below show this slash replaced by an underscore.
        fields.info.name = "某某/工程";
        window->project().setFields(fields);
        QDir(dataDir_->path()).mkdir(QStringLiteral("工程"));
        const QString folder = dataDir_->filePath(QStringLiteral("工程"));
        // Saving there and setting the path put the project in the folder "工程", where each export
        // dialog below starts.
        window->saveTo(folder + QStringLiteral("/项目.qtd"));
        window->setFilePath(folder + QStringLiteral("/项目.qtd"));

        QString offered;
        ModalAnswers answers;
        const QString xlsx = folder + QStringLiteral("/结果.xlsx");
        // Only the file dialog is answered. allAnswered after the PDF export confirms that each
        // queued file answer was used.
        answers.then(chooseExportFile(xlsx, &offered));
        trigger(*main_, "MenExportXlsx");
        QCOMPARE(offered, folder + QStringLiteral("/某某_工程.xlsx"));  // the project's name, in its folder
        const exchange::Table workbook = exchange::readTableFile(QFile::encodeName(xlsx).toStdString());
        QCOMPARE(workbook.cell(0, 0), std::string("工程评标信息表"));
        // Returns the first row that has more than two cells and the firm in column 1, or null if
        // none has.
        auto rowOf = [](const exchange::Table& table, const std::string& firm) -> const std::vector<std::string>* {
            for (const auto& row : table.rows)
                if (row.size() > 2 && row[1] == firm) return &row;
            return nullptr;
        };
        const auto* first = rowOf(workbook, "甲建筑工程有限公司");
        QVERIFY(first);
        // Column 0 holds the row's serial number.
        QCOMPARE(first->at(0), std::string("1"));
        QCOMPARE(first->at(2), std::string("1234567.5"));  // shown exactly as on the sheet

        const QString csv = folder + QStringLiteral("/结果.csv");
        answers.then(chooseExportFile(csv, &offered));
        trigger(*main_, "MenExportCsv");
        QCOMPARE(offered, folder + QStringLiteral("/某某_工程.csv"));
        QFile csvFile(csv);
        QVERIFY(csvFile.open(QIODevice::ReadOnly));
        // The CSV begins with the UTF-8 byte-order mark before its first cell.
        QVERIFY(csvFile.readAll().startsWith("\xEF\xBB\xBF"));
        const exchange::Table lines = exchange::readTableFile(QFile::encodeName(csv).toStdString());
        // Its first line is the sheet's header row, so column 1 holds the heading of the sheet's
        // firm column.
        QCOMPARE(lines.cell(0, 1), window->sheet().text(evaluation::kFirmColumn, 0));
        QCOMPARE(rowOf(lines, "乙建设集团")->at(2), std::string("987654.32"));

        const QString pdf = folder + QStringLiteral("/报表.pdf");
        answers.then(chooseExportFile(pdf, &offered));
        trigger(*main_, "MenExportPdf");
        QVERIFY(answers.allAnswered());
        QCOMPARE(offered, folder + QStringLiteral("/某某_工程.pdf"));
        // The texts of all pages are joined and passed through squeezed before the searches below.
        const QString text = testing::squeezed(testing::pdfPageTexts(pdf).join(QString()));
        for (const char* expected : {"工程评标信息表", "某某/工程", "甲建筑工程有限公司", "1234567.5", "乙建设集团"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        // The title PDF readers show for the file is the report's title.
        QProcess info;
        // Runs an external PDF info tool and waits up to 60 seconds. Its output has to list the
        // report title as the document's title.
        info.start(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY(info.waitForFinished(60000));
        QVERIFY2(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression(QStringLiteral("Title:\\s+工程评标信息表\n"))),
                 "PDF title");
    }

    void anUntitledProjectExportsUnderItsCaptionInTheFolderLastUsed() {
        // The first export of an untitled project starts in the user's documents folder, or in the
        // home folder if there is none.
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QString firstFolder = QFileInfo(documents).isDir() ? documents : QDir::homePath();
        newProject({"甲 1"});
        QString offered;
        ModalAnswers answers;
        answers.then(chooseExportFile(dataDir_->filePath(QStringLiteral("a.csv")), &offered));
        trigger(*main_, "MenExportCsv");
        QVERIFY(answers.allAnswered());
        // The offered name is the window caption plus the suffix of the chosen type.
        QCOMPARE(offered, QDir(firstFolder).filePath(QStringLiteral("未命名文件1.csv")));  // nothing used yet

        const QString used = dataDir_->filePath(QStringLiteral("用过"));
        QVERIFY(QDir().mkpath(used));
        // Saving a project into "用过" makes it the folder last used, and the next untitled
        // project's export starts there.
        answers.chooseFile(used + QStringLiteral("/项目.qtd"));
        trigger(*main_, app::CommandId::SaveProjectAs);
        newProject({"乙 2"});
        answers.then(chooseExportFile(dataDir_->filePath(QStringLiteral("b.csv")), &offered));
        trigger(*main_, "MenExportCsv");
        QVERIFY(answers.allAnswered());
        QCOMPARE(offered, QDir(used).filePath(QStringLiteral("未命名文件2.csv")));
    }

    void aFailedExportIsReportedAndLeavesNoFile() {
        newProject({"甲 1"});
        // The folder does not exist, so writing fails. The error message names the path, and no
        // file is left behind.
        const QString path = dataDir_->filePath(QStringLiteral("没有的文件夹/结果.xlsx"));
        ModalAnswers answers;
        answers.then(chooseExportFile(path, nullptr)).click(QMessageBox::Ok);
        trigger(*main_, "MenExportXlsx");
        QVERIFY(answers.allAnswered());
        QCOMPARE(answers.seen.at(1).icon, QMessageBox::Critical);
        QVERIFY(answers.seen.at(1).text.contains(path));
        QVERIFY(!QFile::exists(path));
    }

    void theChartImageHasTheChosenSizeAsPngOrSvg() {
        ProjectWindow* window = newProject({"甲 100", "乙 120"});
        grid::Grid& sheet = window->sheet();
        // Rows 1 and 2 are marked valid and given scores, so chartPointsOf has points to draw.
        for (int row = 1; row <= 2; ++row) {
            sheet.setText(evaluation::kValidityColumn, row, "1");
            sheet.setText(evaluation::kScoreColumn, row, row == 1 ? "95.5" : "90");
        }
        window->project().setChart(
            std::make_shared<const std::vector<evaluation::ChartPoint>>(evaluation::chartPointsOf(sheet)));
        // Answers the size dialog with the given width and height. Any other modal, a message box
        // included, is recorded with its text as unexpected and rejected.
        auto chooseSize = [](int width, int height) {
            return [=](QWidget* modal, ModalAnswers& answers) {
                auto* dialog = qobject_cast<project::ChartImageDialog*>(modal);
                const auto* box = qobject_cast<QMessageBox*>(modal);
                answers.seen.push_back({dialog ? QStringLiteral("size") : QStringLiteral("unexpected"), modal->windowTitle(),
                                        box ? box->text() : QString(), {}});
                if (!dialog) return static_cast<QDialog*>(modal)->reject();
                dialog->widthBox()->setValue(width);
                dialog->heightBox()->setValue(height);
                dialog->accept();
            };
        };
        ModalAnswers answers;
        const QString png = dataDir_->filePath(QStringLiteral("图表.png"));
        answers.then(chooseExportFile(png, nullptr)).then(chooseSize(640, 480));
        trigger(*main_, "MenExportChart");
        const QImage image(png);
        QCOMPARE(image.size(), QSize(640, 480));
        QSet<QRgb> colours;  // the chart is drawn, not a blank picture
        // Samples every 7th pixel in both directions. More than 4 distinct colours means something
        // was drawn, not just a plain background.
        for (int y = 0; y < image.height(); y += 7)
            for (int x = 0; x < image.width(); x += 7) colours.insert(image.pixel(x, y));
        const bool drawn = colours.size() > 4;
        QVERIFY(drawn);

        // The SVG type chosen in the dialog gives a name without ending the ".svg".
        answers.then(chooseExportFile(dataDir_->filePath(QStringLiteral("图表")), nullptr, 1)).then(chooseSize(1000, 500));
        trigger(*main_, "MenExportChart");
        QVERIFY(answers.allAnswered());
        QFile svgFile(dataDir_->filePath(QStringLiteral("图表.svg")));
        QVERIFY(svgFile.open(QIODevice::ReadOnly));
        QXmlStreamReader svg(&svgFile);
        QVERIFY(svg.readNextStartElement());
        QCOMPARE(svg.name(), QStringLiteral("svg"));
        // The viewBox is the chosen size in pixels.
        QCOMPARE(svg.attributes().value(QStringLiteral("viewBox")), QStringLiteral("0 0 1000 500"));
        // Its paper size is that many pixels at 96 dpi, as drawing programs and browsers read it.
        const QString width = svg.attributes().value(QStringLiteral("width")).toString();
        QVERIFY2(width.endsWith(QStringLiteral("mm")), qPrintable(width));
        // For example, 1000 px at 96 dpi is 1000 / 96 × 25.4 ≈ 264.58 mm. Back again, 264.58 /
        // 25.4 × 96 ≈ 999.99, which rounds to 1000.
        QCOMPARE(qRound(width.chopped(2).toDouble() / 25.4 * 96), 1000);
        // The file must also load as a valid SVG.
        QVERIFY(QSvgRenderer(dataDir_->filePath(QStringLiteral("图表.svg"))).isValid());
    }
};

BIDSIM_QTEST(ExchangeCommandsTest)
#include "exchange_commands_test.moc"
