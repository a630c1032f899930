// The main of a desktop test executable: QTEST_MAIN's work for the one
// registered class its first argument names. One executable per test folder
// instead of one per file keeps a rebuild to a few links; CTest still runs
// each class in a process of its own.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "qt_test_registry.h"

namespace bidsim::testing {

namespace {

std::map<std::string, QtTestFactory>& registry() {
    static std::map<std::string, QtTestFactory> classes;
    return classes;
}

}  // namespace

bool registerQtTest(const char* className, QtTestFactory make) {
    registry().emplace(className, std::move(make));
    return true;
}

}  // namespace bidsim::testing

int main(int argc, char* argv[]) {
    const auto& classes = bidsim::testing::registry();
    const auto found = argc > 1 ? classes.find(argv[1]) : classes.end();
    if (found == classes.end()) {
        std::fprintf(stderr, "usage: %s TEST_CLASS [Qt Test options]\nclasses:\n", argv[0]);
        for (const auto& entry : classes) std::fprintf(stderr, "  %s\n", entry.first.c_str());
        return 2;
    }
    // The class name is not an option of Qt Test.
    std::vector<char*> args{argv[0]};
    for (int i = 2; i < argc; ++i) args.push_back(argv[i]);
    int count = static_cast<int>(args.size());
    // Qt and the program keep what they remember (the file dialogs' history in
    // QtProject.conf, fontconfig's cache, the user's data) in the user's
    // folders: a test keeps them in a folder of its own, removed at its end.
    const QTemporaryDir userFolders;
    if (!userFolders.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder for the user's files\n");
        return 2;
    }
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
        const QString folder = userFolders.filePath(QString::fromLatin1(variable));
        QDir().mkpath(folder);
        qputenv(variable, QFile::encodeName(folder));
    }
    QApplication app(count, args.data());
    app.setAttribute(Qt::AA_Use96Dpi, true);
    const std::unique_ptr<QObject> test = found->second();
    return QTest::qExec(test.get(), count, args.data());
}
