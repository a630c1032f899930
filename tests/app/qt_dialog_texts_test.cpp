// Qt's own dialogs speak Chinese whatever the system's language: the file
// dialogs' list (kinds, sizes, dates) as well as their buttons.
#include <QAbstractItemView>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "../gui_support/modal_answers.h"
#include "../gui_support/qt_test_registry.h"
#include "app/command_set.h"
#include "app/dialog_folder.h"
#include "app/locale_setup.h"
#include "app/main_window.h"
#include "app_test_support.h"

using namespace bidsim;
using testing::ModalAnswers;

namespace {

// What the dialog's list shows for each entry: name → the row's texts.
QMap<QString, QStringList> listedEntries(QFileDialog& dialog) {
    // Detail mode is needed for the size, kind and date columns, and the list is found by Qt's own
    // object name for its view.
    dialog.setViewMode(QFileDialog::Detail);
    auto* view = dialog.findChild<QAbstractItemView*>(QStringLiteral("treeView"));
    // A missing view or model yields an empty map, which then fails the test's two-entry check.
    if (view == nullptr || view->model() == nullptr) return {};
    QMap<QString, QStringList> rows;
    // The file system model fills in its rows asynchronously, so the model is re-read after each
    // round of events until both entries appear or ten seconds pass.
    const QDeadlineTimer deadline(10000);
    while (rows.size() < 2 && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        rows.clear();
        const QAbstractItemModel& model = *view->model();
        for (int r = 0; r < model.rowCount(view->rootIndex()); ++r) {
            QStringList texts;
            for (int c = 0; c < model.columnCount(view->rootIndex()); ++c)
                texts << model.index(r, c, view->rootIndex()).data().toString();
            // Rows whose date column is still empty are skipped, because their details have not
            // been fetched yet; the rows are keyed by the name in column 0.
            if (!texts.value(3).isEmpty()) rows.insert(texts.front(), texts);
        }
    }
    return rows;
}

}  // namespace

class QtDialogTextsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { app::installQtTranslations(*QCoreApplication::instance()); }

    void fileDialogsListEntriesInChinese() {
        testing::ProgramDataFolder data;
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("二标段")));
        QFile file(folder.filePath(QStringLiteral("报价.qtd")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("12345");
        file.close();
        // Remembering this file's folder makes the open dialog list this folder, whose only
        // entries are the subfolder and the file.
        app::rememberDialogFolderOf(file.fileName());

        app::MainWindow window;
        ModalAnswers answers;
        QMap<QString, QStringList> rows;
        answers.then([&rows](QWidget* modal, ModalAnswers& self) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            // Any modal other than a file dialog is reported as unexpected.
            if (!dialog) return self.unexpected(modal);
            rows = listedEntries(*dialog);
            dialog->reject();
        });
        testing::trigger(window, app::CommandId::OpenProject);
        QVERIFY(answers.allAnswered());

        QCOMPARE(rows.size(), 2);
        // Columns: name, size, kind, date.
        QCOMPARE(rows[QStringLiteral("二标段")].value(2), QStringLiteral("文件夹"));
        const QStringList fileRow = rows[QStringLiteral("报价.qtd")];
        QCOMPARE(fileRow.value(1), QStringLiteral("5 字节"));
        const QDateTime modified = QFileInfo(file.fileName()).lastModified();
        // The date is expected in the short format of the Chinese locale for China, taken from the
        // file's modification time.
        QCOMPARE(fileRow.value(3), QLocale(QLocale::Chinese, QLocale::China).toString(modified, QLocale::ShortFormat));
        static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
        for (const QStringList& row : std::as_const(rows)) {
            // Column 0 holds the names and is skipped; any Latin letter in the other columns fails
            // the test and prints the whole row.
            for (int c = 1; c < row.size(); ++c) QVERIFY2(!row[c].contains(latin), qPrintable(row.join(u'|')));
        }
    }
};

BIDSIM_QTEST(QtDialogTextsTest)
#include "qt_dialog_texts_test.moc"
