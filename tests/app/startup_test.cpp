// Start-up pieces: the splash, the folder of the program's own files, the
// Chinese fonts and Qt's Chinese texts.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QTemporaryDir>
#include <QApplication>
#include <QtTest>

#include "../gui_support/qt_test_registry.h"
#include "app/application_setup.h"
#include "app/locale_setup.h"
#include "app/program_files.h"
#include "app/splash_window.h"

using namespace bidsim::app;

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void theSplashStaysUntilItsTimerHasFired() {
        SplashWindow splash;
        // The splash has a fixed 480×260 size and no frame; its version label sits at a fixed
        // pixel spot, 412,243, inside that size.
        QCOMPARE(splash.size(), QSize(480, 260));
        QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
        auto* version = splash.findChild<QLabel*>(QStringLiteral("LabelVersion"));
        QVERIFY(version);
        QCOMPARE(version->text(), QStringLiteral("版本：V1.5"));
        QCOMPARE(version->pos(), QPoint(412, 243));
        QElapsedTimer shown;
        shown.start();
        // The test relies on showAndWait returning only after the timer; both timerFired and the
        // elapsed time are checked against kMinimumShowMs.
        splash.showAndWait();
        QVERIFY(splash.timerFired());
        QVERIFY(shown.elapsed() >= SplashWindow::kMinimumShowMs);
        QVERIFY(splash.isVisible());  // start-up removes it once the main window exists
    }

    void programFilesLiveInTheNamedFolder() {
        QTemporaryDir dir;
        // The variable is set only for this lookup and removed afterwards, so other tests see the
        // default folder.
        qputenv("BIDSIM_DATA_DIR", dir.path().toUtf8());
        // Both the folder and a file path built from it resolve inside the named directory.
        QCOMPARE(programFilesFolder(), QDir(dir.path()).absolutePath());
        QCOMPARE(programFilePath(QStringLiteral("BidUnit.but")), QDir(dir.path()).filePath(QStringLiteral("BidUnit.but")));
        qunsetenv("BIDSIM_DATA_DIR");
    }

    void chineseFacesMapToInstalledFonts() {
        installChineseFonts();
        // The substitute lists are compared case-insensitively, so a family name differing only in
        // case still passes.
        QVERIFY(QFont::substitutes(QStringLiteral("宋体")).contains(QStringLiteral("Noto Serif CJK SC"), Qt::CaseInsensitive));
        QVERIFY(QFont::substitutes(QStringLiteral("黑体")).contains(QStringLiteral("Noto Sans CJK SC"), Qt::CaseInsensitive));
        // The installed face is what the program's "宋体" is drawn with.
        QCOMPARE(QFontInfo(QFont(QStringLiteral("宋体"))).family(), QStringLiteral("Noto Serif CJK SC"));
        // The application's default font is 宋体 at 9 points, so every widget that takes the default
        // gets the substitute checked above.
        QCOMPARE(QApplication::font().family(), QStringLiteral("宋体"));
        QCOMPARE(QApplication::font().pointSize(), 9);
    }

    void qtsOwnTextsAreChinese() {
        // The translations are installed on the running instance, so they apply to every later
        // translate call in this process.
        installQtTranslations(*QCoreApplication::instance());
        // The translated texts keep Qt's accelerator as (&Y) after the Chinese word.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("是(&Y)"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
    }

    void captionsStandAsGiven() {
        // A display name would be appended to every window's caption by the platform.
        setUpApplication(*qApp);
        QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("汀朔模拟评标系统"));
        QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
        // Qt's Chinese texts are still in effect after setUpApplication has run.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&No"), QStringLiteral("否(&N)"));
    }
};

BIDSIM_QTEST(StartupTest)
#include "startup_test.moc"
