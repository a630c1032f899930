// Feeds arbitrary bytes to the CSV reader and what it accepts to the import
// planning: refused with an ExchangeError or read, never a crash.
#include <cstdint>
#include <string_view>

#include "exchange/csv_reader.h"
#include "table_import_check.h"

using namespace bidsim;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        fuzz::checkImportOf(exchange::readCsv(bytes, "fuzz.csv"));
    } catch (const exchange::ExchangeError&) {
    }
    return 0;
}
