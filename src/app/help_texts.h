#pragma once

#include <QList>
#include <QString>

namespace bidsim::app {

// The fixed texts of the help window, lines joined by "\n": how to use the
// program, and the default evaluation method in words.
QString helpText();
QString evaluationMethodText();

// The pages on what the program does beyond those texts: editing, import and
// export, the quote strategy, files and folders.
struct HelpPage {
    QString title;
    QString text;
};
QList<HelpPage> addedHelpPages();

}  // namespace bidsim::app
