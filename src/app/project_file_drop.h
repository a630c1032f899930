#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class QMimeData;
class QWidget;

namespace bidsim::app {

// The local project files (*.qtd, any letter case) among dragged data, in
// their order; other files and non-local addresses are left out.
QStringList droppedProjectFiles(const QMimeData* data);

// Lets project files be dropped on a window: a drag that carries at least one
// is accepted, and dropping it opens each of them through `open`.
class ProjectFileDrop : public QObject {
    Q_OBJECT

public:
    using Opener = std::function<void(const QString& path)>;
    ProjectFileDrop(QWidget* target, Opener open);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Opener open_;
};

}  // namespace bidsim::app
