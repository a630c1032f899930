#pragma once

// A project window for page tests: its bidder registry file, and when asked the
// program's data (settings, the user's methods), in a folder of the test's own.

#include <QTemporaryDir>

#include <memory>

#include "evaluation/sheet.h"
#include "fake_project_host.h"
#include "project/project_window.h"

namespace bidsim::testing {

struct ProjectWindowFixture {
    QTemporaryDir dir;
    FakeProjectHost host;
    std::unique_ptr<project::ProjectWindow> window;

    void useOwnDataFolder() const { qputenv("BIDSIM_DATA_DIR", dir.path().toUtf8()); }

    // Opens the window on a new, empty sheet.
    project::ProjectWindow& openWindow() {
        window = std::make_unique<project::ProjectWindow>(host, dir.filePath(QStringLiteral("BidUnit.but")));
        evaluation::setUpNewSheet(window->sheet(), evaluation::SheetSettings{});
        return *window;
    }
};

}  // namespace bidsim::testing
