/*
 * Tests the bidder registry dialog by driving it while it runs modally. answerNextModal registers
 * a handler for the next modal window of a type. The helpers use it to answer the name input box
 * or the delete question and to close the dialog with its own close button. init gives each test a
 * fresh temporary folder, so the registry file starts absent. The cases cover the header-only
 * registry written on close, adding, renaming and deleting firms, selecting in Select mode, a
 * damaged or unreadable file, column widths and a save that fails after closing.
 */
#include <QAbstractButton>
#include <QFile>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

#include "../gui_support/gui_test_support.h"
#include "../gui_support/qt_test_registry.h"
#include "app/bid_unit_dialog.h"
#include "project/grid_view.h"
#include "project/std_text.h"
#include "storage/grid_stream.h"
#include "storage/storage_error.h"

using bidsim::app::BidUnitDialog;
using bidsim::testing::answerNextModal;
using bidsim::testing::ModalAnswer;

namespace {

// Runs the dialog modally, drives it with `steps` and closes it with its own
// close button; answers whether the steps ran.
bool runDialog(BidUnitDialog& dialog, const std::function<void(BidUnitDialog*)>& steps) {
    // The handler is set up before exec, because exec blocks until the dialog closes; the steps
    // run while it is shown, and the close button ends exec.
    auto answer = answerNextModal<BidUnitDialog>([&](BidUnitDialog* d) {
        steps(d);
        QTest::mouseClick(d->closeButton(), Qt::LeftButton);
    });
    dialog.exec();
    return answer->answered;
}

// Presses `button`, answering the name input box with `text` (OK) or Cancel.
std::shared_ptr<ModalAnswer> pressAnswering(BidUnitDialog* d, QPushButton* button, const QString& text, bool ok,
                                            QString* shownInitial = nullptr) {
    auto answer = answerNextModal<QInputDialog>(
        [=](QInputDialog* input) {
            // An input box with another title or label is rejected without typing, so a wrong box
            // changes no firm and the test fails on its comparisons.
            if (input->windowTitle() != QStringLiteral("投标单位") ||
                input->labelText() != QStringLiteral("请输入新“投标单位名称”"))
                return input->reject();
            // Captures the text the box was opened with before the answer overwrites it, which
            // shows whether modify prefilled the current name.
            if (shownInitial) *shownInitial = input->textValue();
            input->setTextValue(text);
            ok ? input->accept() : input->reject();
        },
        d);
    // The handler must exist before the click, because the click is what opens the input box.
    QTest::mouseClick(button, Qt::LeftButton);
    return answer;
}

// Presses delete and answers its question with `button`.
std::shared_ptr<ModalAnswer> deleteAnswering(BidUnitDialog* d, QMessageBox::StandardButton button, QString* text) {
    auto answer = answerNextModal<QMessageBox>(
        [=](QMessageBox* box) {
            *text = box->text();
            box->button(button)->click();
        },
        d);
    // The delete question opens from the delete button, so its handler too is registered first;
    // text receives the question shown.
    QTest::mouseClick(d->deleteButton(), Qt::LeftButton);
    return answer;
}

// Row 0 is the header, so names start at row 1 and are read from column 1.
QStringList firms(const bidsim::grid::Grid& registry) {
    QStringList names;
    for (int row = 1; row < registry.rowCount(); ++row) names << bidsim::project::fromStd(registry.text(1, row));
    return names;
}

QStringList firmsInFile(const QString& path) {
    bidsim::grid::Grid grid;
    bidsim::storage::loadGridFromFile(grid, path.toStdString());
    return firms(grid);
}

}  // namespace

class BidUnitDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { bidsim::testing::useCjkFonts(); }

    void init() {
        // A new folder per test; the registry path in it is only a name and no file exists yet.
        dir_ = std::make_unique<QTemporaryDir>();
        path_ = dir_->filePath(QStringLiteral("BidUnit.but"));
    }

    // An empty start writes nothing until the close, and then writes only the header row with
    // widths 30 and 200; in the default mode the select button is hidden.
    void withoutFileClosingCreatesHeaderOnlyRegistry() {
        BidUnitDialog dialog(path_);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("投标单位信息"));
        QVERIFY(dialog.selectButton()->isHidden());
        QVERIFY(!QFile::exists(path_));  // nothing written before the close
        QVERIFY(runDialog(dialog, [](BidUnitDialog*) {}));

        bidsim::grid::Grid saved;
        bidsim::storage::loadGridFromFile(saved, path_.toStdString());
        QCOMPARE(saved.rowCount(), 1);
        QCOMPARE(saved.text(0, 0), std::string("序号"));
        QCOMPARE(saved.text(1, 0), std::string("投标单位"));
        QCOMPARE(saved.colWidth(0), 30);
        QCOMPARE(saved.colWidth(1), 200);
    }

    // Blank-only and empty answers add no firm, while blanks around a name are kept as typed;
    // Cancel adds nothing.
    void newStoresNamesAsTypedAndIgnoresBlankAnswers_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("name") << "城南建设有限公司" << true << QStringList{"城南建设有限公司"};
        QTest::newRow("blanks kept around a name") << "  宏达建筑 " << true << QStringList{"  宏达建筑 "};
        QTest::newRow("blanks only") << "   " << true << QStringList{};
        QTest::newRow("empty") << "" << true << QStringList{};
        QTest::newRow("cancel") << "远大建设" << false << QStringList{};
    }

    void newStoresNamesAsTypedAndIgnoresBlankAnswers() {
        QFETCH(QString, typed);
        QFETCH(bool, ok);
        QFETCH(QStringList, expected);
        BidUnitDialog dialog(path_);
        std::shared_ptr<ModalAnswer> input;
        QVERIFY(runDialog(dialog, [&](BidUnitDialog* d) { input = pressAnswering(d, d->newButton(), typed, ok); }));
        QVERIFY(input->answered);
        QCOMPARE(firms(dialog.registry()), expected);
        // The file matching the dialog's registry after exec shows the registry is saved when the
        // dialog closes.
        QCOMPARE(firmsInFile(path_), expected);  // saved on close
    }

    void modifyChangesOnlyOnADifferentAnswer_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("expected");
        QTest::newRow("new name") << "乙公司" << true << "乙公司";
        QTest::newRow("cancel") << "乙公司" << false << "甲公司";
        QTest::newRow("same text") << "甲公司" << true << "甲公司";
        QTest::newRow("empty empties the name") << "" << true << "";
    }

    // The first dialog adds 甲公司 and is destroyed, so the second one reads the saved file; an
    // answer equal to the current name changes nothing, and an empty answer empties the name but
    // keeps its row.
    void modifyChangesOnlyOnADifferentAnswer() {
        QFETCH(QString, typed);
        QFETCH(bool, ok);
        QFETCH(QString, expected);
        {
            BidUnitDialog dialog(path_);
            QVERIFY(runDialog(dialog, [](BidUnitDialog* d) { pressAnswering(d, d->newButton(), "甲公司", true); }));
        }
        BidUnitDialog dialog(path_);  // loaded on open
        QCOMPARE(firms(dialog.registry()), QStringList{"甲公司"});
        QString initial;
        std::shared_ptr<ModalAnswer> input;
        QVERIFY(runDialog(dialog, [&](BidUnitDialog* d) {
            input = pressAnswering(d, d->modifyButton(), typed, ok, &initial);
        }));
        QVERIFY(input->answered);
        QCOMPARE(initial, QStringLiteral("甲公司"));
        QCOMPARE(firms(dialog.registry()), QStringList{expected});
        // Renaming touches only the firm's row, never the header cell.
        QCOMPARE(dialog.registry().text(1, 0), std::string("投标单位"));
    }

    void deleteAsksAndRemovesOnlyOnYes() {
        BidUnitDialog dialog(path_);
        QString question;
        QVERIFY(runDialog(dialog, [&](BidUnitDialog* d) {
            for (const char* name : {"甲", "乙", "丙"}) pressAnswering(d, d->newButton(), name, true);
            // After the three additions the current row is the first firm, so the delete acts on
            // 甲; answering No keeps all three.
            QCOMPARE(d->registry().currentRow(), 1);
            QVERIFY(deleteAnswering(d, QMessageBox::No, &question)->answered);
            QCOMPARE(firms(d->registry()), QStringList({"甲", "乙", "丙"}));
            QVERIFY(deleteAnswering(d, QMessageBox::Yes, &question)->answered);
        }));
        QCOMPARE(question, QStringLiteral("是否真的删除此投标单位吗？"));
        QCOMPARE(firms(dialog.registry()), QStringList({"乙", "丙"}));
        QCOMPARE(firmsInFile(path_), QStringList({"乙", "丙"}));
    }

    // With only the header left, modify and delete open no box at all, so the catch-all QDialog
    // handler must never run.
    void headerRowIsNeverEditedOrDeleted() {
        BidUnitDialog dialog(path_);
        std::shared_ptr<ModalAnswer> stray;
        QString question;
        QVERIFY(runDialog(dialog, [&](BidUnitDialog* d) {
            pressAnswering(d, d->newButton(), "甲", true);
            QVERIFY(deleteAnswering(d, QMessageBox::Yes, &question)->answered);
            // Only the header row is left: modify and delete have nothing to act on.
            stray = answerNextModal<QDialog>([](QDialog* any) { any->reject(); }, d);
            QTest::mouseClick(d->modifyButton(), Qt::LeftButton);
            QTest::mouseClick(d->deleteButton(), Qt::LeftButton);
            QVERIFY(!stray->answered);
            // Marks the unused handler cancelled so it does not answer a later modal window.
            stray->cancelled = true;
        }));
        QCOMPARE(dialog.registry().rowCount(), 1);
        QCOMPARE(dialog.registry().text(0, 0), std::string("序号"));
        QCOMPARE(dialog.registry().text(1, 0), std::string("投标单位"));
    }

    void selectHandsOverTheCurrentFirmEachTime() {
        {
            BidUnitDialog dialog(path_);
            QVERIFY(runDialog(dialog, [](BidUnitDialog* d) {
                pressAnswering(d, d->newButton(), "甲公司", true);
                pressAnswering(d, d->newButton(), "乙公司", true);
            }));
        }
        // Select mode shows the select button; the arrow key moves from the first firm to the
        // second, and each press of select sends the current firm again without closing the
        // dialog.
        BidUnitDialog dialog(path_, BidUnitDialog::Mode::Select);
        QSignalSpy selected(&dialog, &BidUnitDialog::firmSelected);
        bool stayedOpen = false;
        QVERIFY(runDialog(dialog, [&](BidUnitDialog* d) {
            QVERIFY(!d->selectButton()->isHidden());
            d->firmView()->setFocus();
            QTest::keyClick(d->firmView(), Qt::Key_Down);
            QTest::mouseClick(d->selectButton(), Qt::LeftButton);
            QTest::mouseClick(d->selectButton(), Qt::LeftButton);
            stayedOpen = d->isVisible();
        }));
        QVERIFY(stayedOpen);
        QCOMPARE(selected.count(), 2);
        QCOMPARE(selected.at(0).at(0).toString(), QStringLiteral("乙公司"));
        QCOMPARE(selected.at(1).at(0).toString(), QStringLiteral("乙公司"));
    }

    // With no firm to choose, select shows a notice and sends no firmSelected signal.
    void selectOnEmptyRegistrySaysSo() {
        BidUnitDialog dialog(path_, BidUnitDialog::Mode::Select);
        QSignalSpy selected(&dialog, &BidUnitDialog::firmSelected);
        QString notice;
        QVERIFY(runDialog(dialog, [&](BidUnitDialog* d) {
            auto box = answerNextModal<QMessageBox>(
                [&](QMessageBox* b) {
                    notice = b->text();
                    b->button(QMessageBox::Ok)->click();
                },
                d);
            QTest::mouseClick(d->selectButton(), Qt::LeftButton);
            QVERIFY(box->answered);
        }));
        QCOMPARE(notice, QStringLiteral("对不起，没有可以选择的\"投标单位\",请先增加投标单位."));
        QCOMPARE(selected.count(), 0);
    }

    void unreadableFileIsReportedAndKept() {
        QFile file(path_);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a grid stream");
        file.close();
        // The offer to start empty, refused: the error names the file, which stays as it was.
        QString offer;
        // No parent is given because the offer appears inside the constructor, before the dialog
        // exists.
        auto refused = answerNextModal<QMessageBox>([&](QMessageBox* box) {
            offer = box->text();
            box->button(QMessageBox::No)->click();
        });
        // Refusing the offer makes the constructor throw StorageError naming the file's absolute
        // path, and the file is left byte for byte as it was.
        try {
            BidUnitDialog dialog(path_);
            QFAIL("a damaged registry refused to be replaced opens no dialog");
        } catch (const bidsim::storage::StorageError& error) {
            QVERIFY(QString::fromUtf8(error.what()).contains(QFileInfo(path_).absoluteFilePath()));
            QVERIFY(QString::fromUtf8(error.what()).contains(QStringLiteral("读取记录失败. 文件无效")));
        }
        QVERIFY(refused->answered);
        QVERIFY(offer.contains(QFileInfo(path_).absoluteFilePath()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("not a grid stream"));
    }

    void aDamagedFileCanBeKeptBesideAnEmptyRegistry() {
        QFile file(path_);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a grid stream");
        file.close();
        // Accepting the offer starts a header-only registry, while the damaged file is kept beside
        // it under a name beginning BidUnit.but.damaged-.
        auto accepted = answerNextModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
        BidUnitDialog dialog(path_);
        QVERIFY(accepted->answered);
        QCOMPARE(dialog.registry().rowCount(), 1);
        QVERIFY(runDialog(dialog, [&](BidUnitDialog* d) { pressAnswering(d, d->newButton(), QStringLiteral("新单位"), true); }));
        QCOMPARE(firmsInFile(path_), QStringList{QStringLiteral("新单位")});
        const QStringList kept = QDir(dir_->path()).entryList({QStringLiteral("BidUnit.but.damaged-*")});
        QCOMPARE(kept.size(), 1);
        QFile keptFile(dir_->filePath(kept[0]));
        QVERIFY(keptFile.open(QIODevice::ReadOnly));
        QCOMPARE(keptFile.readAll(), QByteArray("not a grid stream"));
    }

    void theFirmColumnTakesTheRoomLeftAndKeepsItsStoredWidth() {
        BidUnitDialog dialog(path_);
        int shown = 0;
        int room = -1;
        QVERIFY(runDialog(dialog, [&](BidUnitDialog* d) {
            auto* view = d->findChild<bidsim::project::GridView*>(QStringLiteral("GridUnit"));
            // The shown columns fill the viewport exactly, yet the saved width of the firm column
            // stays 200, so the stretch on screen is not written back.
            for (int section = 0; section < view->model()->columnCount(); ++section) shown += view->columnWidth(section);
            room = view->viewport()->width();
        }));
        QCOMPARE(shown, room);
        bidsim::grid::Grid saved;
        bidsim::storage::loadGridFromFile(saved, path_.toStdString());
        QCOMPARE(saved.colWidth(1), 200);
    }

    void failedSaveReachesTheCallerAfterClosing() {
        // The folder does not exist, so the save on close fails; the error leaves exec as
        // StorageError after the dialog has already closed.
        BidUnitDialog dialog(dir_->filePath(QStringLiteral("missing-folder/BidUnit.but")));
        bool ran = false;
        auto answer = answerNextModal<BidUnitDialog>([&](BidUnitDialog* d) {
            ran = true;
            QTest::mouseClick(d->closeButton(), Qt::LeftButton);
        });
        QVERIFY_THROWS_EXCEPTION(bidsim::storage::StorageError, dialog.exec());
        QVERIFY(ran && answer->answered);
        QVERIFY(!dialog.isVisible());
    }

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString path_;
};

BIDSIM_QTEST(BidUnitDialogTest)
#include "bid_unit_dialog_test.moc"
