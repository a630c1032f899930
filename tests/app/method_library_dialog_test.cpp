// The evaluation methods dialog of 数据维护, driven as a user does: copy a
// shipped method, edit a default and a formula line, see faults in the steps
// named by line and column, save, import a hand-written file, delete.
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTextBlock>
#include <QTreeWidget>
#include <QtTest>

#include <functional>

#include "../gui_support/gui_test_support.h"
#include "../gui_support/qt_test_registry.h"
#include "app/main_window.h"
#include "app/method_edit_dialog.h"
#include "app/dialog_folder.h"
#include "app/method_library_dialog.h"
#include "app_test_support.h"
#include "evaluation/method/method_catalog.h"
#include "storage/method_folders.h"
#include "storage/user_methods.h"

using bidsim::app::MethodEditDialog;
using bidsim::app::MethodLibraryDialog;
using bidsim::testing::answerNextModal;
using bidsim::testing::ModalAnswer;

namespace {

// A method file written with python's json module.
QString handWrittenFile() {
    // The folder comes from the BIDSIM_TEST_DATA_DIR environment variable, so the tests that
    // import this file need it set to the folder holding the sample methods.
    return QString::fromLocal8Bit(qgetenv("BIDSIM_TEST_DATA_DIR")) + QStringLiteral("/methods/band-mean.json");
}

// What a message box said.
struct Said {
    // The text of the box that opened, or "(no message)" when no box came up.
    QString text;
    // Stays NoIcon when no box opened, so a check on the icon fails as well.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Clicks `button` of `owner`, answering the message box it opens with `answer`.
Said clickAnswering(QWidget* owner, QPushButton* button, QMessageBox::StandardButton answer = QMessageBox::Ok) {
    // Only filled in if the handler below runs.
    Said said;
    // The handler has to be registered before the click: the message box runs modally inside the
    // mouse click, so the click does not return until the handler has answered it.
    auto shown = answerNextModal<QMessageBox>(
        [&](QMessageBox* box) {
            said = {box->text(), box->icon()};
            box->button(answer)->click();
        },
        owner);
    QTest::mouseClick(button, Qt::LeftButton);
    // With no box shown, the text is set to a marker rather than left empty, so a failed
    // comparison shows that nothing was said.
    if (!shown->answered) said.text = QStringLiteral("(no message)");
    return said;
}

// Clicks import and chooses `path` in the file dialog.
std::shared_ptr<ModalAnswer> chooseImport(MethodLibraryDialog* d, const QString& path) {
    // Only registers the answer; the caller must click import afterwards, either directly or
    // through clickAnswering when a message box follows the file dialog.
    return answerNextModal<QFileDialog>(
        [path](QFileDialog* files) {
            // Typing into the dialog's own file name field covers the non-native dialog;
            // selectFile is the fallback when that field is not found.
            if (auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name->setText(path);
            else files->selectFile(path);
            static_cast<QDialog*>(files)->accept();
        },
        d);
}

// A linear scan over the name column that returns -1 when no row has the name, so callers check
// the result before indexing the table.
int parameterRow(MethodEditDialog* f, const QString& name) {
    for (int row = 0; row < f->parameterTable()->rowCount(); ++row)
        if (f->parameterTable()->item(row, MethodEditDialog::NameColumn)->text() == name) return row;
    return -1;
}

// Where a user method with this id is stored, used to check whether a save, import or delete
// reached the disk.
QString methodFile(const QString& id) {
    return QString::fromStdString(bidsim::storage::userMethodFolder()) + "/" + id + ".json";
}

// Gives an empty array when the file cannot be opened.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs the dialog modally and drives it with `steps`; answers whether they ran.
bool runDialog(MethodLibraryDialog& dialog, const std::function<void(MethodLibraryDialog*)>& steps) {
    // Registered before exec, because exec blocks until the handler has closed the dialog.
    auto answer = answerNextModal<MethodLibraryDialog>([&](MethodLibraryDialog* d) {
        steps(d);
        // Close is clicked after the steps even when a failed check inside `steps` has returned
        // early from that lambda, so exec always returns.
        QTest::mouseClick(d->closeButton(), Qt::LeftButton);
    });
    dialog.exec();
    // False when the dialog never showed up, which lets each test QVERIFY the whole run.
    return answer->answered;
}

}  // namespace

class MethodLibraryDialogTest : public QObject {
    Q_OBJECT

private slots:
    // Chinese captions are compared throughout, so fonts that can show them are set up once for
    // all tests.
    void initTestCase() { bidsim::testing::useCjkFonts(); }
    // Runs before each test; a fresh program data folder keeps user methods from one test out of
    // the next, which the shipped-methods test relies on when it finds no user folder.
    void init() { data_ = std::make_unique<bidsim::testing::ProgramDataFolder>(); }

