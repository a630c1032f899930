// The main window: its command items, the project commands on and off, the
// routing to the active project window, the document commands and the exit.
#include <QAction>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "../gui_support/qt_test_registry.h"
#include "app_test_support.h"
#include "../gui_support/modal_answers.h"
#include "app/command_set.h"
#include "app/frame_area.h"
#include "app/help_window.h"
#include "app/main_window.h"
#include "evaluation/sheet.h"
#include "project/bidder_pick_list.h"
#include "project/grid_table_model.h"
#include "project/grid_view.h"
#include "project/project_window.h"
#include "storage/grid_stream.h"

using namespace bidsim;
using app::HelpWindow;
using app::MainWindow;
using project::ProjectWindow;
using testing::ModalAnswers;
using testing::flushDeletes;
using testing::trigger;
using testing::writeRegistry;

namespace {

using app::CommandId;

// The commands that need a project window, and those that never do.
const QList<CommandId> kProjectCommands{CommandId::CloseProject,     CommandId::SaveProject,    CommandId::SaveProjectAs,
                                        CommandId::PreviewProject,   CommandId::PrintProject,   CommandId::TileHorizontally,
                                        CommandId::TileVertically,   CommandId::Cascade,        CommandId::MinimizeAll,
                                        CommandId::Analyse,          CommandId::ShowChart,      CommandId::ShowStrategy,
                                        CommandId::ShowPriceCheck};
// Together with kProjectCommands this must split allCommandIds into two parts with no overlap:
// everyCommandIsOneActionThatTheProjectSwitchCovers checks each id against both lists. The popup's
// bid commands are here, and with no project window they do nothing.
const QList<CommandId> kAlwaysCommands{CommandId::NewProject,     CommandId::OpenProject,   CommandId::Exit,
                                       CommandId::BidderRegistry, CommandId::MethodLibrary, CommandId::Options,
                                       CommandId::Help,           CommandId::HomePage,      CommandId::About,   CommandId::OpenSample,
                                       CommandId::InvalidateBids, CommandId::RestoreBids,   CommandId::AddBidder,
                                       CommandId::DeleteBids,     CommandId::SortAscending, CommandId::SortDescending};

// Finds the QAction that the window created for a command id.
QAction* action(const MainWindow& window, CommandId id) { return testing::commandItem(window, id); }

// The command's object name from its definition. It serves as the failure message and as the name
// searched by findChildren.
QString idText(CommandId id) { return QString::fromLatin1(app::commandDefinition(id).objectName); }

// The text of the status-bar label named StatusPanel followed by the index. The cases read panels
// 0 to 3.
QString panel(const MainWindow& window, int index) {
    return window.findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(index))->text();
}

// Separators appear as "-" so that the expected lists can show where menus are divided.
QStringList captions(const QList<QAction*>& actions) {
    QStringList result;
    for (QAction* a : actions) result << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return result;
}

// True only when every project command's enabled state equals on. The always-enabled commands are
// not looked at.
bool projectCommandsAre(const MainWindow& window, bool on) {
    for (CommandId id : kProjectCommands)
        if (action(window, id)->isEnabled() != on) return false;
    return true;
}

// What the toolbar's buttons show: their captions, and "-" for a separator.
QStringList toolbarCaptions(const QToolBar& bar) {
    QStringList result;
    for (QAction* a : bar.actions())
        result << (a->isSeparator() ? QStringLiteral("-") : qobject_cast<QToolButton*>(bar.widgetForAction(a))->text());
    return result;
}

// The menu's items that show a picture.
QStringList captionsWithPictures(const QMenu& menu) {
    QStringList result;
    for (QAction* a : menu.actions())
        if (!a->isSeparator() && !a->icon().isNull() && a->isIconVisibleInMenu()) result << a->text();
    return result;
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // qFatal ends the whole test run when the file cannot be opened or fully written, so no case
    // continues with a missing fixture.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) qFatal("cannot write %s", qPrintable(path));
}

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives an empty array, the same result as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// Each private slot is one test case. init gives every case a fresh program-data folder holding a
// four-firm registry, and cleanup runs pending deletions afterwards.
class MainWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::ProgramDataFolder> dataDir_;

