// The evaluation page's splitter: one click on the handle's hot zone collapses
// the upper panel, the next restores it; elsewhere the handle drags.
#include <QLabel>
#include <QtTest>

#include "../gui_support/qt_test_registry.h"
#include "project/collapsible_splitter.h"

using bidsim::project::CollapsibleSplitter;
using bidsim::project::CollapsibleSplitterHandle;

class CollapsibleSplitterTest : public QObject {
    Q_OBJECT

    struct Fixture {
        // 219 + 373 plus the 8-pixel handle make the 600-pixel height.
        CollapsibleSplitter splitter;
        Fixture() {
            splitter.addWidget(new QLabel(QStringLiteral("上")));
            splitter.addWidget(new QLabel(QStringLiteral("下")));
            splitter.resize(400, 600);
            splitter.show();
            splitter.setSizes({219, 373});
        }
        // handle(1) lies between the two labels; a splitter's handle(0) stands before its first
        // widget and is never shown.
        auto* handle() { return static_cast<CollapsibleSplitterHandle*>(splitter.handle(1)); }
        void clickHotZone() { QTest::mouseClick(handle(), Qt::LeftButton, {}, handle()->hotZone().center()); }
    };

private slots:
    void theHandleIsEightPixelsHigh() {
        Fixture f;
        // The sizes and the handle's geometry are settled only once the window is shown.
        QVERIFY(QTest::qWaitForWindowExposed(&f.splitter));
        QCOMPARE(f.splitter.orientation(), Qt::Vertical);
        QCOMPARE(f.handle()->height(), 8);
    }

    void oneClickCollapsesAndTheNextRestores() {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.splitter));
        const QList<int> before = f.splitter.sizes();
        f.clickHotZone();
        QVERIFY(f.splitter.upperCollapsed());
        QCOMPARE(f.splitter.sizes().at(0), 0);
        // Collapsed, the lower panel takes the upper one's height as well: 219 + 373 = 592 in this
        // fixture.
        QCOMPARE(f.splitter.sizes().at(1), before.at(0) + before.at(1));
        f.clickHotZone();
        QVERIFY(!f.splitter.upperCollapsed());
        QCOMPARE(f.splitter.sizes(), before);
    }

    void aClickBesideTheHotZoneChangesNothing() {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.splitter));
        const QList<int> before = f.splitter.sizes();
        // (5, 4) lies at the handle's left end, halfway down its 8 pixels, a point the test takes
        // to be outside the hot zone.
        QTest::mouseClick(f.handle(), Qt::LeftButton, {}, QPoint(5, 4));
        QCOMPARE(f.splitter.sizes(), before);
    }
};

BIDSIM_QTEST(CollapsibleSplitterTest)
#include "collapsible_splitter_test.moc"
