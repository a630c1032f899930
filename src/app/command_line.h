#pragma once

#include <QStringList>

namespace bidsim::app {

// The program's command line:  bidsim [--help] [--version] [FILE.qtd...]
// --help and --version print their text and end the program, as does an
// unknown option (with a message and exit status 1).

// Whether the arguments ask only for --help or --version, which need no
// display: the program then answers with a core application alone.
bool asksOnlyForInformation(int argc, char* argv[]);

// Reads the application's arguments and answers the project files they name,
// as absolute paths (file: addresses, as some file managers pass them, are
// taken as their local paths).
QStringList projectFilesFromCommandLine();

// The same for a list of arguments (the program's name first), relative names
// taken from `folder`.
QStringList projectFilesFromArguments(const QStringList& arguments, const QString& folder);

// The absolute paths of the named files, relative ones taken from `folder`.
QStringList absoluteProjectPaths(const QStringList& names, const QString& folder);

// The application name and version that --version shows.
void setProgramIdentity();

}  // namespace bidsim::app
