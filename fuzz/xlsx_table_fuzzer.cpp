// Feeds arbitrary bytes to the .xlsx reader (zip archive, XML parts, caps
// against bombs) and what it accepts to the import planning.
#include <cstdint>
#include <string_view>

#include "exchange/xlsx_reader.h"
#include "table_import_check.h"

using namespace bidsim;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        fuzz::checkImportOf(exchange::readXlsx(bytes, "fuzz.xlsx"));
    } catch (const exchange::ExchangeError&) {
    }
    return 0;
}
