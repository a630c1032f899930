#pragma once

#include <QString>

#include <string_view>

namespace bidsim::project {

// A UTF-8 text of the core (a cell, a message) as Qt shows it.
inline QString fromStd(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

}  // namespace bidsim::project
