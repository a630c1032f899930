/*
 * Reads the bidder registry grid from disk and tells apart a missing file, a file that cannot be
 * opened and a file whose content is damaged. Only damaged content leads to a question to the
 * user. The answer decides between throwing to the caller and moving the file aside so that an
 * empty registry can start.
 */
#include "project/bidder_registry_file.h"

#include <QDateTime>
#include <QFileInfo>

#include "project/message_box.h"
#include "project/native_path.h"
#include "storage/damaged_file.h"
#include "storage/grid_stream.h"
#include "storage/storage_error.h"

namespace bidsim::project {

bool readBidderRegistryFile(grid::Grid& registry, const QString& path, QWidget* parent) {
    if (!QFileInfo::exists(path)) return false;
    try {
        storage::loadGridFromFile(registry, nativePath(path));
        return true;
    } catch (const storage::FileAccessError&) {
        throw;
    } catch (const storage::StorageError& damaged) {
        // One timestamp serves both the message and the name the file is moved to, so the name the
        // user is told matches the file left on disk.
        const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        const QString problem = QStringLiteral("投标单位文件\"%1\"已损坏，无法读取：%2")
                                    .arg(QFileInfo(path).absoluteFilePath(), QString::fromUtf8(damaged.what()));
        const QString offer = QStringLiteral("\n\n要使用空的投标单位列表吗？损坏的文件将保留在它旁边，改名为\"%1.damaged-%2\"。")
                                  .arg(QFileInfo(path).fileName(), stamp);
        if (askUser(parent, promptCaption(), problem + offer, QMessageBox::Question,
                    QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            throw storage::StorageError(problem.toStdString());
        // This is reached only on Yes. The file is moved aside under the same stamp, and false
        // lets the caller start with an empty registry.
        storage::setAsideDamagedFile(nativePath(path), stamp.toStdString());
        return false;
    }
}

}  // namespace bidsim::project
