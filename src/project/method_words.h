#pragma once

#include <QString>
#include <string>

namespace bidsim::project {

// How the pick lists of a method's parameters name its words ("above" is
// 高于限价无效); a word without a caption shows as itself.
QString methodWordCaption(const std::string& parameter, const std::string& word);

}  // namespace bidsim::project