private slots:
    void init() {
        dataDir_ = std::make_unique<testing::ProgramDataFolder>();
        // With four firms, checking all and extracting gives five rows: the header and one row per
        // firm.
        writeRegistry(dataDir_->path(), {"甲建设公司", "乙建工集团", "丙路桥公司", "丁市政公司"});
    }

    void cleanup() { flushDeletes(); }

    void startsWithItsCaptionPanelsAndProjectCommandsOff() {
        MainWindow window;
        QCOMPARE(window.windowTitle(), QStringLiteral("汀朔模拟评标系统 V1.5"));
        QCOMPARE(panel(window, 0), QStringLiteral("就绪"));
        QCOMPARE(panel(window, 1), QStringLiteral("操作提示...."));
        QCOMPARE(panel(window, 2), QString());
        // The date panel shows today's date in this format, taken when the window was built.
        QCOMPARE(panel(window, 3), QDate::currentDate().toString(QStringLiteral("yyyy年MM月dd日")));
        QVERIFY(projectCommandsAre(window, false));
        // Each failing command is reported by its object name.
        for (CommandId always : kAlwaysCommands) QVERIFY2(action(window, always)->isEnabled(), qPrintable(idText(always)));
    }

    void theFrameShowsItsPictureCentred() {
        MainWindow window;
        window.resize(900, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage area = window.mdiArea()->viewport()->grab().toImage();
        // Samples near two opposite corners must show the frame's background colour, and a point
        // near the middle must not. This shows that the picture is drawn centred, not tiled or
        // stretched.
        const QColor background = app::FrameArea::backgroundColour();
        QCOMPARE(area.pixelColor(4, 4), background);
        QCOMPARE(area.pixelColor(area.width() - 5, area.height() - 5), background);
        // The probe sits 20 pixels above the exact centre of the viewport.
        const QPoint pictureCentre(area.width() / 2, area.height() / 2 - 20);
        QVERIFY(area.pixelColor(pictureCentre) != background);
    }

    void menusToolbarAndPopupHoldTheirItemsInOrder() {
        MainWindow window;
        const QList<QAction*> menus = window.menuBar()->actions();
        // The five menus and their items in order, with "-" where a separator stands.
        QCOMPARE(captions(menus), (QStringList{"文件(&F)", "编辑(&E)", "数据维护(&D)", "窗口(&W)", "帮助(&H)"}));
        QCOMPARE(captions(menus[0]->menu()->actions()),
                 (QStringList{"新建(&N)", "打开(&O)", "关闭(&C)", "-", "保存(&S)", "另存为(&A)...", "-",
                              "导入投标报价(&I)...", "导出(&E)", "-", "打印预览(&P)", "打印(&P)", "-",
                              "最近打开的文件(&R)", "-", "退出(&X)"}));
        QCOMPARE(captions(menus[1]->menu()->actions()),
                 (QStringList{"撤销(&U)", "重做(&R)", "-", "复制(&C)", "粘贴(&P)", "-", "全选(&A)"}));
        QCOMPARE(captions(menus[2]->menu()->actions()), (QStringList{"投标单位(&T)", "评标办法(&M)...", "设置(&S)"}));
        QCOMPARE(captions(menus[3]->menu()->actions()),
                 (QStringList{"水平平铺(&H)", "垂直平铺(&V)", "窗口层叠(&C)", "全部最小化(&I)"}));
        QCOMPARE(captions(menus[4]->menu()->actions()), (QStringList{"帮助(&H)", "打开示例工程(&E)", "软件主页(&W)", "关于(&A)"}));
        // The toolbar uses short captions, while the menus use captions with accelerators.
        QCOMPARE(toolbarCaptions(*window.findChild<QToolBar*>()),
                 (QStringList{"新建", "打开", "保存", "-", "打印预览", "打印", "-", "中标分析", "中标曲线分析", "报价策略分析",
                              "报价分析", "-", "退出"}));
        QCOMPARE(captions(window.sheetPopupMenu()->actions()),
                 (QStringList{"分析(&A)", "-", "设为废标(&F)", "取消废标(&C)", "-", "增加投标单位(&N)", "删除投标单位(&D)", "-",
                              "升序", "降序", "-", "复制(&C)", "粘贴(&P)"}));
        QCOMPARE(action(window, app::CommandId::NewProject)->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
        QCOMPARE(action(window, app::CommandId::OpenProject)->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
        QCOMPARE(action(window, app::CommandId::SaveProject)->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
        // Save As shows its own tooltip text.
        QCOMPARE(action(window, app::CommandId::SaveProjectAs)->toolTip(), QStringLiteral("另存为(A)"));
        const QToolBar* bar = window.findChild<QToolBar*>();
        for (QAction* item : bar->actions()) {
            if (item->isSeparator()) continue;
            QVERIFY2(!item->icon().isNull(), qPrintable(item->text()));
            // A button's tip is its caption, never the menu's text of the same command.
            const QWidget* button = bar->widgetForAction(item);
            // Each button's tooltip equals its own caption, so the menu text with its accelerator
            // mark never appears as a tip.
            QCOMPARE(button->toolTip(), qobject_cast<const QToolButton*>(button)->text());
        }
        // Only these file menu items show pictures, and only Help in the help menu.
        QCOMPARE(captionsWithPictures(*menus[0]->menu()),
                 (QStringList{"新建(&N)", "打开(&O)", "保存(&S)", "打印预览(&P)", "打印(&P)"}));
        QCOMPARE(captionsWithPictures(*menus[4]->menu()), QStringList{"帮助(&H)"});
        QCOMPARE(captionsWithPictures(*window.sheetPopupMenu()),
                 (QStringList{"分析(&A)", "设为废标(&F)", "增加投标单位(&N)", "删除投标单位(&D)"}));
    }

    // Each command is one action wherever it is placed, found by its id and by
    // its one object name, and either needs a project window or never does.
    void everyCommandIsOneActionThatTheProjectSwitchCovers() {
        MainWindow window;
        QList<QAction*> placed;
        // Every action placed in any menu, on the toolbar or in the sheet popup. Each command must
        // be found among these.
        for (QAction* menu : window.menuBar()->actions()) placed += menu->menu()->actions();
        placed += window.findChild<QToolBar*>()->actions();
        placed += window.sheetPopupMenu()->actions();
        QSet<QAction*> seen;
        for (CommandId id : app::allCommandIds()) {
            const QString name = idText(id);
            QAction* item = action(window, id);
            QVERIFY2(item, qPrintable(name));
            // A QAction returned for two different ids is rejected, so no command shares its
            // action with another.
            QVERIFY2(!seen.contains(item), qPrintable(name));
            seen.insert(item);
            // Exactly one QAction child carries the command's object name.
            QCOMPARE(window.findChildren<QAction*>(name), QList<QAction*>{item});
            QVERIFY2(placed.contains(item), qPrintable(name));
            // Using != makes this an exclusive or: a command listed in both lists, or in neither,
            // fails.
            QVERIFY2(kProjectCommands.contains(id) != kAlwaysCommands.contains(id), qPrintable(name));
        }
        // Switching on and then off checks both directions: project commands follow the switch,
        // and the always commands stay enabled in both states.
        for (const bool on : {true, false}) {
            window.setProjectCommandsEnabled(on);
            for (CommandId id : app::allCommandIds())
                QVERIFY2(action(window, id)->isEnabled() == (on || kAlwaysCommands.contains(id)), qPrintable(idText(id)));
        }
    }

    void projectCommandsFollowTheProjectWindows() {
        MainWindow window;
        window.show();
        trigger(window, app::CommandId::NewProject);
        QVERIFY(projectCommandsAre(window, true));
        trigger(window, app::CommandId::NewProject);
        QCOMPARE(window.projectWindows().size(), 2);
        // Untitled windows are numbered in the order they are created, starting at 1.
        QCOMPARE(window.projectWindows()[0]->windowTitle(), QStringLiteral("未命名文件1"));
        QCOMPARE(window.projectWindows()[1]->windowTitle(), QStringLiteral("未命名文件2"));

        ModalAnswers answers;
        // Each close asks whether to save, and No closes the window without saving. Two answers
        // are queued for the two closes.
        answers.click(QMessageBox::No).click(QMessageBox::No);
        trigger(window, app::CommandId::CloseProject);
        // A closed project window is deleted later, so pending deletions must run before
        // projectWindows reflects the close.
        flushDeletes();
        QCOMPARE(window.projectWindows().size(), 1);
        QVERIFY(projectCommandsAre(window, true));
        trigger(window, app::CommandId::CloseProject);
        flushDeletes();
        QVERIFY(window.projectWindows().isEmpty());
        QVERIFY(projectCommandsAre(window, false));

        trigger(window, app::CommandId::NewProject);  // numbers are never reused in a run
        QCOMPARE(window.projectWindows()[0]->windowTitle(), QStringLiteral("未命名文件3"));
        QVERIFY(projectCommandsAre(window, true));
        // A new project has only its header row, and column 2 of that row holds the price caption.
        QCOMPARE(window.projectWindows()[0]->sheet().rowCount(), 1);
        QCOMPARE(window.projectWindows()[0]->sheet().text(2, 0), "报价(元)");
        QCOMPARE(window.findChildren<QProgressBar*>(QStringLiteral("ProgressStrip")).size(), 0);  // the strip leaves nothing behind
    }

    void popupItemsActOnTheActiveProjectWindow() {
        MainWindow window;
        window.show();
        trigger(window, app::CommandId::InvalidateBids);  // no project window: nothing happens
        trigger(window, app::CommandId::Analyse);
        trigger(window, app::CommandId::NewProject);
        trigger(window, app::CommandId::NewProject);
        ProjectWindow* first = window.projectWindows()[0];
        ProjectWindow* second = window.projectWindows()[1];
        for (ProjectWindow* p : {first, second}) {
            p->findChild<QPushButton*>(QStringLiteral("BtnCheckall"))->click();
            p->findChild<QPushButton*>(QStringLiteral("BtnDistill"))->click();
            // Column 2, row 2 is made current in both windows. Only the window that the command
            // goes to may change.
            p->sheet().setCurrentCell(2, 2);
        }
        // The project window sits inside a QMdiSubWindow, which is its parent widget and is what
        // the MDI area activates.
        window.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(first->parentWidget()));
        QCOMPARE(window.activeProjectWindow(), first);

        trigger(window, app::CommandId::InvalidateBids);
        // Invalidating writes "No" into the validity column of the current row, and restoring
        // clears it again.
        QCOMPARE(first->sheet().text(evaluation::kValidityColumn, 2), "No");
        QCOMPARE(second->sheet().text(evaluation::kValidityColumn, 2), "");
        trigger(window, app::CommandId::RestoreBids);
        QCOMPARE(first->sheet().text(evaluation::kValidityColumn, 2), "");
        {
            ModalAnswers closeRegistry;  // the registry in select mode, closed without a choice
            closeRegistry.then([](QWidget* modal, ModalAnswers&) { static_cast<QDialog*>(modal)->reject(); });
            trigger(window, app::CommandId::AddBidder);
            QVERIFY(closeRegistry.allAnswered());
        }
        // Five rows remain: the header and the four registry firms. Rejecting the registry dialog
        // adds nothing.
        QCOMPARE(first->sheet().rowCount(), 5);

        // Only rows 1 and 2 get prices, and rows 3 and 4 stay empty. After the ascending sort,
        // "102" at row 3 and "98" at row 4 show that the prices are compared as text ("1" comes
        // before "9") and that the two empty prices come first.
        first->sheet().setText(evaluation::kPriceColumn, 1, "98");
        first->sheet().setText(evaluation::kPriceColumn, 2, "102");
        trigger(window, app::CommandId::SortAscending);
        QCOMPARE(first->sheet().text(evaluation::kPriceColumn, 3), "102");
        QCOMPARE(first->sheet().text(evaluation::kPriceColumn, 4), "98");
        trigger(window, app::CommandId::SortDescending);
        // The descending sort reverses that order, so "98" moves to the top row.
        QCOMPARE(first->sheet().text(evaluation::kPriceColumn, 1), "98");

        ModalAnswers answers;
        // Yes answers the delete confirmation, and the bid on current row 1 is removed from the
        // first window only.
        answers.click(QMessageBox::Yes);
        first->sheet().setCurrentCell(1, 1);
        trigger(window, app::CommandId::DeleteBids);
        QCOMPARE(first->sheet().rowCount(), 4);
        QCOMPARE(second->sheet().rowCount(), 5);

        // Each page command switches only the active window. The second window stays on its
        // evaluation page throughout.
        trigger(window, app::CommandId::ShowChart);
        QCOMPARE(first->currentPage(), int(ProjectWindow::ChartPage));
        QCOMPARE(second->currentPage(), int(ProjectWindow::EvaluationPageIndex));
        trigger(window, app::CommandId::ShowStrategy);
        QCOMPARE(first->currentPage(), int(ProjectWindow::StrategyPageIndex));
        QCOMPARE(second->currentPage(), int(ProjectWindow::EvaluationPageIndex));
        trigger(window, app::CommandId::ShowPriceCheck);
        QCOMPARE(first->currentPage(), int(ProjectWindow::PriceCheckPageIndex));
        QCOMPARE(second->currentPage(), int(ProjectWindow::EvaluationPageIndex));

        // A right click over the sheet opens the main window's popup there.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The sheet view is visible only on the evaluation page, so the first window is switched
        // back before the right click.
        first->showPage(ProjectWindow::EvaluationPageIndex);
        project::GridView* view = first->sheetView();
        // The click lands at the centre of cell (1, 1) inside the viewport.
        QTest::mouseClick(view->viewport(), Qt::RightButton, {},
                          view->visualRect(view->gridModel()->indexForCell(1, 1)).center());
        QTRY_VERIFY(window.sheetPopupMenu()->isVisible());
        // The popup is hidden again so that it does not stay open when the case ends.
        window.sheetPopupMenu()->hide();
    }

    void theThreeAnalysisPicturesCanBeToldApart() {
        MainWindow window;
        QList<QImage> pictures;
        for (CommandId id : {CommandId::ShowChart, CommandId::ShowStrategy, CommandId::ShowPriceCheck})
            pictures << action(window, id)->icon().pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32);
        for (int a = 0; a < pictures.size(); ++a) {
            for (int b = a + 1; b < pictures.size(); ++b) {
                int differing = 0;
                for (int y = 0; y < 24; ++y) {
                    for (int x = 0; x < 24; ++x) {
                        const QColor p = pictures[a].pixelColor(x, y);
                        const QColor q = pictures[b].pixelColor(x, y);
                        // The sum of the four channel differences ranges from 0 to 1020. A pixel
                        // counts as different above 120.
                        const int distance = std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) +
                                             std::abs(p.blue() - q.blue()) + std::abs(p.alpha() - q.alpha());
                        if (distance > 120) ++differing;
                    }
                }
                // At least a fifth of the picture differs.
                QVERIFY2(differing > 24 * 24 / 5, qPrintable(QStringLiteral("%1 and %2: %3").arg(a).arg(b).arg(differing)));
            }
        }
    }

    void panelOneNamesTheActiveWindowsCurrentFirm() {
        MainWindow window;
        window.show();
        trigger(window, app::CommandId::NewProject);
        ProjectWindow* first = window.activeProjectWindow();
        first->findChild<QPushButton*>(QStringLiteral("BtnCheckall"))->click();
        first->findChild<QPushButton*>(QStringLiteral("BtnDistill"))->click();
        // Row 3 is the third registry firm, whose name the status panel must show.
        first->sheet().setCurrentCell(2, 3);
        QCOMPARE(panel(window, 1), QStringLiteral("丙路桥公司"));
        // Another window, with no bid row current, names no firm; back in the first, its firm again.
        trigger(window, app::CommandId::NewProject);
        QCOMPARE(panel(window, 1), QString());
        window.findChild<QMdiArea*>()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(first->parentWidget()));
        QCOMPARE(panel(window, 1), QStringLiteral("丙路桥公司"));
        // A closed project's firm goes with it.
        ModalAnswers answers;
        // One No for each close, so both windows close without saving.
        answers.click(QMessageBox::No).click(QMessageBox::No);
        trigger(window, app::CommandId::CloseProject);
        trigger(window, app::CommandId::CloseProject);
        flushDeletes();
        QVERIFY(window.projectWindows().isEmpty());
        // With no project window left, the panel is empty.
        QCOMPARE(panel(window, 1), QString());
    }

    void exitWithoutProjectsAsksFirst() {
        MainWindow window;
        window.show();
        ModalAnswers answers;
        // The first close meets the No and is refused. The Yes is kept for the second close.
        answers.click(QMessageBox::No).click(QMessageBox::Yes);
        // close returns false when the user declines, and the window stays shown.
        QVERIFY(!window.close());
        QVERIFY(window.isVisible());
        QCOMPARE(answers.seen[0].text, QStringLiteral("你真的要退出\"汀朔模拟评标系统\"吗?"));
        QCOMPARE(answers.seen[0].title, QStringLiteral("提示"));
        QCOMPARE(answers.seen[0].icon, QMessageBox::Information);
        QVERIFY(window.close());
    }

    void exitAsksEveryProjectAndTheFirstCancelStops() {
        MainWindow window;
        window.show();
        trigger(window, app::CommandId::NewProject);
        trigger(window, app::CommandId::NewProject);
        // Activating the first window and then the second makes the second the most recently
        // active. The exit questions follow that order.
        window.mdiArea()->setActiveSubWindow(window.mdiArea()->subWindowList().at(0));
        window.mdiArea()->setActiveSubWindow(window.mdiArea()->subWindowList().at(1));
        ModalAnswers answers;
        // Cancel on the first question stops the exit before the other window is asked.
        answers.click(QMessageBox::Cancel);
        QVERIFY(!window.close());
        QCOMPARE(answers.seen.size(), size_t(1));
        QVERIFY(answers.seen[0].text.contains(QStringLiteral("未命名文件2")));  // the most recently active first
        QCOMPARE(window.projectWindows().size(), 2);

        // A window that agreed before the Cancel has acted on its answer and stays open.
        const QString path = dataDir_->filePath(QStringLiteral("exit.qtd"));
        // The second window, asked first, answers Yes and is saved to path. Cancel on the first
        // window's question then stops the exit. This adds three entries, for four in all.
        answers.click(QMessageBox::Yes).chooseFile(path).click(QMessageBox::Cancel);
        QVERIFY(!window.close());
        flushDeletes();
        QCOMPARE(answers.seen.size(), size_t(4));
        QVERIFY(answers.seen[3].text.contains(QStringLiteral("未命名文件1")));
        QVERIFY(QFile::exists(path));
        QCOMPARE(window.projectWindows().size(), 2);
        // The window that saved now carries the chosen path as its title, while both windows stay
        // open.
        QCOMPARE(window.projectWindows().at(1)->windowTitle(), path);
        QVERIFY(projectCommandsAre(window, true));

        answers.click(QMessageBox::No).click(QMessageBox::No);  // no exit question while projects are open
        QVERIFY(window.close());
        // Two more questions, one per window, bring the total to six.
        QCOMPARE(answers.seen.size(), size_t(6));
        QVERIFY(answers.allAnswered());
    }

    void cancellingTheSaveDialogKeepsEveryUntitledWindowAndStopsTheExit() {
        MainWindow window;
        window.show();
        trigger(window, app::CommandId::NewProject);
        trigger(window, app::CommandId::NewProject);
        // appendRow creates row 1 in the first window so that it has a price to lose.
        window.projectWindows().at(0)->sheet().appendRow();  // the work that must not be lost
        window.projectWindows().at(0)->sheet().setText(evaluation::kPriceColumn, 1, "12345");

        // Yes, then Cancel in the save dialog of the window asked first.
        ModalAnswers answers;
        // The second window, created last, is asked first. Cancelling its save dialog stops the
        // exit with both windows still open.
        answers.click(QMessageBox::Yes).cancelFile();
        QVERIFY(!window.close());
        flushDeletes();
        QVERIFY(answers.allAnswered());
        QCOMPARE(answers.seen.size(), size_t(2));
        QVERIFY(window.isVisible());
        QCOMPARE(window.projectWindows().size(), 2);

        // The same for the window asked second, after the first agreed to go unsaved.
        answers.click(QMessageBox::No).click(QMessageBox::Yes).cancelFile();
        QVERIFY(!window.close());
        flushDeletes();
        QVERIFY(answers.allAnswered());
        QCOMPARE(window.projectWindows().size(), 2);
        QCOMPARE(window.projectWindows().at(0)->sheet().text(evaluation::kPriceColumn, 1), "12345");

        // Closing one window: Yes and Cancel keep it too.
        answers.click(QMessageBox::Yes).cancelFile();
        trigger(window, app::CommandId::CloseProject);
        flushDeletes();
        QVERIFY(answers.allAnswered());
        QCOMPARE(window.projectWindows().size(), 2);
        QVERIFY(projectCommandsAre(window, true));

        // Two No answers let both windows close, and the main window closes with them.
        answers.click(QMessageBox::No).click(QMessageBox::No);
        QVERIFY(window.close());
    }

    void saveOpenAndSaveAs() {
        MainWindow window;
        window.show();
        trigger(window, app::CommandId::NewProject);
        ProjectWindow* project = window.activeProjectWindow();
        project->findChild<QPushButton*>(QStringLiteral("BtnCheckall"))->click();
        project->findChild<QPushButton*>(QStringLiteral("BtnDistill"))->click();
        // The leading zeros and the trailing zero must survive a save and a reload, which the open
        // below checks together with the text number format.
        project->sheet().setText(evaluation::kPriceColumn, 1, "0012.50");
        const QString path = dataDir_->filePath(QStringLiteral("工程一.qtd"));

        ModalAnswers answers;
        answers.chooseFile(dataDir_->filePath(QStringLiteral("工程一")));  // the default extension is added
        trigger(window, app::CommandId::SaveProject);
        // The first save of an untitled window asks for a file name.
        QCOMPARE(answers.seen.at(0).title, QStringLiteral("保存"));
        QCOMPARE(window.saveDialog()->nameFilters(), QStringList{QStringLiteral("汀朔模似投标文件(*.qtd)")});
        QVERIFY(QFile::exists(path));
        // After the save the window's title is the full path with the extension added.
        QCOMPARE(project->windowTitle(), path);

        project->sheet().setText(evaluation::kPriceColumn, 2, "900");
        trigger(window, app::CommandId::SaveProject);  // in place, no dialog
        QCOMPARE(answers.seen.size(), size_t(1));

        const QString copy = dataDir_->filePath(QStringLiteral("工程二.qtd"));
        answers.chooseFile(copy);
        // Save As writes the copy and moves the window over to it. The old file keeps the contents
        // of the last save in place.
        trigger(window, app::CommandId::SaveProjectAs);
        QCOMPARE(project->windowTitle(), copy);
        QVERIFY(QFile::exists(copy));

        // The same path again only brings its window to the front.
        answers.chooseFile(copy).click(QMessageBox::Ok);
        trigger(window, app::CommandId::OpenProject);
        // Entry 2 is the open dialog and entry 3 the notice that the file is already open. No
        // second window appears.
        QCOMPARE(answers.seen.at(2).title, QStringLiteral("打开"));
        QCOMPARE(answers.seen.at(3).text, QStringLiteral("此文件当前已打开,已为你激活此文件的窗口"));
        QCOMPARE(window.projectWindows().size(), 1);

        answers.chooseFile(path);
        trigger(window, app::CommandId::OpenProject);
        QCOMPARE(window.projectWindows().size(), 2);
        ProjectWindow* opened = window.activeProjectWindow();
        QCOMPARE(opened->windowTitle(), path);
        // The original file holds both prices, because the save in place wrote row 2's 900 before
        // Save As moved the window to the copy.
        QCOMPARE(opened->sheet().text(evaluation::kPriceColumn, 1), "0012.50");
        QCOMPARE(opened->sheet().text(evaluation::kPriceColumn, 2), "900");
        QCOMPARE(opened->sheet().defaultNumberFormat(), grid::Grid::kTextNumberFormat);
        QVERIFY(projectCommandsAre(window, true));
    }

    void fileDialogsStartInTheFolderLastUsedElseTheDocumentsFolder() {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // The first folder is the documents folder when it exists, else the home folder.
        const QString firstFolder = QFileInfo(documents).isDir() ? documents : QDir::homePath();
        QDir(dataDir_->path()).mkpath(QStringLiteral("工程/二标段"));
        const QString folder = dataDir_->filePath(QStringLiteral("工程/二标段"));
        {
            MainWindow window;
            ModalAnswers answers;
            answers.cancelFile();
            trigger(window, app::CommandId::OpenProject);
            // No file dialog has been used yet, so the open dialog starts in the first folder.
            QCOMPARE(window.openDialog()->directory().absolutePath(), QDir(firstFolder).absolutePath());
            QVERIFY(!QFile::exists(dataDir_->filePath(QStringLiteral("CONFIG.ini"))));  // nothing used yet

            trigger(window, app::CommandId::NewProject);
            // Saving into the nested folder records it as the last one used. The inner block then
            // ends, destroying this main window.
            answers.chooseFile(folder + QStringLiteral("/甲.qtd"));
            trigger(window, app::CommandId::SaveProject);
            QVERIFY(answers.allAnswered());
        }
        MainWindow next;  // remembered between runs
        ModalAnswers answers;
        answers.cancelFile();
        trigger(next, app::CommandId::OpenProject);
        // A new main window's open and save dialogs both start in the folder saved by the previous
        // window.
        QCOMPARE(next.openDialog()->directory().absolutePath(), QDir(folder).absolutePath());
        trigger(next, app::CommandId::NewProject);
        answers.cancelFile();
        trigger(next, app::CommandId::SaveProject);
        QCOMPARE(next.saveDialog()->directory().absolutePath(), QDir(folder).absolutePath());
        QVERIFY(answers.allAnswered());

        // A remembered folder that is gone gives way to the documents folder.
        QVERIFY(QDir(folder).removeRecursively());
        answers.cancelFile();
        trigger(next, app::CommandId::OpenProject);
        // After the remembered folder is deleted, the open dialog falls back to the documents or
        // home folder.
        QCOMPARE(next.openDialog()->directory().absolutePath(), QDir(firstFolder).absolutePath());
    }

    void openingComparesPathsExactly() {
        MainWindow window;
        const QString path = dataDir_->filePath(QStringLiteral("case.qtd"));
        const QString otherCase = dataDir_->filePath(QStringLiteral("CASE.qtd"));
        trigger(window, app::CommandId::NewProject);
        // The untitled project is written to path directly, without any dialog.
        window.activeProjectWindow()->saveTo(path);
        // QFile::copy fails if the target exists, so this step succeeds only where the file system
        // tells the two names apart.
        QVERIFY(QFile::copy(path, otherCase));
        ModalAnswers answers;
        // Three open dialogs are answered in turn. The Ok answers the notice after the third open,
        // which repeats an open path.
        answers.chooseFile(path).chooseFile(otherCase).chooseFile(path).click(QMessageBox::Ok);
        trigger(window, app::CommandId::OpenProject);
        ProjectWindow* first = window.activeProjectWindow();
        trigger(window, app::CommandId::OpenProject);  // a path that differs in letter case is another file's name
        // Three windows: the untitled one, the one opened from path and the one from the
        // other-case name.
        QCOMPARE(window.projectWindows().size(), 3);
        QCOMPARE(window.activeProjectWindow()->windowTitle(), otherCase);
        trigger(window, app::CommandId::OpenProject);
        QCOMPARE(window.projectWindows().size(), 3);
        // Opening path again activates the window first opened from it and shows an information
        // notice.
        QCOMPARE(window.activeProjectWindow(), first);
        QCOMPARE(answers.seen.back().title, QStringLiteral("提示"));
        QCOMPARE(answers.seen.back().icon, QMessageBox::Information);
        QVERIFY(answers.allAnswered());
    }

    void aProjectWhoseFileWentAsksForAPathAgain() {
        MainWindow window;
        trigger(window, app::CommandId::NewProject);
        const QString path = dataDir_->filePath(QStringLiteral("gone.qtd"));
        const QString again = dataDir_->filePath(QStringLiteral("again.qtd"));
        ModalAnswers answers;
        answers.chooseFile(path).chooseFile(again);
        // The first save chooses path. After the file is deleted, a second save asks for a name
        // again instead of writing to the vanished path.
        trigger(window, app::CommandId::SaveProject);
        QVERIFY(QFile::remove(path));
        trigger(window, app::CommandId::SaveProject);
        QCOMPARE(answers.seen.size(), size_t(2));
        QCOMPARE(answers.seen[1].title, QStringLiteral("保存"));
        // The dialog starts in the folder of the last save.
        QCOMPARE(window.saveDialog()->directory().absolutePath(), QDir(dataDir_->path()).absolutePath());
        QVERIFY(QFile::exists(again));
        QCOMPARE(window.activeProjectWindow()->windowTitle(), again);
    }

    void openedProjectsTakeThisInstallationsSettings() {
        QFile ini(dataDir_->filePath(QStringLiteral("CONFIG.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // A settings file in the format the program reads: a System section with RowHigh and
        // FontSize, lines ending in CR LF.
        ini.write("[System]\r\nRowHigh=25\r\nFontSize=12\r\n");
        ini.close();
        MainWindow window;
        QCOMPARE(window.sheetSettings().rowHeight, 25);
        trigger(window, app::CommandId::NewProject);
        ProjectWindow* fresh = window.activeProjectWindow();
        QCOMPARE(fresh->sheet().defaultRowHeight(), 25);
        const QString path = dataDir_->filePath(QStringLiteral("other.qtd"));
        // The saved project carries row height 40. The open below still shows 25, so this
        // installation's settings replace what the file stored.
        fresh->sheet().setDefaultRowHeight(40);
        fresh->saveTo(path);

        ModalAnswers answers;
        answers.chooseFile(path);
        trigger(window, app::CommandId::OpenProject);
        ProjectWindow* opened = window.activeProjectWindow();
        QVERIFY(opened != fresh);
        QCOMPARE(opened->sheet().defaultRowHeight(), 25);
        // The FontSize of 12 from CONFIG.ini reaches the opened sheet's font.
        QCOMPARE(grid::fontPointsFromHeight(opened->sheet().font().height), 12);
    }

    void aFileThatFailsToLoadLeavesNoWindow() {
        MainWindow window;
        const QString path = dataDir_->filePath(QStringLiteral("damaged.qtd"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a project file at all");
        file.close();
        ModalAnswers answers;
        // The file choice and then Ok for the load error box, making two modals.
        answers.chooseFile(path).click(QMessageBox::Ok);
        trigger(window, app::CommandId::OpenProject);
        QCOMPARE(answers.seen.size(), size_t(2));
        QCOMPARE(answers.seen[1].title, QStringLiteral("汀朔模拟评标系统"));
        QCOMPARE(answers.seen[1].icon, QMessageBox::Critical);
        QVERIFY(window.projectWindows().isEmpty());
        // No sub-window is left behind, not even one that was hidden or partly built.
        QVERIFY(window.mdiArea()->subWindowList().isEmpty());
        QVERIFY(projectCommandsAre(window, false));
    }

    void aFailedOpenKeepsTheWindowInViewAsItWas() {
        MainWindow window;
        window.show();
        const QString damaged = dataDir_->filePath(QStringLiteral("damaged.qtd"));
        writeBytes(damaged, "not a project file at all");
        trigger(window, app::CommandId::NewProject);
        QMdiSubWindow* first = window.mdiArea()->activeSubWindow();
        trigger(window, app::CommandId::NewProject);
        QMdiSubWindow* second = window.mdiArea()->activeSubWindow();
        // The first window is minimised. Its state must survive each failed open.
        first->showMinimized();
        window.mdiArea()->setActiveSubWindow(second);
        // The failed open is tried with the active window maximised and then with it normal. Each
        // time, the active window, its state and the other window's state must come back
        // unchanged.
        for (const bool maximised : {true, false}) {
            if (maximised) second->showMaximized();
            else second->showNormal();
            const Qt::WindowStates firstState = first->windowState();
            ModalAnswers answers;
            answers.chooseFile(damaged).click(QMessageBox::Ok);
            trigger(window, app::CommandId::OpenProject);
            QVERIFY(answers.allAnswered());
            flushDeletes();
            QCOMPARE(window.mdiArea()->subWindowList().size(), 2);
            QCOMPARE(window.mdiArea()->activeSubWindow(), second);
            QCOMPARE(second->isMaximized(), maximised);
            QCOMPARE(first->windowState(), firstState);
        }
    }

    void theSaveDialogStartsOnTheWindowsNameInTheFolderOfTheLastSave() {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QString firstFolder = QFileInfo(documents).isDir() ? documents : QDir::homePath();
        MainWindow window;
        QString shownName;
        QString shownFolder;
        // Records what the save dialog proposes and then rejects it. Other modals are skipped.
        // Because handlers add no entry of their own, the dialog is added to seen by hand.
        const auto look = [&](QWidget* modal, ModalAnswers& self) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog) return;
            // The dialog's file name field is found by its object name, and its text is the name
            // the dialog proposes.
            shownName = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
            shownFolder = dialog->directory().absolutePath();
            self.seen.push_back({QStringLiteral("file dialog"), dialog->windowTitle(), QString(), QMessageBox::NoIcon});
            dialog->reject();
        };
        trigger(window, app::CommandId::NewProject);
        ModalAnswers answers;
        answers.then(look);
        trigger(window, app::CommandId::SaveProject);
        QCOMPARE(shownName, QStringLiteral("未命名文件1"));
        // With no save yet, the dialog starts in the documents or home folder on the window's
        // untitled name.
        QCOMPARE(shownFolder, QDir(firstFolder).absolutePath());  // nothing saved yet

        QVERIFY(QDir(dataDir_->path()).mkdir(QStringLiteral("projects")));
        const QString saved = dataDir_->filePath(QStringLiteral("projects/一.qtd"));
        answers.chooseFile(saved);
        trigger(window, app::CommandId::SaveProject);
        QCOMPARE(window.activeProjectWindow()->windowTitle(), saved);
        trigger(window, app::CommandId::NewProject);
        // Two handlers: one for the new window's Save and one for the first window's Save As.
        answers.then(look).then(look);
        trigger(window, app::CommandId::SaveProject);
        QCOMPARE(shownName, QStringLiteral("未命名文件2"));
        // The new untitled window proposes its own name in the folder of the last save.
        QCOMPARE(shownFolder, QFileInfo(saved).absolutePath());
        window.mdiArea()->setActiveSubWindow(window.mdiArea()->subWindowList().first());
        trigger(window, app::CommandId::SaveProjectAs);
        // Save As proposes the file name of the window's current file.
        QCOMPARE(shownName, QStringLiteral("一.qtd"));
        QVERIFY(answers.allAnswered());
    }

    void theSaveDialogAsksBeforeReplacingAndRefusesAnotherWindowsFile() {
        MainWindow window;
        window.show();
        const QString held = dataDir_->filePath(QStringLiteral("已打开.qtd"));
        const QString other = dataDir_->filePath(QStringLiteral("别的.qtd"));
        // The other file holds bytes that are not a project, so any overwrite would change them.
        writeBytes(other, QByteArrayLiteral("not a project"));
        trigger(window, app::CommandId::NewProject);
        ModalAnswers answers;
        answers.chooseFile(held);
        trigger(window, app::CommandId::SaveProject);
        // The held file's bytes are kept to show later that the refused save left it unchanged.
        const QByteArray heldBytes = bytesOf(held);
        QVERIFY(!heldBytes.isEmpty());

        trigger(window, app::CommandId::NewProject);
        ProjectWindow* second = window.activeProjectWindow();
        // An existing file: the dialog asks, and "no" keeps the file and the dialog.
        QString question;
        // Choosing the existing file raises a replace question, answered No. The dialog then comes
        // back.
        answers.chooseFile(other).then([&](QWidget* modal, ModalAnswers& self) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) return self.unexpected(modal);
            question = box->text();
            box->button(QMessageBox::No)->click();
        });
        // The file held by the first window is refused with a message, and the
        // dialog comes back until the user gives up.
        answers.chooseFile(held).click(QMessageBox::Yes).click(QMessageBox::Ok).cancelFile();
        trigger(window, app::CommandId::SaveProject);
        QVERIFY(answers.allAnswered());
        QVERIFY(question.contains(QFileInfo(other).fileName()));
        // Index 4 counts the first save's dialog, the two later file choices and the Yes. The
        // handler for the replace question adds no entry.
        QCOMPARE(answers.seen.at(4).text,
                 QStringLiteral("文件\"%1\"已在另一个窗口中打开，不能保存到这个文件，请另选一个文件名。").arg(held));
        // The second window was never saved, so it still has no file path.
        QVERIFY(second->filePath().isEmpty());
        QCOMPARE(bytesOf(other), QByteArrayLiteral("not a project"));
        QCOMPARE(bytesOf(held), heldBytes);
    }

    void anUnreadableSettingsFileIsSaidOnceTheWindowShows() {
        // A folder where the settings file should be: it exists and cannot be read.
        const QString path = dataDir_->filePath(QStringLiteral("CONFIG.ini"));
        QVERIFY(QDir(dataDir_->path()).mkdir(QStringLiteral("CONFIG.ini")));
        ModalAnswers answers;
        // The Ok is queued before the window exists, so whenever the notice appears it is
        // answered.
        answers.click(QMessageBox::Ok);
        MainWindow window;
        // Events run for a while before the check, so a notice raised during construction would
        // already be seen.
        QTest::qWait(50);
        QVERIFY(answers.seen.empty());  // nothing under the splash
        // The unreadable file leaves the default row height of 19.
        QCOMPARE(window.sheetSettings().rowHeight, 19);
        window.show();
        // The notice appears only after show, and names the settings path with native separators.
        QTRY_VERIFY(answers.allAnswered());
        QCOMPARE(answers.seen[0].title, QStringLiteral("提示"));
        QVERIFY(answers.seen[0].text.contains(QDir::toNativeSeparators(path)));
        QVERIFY(answers.seen[0].text.startsWith(QStringLiteral("无法读取设置文件")));
        QVERIFY(answers.seen[0].text.contains(QStringLiteral("默认设置")));
        // The path appears exactly once in the notice text.
        QCOMPARE(answers.seen[0].text.count(path), 1);
        // The blocking folder is removed again.
        QDir(dataDir_->path()).rmdir(QStringLiteral("CONFIG.ini"));
    }

    void theStatusPanelCutsLongFirmNames() {
        MainWindow window;
        window.show();
        auto* firmPanel = window.findChild<QLabel*>(QStringLiteral("StatusPanel1"));
        const QString longName = QString(60, QChar(0x5EFA));  // 60 × 建
        window.showCurrentFirm(longName);
        // A name too long for the panel is cut and ends in an ellipsis.
        QVERIFY(firmPanel->text().endsWith(QChar(0x2026)));
        // The shortened text fits inside the panel's content width.
        QVERIFY(firmPanel->fontMetrics().horizontalAdvance(firmPanel->text()) <= firmPanel->contentsRect().width());
        // The tooltip keeps the whole name while the text is cut. A name that fits clears the
        // tooltip.
        QCOMPARE(firmPanel->toolTip(), longName);
        window.showCurrentFirm(QStringLiteral("甲建设公司"));
        QCOMPARE(firmPanel->text(), QStringLiteral("甲建设公司"));
        QCOMPARE(firmPanel->toolTip(), QString());
    }

    void theHelpWindowBelongsToTheMainWindowWithoutStayingAboveDialogs() {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // showHelp is called directly instead of through the command.
        window.showHelp();
        HelpWindow* help = HelpWindow::instance();
        QVERIFY(help);
        QVERIFY(QTest::qWaitForWindowExposed(help));
        // The help window does not keep itself above every other window.
        QVERIFY(!help->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // The window system keeps a window above the one it belongs to; Qt tells
        // it the owner of dialog windows only.
        QCOMPARE(help->windowType(), Qt::Dialog);
        // The help window's native window has the main window as its transient parent, which makes
        // the main window its owner.
        QCOMPARE(help->windowHandle()->transientParent(), window.windowHandle());
        help->close();
    }

    void aFailedFirstSaveKeepsTheUntitledName() {
        MainWindow window;
        trigger(window, app::CommandId::NewProject);
        ModalAnswers answers;
        // The folder does not exist, so the save fails, and the Ok answers the error box.
        answers.chooseFile(dataDir_->filePath(QStringLiteral("missing-folder/a.qtd"))).click(QMessageBox::Ok);
        trigger(window, app::CommandId::SaveProject);
        QCOMPARE(answers.seen.size(), size_t(2));
        QCOMPARE(answers.seen[1].icon, QMessageBox::Critical);
        // After a failed first save the window keeps its untitled title and takes no path.
        QCOMPARE(window.activeProjectWindow()->windowTitle(), QStringLiteral("未命名文件1"));

        // Cancelling the dialog stops without a word; an untitled name is never a path.
        QFile sameName(QStringLiteral("未命名文件1"));
        answers.cancelFile();
        trigger(window, app::CommandId::SaveProject);
        QCOMPARE(answers.seen.size(), size_t(3));
        QVERIFY(!sameName.exists());
    }

    void windowCommandsArrangeTheProjects() {
        MainWindow window;
        window.resize(1000, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        trigger(window, app::CommandId::NewProject);
        trigger(window, app::CommandId::NewProject);
        // Frames are listed in creation order, so the indexes stay fixed however the windows are
        // activated.
        const QList<QMdiSubWindow*> frames = window.mdiArea()->subWindowList(QMdiArea::CreationOrder);
        const QRect area = window.mdiArea()->viewport()->rect();
        trigger(window, app::CommandId::TileHorizontally);
        // In the horizontal tiling each frame spans the full width and the second starts just
        // below the first. The +1 is needed because QRect's bottom is top plus height minus 1.
        QCOMPARE(frames[0]->geometry().width(), area.width());
        QCOMPARE(frames[1]->geometry().top(), frames[0]->geometry().bottom() + 1);
        trigger(window, app::CommandId::TileVertically);
        QCOMPARE(frames[0]->geometry().height(), area.height());
        // In the vertical tiling each frame spans the full height and the second starts just right
        // of the first, again +1 past right().
        QCOMPARE(frames[1]->geometry().left(), frames[0]->geometry().right() + 1);
        trigger(window, app::CommandId::Cascade);
        // Cascading offsets the second frame from the first.
        QVERIFY(frames[1]->geometry().topLeft() != frames[0]->geometry().topLeft());
        trigger(window, app::CommandId::MinimizeAll);
        QVERIFY(frames[0]->isMinimized());
        QVERIFY(frames[1]->isMinimized());
    }
};

BIDSIM_QTEST(MainWindowTest)
#include "main_window_test.moc"
