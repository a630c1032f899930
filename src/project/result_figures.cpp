/*
 * Formats a run's figures the way the sheet's own cells show them. shownPriceFigure groups the
 * integer digits of a plain decimal in threes, then pads its decimals up to the most that any bid
 * row's price shows, capped at six. shownAwardFigure sends lowest-price awards through
 * shownPriceFigure. For highest-score awards it returns the first candidate's score cell text when
 * that cell equals the figure rounded to its own decimals. A text that is no plain decimal passes
 * through unchanged.
 */
#include "project/result_figures.h"

#include <algorithm>
#include <cmath>

#include "evaluation/text/numbers.h"
#include "evaluation/sheet.h"

namespace bidsim::project {

namespace {

// A price with more decimals than this pads figures to six decimals only.
constexpr int kMostDecimals = 6;

std::string_view trimmedText(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    // An all-blank text trims to empty, which isPlainDecimal rejects.
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The decimals a number text shows: digits after its point.
int decimalsOf(std::string_view text) {
    const auto point = text.find('.');
    // "12.340" gives 3, and a trailing point as in "12." gives 0.
    return point == std::string_view::npos ? 0 : static_cast<int>(text.size() - point - 1);
}

// Digits with an optional leading minus and one point between digits.
bool isPlainDecimal(std::string_view text) {
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    const auto point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    // A missing point stands in as the fraction "0", so integers pass; "12.", ".5" and a lone "-"
    // fail because one side is empty.
    const std::string_view fraction = point == std::string_view::npos ? std::string_view("0") : text.substr(point + 1);
    const auto digitsOnly = [](std::string_view part) {
        return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    return digitsOnly(whole) && digitsOnly(fraction);
}

// The most decimals among the bid rows' price texts that are numbers.
int priceDecimalsOf(const grid::Grid& sheet) {
    int decimals = 0;
    // Rows from 1 on are read, leaving row 0 out.
    for (int row = 1; row < sheet.rowCount(); ++row) {
        const std::string_view price = trimmedText(sheet.text(evaluation::kPriceColumn, row));
        if (isPlainDecimal(price)) decimals = std::max(decimals, decimalsOf(price));
    }
    return std::min(decimals, kMostDecimals);
}

}  // namespace

std::string shownPriceFigure(std::string_view figure, const grid::Grid& sheet) {
    const std::string_view text = trimmedText(figure);
    if (!isPlainDecimal(text)) return std::string(figure);
    const bool negative = text.front() == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    // find gives npos when there is no point, and min turns that into the length, so the loop
    // covers every digit.
    const auto point = std::min(digits.find('.'), digits.size());
    std::string shown = negative ? "-" : "";
    for (std::size_t i = 0; i < point; ++i) {
        // A comma goes before each digit that has a multiple of three digits after it. For 8702074
        // (point 7) that is before index 1 and index 4, giving "8,702,074".
        if (i > 0 && (point - i) % 3 == 0) shown += ',';
        shown += digits[i];
    }
    const int own = decimalsOf(digits);
    const int decimals = std::max(own, priceDecimalsOf(sheet));
    if (decimals > 0) {
        shown += '.';
        if (own > 0) shown += digits.substr(point + 1);
        // 8702074.2 beside sheet decimals 2 has own 1, so one zero is added, giving
        // "8,702,074.20".
        shown.append(static_cast<std::size_t>(decimals - own), '0');
    }
    return shown;
}

std::string shownAwardFigure(const evaluation::Results& results, const grid::Grid& sheet) {
    if (results.awardCaption != evaluation::kHighestScoreCaption) return shownPriceFigure(results.awardFigure, sheet);
    // NAN is the fallback for a text that is no number, which is then returned as written.
    const double figure = evaluation::readNumber(results.awardFigure, NAN);
    if (std::isnan(figure)) return results.awardFigure;
    for (int row = 1; row < sheet.rowCount(); ++row) {
        // Only the first row with status kStatusFirst is compared; any mismatch there breaks out
        // to the run's text.
        if (sheet.text(evaluation::kStatusColumn, row) != evaluation::kStatusFirst) continue;
        const std::string_view score = trimmedText(sheet.text(evaluation::kScoreColumn, row));
        if (!isPlainDecimal(score)) break;
        // The cell shows the figure rounded to its decimals; anything else (a
        // sheet edited since the run) leaves the figure as the run wrote it.
        const double half = 0.5 * std::pow(10.0, -decimalsOf(score)) * (1 + 1e-9);
        if (std::abs(evaluation::readNumber(score) - figure) <= half) return std::string(score);
        break;
    }
    return results.awardFigure;
}

}  // namespace bidsim::project
