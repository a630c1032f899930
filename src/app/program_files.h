#pragma once

#include <QString>

namespace bidsim::app {

// The folder of the program's own files (BidUnit.but, CONFIG.ini): the user's
// application data folder (~/.local/share/bidsim), wherever the program runs
// from, so that cleaning a build folder never takes the user's firms with it.
// The environment variable BIDSIM_DATA_DIR, when set, names the folder instead
// (tests and scripted sessions use it to work in a folder of their own); a
// portable copy keeps its files beside the executable when the marker file
// kPortableMarkerFileName lies there. An installed program (under /usr, say)
// never writes beside itself, marker or not, so that removing the package
// leaves nothing behind.
QString programFilesFolder();
// The same for a program whose executable lies in `executableFolder`.
QString programFilesFolderFor(const QString& executableFolder);

// Whether `folder` holds an installed program: its desktop entry lies in
// ../share/applications, as an installation lays it out.
bool isInstalledProgramFolder(const QString& folder);

// A file of the program in that folder.
QString programFilePath(const QString& fileName);

// The sample project 示例工程.qtd: in ../share/bidsim/samples beside an
// installed program, else where the build wrote it; empty when neither exists.
QString sampleProjectPath();

inline constexpr const char* kBidderRegistryFileName = "BidUnit.but";
inline constexpr const char* kSettingsFileName = "CONFIG.ini";
inline constexpr const char* kPortableMarkerFileName = "bidsim-portable";

}  // namespace bidsim::app
