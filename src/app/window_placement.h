#pragma once

#include <QRect>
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

// The main window's normal (not maximised) place at its first start: centred
// in the screen's available area with room around it for the window frame,
// so that un-maximising never puts the title bar off the screen.
QRect firstNormalGeometry(const QRect& available);

// Throws StorageError when the settings file cannot be written.
void saveWindowPlacement(const QMainWindow& window, const QString& settingsPath);

}  // namespace bidsim::app
