/*
 * Tests the help window and the about box. HelpWindow::showHelp hands back one shared window: each
 * test closes it and waits until HelpWindow::instance() is null, so the next test starts from a
 * new window showing the fixed texts on the first tab. openHelpWindows counts visible top-level
 * help windows to show there is only ever one. The about box is checked for its texts and for the
 * layout of its legal notice, and it must close through its own button while running modally.
 */
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>

#include <iterator>

#include "../gui_support/gui_test_support.h"
#include "../gui_support/qt_test_registry.h"
#include "app/about_box.h"
#include "app/help_texts.h"
#include "app/help_window.h"

using bidsim::app::AboutBox;
using bidsim::app::HelpWindow;

namespace {

// Only visible top-level HelpWindow widgets are counted, so a window that is hidden, or has not
// yet been deleted after closing, does not add to the count.
int openHelpWindows() {
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<HelpWindow*>(w) && w->isVisible()) ++count;
    }
    return count;
}

}  // namespace

class HelpAboutTest : public QObject {
    Q_OBJECT

private slots:
    // CJK fonts are set once before all tests, so text widths, scroll ranges and label heights are
    // measured with Chinese glyphs.
    void initTestCase() { bidsim::testing::useCjkFonts(); }

    void helpShowsTheFixedTextsOnTheFirstTwoPages() {
        HelpWindow* help = HelpWindow::showHelp(nullptr);
        QCOMPARE(help->windowTitle(), QStringLiteral("帮助"));
        // Staying above every window would hide the modal dialogs opened after it.
        QVERIFY(!help->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!help->isModal());
        // There are eight tabs: the two fixed-text pages checked here and the six feature pages
        // checked in the next test.
        QCOMPARE(help->pages()->count(), 8);
        QCOMPARE(help->pages()->tabText(0), QStringLiteral("帮助信息"));
        QCOMPARE(help->pages()->tabText(1), QStringLiteral("评标信息"));
        QCOMPARE(help->pages()->currentIndex(), 0);
        // The help text is read-only while the evaluation text can be edited;
        // reopenedHelpStartsWithTheFixedTextsAgain relies on that edit being possible.
        QVERIFY(help->helpMemo()->isReadOnly());
        QVERIFY(!help->evaluationMemo()->isReadOnly());

        const QStringList helpLines = help->helpMemo()->toPlainText().split(u'\n');
        QCOMPARE(helpLines.size(), 23);
        QCOMPARE(helpLines[0], QStringLiteral("                         汀朔模似评标系统帮助"));
        QCOMPARE(helpLines[5], QStringLiteral(" "));
        QCOMPARE(helpLines[12], QStringLiteral("      A：新建工程，直接点击菜单或工具栏的\"新建\"即可"));
        QCOMPARE(helpLines[15], QStringLiteral("      "));
        QCOMPARE(helpLines[22], QStringLiteral("         的\"打印预览\"或\"打印\"，此时就可以输入工程模似评标的各项参数。"));
        const QStringList methodLines = help->evaluationMemo()->toPlainText().split(u'\n');
        QCOMPARE(methodLines.size(), 31);
        QCOMPARE(methodLines[2], QStringLiteral("商务标：采用综合评估法"));
        QCOMPARE(methodLines[30], QStringLiteral("    后作为本工程中标人。"));
        help->close();
        // The window is gone only some time after close, so instance() is polled until it turns
        // null.
        QTRY_VERIFY(HelpWindow::instance() == nullptr);
    }

