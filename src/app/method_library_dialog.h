#pragma once

#include <QDialog>
#include <QString>

#include <functional>

#include "evaluation/method/method_catalog.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace bidsim::app {

// The evaluation methods dialog (数据维护 > 评标办法…): the standard method,
// the shipped ones (marked 内置, shown only) and the user's own, with
// 复制为新办法 (a copy under a new name in the user's folder, opened for
// editing), 编辑/查看, 导入… (a method file from elsewhere) and 删除 (the
// user's own only, after a question). The catalog is read afresh after each
// change; methodsChanged() tells that the user's folder changed, for whoever
// shows a list of methods.
class MethodLibraryDialog : public QDialog {
    Q_OBJECT
public:
    explicit MethodLibraryDialog(QWidget* parent = nullptr);

    const evaluation::MethodCatalog& catalog() const { return catalog_; }
    QTreeWidget* methodList() const { return list_; }
    QPushButton* copyButton() const { return copy_; }
    QPushButton* editButton() const { return edit_; }
    QPushButton* importButton() const { return import_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* closeButton() const { return close_; }
    // Makes the method with this id the current one; false when it is not listed.
    bool selectMethod(const QString& id);

signals:
    void methodsChanged();

private:
    void reload(const QString& selectId);
    const evaluation::MethodEntry* currentEntry() const;
    void updateButtons();
    void copyMethod();
    void editMethod();
    void importMethod();
    void deleteMethod();
    // Opens the form of a method; true when a user's method was saved.
    bool openForm(const evaluation::MethodEntry& entry);
    // Runs an action of the dialog; a failure is shown under `failing`.
    void act(const QString& failing, const std::function<void()>& action);

    evaluation::MethodCatalog catalog_;
    QTreeWidget* list_ = nullptr;
    QLabel* refused_ = nullptr;
    QPushButton* copy_ = nullptr;
    QPushButton* edit_ = nullptr;
    QPushButton* import_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* close_ = nullptr;
};

}  // namespace bidsim::app
