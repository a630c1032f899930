#pragma once

#include <QString>
#include <optional>
#include <string>

namespace bidsim::project {

// A number typed into a method's field as the method reads it: the typed
// decimal ("0.97", ".97", "-10", "1.", "０．９７", "0。97") as its shortest exact text; none for
// anything else (letters, two points, a list), which the field then refuses.
std::optional<std::string> exactMethodNumber(const QString& typed);

}  // namespace bidsim::project
