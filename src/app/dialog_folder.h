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

}  // namespace bidsim::app
