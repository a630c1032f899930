/*
 * Reads and writes the display settings in the System section of the settings ini file.
 * readDisplaySettings parses row height and font size as integers and cuts the font name to a byte
 * length before decoding it. readSettingsDialogValues keeps the font size as decoded text for the
 * dialog. writeSettings first checks for line breaks and then sets all three keys in a single
 * updateIniFile call.
 */
#include "storage/settings_file.h"

#include <charconv>
#include <optional>

#include "storage/ini_document.h"
#include "storage/ini_file.h"
#include "storage/text_encoding.h"

namespace bidsim::storage {

namespace {

constexpr std::string_view kSection = "System";
constexpr std::string_view kRowHeightKey = "RowHigh";
constexpr std::string_view kFontNameKey = "FontName";
constexpr std::string_view kFontSizeKey = "FontSize";

// A leading '+' is skipped first because from_chars does not accept it. A bare "+", trailing text
// such as "12px" or a value out of int range all give the fallback.
int integerOr(const std::optional<std::string>& text, int fallback) {
    if (!text || text->empty()) return fallback;
    int value = 0;
    const char* begin = text->data();
    const char* end = begin + text->size();
    if (*begin == '+') ++begin;
    const auto [stop, ec] = std::from_chars(begin, end, value);
    return ec == std::errc{} && stop == end && begin != end ? value : fallback;
}

std::optional<std::string> textOf(const std::optional<IniDocument>& ini, std::string_view key) {
    if (!ini) return std::nullopt;
    const auto raw = ini->value(kSection, key);
    if (!raw) return std::nullopt;
    return gbkToUtf8(*raw);
}

void refuseLineBreaks(std::string_view value, std::string_view key) {
    if (value.find_first_of("\r\n") != std::string_view::npos) {
        throw StorageError("The setting " + std::string(key) + " cannot hold a line break");
    }
}

}  // namespace

DisplaySettings readDisplaySettings(const std::string& iniPath) {
    DisplaySettings s;
    const auto ini = readIniFile(iniPath);
    if (!ini) return s;
    s.rowHeight = integerOr(ini->value(kSection, kRowHeightKey), s.rowHeight);
    s.fontSize = integerOr(ini->value(kSection, kFontSizeKey), s.fontSize);
    if (const auto face = ini->value(kSection, kFontNameKey)) {
        // The raw bytes are cut before conversion, so the limit counts code page bytes;
        // gbkPrefixLength picks the cut point.
        s.fontName = gbkToUtf8(std::string_view(*face).substr(0, gbkPrefixLength(*face, kMaxFontNameBytes)));
    }
    return s;
}

SettingsDialogValues readSettingsDialogValues(const std::string& iniPath) {
    SettingsDialogValues v;
    const auto ini = readIniFile(iniPath);
    if (!ini) return v;
    v.rowHeight = integerOr(ini->value(kSection, kRowHeightKey), v.rowHeight);
    if (auto face = textOf(ini, kFontNameKey)) v.fontName = std::move(*face);
    if (auto size = textOf(ini, kFontSizeKey)) v.fontSize = std::move(*size);
    return v;
}

void writeSettings(const std::string& iniPath, int rowHeight, const std::string& fontName, const std::string& fontSize) {
    // Both values are checked before the file is touched, so a refused value leaves the file
    // unchanged.
    refuseLineBreaks(fontName, kFontNameKey);
    refuseLineBreaks(fontSize, kFontSizeKey);
    updateIniFile(iniPath, [&](IniDocument& ini) {
        ini.setValue(kSection, kRowHeightKey, std::to_string(rowHeight));
        ini.setValue(kSection, kFontNameKey, utf8ToGbk(fontName));
        ini.setValue(kSection, kFontSizeKey, utf8ToGbk(fontSize));
    });
}

}  // namespace bidsim::storage