    // Opens the dialog from the main window's command, not directly, so it is also checked that
    // the menu command shows it.
    void copyEditCheckSaveAndDeleteFromTheMenu() {
        bidsim::app::MainWindow window;
        bool ran = false;
        int changes = 0;
        const auto drive = [&](MethodLibraryDialog* d) {
            // The spy lives inside the handler because the dialog only exists while the command
            // runs; its count is copied out to `changes` before the handler ends.
            QSignalSpy changed(d, &MethodLibraryDialog::methodsChanged);
            QCOMPARE(d->methodList()->topLevelItem(0)->text(1), QStringLiteral("standard"));
            QVERIFY(d->selectMethod(QStringLiteral("trimmed-mean")));
            // A shipped method shows as built-in, and its edit button offers to view rather than
            // edit.
            QCOMPARE(d->methodList()->currentItem()->text(2), QStringLiteral("内置"));
            QCOMPARE(d->editButton()->text(), QStringLiteral("查看(&E)..."));
            QVERIFY(!d->deleteButton()->isEnabled());

            Said badDefault, badSyntax, badStep, passed;
            QPoint syntaxCursor;
            QString askedName;
            // Both answers are registered before the copy click: the name prompt comes first, then
            // the edit form, each the next modal of its type over `d`.
            auto name = answerNextModal<QInputDialog>(
                [&](QInputDialog* input) {
                    // The name the dialog proposes for the copy, checked afterwards against the
                    // shipped name with the copy suffix.
                    askedName = input->textValue();
                    input->setTextValue(QStringLiteral("我的去高去低法"));
                    input->accept();
                },
                d);
            auto form = answerNextModal<MethodEditDialog>(
                [&](MethodEditDialog* f) {
                    QVERIFY(!f->isReadOnly());
                    QCOMPARE(f->nameField()->text(), QStringLiteral("我的去高去低法"));
                    const int k = parameterRow(f, QStringLiteral("K"));
                    QVERIFY(k >= 0);
                    QTableWidgetItem* value = f->parameterTable()->item(k, MethodEditDialog::DefaultColumn);
                    QCOMPARE(value->text(), QStringLiteral("1"));
                    // An unreadable default must block the save with a warning that names the
                    // parameter by its caption, not by K.
                    value->setText(QStringLiteral("abc"));
                    badDefault = clickAnswering(f, f->saveButton());
                    // The valid value is put back before the step edits, so the later checks only
                    // find faults in the steps.
                    value->setText(QStringLiteral("0.95"));
                    QStringList formula = f->formulaField()->toPlainText().split('\n');
                    formula[1] = QStringLiteral("D = A × K（K 取 0.95）");
                    f->formulaField()->setPlainText(formula.join('\n'));

                    const QString steps = f->stepsEditor()->toPlainText();
                    QStringList lines = steps.split('\n');
                    lines[1].chop(1);  // the comma after the first step
                    f->stepsEditor()->setPlainText(lines.join('\n'));
                    badSyntax = clickAnswering(f, f->checkButton());
                    // x holds the column within the block and y holds the block number, which
                    // matches QPoint(2, 2) in the check.
                    syntaxCursor = {f->stepsEditor()->textCursor().positionInBlock(),
                                    f->stepsEditor()->textCursor().blockNumber()};
                    QString unknownRule = steps;
                    // An unknown rule in the third step is reported by its editor line (4), its
                    // step number (3) and its path steps[2].rule, which counts from zero.
                    unknownRule.replace(QStringLiteral("\"rule\": \"mean\""), QStringLiteral("\"rule\": \"middle\""));
                    f->stepsEditor()->setPlainText(unknownRule);
                    badStep = clickAnswering(f, f->checkButton());
                    // The shipped steps are restored so the check passes and the saved copy keeps
                    // the same number of steps as the original.
                    f->stepsEditor()->setPlainText(steps);
                    passed = clickAnswering(f, f->checkButton());
                    // Saving closes the form, which ends this handler's modal.
                    QTest::mouseClick(f->saveButton(), Qt::LeftButton);
                },
                d);
            // The copy is written before its form opens, with the shipped default.
            QTest::mouseClick(d->copyButton(), Qt::LeftButton);
            QVERIFY(name->answered && form->answered);
            QCOMPARE(askedName, QStringLiteral("去高去低算术平均×K（副本）"));
            QVERIFY(badDefault.text.contains(QStringLiteral("参数“下浮系数K”的默认值“abc”无法读取")));
            QCOMPARE(badDefault.icon, QMessageBox::Warning);
            QCOMPARE(badSyntax.text, QStringLiteral("计算步骤第 3 行、第 3 列有误：不是有效的 JSON 文本。"));
            QCOMPARE(syntaxCursor, QPoint(2, 2));  // the cursor stands at the fault
            QVERIFY2(badStep.text.contains(QStringLiteral("计算步骤第 4 行，第 3 步")), qPrintable(badStep.text));
            QVERIFY2(badStep.text.contains(QStringLiteral("steps[2].rule")) && badStep.text.contains(QStringLiteral("middle")) &&
                         badStep.text.contains(QStringLiteral("不是 mean")),
                     qPrintable(badStep.text));
            QCOMPARE(passed.text, QStringLiteral("检查通过：这个评标办法可以使用。"));
            QCOMPARE(passed.icon, QMessageBox::Information);

            // Saved and listed as the user's own, with the edited default and formula line.
            const QString id = QStringLiteral("trimmed-mean-copy");
            QCOMPARE(d->methodList()->currentItem()->text(1), id);
            QCOMPARE(d->methodList()->currentItem()->text(2), QStringLiteral("自定义"));
            QCOMPARE(d->editButton()->text(), QStringLiteral("编辑(&E)..."));
            const bidsim::evaluation::MethodCatalog catalog = bidsim::storage::loadMethodCatalog();
            const bidsim::evaluation::MethodEntry* entry = catalog.find(id.toStdString());
            QVERIFY(entry != nullptr);
            QCOMPARE(entry->origin, bidsim::evaluation::MethodOrigin::User);
            QCOMPARE(QString::fromStdString(entry->program->name), QStringLiteral("我的去高去低法"));
            const auto& program = *entry->program;
            // The index is cast straight to size_t; the form already showed a K row, so the index
            // is expected to be valid here.
            QCOMPARE(program.parameters[static_cast<std::size_t>(program.parameterIndex("K"))].defaultValue, 0.95);
            QCOMPARE(QString::fromStdString(program.formula[1]), QStringLiteral("D = A × K（K 取 0.95）"));
            QCOMPARE(program.steps.size(), catalog.find("trimmed-mean")->program->steps.size());

            // Deleted only when the question is answered yes.
            const Said kept = clickAnswering(d, d->deleteButton(), QMessageBox::No);
            QCOMPARE(kept.text, QStringLiteral("确定要删除评标办法“我的去高去低法”吗？删除后无法恢复。"));
            QVERIFY(QFile::exists(methodFile(id)));
            clickAnswering(d, d->deleteButton(), QMessageBox::Yes);
            QVERIFY(!QFile::exists(methodFile(id)));
            QVERIFY(!d->selectMethod(id));
            // Read here because the spy is destroyed when this lambda ends.
            changes = static_cast<int>(changed.count());
            ran = true;
        };
        auto library = answerNextModal<MethodLibraryDialog>([&](MethodLibraryDialog* d) {
            drive(d);  // a failed check inside returns early: the dialog is closed all the same
            QTest::mouseClick(d->closeButton(), Qt::LeftButton);
        });
        bidsim::testing::trigger(window, bidsim::app::CommandId::MethodLibrary);
        QVERIFY(library->answered);
        QVERIFY(ran);
        QCOMPARE(changes, 3);  // the copy, its saved edit, the deletion
        // The deletion must also reach the catalog that storage loads from disk.
        QVERIFY(bidsim::storage::loadMethodCatalog().find("trimmed-mean-copy") == nullptr);
    }

