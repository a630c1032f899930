// Feeds arbitrary bytes to the .xls reader (FreeXL reads files by name: the
// bytes go to an in-memory file) and what it accepts to the import planning.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "exchange/xls_reader.h"
#include "table_import_check.h"

using namespace bidsim;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const int fd = memfd_create("fuzz.xls", 0);
    if (fd < 0) std::abort();
    if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) std::abort();
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    try {
        fuzz::checkImportOf(exchange::readXls(path, "fuzz.xls"));
    } catch (const exchange::ExchangeError&) {
    }
    return 0;
}
