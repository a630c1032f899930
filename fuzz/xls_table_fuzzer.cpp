// Feeds arbitrary bytes to the .xls parser in this process (the program runs
// it in a child process; here the fuzzer sees its faults and its coverage):
// every worksheet it finds is read and what it accepts goes to the import
// planning.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "exchange/biff_workbook.h"
#include "exchange/cfb_container.h"
#include "table_import_check.h"

using namespace bidsim;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string source = "fuzz.xls";
    try {
        const exchange::CompoundFile container(bytes, source);
        auto stream = container.rootStream("Workbook");
        if (!stream) return 0;
        const exchange::BiffWorkbook workbook(std::move(*stream), source);
        const exchange::SheetList& sheets = workbook.sheets();
        if (!sheets.sheets.empty() && sheets.activeIndex >= sheets.sheets.size()) std::abort();
        for (std::size_t i = 0; i < sheets.sheets.size(); ++i) {
            try {
                const exchange::Table table = workbook.readSheet(i);
                if (table.sheetName != sheets.sheets[i].name) std::abort();
                if (!std::is_sorted(table.hiddenRows.begin(), table.hiddenRows.end())) std::abort();
                fuzz::checkImportOf(table);
            } catch (const exchange::ExchangeError&) {
            }
        }
    } catch (const exchange::ExchangeError&) {
    }
    return 0;
}
