/*
 * Reads the parts of a zip archive held in memory through libzip, refusing damaged, encrypted or
 * oversized parts with an ExchangeError that names the archive's source. ZipArchive opens the
 * bytes through a buffer source kept alive by Handle. open() finds a part, checks the sizes it
 * claims against the caps, and returns a PartReader whose File holds the opened libzip file.
 * PartReader::read counts the bytes really unpacked and checks the caps again on every piece, and
 * ZipArchive::read drains such a reader into one string. A PartReader refers to the archive's
 * source string and libzip archive, so it must be destroyed before the archive.
 */
#include "exchange/zip_archive.h"

#include <algorithm>

#include <zip.h>

#include "exchange/exchange_error.h"

namespace bidsim::exchange {

// Owns the libzip archive; zip_discard closes it without writing anything back, and a null archive
// left by a failed open is skipped.
struct ZipArchive::Handle {
    zip_t* archive = nullptr;
    ~Handle() {
        if (archive) zip_discard(archive);
    }
};

// Owns one opened part; because the part belongs to the archive, this must close before the Handle
// discards the archive.
struct ZipArchive::PartReader::File {
    zip_file_t* file = nullptr;
    ~File() {
        if (file) zip_fclose(file);
    }
};

namespace {

// Whether `unpacked` bytes from `packed` ones break the caps against zip bombs.
bool breaksCaps(std::size_t unpacked, std::size_t packed) {
    // Example: 2 MiB unpacked from 4 KiB packed gives 512 > 400 and breaks the caps, while 512 KiB
    // from 1 byte passes because it stays under kRatioFreeBytes. A packed size of 0 is divided as
    // 1.
    if (unpacked > kMaxPartBytes) return true;
    return unpacked > kRatioFreeBytes && unpacked / std::max<std::size_t>(packed, 1) > kMaxPartRatio;
}

}  // namespace

ZipArchive::PartReader::PartReader(std::unique_ptr<File> file, std::string name, const std::string& source, std::size_t packed)
    : file_(std::move(file)), name_(std::move(name)), source_(source), packed_(packed) {}

ZipArchive::PartReader::~PartReader() = default;

void ZipArchive::PartReader::refuseAsTooLarge() const {
    throw ExchangeError(source_, "中的“" + name_ + "”解压后过大（可能是恶意构造的压缩炸弹），无法读取。");
}

std::size_t ZipArchive::PartReader::read(char* buffer, std::size_t capacity) {
    const zip_int64_t n = zip_fread(file_->file, buffer, capacity);
    if (n < 0) throw ExchangeError(source_, kDamagedWorkbook);
    // The sizes in the archive may lie: the bytes actually unpacked are counted.
    unpacked_ += static_cast<std::size_t>(n);
    // Checked after every piece, so a bomb is stopped at most one buffer past a cap.
    if (breaksCaps(unpacked_, packed_)) refuseAsTooLarge();
    return static_cast<std::size_t>(n);
}

ZipArchive::ZipArchive(std::string_view bytes, std::string source) : handle_(std::make_unique<Handle>()), source_(std::move(source)) {
    zip_error_t error;
    zip_error_init(&error);
    // With freep 0, libzip reads `bytes` in place and never frees them, so the caller's buffer
    // must outlive the archive.
    zip_source_t* data = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!data) {
        zip_error_fini(&error);
        throw ExchangeError(source_, kDamagedWorkbook);
    }
    // On success the archive owns `data`; on failure it stays ours and is freed below.
    handle_->archive = zip_open_from_source(data, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (!handle_->archive) {
        zip_source_free(data);
        throw ExchangeError(source_, kDamagedWorkbook);
    }
}

ZipArchive::~ZipArchive() = default;

bool ZipArchive::has(const std::string& name) const { return zip_name_locate(handle_->archive, name.c_str(), 0) >= 0; }

std::unique_ptr<ZipArchive::PartReader> ZipArchive::open(const std::string& name) const {
    const zip_int64_t index = zip_name_locate(handle_->archive, name.c_str(), 0);
    if (index < 0) return nullptr;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(handle_->archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0)
        throw ExchangeError(source_, kDamagedWorkbook);
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
        throw ExchangeError(source_, "已加密，请先在表格程序中取消密码再导入。");
    // When the packed size is unknown it counts as 0, so the ratio cap then refuses any part over
    // kRatioFreeBytes.
    const std::size_t packed = (stat.valid & ZIP_STAT_COMP_SIZE) ? static_cast<std::size_t>(stat.comp_size) : 0;
    auto file = std::make_unique<PartReader::File>();
    // The reader exists before its file is opened so that refuseAsTooLarge can report the part.
    // The claimed size is compared with kMaxPartBytes in 64 bits before any narrowing to size_t.
    std::unique_ptr<PartReader> reader(new PartReader(std::move(file), name, source_, packed));
    // The sizes the archive claims are checked before anything is unpacked.
    if ((stat.valid & ZIP_STAT_SIZE) &&
        (stat.size > kMaxPartBytes || breaksCaps(static_cast<std::size_t>(stat.size), packed)))
        reader->refuseAsTooLarge();
    reader->file_->file = zip_fopen_index(handle_->archive, static_cast<zip_uint64_t>(index), 0);
    if (!reader->file_->file) throw ExchangeError(source_, kDamagedWorkbook);
    return reader;
}

std::optional<std::string> ZipArchive::read(const std::string& name) const {
    const std::unique_ptr<PartReader> part = open(name);
    if (!part) return std::nullopt;
    std::string bytes;
    // A 64 KiB buffer on the stack; the loop ends when read returns 0 at the end of the part.
    char buffer[65536];
    while (const std::size_t n = part->read(buffer, sizeof buffer)) bytes.append(buffer, n);
    return bytes;
}

}  // namespace bidsim::exchange
