#pragma once

#include <string>
#include <string_view>

#include "grid/color.h"
#include "grid/grid.h"

namespace bidsim::evaluation {

// Columns of the evaluation sheet; row 0 is the header row.
enum SheetColumn : int {
    kSequenceColumn = 0,
    kFirmColumn = 1,
    kPriceColumn = 2,
    kScoreColumn = 3,
    kStatusColumn = 4,
    kRemarkColumn = 5,
    kValidityColumn = 6,
};
inline constexpr int kSheetColumnCount = 7;

// Validity marks of the hidden column, compared as exact strings.
inline constexpr std::string_view kMarkUserInvalid = "No";
inline constexpr std::string_view kMarkRunInvalid = "0";
inline constexpr std::string_view kMarkValid = "1";
inline constexpr std::string_view kMarkFirst = "Yes";
inline constexpr std::string_view kMarkSecond = "Yes2";

// Status texts.
inline constexpr std::string_view kStatusUserInvalid = "设为废标";
inline constexpr std::string_view kStatusAboveLimit = "大于限定价，无效标";
inline constexpr std::string_view kStatusBelowWarning = "低于成本警戒值，无效标";
inline constexpr std::string_view kStatusFirst = "第一中标候选人";
inline constexpr std::string_view kStatusSecond = "第二中标候选人";
// The remark on a valid bid that the method scores but leaves out of its average.
inline constexpr std::string_view kRemarkLeftOutOfAverage = "不参与平均";

inline constexpr grid::Color kBlack = grid::rgb(0, 0, 0);
inline constexpr grid::Color kGreen = grid::rgb(0, 128, 0);
inline constexpr grid::Color kRed = grid::rgb(255, 0, 0);
inline constexpr grid::Color kBlue = grid::rgb(0, 0, 255);

// Display settings of a sheet (the settings file's three values).
struct SheetSettings {
    int rowHeight = 19;
    std::string fontName = "宋体";
    int fontSize = 9;
};

// Lays out an empty evaluation sheet for a new project, in one update batch.
void setUpNewSheet(grid::Grid& sheet, const SheetSettings& settings);

// Applies the display settings (row height, font face and size) to a sheet,
// as done after New and after Open.
void applySheetSettings(grid::Grid& sheet, const SheetSettings& settings);

// Readies a sheet just loaded from a project file, as Open does: prices read
// back exactly as stored (text cell format), shown with this installation's
// display settings instead of those stored in the file.
void prepareOpenedSheet(grid::Grid& sheet, const SheetSettings& settings);

}  // namespace bidsim::evaluation
