/*
 * Checks the machine register's rules with Qt Test: sorting stored rows, refusing duplicates,
 * validating and serialising an entry, filtering the rate field, and searching and suggesting in
 * the report. Each private slot is a test; where a slot has a twin ending in _data, Qt Test runs
 * the twin first to fill a table, then runs the test once per row. QFETCH finds a column by name
 * and type, so the two must change together. The static helpers build fresh input on each call, so
 * no test depends on another having run.
 */
#include "masters/machine_records.h"
#include "masters/machine_report.h"
#include "kit/report_records.h"
#include "support/test_main.h"

#include "platform/console.h"

#include <QJsonDocument>
#include <QtTest>

// The machine lists, their duplicate tests, the entry's checks and record, and the report's search.
class TestMachineRecords : public QObject
{
    Q_OBJECT

    static QStringList names(const QList<MachineRow> &rows)
    {
        QStringList list;
        for (const MachineRow &m : rows)
            list << m.value("machineName").toString();
        return list;
    }
    // A form that passes each check, so a test row has to state only its one deviation. Its name
    // and serial must stay different from the stored machine in submitChecksRunInOrder, or the
    // "valid" row would report a duplicate.
    static MachineForm validForm()
    {
        MachineForm form;
        form.serialNo = "SN-100";
        form.name = "WINDER 7";
        form.model = "W7";
        form.type = "Winding";
        form.supplierName = "Kovai tools";
        form.supplierMobile = "9876543210";
        form.purchaseRate = "1,25,000.00";
        form.purchaseDate = QDateTime(QDate(2024, 5, 1), QTime(0, 0));
        form.warrantyDate = QDateTime(QDate(2026, 5, 1), QTime(0, 0));
        return form;
    }
    // The rows are chosen so that "win" hits each one through a different field: the name WINDER
    // 1, the model P-WIN, the supplier Erode Winders and the type Winding. The last row has no
    // model or supplier, and its name equals the first row's supplier, which the suggestion test
    // uses to check for repeats.
    static QList<MachineRow> reportRows()
    {
        return {
            MachineRow{{"machineName", "WINDER 1"}, {"machineModel", "WX"}, {"machineType", "Winding"},
                       {"machineSupName", "Kovai tools"}},
            MachineRow{{"machineName", "PRINTER 2"}, {"machineModel", "P-WIN"}, {"machineType", "Printing"},
                       {"machineSupName", "Salem print"}},
            MachineRow{{"machineName", "FINISH 3"}, {"machineModel", "F3"}, {"machineType", "Finishing"},
                       {"machineSupName", "Erode Winders"}},
            MachineRow{{"machineName", "Kovai tools"}, {"machineType", "Winding"}},
        };
    }

private Q_SLOTS:
    void machinesNewestFirstSkipUnreadableDates()
    {
        QStringList lines;
        // Captures the console output so that the skipped records can be counted. The lambda holds
        // a reference to the local list, so the sink must be replaced before this function ends.
        setConsoleSink([&lines](const QString &line) { lines << line; });
        // NEW carries six fractional digits and MID has a blank instead of the T; both must still
        // be read as dates. BAD has unreadable text and NONE has no date at all, so both drop out
        // of the list.
        const QJsonArray records{QJsonObject{{"machineName", "OLD"}, {"date", "2024-01-01T08:00:00.000"}},
                                 QJsonObject{{"machineName", "BAD"}, {"date", "yesterday"}},
                                 QJsonObject{{"machineName", "NEW"}, {"date", "2024-06-01T08:00:00.000123"}},
                                 QJsonObject{{"machineName", "NONE"}},
                                 QJsonObject{{"machineName", "MID"}, {"date", "2024-03-01 08:00:00.000"}}};
        const QList<MachineRow> entry = MachineRecords::newestFirst(records);
        QCOMPARE(names(entry), (QStringList{"NEW", "MID", "OLD"}));
        // One line for each dropped record, in input order, so BAD is reported before NONE.
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].contains("BAD"));
        setConsoleSink({});

        // The comparison ignores case but does not trim: "new" finds NEW, while "NEW " with its
        // blank does not. An empty list matches nothing, not even an empty value.
        QVERIFY(MachineRecords::valueExists(entry, "machineName", "new"));
        QVERIFY(!MachineRecords::valueExists(entry, "machineName", "NEW "));
        QVERIFY(!MachineRecords::valueExists({}, "machineName", ""));
    }

    // The change column is a small edit script: parts separated by semicolons, each key=value,
    // applied to the valid form. An empty script leaves the form valid, and an empty message means
    // that the entry is accepted. Messages are compared exactly, including the leading blank and
    // the line breaks in the warranty texts.
    void submitChecksRunInOrder_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::newRow("valid") << "" << "";
        QTest::newRow("name taken, other case") << "name=winder 1" << "* Machine name already exists";
        // Both faults are present at once, which fixes the order: the duplicate name is reported
        // before the empty serial.
        QTest::newRow("name taken wins over an empty serial") << "name=WINDER 1;serialNo=" << "* Machine name already exists";
        QTest::newRow("name with a trailing blank is new") << "name=WINDER 1 " << "";
        QTest::newRow("serial taken, other case") << "serialNo=sn-001" << "* Machine Serial Number already exists";
        QTest::newRow("serial empty") << "serialNo=" << "* Enter a Machine SerialNo";
        QTest::newRow("name empty") << "name=" << "* Enter a Machine Name";
        QTest::newRow("model empty") << "model=" << "* Enter a Machine Model";
        QTest::newRow("no type") << "type" << "* Select a Machine";
        QTest::newRow("supplier empty") << "supplierName=" << "* Enter a Machine Supplier Name";
        QTest::newRow("mobile empty") << "supplierMobile=" << "* Enter a Mobile number";
        QTest::newRow("mobile of 9 digits") << "supplierMobile=987654321" << "* Mobile number should be 10 digits";
        QTest::newRow("rate empty") << "purchaseRate=" << "* Enter a Purchase Rate";
        // The number is an offset in milliseconds from the purchase date, so -1 is the smallest
        // step before it and 0 is the same instant. Each case has its own message.
        QTest::newRow("warranty before purchase") << "warranty=-1" << " * Warranty Date must be after\nPurchase Date";
        QTest::newRow("warranty same instant") << "warranty=0" << "* Warranty Date cannot be the same as\nPurchase Date";
        QTest::newRow("model checked before type") << "model=;type" << "* Enter a Machine Model";
    }
    void submitChecksRunInOrder()
    {
        QFETCH(QString, change);
        QFETCH(QString, message);
        MachineForm form = validForm();
        for (const QString &part : change.split(';', Qt::SkipEmptyParts)) {
            // Only the first equals sign separates key from value, and blanks are kept, which the
            // trailing blank in "name=WINDER 1 " relies on. A key that the chain below doesn't
            // know changes nothing, so a new key needs its own branch.
            const QString key = part.section('=', 0, 0);
            const QString value = part.section('=', 1);
            if (key == "name") form.name = value;
            else if (key == "serialNo") form.serialNo = value;
            else if (key == "model") form.model = value;
            else if (key == "type") form.type.reset();
            else if (key == "supplierName") form.supplierName = value;
            else if (key == "supplierMobile") form.supplierMobile = value;
            else if (key == "purchaseRate") form.purchaseRate = value;
            else if (key == "warranty") form.warrantyDate = form.purchaseDate.addMSecs(value.toInt());
        }
        const QList<MachineRow> stored{MachineRow{{"machineName", "WINDER 1"}, {"machineS_No", "SN-001"}}};
        QCOMPARE(MachineEntryRules::submitMessage(form, stored), message);
    }

    void recordKeepsTheRegisterOrderAndTheTForm()
    {
        MachineForm form = validForm();
        // Quotes in the name prove that the body escapes them: it must parse as JSON and give back
        // the same text.
        form.name = "QUOTE \"7\"";
        // Single-digit hour, minute and second and a two-digit millisecond value check the zero
        // padding: 9:05:07 and 42 ms must become 09:05:07.042.
        const QDateTime saved(QDate(2024, 5, 2), QTime(9, 5, 7, 42));
        const QByteArray body = MachineEntryRules::insertBody(MachineEntryRules::recordFields(form, saved));
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(body, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        const QJsonObject record = document.object().value("dataToInsert").toObject();
        // Comparing parsed objects says nothing about key order, because QJsonObject doesn't keep
        // the order of insertion. The order is checked separately on the raw bytes below.
        QCOMPARE(record, MachineEntryRules::record(form, saved));
        QCOMPARE(record.value("date").toString(), QStringLiteral("2024-05-02T09:05:07.042"));
        QCOMPARE(record.value("purchaseDate").toString(), QStringLiteral("2024-05-01T00:00:00.000"));
        QCOMPARE(record.value("machineName").toString(), QStringLiteral("QUOTE \"7\""));
        QCOMPARE(record.value("machineSupMobile").toString(), QStringLiteral("9876543210"));

        const QStringList order{"date", "machineName", "machineModel", "machineS_No", "machineType",
                                "machineSupName", "machineSupMobile", "purchaseRate", "purchaseDate",
                                "warrantyDate"};
        qsizetype last = -1;
        for (const QString &key : order) {
            // The search includes the opening quote and the colon, so "date" can't match inside
            // "purchaseDate". A missing key gives -1, which is never greater than last, so it
            // fails as well.
            const qsizetype at = body.indexOf('"' + key.toUtf8() + "\":");
            QVERIFY2(at > last, qPrintable(key));
            last = at;
        }
    }

    // A refused edit must leave the text that stood before it: 1200 followed by an x stays 1200.
    void purchaseRateTakesDigitsAndPricePunctuation_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::newRow("thousands comma and decimals") << "" << "1,250.00" << "1,250.00";
        QTest::newRow("every allowed sign") << "" << "0!@#$%^&*(),.?\":{}|<>9" << "0!@#$%^&*(),.?\":{}|<>9";
        QTest::newRow("a letter into an empty field") << "" << "a" << "";
        QTest::newRow("a letter keeps what was typed") << "1200" << "1200x" << "1200";
        QTest::newRow("a minus sign") << "5" << "-5" << "5";
        QTest::newRow("a blank") << "5" << "5 " << "5";
        // This Arabic-Indic digit counts as a digit in Unicode, so a general digit test would let
        // it through; only 0 to 9 are accepted.
        QTest::newRow("non-Latin digits") << "" << "٣" << "";
    }
    void purchaseRateTakesDigitsAndPricePunctuation()
    {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        const PurchaseRateFormatter formatter;
        QCOMPARE(formatter.formatEditUpdate(TextEditValue::caretAtEnd(before), TextEditValue::caretAtEnd(typed)).text,
                 after);
    }

    // The search text may sit anywhere in a field, in any case: "ALEM" finds Salem print. It is
    // not trimmed, so "winder 1 " with its blank finds nothing.
    void reportSearchMatchesNameModelSupplierOrType_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("empty keeps all") << "" << QStringList{"WINDER 1", "PRINTER 2", "FINISH 3", "Kovai tools"};
        QTest::newRow("win in any case and any field")
            << "Win" << QStringList{"WINDER 1", "PRINTER 2", "FINISH 3", "Kovai tools"};
        QTest::newRow("type only") << "printing" << QStringList{"PRINTER 2"};
        QTest::newRow("inside a supplier name") << "ALEM" << QStringList{"PRINTER 2"};
        QTest::newRow("nothing") << "zzz" << QStringList{};
        QTest::newRow("blank counts") << "winder 1 " << QStringList{};
    }
    void reportSearchMatchesNameModelSupplierOrType()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, shown);
        QCOMPARE(names(ReportRecords::searched(reportRows(), MachineReport::description().keys, search)), shown);
    }

    // Unlike the search, suggestions match only the start of a value, and an empty text offers
    // none. For "w", two rows hold the type Winding but it is offered once, and P-WIN is left out
    // because its W is not at the start.
    void reportSuggestionsByGroupEachValueOnce_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("names, then types, then suppliers, then models")
            << "w" << QStringList{"WINDER 1", "Winding", "WX"};
        QTest::newRow("a name that is also a supplier stays among the names")
            << "kov" << QStringList{"Kovai tools"};
        QTest::newRow("start only, not inside") << "inder" << QStringList{};
        QTest::newRow("models last") << "p" << QStringList{"PRINTER 2", "Printing", "P-WIN"};
        QTest::newRow("suppliers") << "e" << QStringList{"Erode Winders"};
    }
    void reportSuggestionsByGroupEachValueOnce()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, offered);
        QCOMPARE(ReportRecords::suggestions(reportRows(), MachineReport::description().keys, typed), offered);
    }

    void reportSuggestionsFollowTheNewestMachineFirst()
    {
        // Received oldest first; the list shows them newest first, and each group's values follow it.
        const QList<MachineRow> rows{
            MachineRow{{"machineName", "WINDER OLD"}, {"machineType", "Winding"}, {"machineSupName", "Wax works"},
                       {"date", "2024-01-05 09:00:00.000"}},
            MachineRow{{"machineName", "WINDER NEW"}, {"machineType", "Wrapping"}, {"machineSupName", "Weavers"},
                       {"date", "2024-06-05 09:00:00.000"}},
            MachineRow{{"machineName", "WINDER MID"}, {"machineType", "Winding"}, {"machineModel", "W-9"},
                       {"date", "2024-03-05 09:00:00.000"}},
        };
        // The input runs January, June, March, so neither the given order nor its reverse yields
        // June, March, January; only sorting by date does. Winding appears in March and January
        // and takes its place from March, after Wrapping from June.
        QCOMPARE(ReportRecords::suggestions(rows, MachineReport::description().keys, "w"),
                 (QStringList{"WINDER NEW", "WINDER MID", "WINDER OLD", "Wrapping", "Winding", "Weavers",
                              "Wax works", "W-9"}));
    }

    void detailsTakeTheRowAsStored()
    {
        // The mobile number arrives here as a JSON number and further down as text, and both must
        // give the same kind of integer. The ten-digit one is too large for 32 bits. A null model
        // and an absent warranty date both end up as unset.
        const MachineDetails full = MachineDetails::fromJson(
            MachineRow{{"machineName", "W1"}, {"machineSupMobile", 987654321}, {"purchaseRate", "1,000"},
                       {"purchaseDate", "2024-05-01T00:00:00.000"}, {"machineModel", QJsonValue::Null}});
        QCOMPARE(full.machineName.value_or("none"), QStringLiteral("W1"));
        QCOMPARE(full.machineSupMobile, 987654321LL);
        QCOMPARE(full.purchaseDate.value_or("none"), QStringLiteral("2024-05-01T00:00:00.000"));
        QVERIFY(!full.machineModel.has_value());
        QVERIFY(!full.warrantyDate.has_value());
        QCOMPARE(MachineDetails::fromJson(MachineRow{{"machineSupMobile", "9876543210"}}).machineSupMobile,
                 9876543210LL);
    }
};

// The class is declared in a .cpp file, so its moc output has to be included here, after the class
// definition.
CONEDESK_TEST_GUILESS_MAIN(TestMachineRecords)
#include "test_machine_records.moc"
