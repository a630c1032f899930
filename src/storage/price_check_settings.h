#pragma once

#include <string>

#include "evaluation/checks/price_check_thresholds.h"
#include "storage/storage_error.h"

namespace bidsim::storage {

// The thresholds of the price pattern page, kept in CONFIG.ini in a section of
// their own (PriceChecks) under the names bidsim-cli check takes with --set.

// Missing file, section or keys keep the defaults. A value the threshold
// cannot take, or a file that exists but cannot be read, throws StorageError
// naming the key and the value.
evaluation::PriceCheckThresholds readPriceCheckThresholds(const std::string& iniPath);

// Replaces or adds every key of the section, keeping everything else; creates
// the file when missing. Uses the safe write.
void writePriceCheckThresholds(const std::string& iniPath, const evaluation::PriceCheckThresholds& thresholds);

}  // namespace bidsim::storage
