/*
 * Checks that expandPlaceholders replaces &[Page], &[Pages], &[Date], &[ShortDate], &[LongDate]
 * and &[Time] with page numbers and with parts of a given moment, and leaves plain text, unknown
 * or wrongly cased names and unclosed brackets as written. The expected texts for ShortDate,
 * LongDate and Time are built with the default QLocale, so the rows hold under any system locale.
 */
#include <QLocale>
#include <QtTest>

#include "../gui_support/qt_test_registry.h"
#include "project/print_placeholders.h"

class PrintPlaceholdersTest : public QObject {
    Q_OBJECT

private slots:
    void replacesPlaceholders_data() {
        // This moment must equal the one in replacesPlaceholders, or the locale-formatted rows
        // would expect a different text.
        const QDateTime moment(QDate(2024, 3, 5), QTime(14, 7));
        const QLocale locale;
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("page of pages") << "第&[Page]页 共&[Pages]页" << "第2页 共12页";
        QTest::newRow("twice") << "&[Page]&[Page]" << "22";
        QTest::newRow("plain text") << "工程名称：城南" << "工程名称：城南";
        QTest::newRow("unknown name") << "&[Pag] &[page] &[Foo]" << "&[Pag] &[page] &[Foo]";
        // Only the second ampersand starts the placeholder, so the first stays as text and the
        // result is &12.
        QTest::newRow("ampersand before") << "&&[Pages]" << "&12";
        QTest::newRow("unfinished") << "A&[Page" << "A&[Page";
        QTest::newRow("date") << "&[Date]" << "2024-03-05";
        QTest::newRow("short date") << "&[ShortDate]" << locale.toString(moment.date(), QLocale::ShortFormat);
        QTest::newRow("long date") << "&[LongDate]" << locale.toString(moment.date(), QLocale::LongFormat);
        QTest::newRow("time") << "&[Time]" << locale.toString(moment.time(), QLocale::ShortFormat);
    }

    void replacesPlaceholders() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const QDateTime moment(QDate(2024, 3, 5), QTime(14, 7));
        QCOMPARE(bidsim::project::expandPlaceholders(text, 2, 12, moment), expected);
    }
};

BIDSIM_QTEST(PrintPlaceholdersTest)
#include "print_placeholders_test.moc"