    void shippedMethodsOpenOnlyToBeViewed() {
        MethodLibraryDialog dialog;
        // Run once for each of two shipped methods.
        QVERIFY(runDialog(dialog, [](MethodLibraryDialog* d) {
            for (const char* id : {"standard", "group-median"}) {
                QVERIFY(d->selectMethod(QString::fromLatin1(id)));
                QVERIFY(!d->deleteButton()->isEnabled());
                bool viewed = false;
                auto form = answerNextModal<MethodEditDialog>(
                    [&](MethodEditDialog* f) {
                        // All the read-only signs are folded into one bool, since a QVERIFY inside
                        // this nested lambda would only return from the lambda.
                        viewed = f->isReadOnly() && f->saveButton()->isHidden() && f->checkButton()->isHidden() &&
                                 f->stepsEditor()->isReadOnly() && f->nameField()->isReadOnly() &&
                                 f->parameterTable()->editTriggers() == QAbstractItemView::NoEditTriggers &&
                                 !f->stepsEditor()->toPlainText().isEmpty();
                        QTest::mouseClick(f->closeButton(), Qt::LeftButton);
                    },
                    d);
                QTest::mouseClick(d->editButton(), Qt::LeftButton);
                QVERIFY2(form->answered && viewed, id);
            }
        }));
        // Viewing shipped methods must not create the user method folder.
        QVERIFY(!QFile::exists(QString::fromStdString(bidsim::storage::userMethodFolder())));
    }

