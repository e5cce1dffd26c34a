#include "platform/console.h"
#include "support/test_main.h"

#include <QtTest>

class TestConsole : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sinkCapturesLinesInOrder()
    {
        QStringList lines;
        setConsoleSink([&](const QString &line) { lines << line; });
        console(QStringLiteral("first"));
        console(QStringLiteral("Error inserting data: x"));
        setConsoleSink({});
        QCOMPARE(lines, QStringList({QStringLiteral("first"), QStringLiteral("Error inserting data: x")}));
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestConsole)
#include "test_console.moc"
