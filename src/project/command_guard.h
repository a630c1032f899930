#pragma once

#include <QString>
#include <exception>
#include <utility>

namespace bidsim::project {

// Runs one user command. Qt cannot carry exceptions through its event loop, so
// whatever the command does not handle itself ends it here and goes to
// `report` (the general error report); the program carries on.
template <typename Command, typename Report>
bool runGuarded(Command&& command, Report&& report) {
    try {
        std::forward<Command>(command)();
        return true;
    } catch (const std::exception& error) {
        report(QString::fromUtf8(error.what()));
    } catch (...) {
        report(QStringLiteral("未知错误"));
    }
    return false;
}

}  // namespace bidsim::project
