/*
 * Prepares save dialogs for exports. fileNameStem makes a project name usable as a file name.
 * askExportPath runs a save dialog preset from the request and keeps its default ending in step
 * with the chosen file type.
 */
#include "project/export_path_dialog.h"

#include <QFileDialog>
#include <QRegularExpression>

#include "project/file_dialogs.h"

namespace bidsim::project {

QString fileNameStem(QString name) {
    // Backslash, slash, colon, *, ?, quote, <, >, | and the control characters are each replaced,
    // so "A/B:C" becomes "A_B_C".
    static const QRegularExpression forbidden(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1F]"));
    return name.replace(forbidden, QStringLiteral("_"));
}

QString askExportPath(QWidget* parent, const ExportPathRequest& request) {
    QFileDialog dialog(parent, request.title);
    dialog.setObjectName(QStringLiteral("ExportDialog"));
    prepareFileDialog(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(request.filters);
    dialog.setDefaultSuffix(request.suffix);
    if (!request.folder.isEmpty()) dialog.setDirectory(request.folder);
    dialog.selectFile(request.baseName + QLatin1Char('.') + request.suffix);
    // On a change of type, the ending is taken from the first "*.ext" in the filter, so "PDF
    // (*.pdf)" gives "pdf". A filter without one keeps the previous ending.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
        if (const auto match = pattern.match(filter); match.hasMatch()) dialog.setDefaultSuffix(match.captured(1));
    });
    if (dialog.exec() != QDialog::Accepted) return {};
    // value(0) returns an empty string if no file is selected.
    return dialog.selectedFiles().value(0);
}

}  // namespace bidsim::project
