/*
 * Tests the settings dialog against a CONFIG.ini path inside a fresh temporary folder for each
 * test. The tests cover the defaults shown when no file exists, that OK writes the System
 * section's three keys, and that Cancel writes nothing. They also cover choosing a font through
 * the font dialog, the row-height lower bound of 12, and a failed write that reaches the caller.
 * Each test registers answers for modal dialogs before calling exec, which blocks; the callbacks
 * drive the shown dialog with simulated clicks, and nested answers handle the font dialog and
 * message box it opens in turn. fileLines reads the written file back and decodes it, so the
 * expectations can be written as Chinese text.
 */
#include <QFile>
#include <QFontDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "../gui_support/gui_test_support.h"
#include "../gui_support/qt_test_registry.h"
#include "app/option_dialog.h"
#include "storage/storage_error.h"
#include "storage/text_encoding.h"

using bidsim::app::OptionDialog;
using bidsim::testing::answerNextModal;

namespace {

// The settings file's lines, decoded from code page 936.
QStringList fileLines(const QString& path) {
    // A missing or unreadable file yields an empty list, so a comparison against expected lines
    // fails instead of throwing.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    const std::string text = bidsim::storage::gbkToUtf8(std::string_view(bytes.constData(), bytes.size()));
    // Splitting on an optional carriage return accepts CRLF or LF endings, and removing empty
    // strings drops the piece after the final newline.
    QStringList lines = QString::fromStdString(text).split(QRegularExpression(QStringLiteral("\r?\n")));
    lines.removeAll(QString());
    return lines;
}

// Clicks a button of the open settings dialog once it is up.
auto clickWhenShown(QPushButton* (OptionDialog::*button)() const) {
    // The returned handle's answered flag lets the test confirm afterwards that the dialog really
    // appeared and the button was clicked.
    return answerNextModal<OptionDialog>([button](OptionDialog* d) { QTest::mouseClick((d->*button)(), Qt::LeftButton); });
}

// Picks a font in the font dialog that the font button opens; answers where it opened.
QFont chooseFont(OptionDialog* dialog, const QFont& font) {
    QFont openedOn;
    // The settings dialog is passed as the parent so that the font dialog it opens is the one
    // answered.
    auto answer = answerNextModal<QFontDialog>(
        [&](QFontDialog* fonts) {
            openedOn = fonts->currentFont();
            fonts->setCurrentFont(font);
            fonts->accept();
        },
        dialog);
    QTest::mouseClick(dialog->fontButton(), Qt::LeftButton);
    // If no font dialog appeared, a default QFont is returned so that any later family or size
    // comparison fails visibly.
    return answer->answered ? openedOn : QFont();
}

}  // namespace

class OptionDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { bidsim::testing::useCjkFonts(); }

    void init() {
        // Replacing the folder for each test removes the previous one, so every test starts
        // without a settings file.
        dir_ = std::make_unique<QTemporaryDir>();
        ini_ = dir_->filePath(QStringLiteral("CONFIG.ini"));
    }

    void withoutFileShowsDefaultsAndCancelWritesNothing() {
        OptionDialog dialog(ini_);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("设置"));
        QCOMPARE(dialog.rowHeightField()->value(), 19);
        QCOMPARE(dialog.fontField()->text(), QStringLiteral("宋体"));
        QCOMPARE(dialog.sizeField()->text(), QStringLiteral("9"));
        QVERIFY(dialog.fontField()->isReadOnly());
        QVERIFY(dialog.sizeField()->isReadOnly());
        // The answer must be queued before exec, because exec does not return until the dialog
        // closes.
        auto answer = clickWhenShown(&OptionDialog::cancelButton);
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QVERIFY(answer->answered);
        QVERIFY(!QFile::exists(ini_));
    }

    void confirmingUnchangedWritesTheThreeKeys() {
        OptionDialog dialog(ini_);
        auto answer = clickWhenShown(&OptionDialog::okButton);
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QVERIFY(answer->answered);
        // The expected lines are the section header followed by RowHigh, FontName and FontSize, in
        // that order.
        QCOMPARE(fileLines(ini_), QStringList({"[System]", "RowHigh=19", "FontName=宋体", "FontSize=9"}));
    }

    void fontDialogOpensOnTheFaceShownAndKeepsItsName() {
        OptionDialog dialog(ini_);
        QFont openedOn;
        // The font dialog's answer is queued inside the settings dialog's callback, because the
        // font dialog can only open while the settings dialog is executing.
        auto answer = answerNextModal<OptionDialog>([&](OptionDialog* d) {
            auto fonts = answerNextModal<QFontDialog>(
                [&](QFontDialog* f) {
                    openedOn = f->currentFont();
                    f->accept();  // OK without a change
                },
                d);
            QTest::mouseClick(d->fontButton(), Qt::LeftButton);
            QVERIFY(fonts->answered);
            QTest::mouseClick(d->okButton(), Qt::LeftButton);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QVERIFY(answer->answered);
        // "宋体" is not installed here: the dialog opens on the face that draws it, plain, 9 points.
        QCOMPARE(openedOn.family(), QFontInfo(QFont(QStringLiteral("宋体"))).family());
        QCOMPARE(openedOn.pointSize(), 9);
        QVERIFY(!openedOn.bold());
        QVERIFY(!openedOn.italic());
        // Accepting the font dialog unchanged still stores 宋体, not the name of the face that was
        // actually drawn.
        QCOMPARE(fileLines(ini_), QStringList({"[System]", "RowHigh=19", "FontName=宋体", "FontSize=9"}));
    }

    void fontChosenThenCancelledWritesNothing() {
        OptionDialog dialog(ini_);
        const QFont chosen(QStringLiteral("Noto Sans CJK SC"), 14);
        auto answer = answerNextModal<OptionDialog>([&](OptionDialog* d) {
            chooseFont(d, chosen);
            // The fields update as soon as the font dialog closes, yet Cancel afterwards discards
            // them and no file is written.
            QCOMPARE(d->fontField()->text(), QStringLiteral("Noto Sans CJK SC"));
            QCOMPARE(d->sizeField()->text(), QStringLiteral("14"));
            QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QVERIFY(answer->answered);
        QVERIFY(!QFile::exists(ini_));
    }

    void confirmedChangesShowWhenReopened() {
        {
            OptionDialog dialog(ini_);
            QFont secondOpenedOn;
            auto answer = answerNextModal<OptionDialog>([&](OptionDialog* d) {
                chooseFont(d, QFont(QStringLiteral("Noto Sans CJK SC"), 12));
                // The font dialog opens again on its last choice, not on the fields.
                secondOpenedOn = chooseFont(d, QFont(QStringLiteral("Noto Serif CJK SC"), 16));
                d->rowHeightField()->setValue(24);
                QTest::mouseClick(d->okButton(), Qt::LeftButton);
            });
            QCOMPARE(dialog.exec(), int(QDialog::Accepted));
            QVERIFY(answer->answered);
            // The font dialog's second opening records the first choice (Sans, 12), while the
            // saved values come from the second choice (Serif, 16).
            QCOMPARE(secondOpenedOn.family(), QStringLiteral("Noto Sans CJK SC"));
            QCOMPARE(secondOpenedOn.pointSize(), 12);
        }
        OptionDialog reopened(ini_);
        QCOMPARE(reopened.rowHeightField()->value(), 24);
        QCOMPARE(reopened.fontField()->text(), QStringLiteral("Noto Serif CJK SC"));
        QCOMPARE(reopened.sizeField()->text(), QStringLiteral("16"));
    }

    void aRowHeightUnderTheSmallestReadableIsRefusedAndKeepsTheFocus() {
        // Typed as a user does; an emptied field counts as 0. Rows this low would
        // hide every bid after the next start.
        for (const QString& typed : {QString(), QStringLiteral("0"), QStringLiteral("-4"), QStringLiteral("11")}) {
            OptionDialog dialog(ini_);
            QString message;
            bool focusKept = false;
            bool stillOpen = false;
            auto answer = answerNextModal<OptionDialog>([&](OptionDialog* d) {
                d->rowHeightField()->setFocus();
                // Ctrl+A followed by Backspace clears the spin box, so the typed text replaces the
                // old value completely.
                QTest::keyClick(d->rowHeightField(), Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(d->rowHeightField(), Qt::Key_Backspace);
                QTest::keyClicks(d->rowHeightField(), typed);
                // The message box's answer is queued before OK is clicked and is parented to the
                // settings dialog that raises it.
                auto box = answerNextModal<QMessageBox>(
                    [&](QMessageBox* b) {
                        message = b->text();
                        b->button(QMessageBox::Ok)->click();
                    },
                    d);
                QTest::mouseClick(d->okButton(), Qt::LeftButton);
                // QTRY_VERIFY keeps processing events until the message box has been answered,
                // since the box may come up only after the click returns.
                QTRY_VERIFY(box->answered);
                // Visibility and focus are captured inside the callback, while the dialog is still
                // executing; once exec returns, the dialog is hidden anyway.
                stillOpen = d->isVisible();
                focusKept = d->focusWidget() == d->rowHeightField() ||
                            d->rowHeightField()->isAncestorOf(d->focusWidget());
                // Rejecting closes the dialog so that exec returns, and the test can then check
                // that nothing was written.
                d->reject();
            });
            QCOMPARE(dialog.exec(), int(QDialog::Rejected));
            QVERIFY(answer->answered);
            QCOMPARE(message, QStringLiteral("表格默认行高不能小于 12，否则表格中的文字无法看清。"));
            QVERIFY2(stillOpen, qPrintable(typed));
            QVERIFY2(focusKept, qPrintable(typed));
            QVERIFY(!QFile::exists(ini_));
        }
        // After the loop, 12 itself is accepted, so the lower bound is inclusive.
        OptionDialog dialog(ini_);
        auto answer = answerNextModal<OptionDialog>([](OptionDialog* d) {
            d->rowHeightField()->setValue(12);
            QTest::mouseClick(d->okButton(), Qt::LeftButton);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QVERIFY(fileLines(ini_).contains(QStringLiteral("RowHigh=12")));
    }

    void failedWriteReachesTheCallerAfterClosing() {
        // The parent folder is never created, so writing the file fails.
        const QString unwritable = dir_->filePath(QStringLiteral("missing-folder/CONFIG.ini"));
        OptionDialog dialog(unwritable);
        auto answer = clickWhenShown(&OptionDialog::okButton);
        // The exception escapes exec; the checks below show that the dialog had already closed
        // before the error reached the caller.
        QVERIFY_THROWS_EXCEPTION(bidsim::storage::StorageError, dialog.exec());
        QVERIFY(answer->answered);
        QVERIFY(!dialog.isVisible());
    }

private:
    // Held by pointer so that init can swap in a new temporary folder for each test.
    std::unique_ptr<QTemporaryDir> dir_;
    QString ini_;
};

BIDSIM_QTEST(OptionDialogTest)
#include "option_dialog_test.moc"
