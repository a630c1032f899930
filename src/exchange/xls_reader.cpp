#include "exchange/xls_reader.h"

#include <fcntl.h>
#include <freexl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>

#include "evaluation/numbers.h"
#include "exchange/exchange_error.h"

namespace bidsim::exchange {

namespace {

constexpr const char* kDamaged = "不是有效的 Excel 97-2003 工作簿（.xls），可能已损坏或已加密，无法读取。";

class XlsWorkbook {
public:
    XlsWorkbook(const std::string& path, const std::string& source) : source_(source) {
        if (freexl_open(path.c_str(), &handle_) != FREEXL_OK) {
            if (handle_) freexl_close(handle_);
            handle_ = nullptr;
            throw ExchangeError(source_, kDamaged);
        }
        unsigned int count = 0;
        if (freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) throw ExchangeError(source_, kDamaged);
        for (unsigned int i = 0; i < count && i < 65535; ++i) {
            const char* name = nullptr;
            if (freexl_get_worksheet_name(handle_, static_cast<unsigned short>(i), &name) != FREEXL_OK)
                throw ExchangeError(source_, kDamaged);
            names_.push_back(name ? name : "");
        }
    }
    ~XlsWorkbook() {
        if (handle_) freexl_close(handle_);
    }
    XlsWorkbook(const XlsWorkbook&) = delete;
    XlsWorkbook& operator=(const XlsWorkbook&) = delete;

    const std::vector<std::string>& names() const { return names_; }

    Table read(const std::string& sheetName) {
        std::size_t index = 0;
        if (!sheetName.empty()) {
            while (index < names_.size() && names_[index] != sheetName) ++index;
            if (index == names_.size()) throw ExchangeError(source_, "中没有名为“" + sheetName + "”的工作表。");
        } else if (names_.empty()) {
            throw ExchangeError(source_, "中没有工作表。");
        }
        if (freexl_select_active_worksheet(handle_, static_cast<unsigned short>(index)) != FREEXL_OK)
            throw ExchangeError(source_, kDamaged);
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (freexl_worksheet_dimensions(handle_, &rows, &columns) != FREEXL_OK) throw ExchangeError(source_, kDamaged);
        TableBuilder builder(source_);
        for (unsigned int row = 0; row < rows; ++row) {
            for (unsigned short col = 0; col < columns; ++col) {
                FreeXL_CellValue value;
                if (freexl_get_cell_value(handle_, row, col, &value) != FREEXL_OK) throw ExchangeError(source_, kDamaged);
                builder.set(row, col, cellText(value));
            }
        }
        return builder.take();
    }

private:
    static std::string cellText(const FreeXL_CellValue& value) {
        switch (value.type) {
        case FREEXL_CELL_INT: return std::to_string(value.value.int_value);
        case FREEXL_CELL_DOUBLE: return evaluation::formatGeneral(value.value.double_value);
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME: return value.value.text_value ? value.value.text_value : "";
        default: return {};
        }
    }

    const std::string& source_;
    const void* handle_ = nullptr;
    std::vector<std::string> names_;
};

void appendNumber(std::string& out, std::uint32_t n) { out.append(reinterpret_cast<const char*>(&n), sizeof n); }

bool takeNumber(std::string_view& in, std::uint32_t& n) {
    if (in.size() < sizeof n) return false;
    std::memcpy(&n, in.data(), sizeof n);
    in.remove_prefix(sizeof n);
    return true;
}

// A table as bytes: row count, then per row its cell count and the cells,
// each as length and bytes.
std::string tableBytes(const Table& table) {
    std::string out;
    appendNumber(out, static_cast<std::uint32_t>(table.rows.size()));
    for (const auto& row : table.rows) {
        appendNumber(out, static_cast<std::uint32_t>(row.size()));
        for (const auto& cell : row) {
            appendNumber(out, static_cast<std::uint32_t>(cell.size()));
            out += cell;
        }
    }
    return out;
}

std::optional<Table> tableFromBytes(std::string_view in, const std::string& source) {
    TableBuilder builder(source);
    std::uint32_t rows = 0;
    if (!takeNumber(in, rows)) return std::nullopt;
    for (std::uint32_t r = 0; r < rows; ++r) {
        std::uint32_t cells = 0;
        if (!takeNumber(in, cells)) return std::nullopt;
        std::vector<std::string> row;
        for (std::uint32_t c = 0; c < cells; ++c) {
            std::uint32_t length = 0;
            if (!takeNumber(in, length) || in.size() < length) return std::nullopt;
            row.emplace_back(in.substr(0, length));
            in.remove_prefix(length);
        }
        builder.appendRow(std::move(row));
    }
    return builder.take();
}

// FreeXL is old C code that reads hostile files unsafely (our fuzzing found
// it reading past a buffer of its own), so it runs in a child process: what
// goes wrong there ends the child, never this program, and reads as a
// damaged file. The child sends back the table, or the message of its error.
Table readIsolated(const std::string& source, const std::function<Table()>& read) {
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) throw ExchangeError(source, kDamaged);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        throw ExchangeError(source, kDamaged);
    }
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::string answer;
        try {
            answer = "T" + tableBytes(read());
        } catch (const ExchangeError& e) {
            answer = "E" + e.reason();
        } catch (...) {
            answer = std::string("E") + kDamaged;
        }
        for (std::size_t done = 0; done < answer.size();) {
            const ssize_t n = ::write(pipeEnds[1], answer.data() + done, answer.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) ::_exit(1);
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string answer;
    char buffer[65536];
    bool tooLarge = false;
    for (;;) {
        const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        if (answer.size() > kMaxTableFileBytes * 4) tooLarge = true;
        else answer.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || answer.empty() || tooLarge)
        throw ExchangeError(source, kDamaged);
    if (answer[0] == 'E') throw ExchangeError(source, answer.substr(1));
    auto table = tableFromBytes(std::string_view(answer).substr(1), source);
    if (!table) throw ExchangeError(source, kDamaged);
    return std::move(*table);
}

}  // namespace

Table readXls(const std::string& path, const std::string& source, const std::string& sheetName) {
    return readIsolated(source, [&] { return XlsWorkbook(path, source).read(sheetName); });
}

std::vector<std::string> xlsSheetNames(const std::string& path, const std::string& source) {
    const Table names = readIsolated(source, [&] { return Table{{XlsWorkbook(path, source).names()}}; });
    return names.rows.empty() ? std::vector<std::string>{} : names.rows.front();
}

}  // namespace bidsim::exchange
