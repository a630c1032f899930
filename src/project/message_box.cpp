/*
 * Wraps QMessageBox in one modal call that answers the pressed button; refuseTypedValue builds on
 * it so every refused entry looks alike.
 */
#include "project/message_box.h"

namespace bidsim::project {

QMessageBox::StandardButton askUser(QWidget* parent, const QString& caption, const QString& text,
                                    QMessageBox::Icon icon, QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, caption, text, buttons, parent);
    // exec answers the pressed button as an int, so it is cast back to StandardButton.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void refuseTypedValue(QWidget* parent, const QString& text) {
    askUser(parent, promptCaption(), text, QMessageBox::Warning, QMessageBox::Ok);
}

}  // namespace bidsim::project
