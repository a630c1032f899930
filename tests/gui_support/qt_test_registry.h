#pragma once

#include <QObject>

#include <functional>
#include <memory>

namespace bidsim::testing {

using QtTestFactory = std::function<std::unique_ptr<QObject>()>;

// Registers a Qt Test class of a desktop test executable, which holds many:
// the executable runs the class named by its first argument.
bool registerQtTest(const char* className, QtTestFactory make);

}  // namespace bidsim::testing

// In place of QTEST_MAIN in a desktop test file.
#define BIDSIM_QTEST(TestClass)                                                              \
    namespace {                                                                              \
    const bool registered##TestClass = bidsim::testing::registerQtTest(                      \
        #TestClass, [] { return std::unique_ptr<QObject>(std::make_unique<TestClass>()); }); \
    }
