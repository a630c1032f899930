/*
 * Each function writes one row's judgement to the sheet: the status text, the font colours and
 * strike-out of the listed columns, and the mark in the hidden validity column. That mark is what
 * validBidsOf later matches against the valid mark. Only the listed cells are touched, so a change
 * of state that should undo a mark has to reset the same cells.
 */
#include "evaluation/sheet_marks.h"

#include <string>

#include "evaluation/sheet.h"

namespace bidsim::evaluation {

namespace {

void colourCells(grid::Grid& sheet, int row, grid::Color color, std::initializer_list<int> columns) {
    for (int col : columns) sheet.setCellFontColor(col, row, color);
}

void styleCells(grid::Grid& sheet, int row, std::uint8_t styleBits, std::initializer_list<int> columns) {
    for (int col : columns) sheet.setCellFontStyle(col, row, styleBits);
}

}  // namespace

void markRunInvalid(grid::Grid& sheet, int row, std::string_view status) {
    sheet.setText(kStatusColumn, row, std::string(status));
    // Only the firm name is struck through, so the price stays readable beside the green status.
    colourCells(sheet, row, kGreen, {kFirmColumn, kPriceColumn, kStatusColumn});
    styleCells(sheet, row, grid::kFontStrikeOut, {kFirmColumn});
    sheet.setText(kValidityColumn, row, std::string(kMarkRunInvalid));
}

void markRunValid(grid::Grid& sheet, int row) {
    // Undoes markRunInvalid on the same three columns and sets the row's validity mark to valid.
    sheet.setText(kStatusColumn, row, std::string());
    colourCells(sheet, row, kBlack, {kFirmColumn, kPriceColumn, kStatusColumn});
    styleCells(sheet, row, 0, {kFirmColumn});
    sheet.setText(kValidityColumn, row, std::string(kMarkValid));
}

void markFirstCandidate(grid::Grid& sheet, int row) {
    sheet.setText(kStatusColumn, row, std::string(kStatusFirst));
    // The score column is coloured as well, so the winner's score shows in red. The font style is
    // left unchanged.
    colourCells(sheet, row, kRed, {kFirmColumn, kPriceColumn, kScoreColumn, kStatusColumn});
    sheet.setText(kValidityColumn, row, std::string(kMarkFirst));
}

void markSecondCandidate(grid::Grid& sheet, int row) {
    sheet.setText(kStatusColumn, row, std::string(kStatusSecond));
    colourCells(sheet, row, kBlue, {kFirmColumn, kPriceColumn, kScoreColumn, kStatusColumn});
    sheet.setText(kValidityColumn, row, std::string(kMarkSecond));
}

void markUserInvalid(grid::Grid& sheet, int row) {
    sheet.setText(kValidityColumn, row, std::string(kMarkUserInvalid));
    sheet.setText(kStatusColumn, row, std::string(kStatusUserInvalid));
    // The score is cleared, and both the firm and the price are struck through.
    sheet.setText(kScoreColumn, row, std::string());
    colourCells(sheet, row, kGreen, {kFirmColumn, kPriceColumn, kScoreColumn, kStatusColumn});
    styleCells(sheet, row, grid::kFontStrikeOut, {kFirmColumn, kPriceColumn});
}

void markRestored(grid::Grid& sheet, int row) {
    // The validity mark is left empty, so the row matches none of the marks. The score text is not
    // changed.
    sheet.setText(kValidityColumn, row, std::string());
    sheet.setText(kStatusColumn, row, std::string());
    colourCells(sheet, row, kBlack, {kFirmColumn, kPriceColumn, kScoreColumn, kStatusColumn});
    styleCells(sheet, row, 0, {kFirmColumn, kPriceColumn});
}

}  // namespace bidsim::evaluation
