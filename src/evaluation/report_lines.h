#pragma once

#include <string>
#include <vector>

namespace bidsim::evaluation {

// What the evaluation report shows besides the sheet: the texts of the project
// window's fields as they stand, unformatted (the two rules as the chosen
// item's text, empty when none; the bid date already in its shown form).
struct ReportFields {
    std::string projectName;
    std::string builder;
    std::string floorArea;
    std::string projectType;
    std::string bidDate;
    std::string referencePrice;
    std::string limitReduction;
    std::string warningRule;
    std::string warningReduction;
    std::string basePriceRule;
    std::string kFactor;  // the K factor's text as the page keeps it
    std::string belowDeduction;
    std::string aboveDeduction;
    std::string scoreDecimals;
    std::string upperLimit;
    std::string warningValue;
    std::string basePrice;
    // A method other than the standard one: its name and its formula lines
    // with the figures of the last run, in place of the standard lines.
    std::string methodName;
    std::vector<std::string> methodLines;
};

inline constexpr const char* kReportTitle = "工程评标信息表";
// The page numbering of the right header line 1; the printer replaces the placeholders.
inline constexpr const char* kReportPageLine = "第&[Page]页 共&[Pages]页";

struct ReportLine {
    int row = 0;  // line of the header or footer block, from 1
    std::string text;
};

// The header block (six lines on the left, six on the right, the first right
// one the page numbering) and the footer block (two lines on the left). Under
// another method the left lines from the fifth on name the method and give
// its formula lines, and there is no footer.
struct ReportLines {
    std::vector<ReportLine> left;
    std::vector<ReportLine> right;
    std::vector<ReportLine> footer;
};

ReportLines reportLines(const ReportFields& fields);

}  // namespace bidsim::evaluation
