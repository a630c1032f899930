#pragma once

#include <QString>

namespace bidsim::app {

// The folder the program's open and save dialogs start in: the folder last
// used, as the settings file remembers it, while it exists; else the user's
// documents folder (else the home folder).
QString dialogStartFolder();

// Remembers the folder of `filePath`, a file just chosen in a dialog or saved.
// Throws StorageError when the settings file cannot be written.
void rememberDialogFolderOf(const QString& filePath);

// Where 评标办法 → 导入… starts: the folder a method was last imported from,
// while it exists; else where the other dialogs start.
QString methodImportStartFolder();
// Remembers the folder of a method file just imported (apart from the projects' folder).
void rememberMethodImportFolderOf(const QString& filePath);

}  // namespace bidsim::app
