#pragma once

#include <optional>
#include <string>
#include <vector>

#include "storage/history_records.h"

namespace bidsim::exchange {

// What the user gives beside the files of openings.
struct HistorySourceOptions {
    std::string date;    // YYYY-MM-DD; a project's own bid date when empty
    std::string region;
    std::string ownFirm;  // our firm's name, marked as our bid where it bid
    // For opening tables, which carry neither: 最高投标限价 and 标底价 in 元.
    std::optional<double> upperLimit;
    std::optional<double> referencePrice;
};

// One file's opening, with what the user should know about it.
struct HistorySource {
    storage::HistoryTender tender;
    std::vector<std::string> notes;
};

// The opening of a project file: its bids with the verdicts, scores, limit
// and base price of an analysis of a copy by the project's own method (the
// run bidsim-cli evaluate does). A run that stops before its result leaves
// the verdicts unknown and says why in a note. Throws as opening a project does.
HistorySource historyFromProject(const std::string& path, const HistorySourceOptions& options);

// The opening of a table of opening records (.csv, .xlsx, .xls, .ods) read
// by the import: firms and prices, no verdicts. Needs the date; the upper
// limit price (or the reference price) checks the prices' magnitudes.
// Throws ExchangeError naming the file.
HistorySource historyFromTable(const std::string& path, const HistorySourceOptions& options);

// Either of the above by the file's kind (.qtd is a project).
HistorySource historySourceOf(const std::string& path, const HistorySourceOptions& options);

// The files of a folder that hold openings (.qtd, .csv, .xlsx, .xls, .ods),
// in name order, not descending into subfolders; a file is itself.
std::vector<std::string> historyFilesOf(const std::string& path);

}  // namespace bidsim::exchange