    void helpHasPagesForWhatWasAdded() {
        HelpWindow* help = HelpWindow::showHelp(nullptr);
        // The window must be exposed so that the memo layouts, and with them the scroll bar ranges
        // checked below, reflect real sizes.
        QVERIFY(QTest::qWaitForWindowExposed(help));
        struct Page {
            QString title;
            QStringList mentions;
        };
        const Page pages[] = {
            {QStringLiteral("开始使用"),
             {QStringLiteral("数据维护\"→\"投标单位"), QStringLiteral("导入投标报价…"), QStringLiteral("打开示例工程"),
              QStringLiteral("97.75"), QStringLiteral("警告图标"), QStringLiteral("200%"), QStringLiteral("自动换行")}},
            {QStringLiteral("编辑与导入导出"),
             {QStringLiteral("撤销"), QStringLiteral("重做"), QStringLiteral("Ctrl+V"), QStringLiteral("导入投标报价"),
              QStringLiteral("导出")}},
            {QStringLiteral("评标办法"),
             {QStringLiteral("通用规则"), QStringLiteral("不参与平均"), QStringLiteral("撤销"),
              QStringLiteral("复制为新办法"), QStringLiteral("内置"), QStringLiteral("检查"), QStringLiteral("删除前询问"),
              QStringLiteral("上次导入办法的")}},
            {QStringLiteral("报价策略分析"),
             {QStringLiteral("第一中标候选人"), QStringLiteral("0.95:1.00:0.01"), QStringLiteral("顿号")}},
            {QStringLiteral("报价分析"),
             {QStringLiteral("等差数列"), QStringLiteral("异常低价"), QStringLiteral("bidsim-cli check")}},
            {QStringLiteral("文件与文件夹"),
             {QStringLiteral("K值和中标方式"), QStringLiteral("最近打开的文件"), QStringLiteral("取消"),
              QStringLiteral("BIDSIM_DATA_DIR"), QStringLiteral("保存为PDF")}},
        };
        // The feature pages sit at tabs 2 to 7, after the two fixed pages; each tab is made
        // current before its memo is measured.
        for (int i = 0; i < static_cast<int>(std::size(pages)); ++i) {
            const Page& expected = pages[i];
            QCOMPARE(help->pages()->tabText(2 + i), expected.title);
            help->pages()->setCurrentIndex(2 + i);
            auto* memo = help->pages()->widget(2 + i)->findChild<QPlainTextEdit*>();
            QVERIFY(memo);
            QVERIFY(memo->isReadOnly());
            for (const QString& mention : expected.mentions)
                QVERIFY2(memo->toPlainText().contains(mention), qPrintable(expected.title + ": " + mention));
            // Every line can be read without scrolling sideways.
            QTRY_COMPARE(memo->horizontalScrollBar()->maximum(), 0);
        }
        help->close();
        QTRY_VERIFY(HelpWindow::instance() == nullptr);
    }

    void helpIsOneWindowRestoredWhenMinimised() {
        HelpWindow* first = HelpWindow::showHelp(nullptr);
        first->showMinimized();
        QVERIFY(first->isMinimized());
        // A second showHelp returns the same window, raised from minimised, and no second help
        // window appears.
        HelpWindow* second = HelpWindow::showHelp(nullptr);
        QCOMPARE(second, first);
        QVERIFY(!second->isMinimized());
        QCOMPARE(openHelpWindows(), 1);
        second->close();
        QTRY_VERIFY(HelpWindow::instance() == nullptr);
    }

    void reopenedHelpStartsWithTheFixedTextsAgain() {
        HelpWindow* help = HelpWindow::showHelp(nullptr);
        // The tab choice and the edit are discarded with the closed window; the new one opens on
        // tab 0 with the text from evaluationMethodText again.
        help->pages()->setCurrentIndex(1);
        help->evaluationMemo()->setPlainText(QStringLiteral("已修改"));
        help->close();
        QTRY_VERIFY(HelpWindow::instance() == nullptr);

        HelpWindow* fresh = HelpWindow::showHelp(nullptr);
        QCOMPARE(fresh->pages()->currentIndex(), 0);
        QCOMPARE(fresh->evaluationMemo()->toPlainText(), bidsim::app::evaluationMethodText());
        fresh->close();
        QTRY_VERIFY(HelpWindow::instance() == nullptr);
    }

    void aboutShowsVersionAndClosesWithItsButton() {
        AboutBox about;
        QCOMPARE(about.windowTitle(), QStringLiteral("关于"));
        QCOMPARE(about.productName()->text(), QStringLiteral("汀朔投标模拟系统"));
        // The info memo holds an empty first line and then the version line.
        QCOMPARE(about.infoMemo()->toPlainText().split(u'\n'), QStringList({QString(), QStringLiteral("软件版本： V1.5")}));
        QVERIFY(about.infoMemo()->isReadOnly());
        QCOMPARE(about.closeButton()->text(), QStringLiteral("关闭(&C)"));
        // The legal notice shows whole, in the window font.
        const auto* notice = about.findChild<QLabel*>(QStringLiteral("Label1"));
        QVERIFY(notice);
        QVERIFY(notice->wordWrap());
        // The wrapped height at the current width fits inside the label, so no text is cut off,
        // and it is more than two lines tall, so the notice really wraps.
        QVERIFY(notice->heightForWidth(notice->width()) <= notice->height());
        QVERIFY(notice->heightForWidth(notice->width()) > 2 * notice->fontMetrics().lineSpacing());
        // The click on 关闭 is queued for when the box runs modally; exec blocks until that click
        // closes it.
        auto answer = bidsim::testing::answerNextModal<AboutBox>(
            [](AboutBox* box) { QTest::mouseClick(box->closeButton(), Qt::LeftButton); });
        about.exec();
        QVERIFY(answer->answered);
        QVERIFY(!about.isVisible());
    }
};

BIDSIM_QTEST(HelpAboutTest)
#include "help_about_test.moc"
