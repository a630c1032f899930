#pragma once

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

// A read-only view of a zip archive in memory (the .xlsx container).
class ZipArchive {
public:
    // Throws ExchangeError naming `source` when the bytes are no zip archive.
    ZipArchive(std::string_view bytes, std::string source);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    bool has(const std::string& name) const;
    // The unpacked bytes of a part, nothing when the archive has no such part.
    // Throws ExchangeError when the part is damaged, encrypted or breaks the caps.
    std::optional<std::string> read(const std::string& name) const;

private:
    struct Handle;
    std::unique_ptr<Handle> handle_;
    std::string source_;
};

}  // namespace bidsim::exchange