    void aHandWrittenFileImportsAndAgainOnlyAsACopy() {
        MethodLibraryDialog dialog;
        // Created before exec, since the dialog is constructed directly, so one spy sees both
        // imports.
        QSignalSpy changed(&dialog, &MethodLibraryDialog::methodsChanged);
        Said question;
        QVERIFY(runDialog(dialog, [&](MethodLibraryDialog* d) {
            auto first = chooseImport(d, handWrittenFile());
            QTest::mouseClick(d->importButton(), Qt::LeftButton);
            QVERIFY(first->answered);
            QCOMPARE(d->methodList()->currentItem()->text(1), QStringLiteral("band-mean"));
            QCOMPARE(d->methodList()->currentItem()->text(0), QStringLiteral("区间平均×K（自编）"));
            // An imported method counts as the user's own, so it can be deleted.
            QVERIFY(d->deleteButton()->isEnabled());
            auto second = chooseImport(d, handWrittenFile());
            // A second import of the same id asks first; Yes stores it under the id with "-copy"
            // and the name with "（副本）".
            question = clickAnswering(d, d->importButton(), QMessageBox::Yes);
            QVERIFY(second->answered);
            QCOMPARE(d->methodList()->currentItem()->text(1), QStringLiteral("band-mean-copy"));
        }));
        QCOMPARE(question.text, QStringLiteral("文件中办法的标识“band-mean”已被“区间平均×K（自编）”使用。\n"
                                               "是否以新的标识“band-mean-copy”导入为“区间平均×K（自编）（副本）”？"));
        // An import keeps the file byte for byte rather than rewriting it.
        QCOMPARE(fileBytes(methodFile(QStringLiteral("band-mean"))), fileBytes(handWrittenFile()));  // as the user wrote it
        const bidsim::evaluation::MethodCatalog catalog = bidsim::storage::loadMethodCatalog();
        QVERIFY(catalog.find("band-mean-copy") != nullptr);
        QCOMPARE(QString::fromStdString(catalog.find("band-mean-copy")->program->name),
                 QStringLiteral("区间平均×K（自编）（副本）"));
        // One change for each import.
        QCOMPARE(changed.count(), 2);
    }

