#pragma once

class QFileDialog;

namespace bidsim::project {

// Every file dialog of the program is Qt's own (the same on every desktop) and
// shows a file's size and date the Chinese way: Qt's file list takes them from
// the system's locale, which on an English or C desktop says "3 bytes" and
// "14 Dec 2026". Call before the dialog is given a folder.
void prepareFileDialog(QFileDialog& dialog);

}  // namespace bidsim::project
