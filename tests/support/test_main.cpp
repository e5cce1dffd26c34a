/*
 * Runs one test class per process. Registrations gathered during static initialization are looked
 * up by name in main, which builds the application object, then the test object that Qt Test
 * executes. The exit code is Qt Test's count of failures, or 2 when the name is absent or unknown.
 */
#include "support/test_main.h"

#include <QApplication>
#include <QFileInfo>
#include <QMap>
#include <QTest>

#include <cstdio>
#include <vector>

namespace {

struct Registered
{
    QByteArray sourceFile;
    TestMain::Application application;
    TestMain::Factory factory;
};

// Filled by the files' static registrations before main runs.
QMap<QString, Registered> &registry()
{
    // Built on first use, so registrations in other translation units can run in whatever order
    // static initialization takes.
    static QMap<QString, Registered> tests;
    return tests;
}

QString testNameOf(const char *sourceFile)
{
    QString name = QFileInfo(QString::fromLocal8Bit(sourceFile)).completeBaseName();
    if (name.startsWith(QLatin1String("test_")))
        name.remove(0, 5);
    return name;
}

int listTests(const char *program, const char *problem)
{
    std::fprintf(stderr, "%s\nUsage: %s <test> [Qt Test options]; the tests:\n", problem, program);
    for (const QString &name : registry().keys())
        std::fprintf(stderr, "  %s\n", qPrintable(name));
    return 2;
}

} // namespace

namespace TestMain {

bool add(const char *sourceFile, Application application, Factory factory)
{
    // The folder is not part of the key: a second file with the same base name replaces the first
    // entry.
    registry().insert(testNameOf(sourceFile), Registered{sourceFile, application, std::move(factory)});
    return true;
}

} // namespace TestMain

int main(int argc, char **argv)
{
    if (argc < 2)
        return listTests(argv[0], "No test named.");
    const auto found = registry().constFind(QString::fromLocal8Bit(argv[1]));
    if (found == registry().constEnd())
        return listTests(argv[0], "No such test.");

    // Qt Test reads the arguments after the test's name as if they were the whole command line.
    std::vector<char *> arguments{argv[0]};
    arguments.insert(arguments.end(), argv + 2, argv + argc);
    // Counted before the null terminator is added: "prog customer_entry -v2" leaves prog and -v2,
    // so 2. The application keeps a reference to count and may remove options it takes itself, so
    // both variables must outlive it.
    int count = int(arguments.size());
    arguments.push_back(nullptr);

    const Registered &test = *found;
    std::unique_ptr<QCoreApplication> application;
    if (test.application == TestMain::Application::Widgets) {
        auto *widgets = new QApplication(count, arguments.data());
        widgets->setAttribute(Qt::AA_Use96Dpi, true);
        application.reset(widgets);
    } else {
        application = std::make_unique<QCoreApplication>(count, arguments.data());
    }
    QTest::setMainSourcePath(test.sourceFile.constData());
    // Declared after application, so it is destroyed first, while its widgets still have their
    // QApplication.
    const std::unique_ptr<QObject> testObject = test.factory();
    const int failed = QTest::qExec(testObject.get(), count, arguments.data());
    return failed;
}
