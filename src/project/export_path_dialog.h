#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace bidsim::project {

// What an export's save dialog offers: its title, the file types with the
// ending of the first, the folder it opens in (the project's) and the name
// it suggests, without the ending.
struct ExportPathRequest {
    QString title;
    QStringList filters;
    QString suffix;
    QString folder;    // empty: the dialog's own choice
    QString baseName;
};

// A project's name as part of a file name: the characters no file name may hold become "_".
QString fileNameStem(QString name);

// Runs the export's save dialog; the chosen path, or empty when cancelled.
// A name typed without an ending takes the ending of the chosen type.
QString askExportPath(QWidget* parent, const ExportPathRequest& request);

}  // namespace bidsim::project
