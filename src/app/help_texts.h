#pragma once

#include <QString>

namespace bidsim::app {

// The fixed texts of the help window, lines joined by "\n": how to use the
// program, and the default evaluation method in words.
QString helpText();
QString evaluationMethodText();

}  // namespace bidsim::app
