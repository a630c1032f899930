/*
 * Writes a StrategyResult as CSV, one line per quote summary in the result's own order. Score
 * fields are left empty for quotes that were never scored.
 */
#include "strategy/result_csv.h"

#include <string>

#include "evaluation/text/numbers.h"

namespace bidsim::strategy {

namespace {

std::string scoreField(const QuoteSummary& q, double value) {
    // An unscored quote gets an empty field, so the value_or(0) fallback for its mean never
    // reaches the output.
    return q.scored ? evaluation::shortestText(value) : std::string();
}

}  // namespace

void writeResultCsv(std::ostream& out, const StrategyResult& result) {
    out << "quote,first,second,valid,aboveLimit,belowWarning,noResult,meanScore,lowScore,highScore\r\n";
    for (const QuoteSummary& q : result.quotes) {
        out << q.quote.text << ',' << q.count(Outcome::First) << ',' << q.count(Outcome::Second) << ','
            << q.validCount() << ',' << q.count(Outcome::AboveLimit) << ',' << q.count(Outcome::BelowWarning) << ','
            << q.count(Outcome::NoResult) << ',' << scoreField(q, q.meanScore().value_or(0)) << ','
            << scoreField(q, q.lowScore) << ',' << scoreField(q, q.highScore) << "\r\n";
    }
}

}  // namespace bidsim::strategy
