#include "masters/machine_records.h"

#include "platform/console.h"

#include <QtTest>

// The machine lists and their duplicate tests.
class TestMachineRecords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void machinesNewestFirstSkipUnreadableDates()
    {
        QStringList lines;
        setConsoleSink([&lines](const QString &line) { lines << line; });
        const QJsonArray records{QJsonObject{{"machineName", "OLD"}, {"date", "2024-01-01T08:00:00.000"}},
                                 QJsonObject{{"machineName", "BAD"}, {"date", "yesterday"}},
                                 QJsonObject{{"machineName", "NEW"}, {"date", "2024-06-01T08:00:00.000123"}},
                                 QJsonObject{{"machineName", "NONE"}},
                                 QJsonObject{{"machineName", "MID"}, {"date", "2024-03-01 08:00:00.000"}}};
        const QList<MachineRow> entry = MachineRecords::newestFirst(records);
        QStringList names;
        for (const MachineRow &m : entry)
            names << m.value("machineName").toString();
        QCOMPARE(names, (QStringList{"NEW", "MID", "OLD"}));
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].contains("BAD"));

        names.clear();
        for (const MachineRow &m : MachineRecords::newestFirstUndatedLast(records))
            names << m.value("machineName").toString();
        QCOMPARE(names, (QStringList{"NEW", "MID", "OLD", "BAD", "NONE"}));
        setConsoleSink({});

        QVERIFY(MachineRecords::valueExists(entry, "machineName", "new"));
        QVERIFY(!MachineRecords::valueExists(entry, "machineName", "NEW "));
        QVERIFY(!MachineRecords::valueExists({}, "machineName", ""));
    }
};

QTEST_GUILESS_MAIN(TestMachineRecords)
#include "test_machine_records.moc"
