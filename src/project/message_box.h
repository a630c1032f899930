#pragma once

#include <QMessageBox>
#include <QString>

namespace bidsim::project {

// Shows a modal message box and answers the button the user chose.
QMessageBox::StandardButton askUser(QWidget* parent, const QString& caption, const QString& text,
                                    QMessageBox::Icon icon, QMessageBox::StandardButtons buttons);

// The caption of the program's prompts and questions.
inline QString promptCaption() { return QStringLiteral("提示"); }

// Says why a typed (or pasted) value was not taken, in one style everywhere:
// the caption 提示, the warning icon and OK. The caller shows the value in
// force again.
void refuseTypedValue(QWidget* parent, const QString& text);

}  // namespace bidsim::project
