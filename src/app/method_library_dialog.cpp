/*
 * Lists every method in the catalog from storage::loadMethodCatalog and runs the copy, edit,
 * import and delete actions on the current row. Rows are built in catalog order and tied back to
 * entries through the id in column 1, which currentEntry looks up in catalog_. Each action runs
 * inside act, so a failure reported there ends as a warning. After a change the catalog is
 * reloaded with the affected id selected, and methodsChanged is emitted. Method files the catalog
 * refused are listed below the table whenever there are any.
 */
#include "app/method_library_dialog.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <filesystem>

#include "app/dialog_folder.h"
#include "app/method_edit_dialog.h"
#include "evaluation/method/method_document_edit.h"
#include "evaluation/method/standard_method.h"
#include "project/command_guard.h"
#include "project/file_dialogs.h"
#include "project/message_box.h"
#include "project/native_path.h"
#include "storage/method_folders.h"
#include "storage/safe_file.h"
#include "storage/user_methods.h"

namespace bidsim::app {

namespace {

using evaluation::MethodEntry;
using evaluation::MethodOrigin;

const QString kCaption = QStringLiteral("评标办法");

QString fromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
std::string utf8(const QString& text) { return text.toUtf8().toStdString(); }

// The document of a listed method, as its file holds it.
std::string documentOf(const MethodEntry& entry) {
    // The standard method comes from the built-in document and a user method from the text already
    // held in its entry; a preset, or any other origin, is read again from its path.
    switch (entry.origin) {
    case MethodOrigin::Standard: return std::string(evaluation::standardMethodDocument());
    case MethodOrigin::User: return entry.document;
    case MethodOrigin::Preset: break;
    }
    return evaluation::readMethodText(entry.path);
}

// Collects the ids now listed, so that suggestMethodId can avoid every one of them.
std::vector<std::string> idsOf(const evaluation::MethodCatalog& catalog) {
    std::vector<std::string> ids;
    for (const MethodEntry& entry : catalog.methods) ids.push_back(entry.program->id);
    return ids;
}

}  // namespace

MethodLibraryDialog::MethodLibraryDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(kCaption);
    setObjectName(QStringLiteral("MethodLibraryDialog"));
    resize(640, 420);

    list_ = new QTreeWidget;
    list_->setObjectName(QStringLiteral("MethodList"));
    list_->setRootIsDecorated(false);
    list_->setHeaderLabels({QStringLiteral("名称"), QStringLiteral("标识"), QStringLiteral("类别")});
    list_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    list_->header()->setStretchLastSection(false);
    list_->setColumnWidth(1, 170);
    list_->setColumnWidth(2, 70);
    refused_ = new QLabel;
    refused_->setWordWrap(true);

    copy_ = new QPushButton(QStringLiteral("复制为新办法(&N)..."));
    copy_->setObjectName(QStringLiteral("BtnCopy"));
    edit_ = new QPushButton(QStringLiteral("编辑(&E)..."));
    edit_->setObjectName(QStringLiteral("BtnEdit"));
    import_ = new QPushButton(QStringLiteral("导入(&I)..."));
    import_->setObjectName(QStringLiteral("BtnImport"));
    delete_ = new QPushButton(QStringLiteral("删除(&D)"));
    delete_->setObjectName(QStringLiteral("BtnDelete"));
    close_ = new QPushButton(QStringLiteral("关闭(&C)"));
    close_->setObjectName(QStringLiteral("BtnClose"));

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {copy_, edit_, import_, delete_}) buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(close_);
    auto* top = new QHBoxLayout;
    top->addWidget(list_, 1);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(new QLabel(QStringLiteral("内置的办法只能查看；复制为新办法后可以修改。")));
    layout->addWidget(refused_);

    connect(list_, &QTreeWidget::currentItemChanged, this, [this] { updateButtons(); });
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { editMethod(); });
    connect(copy_, &QPushButton::clicked, this, &MethodLibraryDialog::copyMethod);
    connect(edit_, &QPushButton::clicked, this, &MethodLibraryDialog::editMethod);
    connect(import_, &QPushButton::clicked, this, &MethodLibraryDialog::importMethod);
    connect(delete_, &QPushButton::clicked, this, &MethodLibraryDialog::deleteMethod);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    // An empty id makes reload select the first row.
    reload({});
}

