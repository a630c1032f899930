#pragma once

#include <memory>
#include <string>
#include <vector>

#include "evaluation/method/method_document.h"
#include "evaluation/method/method_program.h"

namespace bidsim::evaluation {

enum class MethodOrigin { Standard, Preset, User };

struct MethodEntry {
    std::shared_ptr<const MethodProgram> program;
    MethodOrigin origin = MethodOrigin::Standard;
    std::string path;  // the file it was read from; empty for the standard method
    std::string document;  // a user's own method: the file's text, which a project stores with it
};

// Reads one method file; throws MethodFileError naming the file.
MethodProgram readMethodFile(const std::string& path);
// The text of a method file; throws MethodFileError naming the file.
std::string readMethodText(const std::string& path);

// The methods a user can choose: the standard method first, then the presets
// that ship with the program, then the user's own files, each folder in the
// order of its file names (*.json). A file that cannot be used is left out
// and its error kept; so is a file whose id another method already has.
struct MethodCatalog {
    std::vector<MethodEntry> methods;
    std::vector<std::string> refused;  // one message per file left out

    static MethodCatalog load(const std::string& presetFolder, const std::string& userFolder);

    const MethodEntry* find(const std::string& id) const;
};

}  // namespace bidsim::evaluation
