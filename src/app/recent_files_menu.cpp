#include "app/recent_files_menu.h"

#include <QAction>
#include <QFileInfo>

#include <exception>

#include "app/error_report.h"
#include "project/command_guard.h"
#include "project/message_box.h"
#include "project/native_path.h"
#include "storage/recent_files.h"

namespace bidsim::app {

RecentFilesMenu::RecentFilesMenu(QString settingsPath, Opener open, QWidget* parent)
    : QMenu(QStringLiteral("最近打开的文件(&R)"), parent), settingsPath_(std::move(settingsPath)), open_(std::move(open)) {
    setObjectName(QStringLiteral("MenRecentFiles"));
    // Read anew each time: another running program may have added to the list.
    connect(this, &QMenu::aboutToShow, this, &RecentFilesMenu::reload);
    // At start-up the list is read without a message: the splash is still up,
    // and an unreadable settings file is told once, by the main window, after
    // it shows. Opening the menu reads it again and reports what fails then.
    try {
        showList(storage::readRecentFiles(project::nativePath(settingsPath_)));
    } catch (const std::exception&) {
        showList({});
    }
}

void RecentFilesMenu::remember(const QString& path) {
    showList(storage::rememberRecentFile(project::nativePath(settingsPath_), path.toStdString()));
}

QStringList RecentFilesMenu::paths() const {
    QStringList result;
    for (const QAction* action : actions()) {
        if (action->data().isValid()) result << action->data().toString();
    }
    return result;
}

void RecentFilesMenu::reload() {
    project::runGuarded([this] { showList(storage::readRecentFiles(project::nativePath(settingsPath_))); },
                        [this](const QString& text) { showErrorReport(parentWidget(), text); });
}

void RecentFilesMenu::showList(const std::vector<std::string>& list) {
    // The chosen item may be the one asking: items go once its signal is done.
    for (QAction* old : actions()) {
        removeAction(old);
        old->deleteLater();
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const QString path = QString::fromStdString(list[i]);
        // "&1 path": the number is the access key; ampersands of the path show as they are.
        QString caption = QString(path).replace(u'&', QStringLiteral("&&"));
        QAction* item = addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(caption));
        item->setData(path);
        item->setToolTip(path);
        connect(item, &QAction::triggered, this, [this, path] { choose(path); });
    }
    if (list.empty()) addAction(QStringLiteral("（无）"))->setEnabled(false);
}

void RecentFilesMenu::choose(const QString& path) {
    if (QFileInfo::exists(path)) {
        open_(path);
        return;
    }
    project::runGuarded([&] { showList(storage::forgetRecentFile(project::nativePath(settingsPath_), path.toStdString())); },
                        [this](const QString& text) { showErrorReport(parentWidget(), text); });
    project::askUser(parentWidget(), project::promptCaption(),
                     QStringLiteral("文件“%1”已不存在，已从最近打开的文件中删除。").arg(path), QMessageBox::Information,
                     QMessageBox::Ok);
}

}  // namespace bidsim::app
