#pragma once

#include "evaluation/project_info.h"
#include "storage/extension_block.h"

namespace bidsim::storage {

// What a project holds beyond its 17 texts, as the entries of the extension
// block: the K factor text exactly as typed ("K") and the award rule
// ("award") unless they are K "1" (or empty) and the highest score; a method
// other than the standard one as its id ("method"), its values as a JSON
// object of texts ("methodParameters") and, for a method that does not ship
// with the program, its document ("methodDocument"), and the figures of its
// last run by name ("methodFigures"). Empty when the 17 texts
// say all, so that such a file stays as it always was.
ExtensionEntries projectExtensionEntries(const evaluation::ProjectFields& fields);

// Applies the entries of a read block: a missing key takes its standard value,
// an unknown key is skipped. A known key with a value that cannot be taken
// throws StorageError (in Chinese) and changes nothing. The method is taken
// as stored; whether it can run is for the one who resolves it.
void applyProjectExtension(evaluation::ProjectFields& fields, const ExtensionEntries& entries);

inline constexpr std::string_view kKFactorKey = "K";
inline constexpr std::string_view kAwardKey = "award";
inline constexpr std::string_view kMethodKey = "method";
inline constexpr std::string_view kMethodParametersKey = "methodParameters";
inline constexpr std::string_view kMethodDocumentKey = "methodDocument";
inline constexpr std::string_view kMethodFiguresKey = "methodFigures";
inline constexpr std::string_view kHighestScoreValue = "highestScore";
inline constexpr std::string_view kLowestPriceValue = "lowestPrice";

}  // namespace bidsim::storage
