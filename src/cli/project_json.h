#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/bid_row.h"
#include "evaluation/evaluation_types.h"

namespace bidsim::cli {

// A project as `build` takes it from JSON: the project texts that were given
// (by position in file order), the K factor text and award rule if given, the
// evaluation method if given, and the bid rows.
struct ProjectDocument {
    struct Method {
        std::string id;
        std::vector<std::pair<std::string, std::string>> values;
    };
    std::array<std::optional<std::string>, 17> texts;
    std::optional<std::string> kFactor;
    std::optional<evaluation::AwardRule> awardRule;
    std::optional<Method> method;
    std::vector<BidRow> rows;
};

// What `build` reads at most: a project of 65,535 bid rows as `show` and
// `evaluate` print it stays well within these.
inline constexpr std::size_t kMaxBidRows = 65'535;
inline constexpr std::size_t kMaxProjectJsonBytes = std::size_t{64} << 20;

// Parses and checks JSON of the form `show` prints. A "run" object is
// accepted and ignored, so the output of show and evaluate can be built again.
// Throws FileError naming `source` and the place (line and column, or the
// JSON path) for malformed JSON, a value of the wrong form or one a project
// cannot hold, in Chinese.
ProjectDocument parseProjectJson(std::string_view json, const std::string& source);

}  // namespace bidsim::cli
