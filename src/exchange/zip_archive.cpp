#include "exchange/zip_archive.h"

#include <zip.h>

#include "exchange/exchange_error.h"

namespace bidsim::exchange {

struct ZipArchive::Handle {
    zip_t* archive = nullptr;
    ~Handle() {
        if (archive) zip_discard(archive);
    }
};

namespace {

constexpr const char* kNotWorkbook = "不是有效的 Excel 工作簿（.xlsx），可能已损坏，无法读取。";

}  // namespace

ZipArchive::ZipArchive(std::string_view bytes, std::string source) : handle_(std::make_unique<Handle>()), source_(std::move(source)) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* data = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!data) {
        zip_error_fini(&error);
        throw ExchangeError(source_, kNotWorkbook);
    }
    handle_->archive = zip_open_from_source(data, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (!handle_->archive) {
        zip_source_free(data);
        throw ExchangeError(source_, kNotWorkbook);
    }
}

ZipArchive::~ZipArchive() = default;

bool ZipArchive::has(const std::string& name) const { return zip_name_locate(handle_->archive, name.c_str(), 0) >= 0; }

std::optional<std::string> ZipArchive::read(const std::string& name) const {
    const zip_int64_t index = zip_name_locate(handle_->archive, name.c_str(), 0);
    if (index < 0) return std::nullopt;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(handle_->archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0)
        throw ExchangeError(source_, kNotWorkbook);
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
        throw ExchangeError(source_, "已加密，请先在表格程序中取消密码再导入。");
    const std::string tooLarge = "中的“" + name + "”解压后过大（可能是恶意构造的压缩炸弹），无法读取。";
    // The sizes in the archive may lie: they are checked first, and then the
    // bytes actually unpacked are counted again.
    const zip_uint64_t packed = (stat.valid & ZIP_STAT_COMP_SIZE) ? stat.comp_size : 0;
    auto breaksCaps = [&](std::size_t unpacked) {
        if (unpacked > kMaxPartBytes) return true;
        return unpacked > kRatioFreeBytes && unpacked / std::max<zip_uint64_t>(packed, 1) > kMaxPartRatio;
    };
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > kMaxPartBytes) throw ExchangeError(source_, tooLarge);
    if ((stat.valid & ZIP_STAT_SIZE) && breaksCaps(static_cast<std::size_t>(stat.size))) throw ExchangeError(source_, tooLarge);

    zip_file_t* file = zip_fopen_index(handle_->archive, static_cast<zip_uint64_t>(index), 0);
    if (!file) throw ExchangeError(source_, kNotWorkbook);
    struct Closer {
        zip_file_t* file;
        ~Closer() { zip_fclose(file); }
    } closer{file};
    std::string bytes;
    if (stat.valid & ZIP_STAT_SIZE) bytes.reserve(static_cast<std::size_t>(stat.size));
    char buffer[65536];
    for (;;) {
        const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
        if (n < 0) throw ExchangeError(source_, kNotWorkbook);
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
        if (breaksCaps(bytes.size())) throw ExchangeError(source_, tooLarge);
    }
    return bytes;
}

}  // namespace bidsim::exchange
