#pragma once

#include <QString>

namespace bidsim::app {

// The folder of the program's own files (BidUnit.but, CONFIG.ini): the folder
// of the executable when it is writable and the program is not installed,
// else the user's application data folder (~/.local/share/bidsim). An
// installed program (under /usr, say) never writes beside itself, not even
// when root runs it, so that removing the package leaves nothing behind. The
// environment variable BIDSIM_DATA_DIR, when set, names the folder instead
// (tests and scripted sessions use it to work in a folder of their own).
QString programFilesFolder();

// Whether `folder` holds an installed program: its desktop entry lies in
// ../share/applications, as an installation lays it out.
bool isInstalledProgramFolder(const QString& folder);

// A file of the program in that folder.
QString programFilePath(const QString& fileName);

inline constexpr const char* kBidderRegistryFileName = "BidUnit.but";
inline constexpr const char* kSettingsFileName = "CONFIG.ini";

}  // namespace bidsim::app
