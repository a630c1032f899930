/*
 * Picks the local .qtd files out of dragged data and lets a widget accept drops of them.
 * ProjectFileDrop is parented to its target and installs itself as the target's event filter. Drag
 * enter and drag move are accepted only while droppedProjectFiles finds at least one project file.
 * A drop hands each found path to the opener later, from the event loop.
 */
#include "app/project_file_drop.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace bidsim::app {

QStringList droppedProjectFiles(const QMimeData* data) {
    QStringList paths;
    if (!data || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) continue;
        const QString path = url.toLocalFile();
        // Only the suffix after the last dot counts, so "plan.QTD" matches and "plan.qtd.bak" does
        // not.
        if (QFileInfo(path).suffix().compare(QStringLiteral("qtd"), Qt::CaseInsensitive) == 0) paths << path;
    }
    return paths;
}

ProjectFileDrop::ProjectFileDrop(QWidget* target, Opener open) : QObject(target), open_(std::move(open)) {
    target->setAcceptDrops(true);
    target->installEventFilter(this);
}

bool ProjectFileDrop::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (droppedProjectFiles(drag->mimeData()).isEmpty()) {
            drag->ignore();
        } else {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        }
        // Returning true for accepted and ignored drags alike keeps these events from the target's
        // own drag handlers.
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList paths = droppedProjectFiles(drop->mimeData());
        if (paths.isEmpty()) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // Opened once the drop is over: an error report must not hold up the drag source.
        QMetaObject::invokeMethod(
            this, [this, paths] { for (const QString& path : paths) open_(path); }, Qt::QueuedConnection);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

}  // namespace bidsim::app
