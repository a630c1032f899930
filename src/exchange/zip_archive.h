#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace bidsim::exchange {

// Caps on what one part of an archive may unpack to: a sound workbook part is
// a few megabytes and packs at most some hundred times smaller; a zip bomb
// packs a thousand times smaller or claims gigabytes.
inline constexpr std::size_t kMaxPartBytes = 128u << 20;
inline constexpr std::size_t kMaxPartRatio = 400;
inline constexpr std::size_t kRatioFreeBytes = 1u << 20;  // small parts may pack as well as they like

// Why a workbook whose container or XML is damaged is refused.
inline constexpr const char* kDamagedWorkbook = "不是有效的 Excel 工作簿（.xlsx），可能已损坏，无法读取。";
// An XML part that declares entities: no spreadsheet program writes one, and
// expanding them is how a small file floods memory.
inline constexpr const char* kEntityDeclarations = "的 XML 声明了实体，不是表格程序保存的工作簿（可能是恶意构造的文件），无法读取。";

// A read-only view of a zip archive in memory (the .xlsx container).
class ZipArchive {
public:
    // One part being unpacked, piece by piece; the caps are checked on the
    // sizes the archive claims when it opens and on every piece it unpacks.
    class PartReader {
    public:
        ~PartReader();
        PartReader(const PartReader&) = delete;
        PartReader& operator=(const PartReader&) = delete;

        // Unpacks up to `capacity` more bytes into `buffer`; 0 at the end of
        // the part. Throws ExchangeError when the part is damaged or breaks the caps.
        std::size_t read(char* buffer, std::size_t capacity);

    private:
        friend class ZipArchive;
        struct File;
        PartReader(std::unique_ptr<File> file, std::string name, const std::string& source, std::size_t packed);
        [[noreturn]] void refuseAsTooLarge() const;

        std::unique_ptr<File> file_;
        std::string name_;
        const std::string& source_;  // the archive's
        std::size_t packed_;
        std::size_t unpacked_ = 0;
    };

    // Throws ExchangeError naming `source` when the bytes are no zip archive.
    ZipArchive(std::string_view bytes, std::string source);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    bool has(const std::string& name) const;
    // The part `name` opened for reading, nothing when the archive has no such
    // part. Throws ExchangeError when the part is encrypted or claims sizes
    // beyond the caps. The reader must not outlive the archive.
    std::unique_ptr<PartReader> open(const std::string& name) const;
    // The unpacked bytes of a whole part, nothing when the archive has no such
    // part; for the small parts. Throws as open() and PartReader::read().
    std::optional<std::string> read(const std::string& name) const;

private:
    struct Handle;
    std::unique_ptr<Handle> handle_;
    std::string source_;
};

}  // namespace bidsim::exchange
