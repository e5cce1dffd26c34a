#pragma once

#include <QObject>

#include <functional>
#include <memory>

// The test files of a folder link into one executable, so a folder's tests build and link once. Each file
// registers its test class under the file's own name ("test_customer_entry.cpp" runs as "customer_entry"), and the
// executable's first argument picks the one class a run executes, with the application kind it asked for; the
// remaining arguments are Qt Test's own.
namespace TestMain {

enum class Application { Widgets, Core };
using Factory = std::function<std::unique_ptr<QObject>()>;

bool add(const char *sourceFile, Application application, Factory factory);

} // namespace TestMain

// In place of QTEST_MAIN and QTEST_GUILESS_MAIN. The registration is named after the test class: a folder's test
// files are compiled in batches, several to one translation unit.
#define CONEDESK_TEST_MAIN(TestObject)                                                                             \
    static const bool conedeskTestRegistered##TestObject = TestMain::add(                                            \
        __FILE__, TestMain::Application::Widgets, [] { return std::unique_ptr<QObject>(new TestObject); });
#define CONEDESK_TEST_GUILESS_MAIN(TestObject)                                                                     \
    static const bool conedeskTestRegistered##TestObject = TestMain::add(                                            \
        __FILE__, TestMain::Application::Core, [] { return std::unique_ptr<QObject>(new TestObject); });
