#pragma once

#include <array>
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

// Parses and checks JSON of the form `show` prints. A "run" object is
// accepted and ignored, so the output of show and evaluate can be built again.
// Throws FileError naming `source` for malformed JSON or a value of the wrong form.
ProjectDocument parseProjectJson(std::string_view json, const std::string& source);

}  // namespace bidsim::cli
