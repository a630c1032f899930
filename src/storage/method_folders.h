#pragma once

#include <string>

#include "evaluation/method/method_catalog.h"

namespace bidsim::storage {

// The folders of the evaluation methods: the presets shipped with the program
// (beside an installed program in ../share/bidsim/methods, else the source
// tree's data/methods) and the user's own (methods in the program's data
// folder: BIDSIM_DATA_DIR, else $XDG_DATA_HOME/bidsim or ~/.local/share/bidsim).
std::string presetMethodFolder();
std::string userMethodFolder();
// The program's data folder itself; empty when none of the three is set.
std::string userDataFolder();

// The methods a user can choose now, read afresh from both folders.
evaluation::MethodCatalog loadMethodCatalog();

}  // namespace bidsim::storage
