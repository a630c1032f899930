#pragma once

#include <QString>

namespace bidsim::app {

// The folder of the program's own files (BidUnit.but, CONFIG.ini): the folder
// of the executable when it is writable, else the user's application data
// folder. The environment variable BIDSIM_DATA_DIR, when set, names the folder
// instead (tests and scripted sessions use it to work in a folder of their own).
QString programFilesFolder();

// A file of the program in that folder.
QString programFilePath(const QString& fileName);

inline constexpr const char* kBidderRegistryFileName = "BidUnit.but";
inline constexpr const char* kSettingsFileName = "CONFIG.ini";

}  // namespace bidsim::app
