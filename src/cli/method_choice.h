#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "evaluation/evaluation_types.h"
#include "evaluation/method_catalog.h"
#include "evaluation/method_program.h"

namespace bidsim::cli {

// The folders of the methods: the presets shipped with the program (beside
// an installed program in ../share/bidsim/methods, else the source tree's
// data/methods) and the user's own (methods in the program's data folder:
// BIDSIM_DATA_DIR, else $XDG_DATA_HOME/bidsim or ~/.local/share/bidsim).
std::string presetMethodFolder();
std::string userMethodFolder();
evaluation::MethodCatalog loadMethodCatalog();

// A method with its parameter values for one run.
struct ChosenMethod {
    std::shared_ptr<const evaluation::MethodProgram> program;
    evaluation::MethodValues values;
    bool standard() const;
};

// The method named by id or file (the standard method when none), its values
// those of the project's parameters for the standard method and the
// defaults otherwise, then each NAME=VALUE. An unknown id, name or bad value
// is a UsageError; a method file that cannot be used a FileError.
ChosenMethod chooseMethod(const std::optional<std::string>& method,
                          const std::vector<std::pair<std::string, std::string>>& settings,
                          const evaluation::Parameters& parameters);

// Whether a --method value names a file rather than an id.
bool namesMethodFile(const std::string& method);

}  // namespace bidsim::cli