    void theImportStartsWhereTheLastMethodCameFrom() {
        // The projects' folder, as opening a project leaves it.
        QTemporaryDir projects;
        // Takes a file path and remembers the folder it lies in, as opening that project would.
        bidsim::app::rememberDialogFolderOf(QDir(projects.path()).filePath(QStringLiteral("工程.qtd")));
        MethodLibraryDialog dialog;
        QString firstFolder;
        QString nextFolder;
        QVERIFY(runDialog(dialog, [&](MethodLibraryDialog* d) {
            auto first = answerNextModal<QFileDialog>(
                [&](QFileDialog* files) {
                    // The first import starts in the remembered project folder.
                    firstFolder = files->directory().absolutePath();
                    files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(handWrittenFile());
                    static_cast<QDialog*>(files)->accept();
                },
                d);
            QTest::mouseClick(d->importButton(), Qt::LeftButton);
            QVERIFY(first->answered);
            auto next = answerNextModal<QFileDialog>(
                [&](QFileDialog* files) {
                    // The next import starts where the last imported file came from; reject
                    // cancels it without importing anything.
                    nextFolder = files->directory().absolutePath();
                    files->reject();
                },
                d);
            QTest::mouseClick(d->importButton(), Qt::LeftButton);
            QVERIFY(next->answered);
        }));
        QCOMPARE(firstFolder, QDir(projects.path()).absolutePath());
        QCOMPARE(nextFolder, QFileInfo(handWrittenFile()).absolutePath());
        // The other dialogs keep the projects' folder.
        QCOMPARE(bidsim::app::dialogStartFolder(), projects.path());
    }

    void aWordDefaultIsChosenFromTheParametersWords() {
        const QString source =
            QString::fromLocal8Bit(qgetenv("BIDSIM_TEST_DATA_DIR")) + QStringLiteral("/methods/central-average.json");
        // Imported through storage directly, so the dialog already lists it when it opens.
        bidsim::storage::importUserMethod(source.toStdString());
        MethodLibraryDialog dialog;
        QStringList offered;
        QVERIFY(runDialog(dialog, [&](MethodLibraryDialog* d) {
            QVERIFY(d->selectMethod(QStringLiteral("central-average")));
            auto form = answerNextModal<MethodEditDialog>(
                [&](MethodEditDialog* f) {
                    const int row = parameterRow(f, QStringLiteral("percentStep"));
                    auto* words = qobject_cast<QComboBox*>(
                        f->parameterTable()->cellWidget(row, MethodEditDialog::DefaultColumn));
                    // When no combo box is shown for this parameter, `offered` stays empty and the
                    // comparison below fails.
                    if (words != nullptr) {
                        for (int i = 0; i < words->count(); ++i) offered << words->itemText(i);
                        // The current choice is appended after the items: two items followed by
                        // the current text, which is 向上取整.
                        offered << words->currentText();
                        words->setCurrentText(QStringLiteral("不取整"));
                    }
                    QTest::mouseClick(f->saveButton(), Qt::LeftButton);
                },
                d);
            QTest::mouseClick(d->editButton(), Qt::LeftButton);
            QVERIFY(form->answered);
        }));
        QCOMPARE(offered, (QStringList{"向上取整", "不取整", "向上取整"}));  // the words by their captions
        const bidsim::evaluation::MethodCatalog catalog = bidsim::storage::loadMethodCatalog();
        const bidsim::evaluation::MethodProgram& program = *catalog.find("central-average")->program;
        // Choosing 不取整 is saved as the number of PercentStep::Linear.
        QCOMPARE(program.parameters[static_cast<std::size_t>(program.parameterIndex("percentStep"))].defaultValue,
                 static_cast<double>(bidsim::evaluation::PercentStep::Linear));
    }

    void aFileThatIsNoMethodIsNotImported() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("broken.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\n  \"id\": \"broken\",\n  \"name\": \"坏的\"\n  \"steps\": []\n}\n");
        file.close();
        MethodLibraryDialog dialog;
        Said refusal;
        QVERIFY(runDialog(dialog, [&](MethodLibraryDialog* d) {
            auto files = chooseImport(d, path);
            refusal = clickAnswering(d, d->importButton());
            QVERIFY(files->answered);
        }));
        QVERIFY2(refusal.text.startsWith(QStringLiteral("无法导入评标办法。")), qPrintable(refusal.text));
        QVERIFY2(refusal.text.contains(QStringLiteral("第 4 行第 9 列: 不是有效的 JSON 文本")), qPrintable(refusal.text));
        // A refused file writes nothing under its id.
        QVERIFY(!QFile::exists(methodFile(QStringLiteral("broken"))));
    }

private:
    // Replaced in each init, which destroys the previous test's folder.
    std::unique_ptr<bidsim::testing::ProgramDataFolder> data_;
};

BIDSIM_QTEST(MethodLibraryDialogTest)
#include "method_library_dialog_test.moc"
