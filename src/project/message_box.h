#pragma once

#include <QMessageBox>
#include <QString>

namespace bidsim::project {

// Shows a modal message box and answers the button the user chose.
QMessageBox::StandardButton askUser(QWidget* parent, const QString& caption, const QString& text,
                                    QMessageBox::Icon icon, QMessageBox::StandardButtons buttons);

// The caption of the program's prompts and questions.
inline QString promptCaption() { return QStringLiteral("提示"); }

}  // namespace bidsim::project
