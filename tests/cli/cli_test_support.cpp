/*
 * Helpers for the CLI tests, covering a per-fixture temporary folder, in-process runs, file access
 * and a builder of hand-made project files. runCommand calls runCli with string streams and
 * returns the status with both outputs. ByteWriter appends little-endian values and returns itself
 * so calls chain, and record frames each block as an id, a 16-bit length and the data.
 * handWrittenProjectFile uses these records to lay out a grid section of fonts, formats,
 * dimensions and labels. It then prefixes the grid with its byte size and appends every text after
 * its length.
 */
#include "cli_test_support.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "cli/cli.h"

namespace bidsim::cli::test {

TempDir::TempDir() {
    std::random_device seed;
    // The folder name carries a random number, so fixtures get separate folders under the system
    // temp path.
    dir_ = std::filesystem::temp_directory_path() / ("bidsim-cli-test-" + std::to_string(seed()));
    std::filesystem::create_directories(dir_);
}

TempDir::~TempDir() {
    std::error_code ignored;  // a folder left behind in /tmp is no test failure
    // The error_code overload reports a failure instead of throwing, which matters inside a
    // destructor.
    std::filesystem::remove_all(dir_, ignored);
}

CliResult runCommand(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    CliResult result;
    // Runs in this process, so stdout and stderr are captured separately with no child process.
    result.status = runCli(args, out, err);
    result.out = out.str();
    result.err = err.str();
    return result;
}

void writeFile(const std::string& path, std::string_view bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The check comes after the write, so a failed open or a failed write both throw.
    if (!file) throw std::runtime_error("cannot write " + path);
}

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // Throws rather than returning empty text, so a test that reads a file that was never built
    // fails loudly.
    if (!file) throw std::runtime_error("cannot read " + path);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

ByteWriter& ByteWriter::u8(std::uint8_t v) {
    bytes_.push_back(static_cast<char>(v));
    return *this;
}

// Little-endian: u16(0x0809) appends 0x09 and then 0x08, and u32 writes its low half first.
ByteWriter& ByteWriter::u16(std::uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }

ByteWriter& ByteWriter::u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }

ByteWriter& ByteWriter::raw(std::string_view bytes) {
    bytes_.append(bytes);
    return *this;
}

ByteWriter& ByteWriter::zeros(std::size_t count) {
    bytes_.append(count, '\0');
    return *this;
}

// The data must stay under 65536 bytes for its length to fit the 16-bit field.
ByteWriter& ByteWriter::record(std::uint16_t id, const ByteWriter& data) {
    u16(id).u16(static_cast<std::uint16_t>(data.bytes().size()));
    return raw(data.bytes());
}

namespace {

constexpr std::uint16_t kBof = 0x0809, kEof = 0x000A, kFont = 0x0031, kFormat = 0x00E0, kDimensions = 0x0200,
                        kColumn = 0x007D, kLabel = 0x0204, kMerged = 0x00E5;

ByteWriter bof(std::uint16_t kind) { return ByteWriter().u16(0x0600).u16(kind).zeros(12); }

ByteWriter songtiFont(std::uint8_t styleBits) {
    const std::string face = "\xCB\xCE\xCC\xE5";  // 宋体 in GBK
    // The four face bytes are padded with zeros to 31 bytes and then followed by one more zero.
    return ByteWriter().i32(-12).u8(0).u8(styleBits).u8(134).u8(4).raw(face).zeros(31 - 4).u8(0);
}

ByteWriter cellFormat(std::uint16_t font, std::uint32_t fontColor) {
    ByteWriter data;
    data.u16(font).u16(0);
    for (int i = 0; i < 10; ++i) data.u32(0x1FFFFFFF);
    data.zeros(10);           // line kinds
    data.u8(0).u8(1);         // general, centred
    data.u32(0).u32(0);       // options, style value 60
    data.u32(0xFF000005);     // background: window
    data.u32(fontColor);
    data.zeros(3).u8(0);      // reserved, set mask
    return data;
}

}  // namespace

std::string handWrittenProjectFile(int lastRow, const std::vector<HandCell>& cells,
                                   const std::vector<std::string>& gbkTexts, int lastCol) {
    ByteWriter grid;
    // The first section holds two fonts that differ only in style bits, and then three formats.
    // HandCell.format picks among those formats by index.
    grid.record(kBof, bof(0x0005));
    grid.record(kFont, songtiFont(0)).record(kFont, songtiFont(0x08));
    grid.record(kFormat, cellFormat(0, 0xFF000008))
        .record(kFormat, cellFormat(0, 0x00008000))
        .record(kFormat, cellFormat(1, 0x00008000));
    grid.record(kEof, ByteWriter());
    grid.record(kBof, bof(0x0010));
    // Dimensions run from row 1 to lastRow and from column 1 to lastCol.
    grid.record(kDimensions, ByteWriter().u32(1).u32(static_cast<std::uint32_t>(lastRow)).u16(1).u16(static_cast<std::uint16_t>(lastCol)).u16(0));
    if (lastCol >= 6) grid.record(kColumn, ByteWriter().u16(6).u16(6).u16(0).u16(0).u16(0).u16(0));  // validity column hidden
    for (const HandCell& cell : cells) {
        ByteWriter label;
        // Each label holds row, column, format, its length in UTF-16 units and then the units
        // themselves.
        label.u16(static_cast<std::uint16_t>(cell.row)).u16(static_cast<std::uint16_t>(cell.col)).u16(cell.format);
        label.u16(static_cast<std::uint16_t>(cell.text.size()));
        for (char16_t unit : cell.text) label.u16(unit);
        grid.record(kLabel, label);
    }
    grid.record(kMerged, ByteWriter().u16(0));
    grid.record(kEof, ByteWriter());
    grid.u16(0).u16(0);  // end record

    ByteWriter file;
    // The file is the grid's byte size, then the grid, then each GBK text after its own 32-bit
    // length, in the order given.
    file.i32(static_cast<std::int32_t>(grid.bytes().size())).raw(grid.bytes());
    for (const std::string& text : gbkTexts) file.i32(static_cast<std::int32_t>(text.size())).raw(text);
    return file.bytes();
}

}  // namespace bidsim::cli::test
