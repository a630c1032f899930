#pragma once

#include <string>

#include "storage/storage_error.h"

namespace bidsim::storage {

// The last inputs of the quote strategy page, as typed, kept in CONFIG.ini in
// a section of their own so that every other section and key stays as it is.
struct StrategyInputTexts {
    std::string kFactors;
    std::string limitReductions;
    std::string warningReductions;
    std::string warningRules;
    std::string basePriceRules;
    std::string spread;
    std::string draws;
    bool operator==(const StrategyInputTexts&) const = default;
};

// Missing file, section or keys read as empty texts. A file that exists but
// cannot be read throws StorageError.
StrategyInputTexts readStrategyInputs(const std::string& iniPath);

// Replaces or adds the keys of the section, keeping everything else; creates
// the file when missing. Uses the safe write. Values holding a line break are refused.
void writeStrategyInputs(const std::string& iniPath, const StrategyInputTexts& inputs);

}  // namespace bidsim::storage
