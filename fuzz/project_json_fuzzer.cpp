// Feeds arbitrary bytes to the project reader of `bidsim-cli build`: refused
// with a FileError, or a document a project can hold, whose texts apply to a
// project as loading a file applies them.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cli/cli_error.h"
#include "cli/project_json.h"
#include "storage/project_file.h"

using namespace bidsim;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    cli::ProjectDocument document;
    try {
        document = cli::parseProjectJson(bytes, "fuzz.json");
    } catch (const cli::FileError&) {
        return 0;
    }
    if (document.rows.size() > cli::kMaxBidRows) std::abort();
    storage::ProjectFields fields;
    std::array<std::string, storage::kProjectTextCount> texts = storage::projectTexts(fields);
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (document.texts[i]) texts[i] = *document.texts[i];
    storage::applyProjectTexts(fields, texts);  // must not throw: build checked every text
    return 0;
}
