#pragma once

#include <QMenu>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

namespace bidsim::app {

// 文件 > 最近打开的文件: the last eight files opened or saved, most recent
// first, kept in the settings file (section RecentFiles). Choosing one opens
// it; one that no longer exists is taken off the list with a message.
class RecentFilesMenu : public QMenu {
    Q_OBJECT

public:
    using Opener = std::function<void(const QString& path)>;

    // `settingsPath` names CONFIG.ini; `open` opens a chosen file that exists.
    RecentFilesMenu(QString settingsPath, Opener open, QWidget* parent);

    // Puts a file that was just opened or saved first. Throws StorageError
    // when the settings file cannot be written.
    void remember(const QString& path);

    // The paths the menu offers, most recent first.
    QStringList paths() const;

private:
    void reload();
    void showList(const std::vector<std::string>& list);
    void choose(const QString& path);

    QString settingsPath_;
    Opener open_;
};

}  // namespace bidsim::app
