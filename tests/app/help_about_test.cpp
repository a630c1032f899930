#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "../gui_support/gui_test_support.h"
#include "app/about_box.h"
#include "app/help_texts.h"
#include "app/help_window.h"

using bidsim::app::AboutBox;
using bidsim::app::HelpWindow;

namespace {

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
    void initTestCase() { bidsim::testing::useCjkFonts(); }

    void helpShowsTheFixedTextsOnTwoPages() {
        HelpWindow* help = HelpWindow::showHelp(nullptr);
        QCOMPARE(help->windowTitle(), QStringLiteral("帮助"));
        // Staying above every window would hide the modal dialogs opened after it.
        QVERIFY(!help->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!help->isModal());
        QCOMPARE(help->pages()->count(), 2);
        QCOMPARE(help->pages()->tabText(0), QStringLiteral("帮助信息"));
        QCOMPARE(help->pages()->tabText(1), QStringLiteral("评标信息"));
        QCOMPARE(help->pages()->currentIndex(), 0);
        QVERIFY(help->helpMemo()->isReadOnly());
        QVERIFY(!help->evaluationMemo()->isReadOnly());

        const QStringList helpLines = help->helpMemo()->toPlainText().split(u'\n');
        QCOMPARE(helpLines.size(), 41);
        QCOMPARE(helpLines[0], QStringLiteral("                         汀朔模似评标系统帮助"));
        QCOMPARE(helpLines[5], QStringLiteral(" "));
        QCOMPARE(helpLines[12], QStringLiteral("      A：新建工程，直接点击菜单或工具栏的\"新建\"即可"));
        QCOMPARE(helpLines[15], QStringLiteral("      "));
        QCOMPARE(helpLines[22], QStringLiteral("         的\"打印预览\"或\"打印\"，此时就可以输入工程模似评标的各项参数。"));
        // The import and the price pattern page follow the fixed lines.
        QCOMPARE(helpLines[23], QString());
        QVERIFY(helpLines[24].startsWith(QStringLiteral("      F：点击\"文件\"菜单的\"导入投标报价\"")));
        QCOMPARE(helpLines[32], QString());
        QVERIFY(helpLines[33].startsWith(QStringLiteral("      G：点击工具栏的\"报价分析\"")));
        QVERIFY(helpLines[40].contains(QStringLiteral("bidsim-cli check")));
        const QStringList methodLines = help->evaluationMemo()->toPlainText().split(u'\n');
        QCOMPARE(methodLines.size(), 31);
        QCOMPARE(methodLines[2], QStringLiteral("商务标：采用综合评估法"));
        QCOMPARE(methodLines[30], QStringLiteral("    后作为本工程中标人。"));
        help->close();
        QTRY_VERIFY(HelpWindow::instance() == nullptr);
    }

    void helpIsOneWindowRestoredWhenMinimised() {
        HelpWindow* first = HelpWindow::showHelp(nullptr);
        first->showMinimized();
        QVERIFY(first->isMinimized());
        HelpWindow* second = HelpWindow::showHelp(nullptr);
        QCOMPARE(second, first);
        QVERIFY(!second->isMinimized());
        QCOMPARE(openHelpWindows(), 1);
        second->close();
        QTRY_VERIFY(HelpWindow::instance() == nullptr);
    }

    void reopenedHelpStartsWithTheFixedTextsAgain() {
        HelpWindow* help = HelpWindow::showHelp(nullptr);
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
        QCOMPARE(about.infoMemo()->toPlainText().split(u'\n'), QStringList({QString(), QStringLiteral("软件版本： V1.5")}));
        QVERIFY(about.infoMemo()->isReadOnly());
        QCOMPARE(about.closeButton()->text(), QStringLiteral("关闭(&C)"));
        // The legal notice shows whole, in the window font.
        const auto* notice = about.findChild<QLabel*>(QStringLiteral("Label1"));
        QVERIFY(notice);
        QVERIFY(notice->wordWrap());
        QVERIFY(notice->heightForWidth(notice->width()) <= notice->height());
        QVERIFY(notice->heightForWidth(notice->width()) > 2 * notice->fontMetrics().lineSpacing());
        auto answer = bidsim::testing::answerNextModal<AboutBox>(
            [](AboutBox* box) { QTest::mouseClick(box->closeButton(), Qt::LeftButton); });
        about.exec();
        QVERIFY(answer->answered);
        QVERIFY(!about.isVisible());
    }
};

QTEST_MAIN(HelpAboutTest)
#include "help_about_test.moc"