void MethodLibraryDialog::reload(const QString& selectId) {
    // catalog_ is replaced as a whole, so a MethodEntry pointer taken before this call points into
    // the old catalog and must be looked up again.
    catalog_ = storage::loadMethodCatalog();
    list_->clear();
    for (const MethodEntry& entry : catalog_.methods) {
        // Only user methods are marked 自定义; standard and preset methods both show 内置.
        const bool own = entry.origin == MethodOrigin::User;
        auto* item = new QTreeWidgetItem(list_, {fromUtf8(entry.program->name), fromUtf8(entry.program->id),
                                                 own ? QStringLiteral("自定义") : QStringLiteral("内置")});
        item->setToolTip(0, fromUtf8(entry.program->description));
    }
    QStringList refused;
    for (const std::string& message : catalog_.refused) refused << fromUtf8(message);
    // The refused list is shown only when some file was refused, though its text is set every
    // time.
    refused_->setVisible(!refused.isEmpty());
    refused_->setText(QStringLiteral("以下办法文件无法使用，未列出：\n%1").arg(refused.join(QLatin1Char('\n'))));
    // Falls back to the first row when no id is asked for or the id is no longer listed. With an
    // empty list topLevelItem(0) is null, nothing is current, and updateButtons disables the
    // actions.
    if (selectId.isEmpty() || !selectMethod(selectId)) list_->setCurrentItem(list_->topLevelItem(0));
    updateButtons();
}

bool MethodLibraryDialog::selectMethod(const QString& id) {
    for (int row = 0; row < list_->topLevelItemCount(); ++row) {
        // Matches on the id column, the same text that currentEntry looks up.
        if (list_->topLevelItem(row)->text(1) == id) {
            list_->setCurrentItem(list_->topLevelItem(row));
            return true;
        }
    }
    return false;
}

const MethodEntry* MethodLibraryDialog::currentEntry() const {
    const QTreeWidgetItem* item = list_->currentItem();
    return item == nullptr ? nullptr : catalog_.find(utf8(item->text(1)));
}

void MethodLibraryDialog::updateButtons() {
    const MethodEntry* entry = currentEntry();
    // Only user methods may be deleted; for any other method the edit button reads 查看, since its
    // form opens read-only.
    const bool own = entry != nullptr && entry->origin == MethodOrigin::User;
    copy_->setEnabled(entry != nullptr);
    edit_->setEnabled(entry != nullptr);
    edit_->setText(entry != nullptr && !own ? QStringLiteral("查看(&E)...") : QStringLiteral("编辑(&E)..."));
    delete_->setEnabled(own);
}

void MethodLibraryDialog::act(const QString& failing, const std::function<void()>& action) {
    // The warning puts the action's own line first, such as 无法复制评标办法。, followed by the text handed
    // to this handler.
    project::runGuarded(action, [&](const QString& text) {
        project::askUser(this, kCaption, QStringLiteral("%1\n%2").arg(failing, text), QMessageBox::Warning,
                         QMessageBox::Ok);
    });
}

bool MethodLibraryDialog::openForm(const MethodEntry& entry) {
    const bool own = entry.origin == MethodOrigin::User;
    // Only a user method gets its path, so any other entry opens read-only.
    MethodEditDialog form(documentOf(entry), own ? fromUtf8(entry.path) : QString(), this);
    // True needs both an accepted form and a user method, so a method that was only viewed never
    // counts as changed.
    return form.exec() == QDialog::Accepted && own;
}

void MethodLibraryDialog::copyMethod() {
    act(QStringLiteral("无法复制评标办法。"), [this] {
        const MethodEntry* entry = currentEntry();
        if (entry == nullptr) return;
        bool ok = false;
        const QString name =
            QInputDialog::getText(this, QStringLiteral("复制为新办法"), QStringLiteral("新办法的名称："),
                                  QLineEdit::Normal, fromUtf8(entry->program->name) + QStringLiteral("（副本）"), &ok)
                .trimmed();
        // A cancelled dialog or an emptied name stops here with nothing written.
        if (!ok || name.isEmpty()) return;
        evaluation::MethodDocumentEdit copy(documentOf(*entry));
        // The new id is built from the new name and the source id, avoiding every id now listed.
        const std::string id = evaluation::suggestMethodId(utf8(name), entry->program->id, idsOf(catalog_));
        copy.copyAs(id, utf8(name));
        storage::addUserMethod(copy.text(), utf8(name));
        // Reloads before the form opens, so the new method is listed and selected even if its
        // editing is then cancelled.
        reload(fromUtf8(id));
        emit methodsChanged();
        // entry points into the replaced catalog, so the added method is looked up again by its
        // id.
        const MethodEntry* added = catalog_.find(id);
        if (added != nullptr && openForm(*added)) {
            // A saved edit reloads and emits a second time, so the list shows the saved name.
            reload(fromUtf8(id));
            emit methodsChanged();
        }
    });
}

