#pragma once
// The group median's worked example, shared by the core's and the desktop's
// tests of a project under a method: limit 1000 (reference price 1000, no
// reduction), nine bids from 700 to 960, the standard parameters complete.

#include <string>

#include "evaluation/project.h"
#include "evaluation/sheet.h"

namespace bidsim::evaluation::testing {

// Enters the example into a project whose sheet is laid out and empty.
inline void enterGroupMedianExample(Project& project) {
    Parameters p = project.parameters();
    p.referencePrice = "1000";
    p.limitReduction = "0";
    p.warningReduction = "5";
    p.warningRule = 0;
    p.basePriceRule = 0;
    p.belowDeduction = "0.5";
    p.aboveDeduction = "1";
    project.setParameters(p);
    grid::Grid& sheet = project.sheet();
    for (const char* price : {"960", "880", "860", "850", "845", "840", "830", "800", "700"}) {
        const int row = sheet.appendRow();
        sheet.setText(kFirmColumn, row, std::string("单位") + price);
        sheet.setText(kPriceColumn, row, price);
    }
}

}  // namespace bidsim::evaluation::testing
