#pragma once

#include <string>

#include "storage/storage_error.h"

namespace bidsim::storage {

// The settings file CONFIG.ini, code page 936, section System.
inline constexpr std::size_t kMaxFontNameBytes = 255;
// The lowest row height the settings dialog accepts: a line of the default
// 9-point font is 12 pixels high.
inline constexpr int kMinRowHeight = 12;

// What the main window takes from the settings file.
struct DisplaySettings {
    int rowHeight = 19;
    std::string fontName = "宋体";
    int fontSize = 9;
};

// Missing file, missing keys and values that are no integers give the
// defaults; the font name is cut to 255 code page 936 bytes at a character
// boundary. A file that exists but cannot be read throws StorageError.
DisplaySettings readDisplaySettings(const std::string& iniPath);

// What the settings dialog shows: the font size as its text.
struct SettingsDialogValues {
    int rowHeight = 19;
    std::string fontName = "宋体";
    std::string fontSize = "9";
};
SettingsDialogValues readSettingsDialogValues(const std::string& iniPath);

// Replaces or adds RowHigh, FontName and FontSize in section System, keeping
// all other sections, keys and their order; creates the file when missing.
// Uses the safe write. Values holding a line break are refused.
void writeSettings(const std::string& iniPath, int rowHeight, const std::string& fontName, const std::string& fontSize);

}  // namespace bidsim::storage
