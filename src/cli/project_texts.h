#pragma once

#include <array>
#include <string_view>

namespace bidsim::cli {

// The field names of the 17 project texts, in the order the project file stores them.
inline constexpr std::array<std::string_view, 17> kProjectTextNames{
    "TxtGcName", "TxtBuildUnit", "TxtArea",    "CBoxType",     "DateTimePicker1", "TxtBdj",
    "TxtXjXf",   "CBoxCost",     "TxtCbXf",    "CBoxNorm",     "TxtUp",           "TxtDown",
    "SpinDecimal", "TxtHightCost", "TxtMidCost", "TxtStandCost", "Txtmark",
};

}  // namespace bidsim::cli