void MethodLibraryDialog::editMethod() {
    act(QStringLiteral("无法打开评标办法。"), [this] {
        const MethodEntry* entry = currentEntry();
        if (entry == nullptr) return;
        // The id is copied before the form runs, because the reload that follows replaces the
        // catalog_ that entry points into.
        const QString id = fromUtf8(entry->program->id);
        // A method that was viewed, or a form that was cancelled, leaves the list as it is.
        if (!openForm(*entry)) return;
        reload(id);
        emit methodsChanged();
    });
}

void MethodLibraryDialog::importMethod() {
    act(QStringLiteral("无法导入评标办法。"), [this] {
        QFileDialog files(this, QStringLiteral("导入评标办法"));
        files.setObjectName(QStringLiteral("ImportMethodDialog"));
        project::prepareFileDialog(files);
        files.setAcceptMode(QFileDialog::AcceptOpen);
        files.setFileMode(QFileDialog::ExistingFile);
        files.setNameFilters({QStringLiteral("评标办法文件 (*.json)"), QStringLiteral("所有文件 (*)")});
        files.setDirectory(methodImportStartFolder());
        if (files.exec() != QDialog::Accepted || files.selectedFiles().isEmpty()) return;
        // The folder is remembered as soon as a file is chosen, even if the import then fails.
        rememberMethodImportFolderOf(files.selectedFiles().front());
        const std::string path = project::nativePath(files.selectedFiles().front());
        std::string id;
        try {
            // The stem of the returned path is taken as the id, and it is used to select the
            // method after the reload.
            id = std::filesystem::path(storage::importUserMethod(path)).stem().string();
        } catch (const storage::MethodIdTakenError& e) {
            // The same method imported again, or another one under the same id: a copy under an id of its own.
            evaluation::MethodDocumentEdit copy(storage::readWholeFile(path));
            // The file is read again to build a renamed copy; its name gains 副本, and its id is
            // suggested from that name and the taken id.
            const std::string name = copy.name() + "（副本）";
            id = evaluation::suggestMethodId(name, e.id(), idsOf(catalog_));
            // The question names the listed method that holds the id, or the id's file name when
            // no listed method has it.
            const MethodEntry* holder = catalog_.find(e.id());
            const QString question =
                QStringLiteral("文件中办法的标识“%1”已被“%2”使用。\n是否以新的标识“%3”导入为“%4”？")
                    .arg(fromUtf8(e.id()), holder ? fromUtf8(holder->program->name) : fromUtf8(e.id() + ".json"),
                         fromUtf8(id), fromUtf8(name));
            // Any answer but Yes leaves the user's folder unchanged.
            if (project::askUser(this, kCaption, question, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) !=
                QMessageBox::Yes)
                return;
            copy.copyAs(id, name);
            storage::addUserMethod(copy.text(), path);
        }
        reload(fromUtf8(id));
        emit methodsChanged();
    });
}

void MethodLibraryDialog::deleteMethod() {
    act(QStringLiteral("无法删除评标办法。"), [this] {
        const MethodEntry* entry = currentEntry();
        // Only user methods can be deleted; this repeats the rule behind the button's enabled
        // state.
        if (entry == nullptr || entry->origin != MethodOrigin::User) return;
        const QString question = QStringLiteral("确定要删除评标办法“%1”吗？删除后无法恢复。").arg(fromUtf8(entry->program->name));
        if (project::askUser(this, project::promptCaption(), question, QMessageBox::Question,
                             QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
        storage::deleteUserMethod(entry->path);
        // The deleted id is no longer listed, so the reload selects the first row.
        reload({});
        emit methodsChanged();
    });
}

}  // namespace bidsim::app
