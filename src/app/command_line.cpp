/*
 * Reads the program's command line with QCommandLineParser, which is set up with a description,
 * help and version options, and a list of project files. asksOnlyForInformation scans the raw
 * argv, so it can run before any application object exists. setProgramIdentity supplies the name
 * and version that --version prints. The file names the parser returns become absolute, cleaned
 * paths through absoluteProjectPaths, relative to the current folder when they come from the real
 * command line.
 */
#include "app/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QUrl>

#include "app/build_info.h"

namespace bidsim::app {

namespace {

QString textOf(const char* utf8) { return QString::fromUtf8(utf8); }

void describeOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(textOf("汀朔模拟评标系统：模拟建设工程招标的商务标评标。"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(textOf("文件"), textOf("要打开的工程文件（*.qtd），每个在一个工程窗口中打开。"),
                                 textOf("[文件.qtd...]"));
}

}  // namespace

// The scan starts at 1 to skip the program's name. It stops at "--", so "bidsim -- --help" does
// not count as a request for help.
bool asksOnlyForInformation(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--") return false;  // what follows are file names
        if (arg == "-h" || arg == "--help" || arg == "-?" || arg == "--help-all" || arg == "-v" || arg == "--version")
            return true;
    }
    return false;
}

void setProgramIdentity() {
    QCoreApplication::setApplicationName(QStringLiteral("bidsim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(BIDSIM_VERSION));
}

QStringList projectFilesFromCommandLine() {
    return projectFilesFromArguments(QCoreApplication::arguments(), QDir::currentPath());
}

QStringList projectFilesFromArguments(const QStringList& arguments, const QString& folder) {
    QCommandLineParser parser;
    describeOptions(parser);
    // process ends the program on --help, --version or an unknown option, so it returns only for a
    // valid command line.
    parser.process(arguments);
    return absoluteProjectPaths(parser.positionalArguments(), folder);
}

QStringList absoluteProjectPaths(const QStringList& names, const QString& folder) {
    QStringList paths;
    for (const QString& name : names) {
        // Empty names are skipped. A file: URL becomes its local path, and any other text is kept
        // as given. For example, "a/../b.qtd" from the folder "/home/u" gives "/home/u/b.qtd",
        // while absolute names stay absolute.
        if (name.isEmpty()) continue;
        const QUrl url(name);
        const QString local = url.isLocalFile() ? url.toLocalFile() : name;
        paths << QDir::cleanPath(QDir(folder).absoluteFilePath(local));
    }
    return paths;
}

}  // namespace bidsim::app
