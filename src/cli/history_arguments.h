#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bidsim::cli {

enum class HistoryAction { Help, Add, List, Remove, Firms, Join, Model, Backtest };

// bidsim-cli history ACTION ...: what to do, checked. Every value is read
// exactly or refused with a UsageError naming the option.
struct HistoryRequest {
    HistoryAction action = HistoryAction::Help;
    std::string db;                      // --db; the data folder's history.sqlite when empty
    std::vector<std::string> files;      // add: files and folders
    std::int64_t id = 0;                 // remove
    std::string spelling, into;          // join SPELLING FIRM
    bool json = false;                   // --format json (else text)
    // add
    std::string date, region, ownFirm;
    std::optional<double> upperLimit, referencePrice;
    // firms
    std::int64_t minTenders = 1;
    // model, backtest
    double halfLifeDays = 730.0;
    // backtest
    std::string firm;                    // --firm
    std::string since;                   // --since YYYY-MM-DD
    std::uint64_t draws = 2000;
    std::uint64_t seed = 0;
    int threads = 0;
};

// Parses the arguments after "history".
HistoryRequest parseHistoryArguments(const std::vector<std::string>& args);

// A positive amount in 元 as typed ("12,000,000", "１２００００００", "1.5"):
// refused unless read whole and greater than 0.
double amountOption(const std::string& option, const std::string& value);
// A date YYYY-MM-DD that the calendar has.
std::string dateOption(const std::string& option, const std::string& value);
// A number of days from 1 to 36500 (a hundred years).
double halfLifeOption(const std::string& option, const std::string& value);

std::string historyHelpText();

}  // namespace bidsim::cli
