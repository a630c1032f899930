#pragma once

#include <QString>

class QMainWindow;

namespace bidsim::app {

// The main window's size, position and state (maximised, toolbar) between
// runs, kept in the settings file in a section of its own (MainWindow); the
// file's other sections and keys stay as they are.

// Puts the window where it was when last saved. Answers false, changing
// nothing, when nothing usable is stored. A settings file that cannot be read
// throws StorageError.
bool restoreWindowPlacement(QMainWindow& window, const QString& settingsPath);

// Throws StorageError when the settings file cannot be written.
void saveWindowPlacement(const QMainWindow& window, const QString& settingsPath);

}  // namespace bidsim::app
