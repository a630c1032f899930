#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace bidsim::cli::test {

// A fresh folder for one test, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string path(std::string_view name) const { return (dir_ / name).string(); }

private:
    std::filesystem::path dir_;
};

struct CliResult {
    int status = -1;
    std::string out;
    std::string err;
    nlohmann::json json() const { return nlohmann::json::parse(out); }
};

// Runs the command line in this process.
CliResult runCommand(const std::vector<std::string>& args);

void writeFile(const std::string& path, std::string_view bytes);
std::string readFile(const std::string& path);

// Little-endian bytes, written by hand as the stored formats lay them out.
class ByteWriter {
public:
    ByteWriter& u8(std::uint8_t v);
    ByteWriter& u16(std::uint16_t v);
    ByteWriter& u32(std::uint32_t v);
    ByteWriter& i32(std::int32_t v) { return u32(static_cast<std::uint32_t>(v)); }
    ByteWriter& raw(std::string_view bytes);
    ByteWriter& zeros(std::size_t count);
    // A grid stream record: id, data length, data.
    ByteWriter& record(std::uint16_t id, const ByteWriter& data);
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// One text cell of a hand-written grid block, with the index of one of the
// block's cell formats: 0 default, 1 green, 2 green with a strike-out font.
struct HandCell {
    int col;
    int row;
    std::u16string text;
    std::uint16_t format = 0;
};
inline constexpr std::uint16_t kPlainFormat = 0;
inline constexpr std::uint16_t kGreenFormat = 1;
inline constexpr std::uint16_t kGreenStrikeFormat = 2;

// A project file: a grid block of a sheet with `lastRow` + 1 rows, `lastCol` + 1
// columns and the given cells, followed by the 17 texts, each already in GBK bytes.
std::string handWrittenProjectFile(int lastRow, const std::vector<HandCell>& cells,
                                   const std::vector<std::string>& gbkTexts, int lastCol = 6);

}  // namespace bidsim::cli::test
