#pragma once

#include <string>
#include <utility>
#include <vector>

namespace bidsim::exchange::test {

// Packs named parts into a zip archive in memory (deflated), as a workbook
// writer would; for hand-made, also hostile, .xlsx files.
std::string zipArchive(const std::vector<std::pair<std::string, std::string>>& parts);

// A minimal .xlsx with one sheet "Sheet1" holding `sheetData` (the XML inside
// <sheetData>) and, when given, the shared strings part's <si> items.
std::string minimalXlsx(const std::string& sheetData, const std::string& sharedStrings = {},
                        const std::string& styles = {});

}  // namespace bidsim::exchange::test
