/*
 * Checks the rules behind a day's production entry: figures worked out from quantities and cones,
 * refusals when adding and saving, the rows stored, the stock updates sent after them, and the
 * texts told on failure. Three builders supply rows and a header with fixed dates, reels and
 * items, so results can be compared exactly. A slot ending in _data fills the table for the slot
 * of the same name, which runs once per row. Many tables repeat a case under winding, printing and
 * finishing to show where the rules part. The last slots cover ProductionRules and the look-up
 * lists.
 */
#include "daily_work/daily_work_rules.h"
#include "daily_work/daily_work_tables.h"

#include "support/test_main.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using namespace DailyWork;

namespace {

// Splits the reel text at " - " with its blanks, so the hyphen inside the serial number does not
// count: "1 - R-1" gives id "1" and number "R-1". The second section runs to the end of the text,
// so a further separator would stay in the number. Packs are left unset; a case that needs them
// sets them itself.
RowData windingRow(const QString &gsm, const QString &reel, const QString &cones)
{
    RowData row;
    row.gsm = gsm;
    row.reelSerial = reel;
    row.serialId = reel.section(QStringLiteral(" - "), 0, 0);
    row.serialNo = reel.section(QStringLiteral(" - "), 1);
    row.weight = QStringLiteral("90");
    row.itemGroup = QStringLiteral("7-70");
    row.itemName = QStringLiteral("Cone A");
    row.producedCones = cones;
    return row;
}

// Leaves the reel and the weight unset, as these rows have none. The packs are worked out from the
// cones, so both agree: "1499" cones give "2" packs and empty cones give "0".
RowData finishingRow(const QString &gsm, const QString &name, const QString &cones)
{
    RowData row;
    row.gsm = gsm;
    row.itemGroup = QStringLiteral("7-70");
    row.itemName = name;
    row.producedCones = cones;
    row.packs = packsOf(cones);
    return row;
}

// Fills the fields that SAVE asks for and leaves the persons unset. The date and the start time
// are fixed, since theRowsStored compares them as text. The printing option keeps its default
// unless a case sets it.
DayHeader header(const QString &machineType)
{
    DayHeader day;
    day.machineType = machineType;
    day.shiftType = machineType == winding ? QStringLiteral("Morning") : QStringLiteral("General");
    day.machineName = QStringLiteral("M 1");
    day.selectedDate = QDate(2024, 5, 1);
    day.fromDate = QDateTime(QDate(2024, 5, 1), QTime(8, 0));
    day.productionQty = QStringLiteral("1000");
    return day;
}

} // namespace

// The day's figures, the add and SAVE checks, the rows stored and the updates that follow them.
class TestDailyWorkRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void extraProductionOfTheDay_data()
    {
        QTest::addColumn<QString>("machineType");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("shown"); // -1: left as it was
        // Winding has a single step: nothing up to 21999 and 40 from 22000 on, still 40 at 60000.
        QTest::newRow("winding 21999") << winding << "21999" << "0" << 0;
        QTest::newRow("winding 22000") << winding << "22000" << "40" << 1;
        QTest::newRow("winding 60000") << winding << "60000" << "40" << 1;
        // Printing has two steps, 20 from 13500 and 40 from 14000. The rows stand on both sides of
        // each step, so a comparison that is off by one fails.
        QTest::newRow("printing 13499") << printing << "13499" << "0" << 0;
        QTest::newRow("printing 13500") << printing << "13500" << "20" << 1;
        QTest::newRow("printing 13999") << printing << "13999" << "20" << 1;
        QTest::newRow("printing 14000") << printing << "14000" << "40" << 1;
        // Finishing goes on rising: 280 at 20000 is 14 times the 20 given at 13500. That fits one
        // step at 13500 and one more for each further 500, as (20000 - 13500) / 500 = 13.
        QTest::newRow("finishing 20000") << finishing << "20000" << "280" << 1;
        QTest::newRow("finishing 13499") << finishing << "13499" << "0" << 0;
        QTest::newRow("finishing 13500") << finishing << "13500" << "20" << 1;
        QTest::newRow("no machine type") << QString() << "50000" << "0" << 0;
        // An empty quantity gives an empty amount and no answer on showing it, which is different
        // from the "0" and hidden of a small quantity.
        QTest::newRow("empty quantity") << winding << "" << "" << -1;
    }
    void extraProductionOfTheDay()
    {
        QFETCH(QString, machineType);
        QFETCH(QString, qty);
        QFETCH(QString, amount);
        QFETCH(int, shown);
        const ExtraProduction extra = extraProduction(machineType, qty);
        QCOMPARE(extra.amount, amount);
        // The optional is first compared with the table's -1, and its value is read only if there
        // is one.
        QCOMPARE(extra.shown.has_value(), shown >= 0);
        if (extra.shown)
            QCOMPARE(*extra.shown, shown == 1);
    }

    // A pack is a full 500 cones and the rest is dropped: 1499 gives 2, 499 gives 0. Text that is
    // empty or no whole number counts as 0 cones.
    void packsAndTotal_data()
    {
        QTest::addColumn<QString>("cones");
        QTest::addColumn<QString>("packs");
        QTest::newRow("1499") << "1499" << "2";
        QTest::newRow("499") << "499" << "0";
        QTest::newRow("500") << "500" << "1";
        QTest::newRow("empty") << "" << "0";
        QTest::newRow("no number") << "12a" << "0";
    }
    void packsAndTotal()
    {
        QFETCH(QString, cones);
        QFETCH(QString, packs);
        QCOMPARE(packsOf(cones), packs);
    }

    // The row with empty cones adds 0, so 1499 + 501 makes 2000. No rows at all also give 0.
    void productionIsTheSumOfTheRows()
    {
        QList<RowData> rows{finishingRow("gsm 1", "A", "1499"), finishingRow("gsm 1", "B", ""),
                            finishingRow("gsm 1", "C", "501")};
        QCOMPARE(totalProduction(rows), 2000);
        QCOMPARE(totalProduction({}), 0);
    }

    // A click on the ticked box selects the other option; the item columns follow the option in force.
    void printingOptionAndItemColumns_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<bool>("withClicked");
        QTest::addColumn<int>("after");
        QTest::addColumn<bool>("columns");
        // Option 2 is with printing and option 1 without. The four rows are all the pairs of
        // option and box, and in each the click ends in the other option. The item columns are
        // shown under option 2.
        QTest::newRow("ticked With Printing") << 2 << true << 1 << false;
        QTest::newRow("unticked Without Printing") << 2 << false << 1 << false;
        QTest::newRow("ticked Without Printing") << 1 << false << 2 << true;
        QTest::newRow("unticked With Printing") << 1 << true << 2 << true;
    }
    void printingOptionAndItemColumns()
    {
        QFETCH(int, option);
        QFETCH(bool, withClicked);
        QFETCH(int, after);
        QFETCH(bool, columns);
        QCOMPARE(optionAfterClick(option, withClicked), after);
        QCOMPARE(showsItemColumns(after), columns);
    }

    // The product table of each machine type: its columns with and without the item columns, and what its cells do
    // (GSM from the products, packs from the cones, the first row kept). A type not chosen yet shows winding's.
    void productTableOfEachMachineType_data()
    {
        QTest::addColumn<QString>("machineType");
        QTest::addColumn<bool>("withItems");
        QTest::addColumn<QStringList>("headings");
        QTest::addColumn<QString>("does"); // g: GSM of the products, p: packs follow cones, e: cones clear the error
                                            // line, n: a repeat clears the item name, f: the first row stays
        const QStringList windingAll{"GSM", "S.No", "Weight", "Item Group", "Item Name", "Produced Cones"};
        QTest::newRow("winding with printing") << winding << true << windingAll << "g";
        QTest::newRow("winding without printing")
            << winding << false << QStringList{"GSM", "S.No", "Weight", "Produced Cones"} << "g";
        // The null machine type must give the same columns and behaviour as winding with its
        // items, so the table has a layout before a choice is made.
        QTest::newRow("none chosen: winding's") << QString() << true << windingAll << "g";
        QTest::newRow("printing") << printing << true << QStringList{"GSM", "Item Group", "Item Name", "Produced Cones"}
                                  << "pen";
        // The request to hide the item columns has no effect on printing: the headings are the
        // same as in the row above.
        QTest::newRow("printing keeps its items") << printing << false
                                                  << QStringList{"GSM", "Item Group", "Item Name", "Produced Cones"}
                                                  << "pen";
        QTest::newRow("finishing") << finishing << true
                                   << QStringList{"GSM", "Item Group", "Item Name", "Produced Cones", "Packs"} << "pf";
    }
    void productTableOfEachMachineType()
    {
        QFETCH(QString, machineType);
        QFETCH(bool, withItems);
        QFETCH(QStringList, headings);
        QFETCH(QString, does);
        const ProductTable &table = productTableOf(machineType);
        QStringList shown;
        for (const ProductTable::Column &column : table.columnsShown(withItems))
            shown << column.heading;
        QCOMPARE(shown, headings);
        QString done;
        // The letters are added in this fixed order, so the table has to spell them in the same
        // order: "pen" and "pf", not "nep" or "fp". A flag that is set without being expected adds
        // a letter and fails the comparison too.
        for (const auto &[flag, letter] : {std::pair{table.gsmOfProducts, 'g'}, std::pair{table.packsFollowCones, 'p'},
                                           std::pair{table.conesClearError, 'e'},
                                           std::pair{table.repeatClearsItemName, 'n'},
                                           std::pair{table.firstRowStays, 'f'}})
            if (flag)
                done += QLatin1Char(letter);
        QCOMPARE(done, does);
    }

    // SAVE's checks in order, the header first, then every row.
    void saveChecksInOrder_data()
    {
        QTest::addColumn<QString>("machineType");
        QTest::addColumn<QString>("shift");
        QTest::addColumn<QString>("machine");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("broken"); // what the second row lacks
        QTest::addColumn<QString>("message");
        // The values run from 0 to 8 and are matched by number in the switch of saveChecksInOrder,
        // because the enumeration is local to this function. A name added or moved here needs the
        // same change there.
        enum { Nothing, Reel, Weight, Item, Packs, Cones, DecimalWeight, SeparatedWeight, LetteredWeight };
        // With the type, shift, machine and quantity all missing, the machine type is the one
        // told, which places it first.
        QTest::newRow("nothing chosen") << QString() << QString() << QString() << "" << 2 << int(Nothing)
                                        << "* Select a Machine Type";
        QTest::newRow("no shift") << winding << QString() << "M 1" << "1000" << 2 << int(Nothing)
                                  << "* Select a Shift Type";
        QTest::newRow("no machine") << winding << "Morning" << QString() << "1000" << 2 << int(Nothing)
                                    << "* Select a Machine Name";
        // A missing quantity in the header is told with the same message as an incomplete row.
        QTest::newRow("no production") << winding << "Morning" << "M 1" << "" << 2 << int(Nothing)
                                       << "* Fill All fields in Table";
        QTest::newRow("winding complete") << winding << "Morning" << "M 1" << "1000" << 2 << int(Nothing) << "";
        QTest::newRow("winding row without reel") << winding << "Morning" << "M 1" << "1000" << 2 << int(Reel)
                                                  << "* Fill All fields in Table";
        QTest::newRow("winding row without weight") << winding << "Morning" << "M 1" << "1000" << 2 << int(Weight)
                                                    << "* Fill All fields in Table";
        QTest::newRow("winding row with a reel's decimal weight") << winding << "Morning" << "M 1" << "1000" << 2
                                                                  << int(DecimalWeight) << "";
        // A weight that is present but unreadable has a message of its own, while a missing one
        // counts as a field not filled.
        QTest::newRow("winding row with a separated weight") << winding << "Morning" << "M 1" << "1000" << 2
                                                             << int(SeparatedWeight) << "* Enter a valid Weight";
        QTest::newRow("winding row with a lettered weight") << winding << "Morning" << "M 1" << "1000" << 2
                                                            << int(LetteredWeight) << "* Enter a valid Weight";
        // The weight is looked at for winding alone; the same "1a5" in a printing row is let
        // through.
        QTest::newRow("printing row keeps no weight") << printing << "General" << "M 1" << "1000" << 2
                                                      << int(LetteredWeight) << "";
        QTest::newRow("winding with printing row without item") << winding << "Morning" << "M 1" << "1000" << 2
                                                                << int(Item) << "* Fill All fields in Table";
        // Option 1 hides winding's item columns, so a missing group must not block SAVE there. The
        // same row is refused under option 2.
        QTest::newRow("winding without printing needs no item") << winding << "Morning" << "M 1" << "1000" << 1
                                                                << int(Item) << "";
        QTest::newRow("printing row without item") << printing << "General" << "M 1" << "1000" << 2 << int(Item)
                                                   << "* Fill All fields in Table";
        QTest::newRow("printing row without cones") << printing << "General" << "M 1" << "1000" << 2 << int(Cones)
                                                    << "* Fill All fields in Table";
        QTest::newRow("printing needs no packs") << printing << "General" << "M 1" << "1000" << 2 << int(Packs) << "";
        // Packs are asked of finishing alone; the printing row just before lacks them too and
        // passes.
        QTest::newRow("finishing row without packs") << finishing << "General" << "M 1" << "1000" << 2 << int(Packs)
                                                     << "* Fill All fields in Table";
    }
    void saveChecksInOrder()
    {
        QFETCH(QString, machineType);
        QFETCH(QString, shift);
        QFETCH(QString, machine);
        QFETCH(QString, qty);
        QFETCH(int, option);
        QFETCH(int, broken);
        QFETCH(QString, message);
        DayHeader day = header(machineType);
        day.shiftType = shift;
        day.machineName = machine;
        day.productionQty = qty;
        day.printingOption = option;
        // The fault is put in the second row and the first is complete, so a check that stopped
        // after one row would miss it.
        RowData second = windingRow("gsm 90", "2 - R-2", "500");
        // The builder leaves the packs unset, and without this the finishing case would fail for a
        // reason other than the one named.
        second.packs = QStringLiteral("1");
        switch (broken) {
        // The reel is taken away altogether, while the item group below is kept but holds an empty
        // text. Both must count as not filled.
        case 1: second.reelSerial.reset(); break;
        case 2: second.weight.clear(); break;
        case 3: second.itemGroup = QString(); break;
        case 4: second.packs.clear(); break;
        case 5: second.producedCones.clear(); break;
        case 6: second.weight = QStringLiteral("150.5"); break;
        case 7: second.weight = QStringLiteral("1,000"); break;
        case 8: second.weight = QStringLiteral("1a5"); break;
        default: break;
        }
        RowData first = windingRow("gsm 90", "1 - R-1", "500");
        first.packs = QStringLiteral("1");
        QCOMPARE(saveRefusal(day, {first, second}), message);
    }

    void addingARow_data()
    {
        QTest::addColumn<QString>("machineType");
        QTest::addColumn<QString>("beforeReel");
        QTest::addColumn<QString>("beforeName");
        QTest::addColumn<QString>("cones");
        QTest::addColumn<QString>("packs");
        QTest::addColumn<QString>("refusal");
        // The last row is the same in each case apart from its cones and packs: gsm 90, 7-70, item
        // A, reel "1 - R-1". The columns named before describe the row it is compared with. For
        // winding both the product and the reel must agree to make a repeat.
        QTest::newRow("winding same product and reel") << winding << "1 - R-1" << "A" << "10" << "" << "Already Exist the Products";
        QTest::newRow("winding other reel") << winding << "2 - R-2" << "A" << "10" << "" << "";
        QTest::newRow("winding no cones") << winding << "2 - R-2" << "A" << "0" << "" << "Value cannot be 0";
        // Finishing rows have no reel, so the same product is enough for a repeat.
        QTest::newRow("finishing same product") << finishing << "" << "A" << "10" << "0" << "Already Exist the Products";
        QTest::newRow("finishing zero cones and packs") << finishing << "" << "B" << "0" << "0" << "Quantity cannot be 0";
        QTest::newRow("finishing two zeros") << finishing << "" << "B" << "00" << "0" << "";
        // Cones of "0" beside a pack of "1" are accepted for printing, while winding refuses "0"
        // cones by themselves.
        QTest::newRow("printing zero cones only") << printing << "" << "B" << "0" << "1" << "";
    }
    void addingARow()
    {
        QFETCH(QString, machineType);
        QFETCH(QString, beforeReel);
        QFETCH(QString, beforeName);
        QFETCH(QString, cones);
        QFETCH(QString, packs);
        QFETCH(QString, refusal);
        // The builder needs a reel text to split, so an empty one is replaced for the moment; the
        // condition below removes it again for the types without reels.
        RowData before = windingRow("gsm 90", beforeReel.isEmpty() ? "1 - R-1" : beforeReel, "10");
        before.itemName = beforeName;
        RowData last = windingRow("gsm 90", "1 - R-1", cones);
        last.itemName = QStringLiteral("A");
        last.packs = packs;
        // Both rows lose their reel together, so a difference in reels cannot hide a repeated
        // product.
        if (machineType != winding)
            before.reelSerial = last.reelSerial = std::nullopt;
        QCOMPARE(addRefusal(machineType, {before, last}, 1), refusal);
        // The first row has none before it to repeat.
        if (refusal == QLatin1String("Already Exist the Products"))
            QCOMPARE(addRefusal(machineType, {last}, 0), QString());
    }

    // The persons' codes: winding's three by their own keys; printing and finishing hold their two persons' codes
    // as the assistants' codes.
    void personsOfTheLookUp()
    {
        // One record serves both readings, so any difference between them comes from the machine
        // type. The null under "asstwo" shows that a person who is not set becomes an empty name.
        const QJsonObject record{{"opOneName", "Ravi"}, {"assOne", "Mala"}, {"asstwo", QJsonValue::Null},
                                 {"emp_code1", "E1"}, {"emp_code2", "E2"}, {"emp_code3", "E3"}};
        const Persons wound = personsOf(winding, record);
        QCOMPARE(wound.person1, QString("Ravi"));
        QCOMPARE(wound.person3, QString());
        QCOMPARE(wound.opCode, QString("E1"));
        QCOMPARE(wound.assCode2, QString("E3"));
        // The codes move by one place: E1 is the operator's for winding but the first assistant's
        // here, and E2 becomes the second assistant's. The operator's code stays empty, and E3 is
        // not taken.
        const Persons printed = personsOf(printing, record);
        QCOMPARE(printed.opCode, QString());
        QCOMPARE(printed.assCode1, QString("E1"));
        QCOMPARE(printed.assCode2, QString("E2"));
        QCOMPARE(printed.person3, QString());
        // A machine listed twice is offered once, at its first place.
        QCOMPARE(machineNamesOf(QJsonArray{QJsonObject{{"machineName", "W1"}}, QJsonObject{{"machineName", "W2"}},
                                           QJsonObject{{"machineName", "W1"}}}),
                 (QStringList{"W1", "W2"}));
    }

    // Each stored row carries the header, the date as "yyyy-MM-dd" and its own build time; what a row leaves unset
    // travels as null.
    void theRowsStored()
    {
        DayHeader day = header(printing);
        day.person1 = QStringLiteral("Ravi");
        day.assCode1 = QStringLiteral("E1");
        day.extraProduction = QStringLiteral("0");
        RowData row = finishingRow("GSM 90", "Cone A", "500");
        // The build time goes into toDate with its milliseconds, while fromDate comes from the
        // header. The stored period therefore runs from the chosen start to the moment the row was
        // built.
        const QDateTime built(QDate(2024, 5, 1), QTime(8, 9, 10, 11));
        const DailyWorkStatusRow record = dayRow(day, row, built);
        QCOMPARE(record.createDate, QString("2024-05-01"));
        QCOMPARE(record.fromDate, QString("2024-05-01 08:00:00.000"));
        QCOMPARE(record.toDate, QString("2024-05-01 08:09:10.011"));
        QCOMPARE(record.ass_code1, QString("E1"));
        // The 500 is the row's own cones; the day's quantity in the header is 1000, so a mix-up of
        // the two would show.
        QCOMPARE(record.num_of_production, QString("500"));
        const JsonBody body = dayRowBody(record, row);
        // The comparison covers the order of the keys as well as their names.
        QCOMPARE(body.keys(), DailyWorkStatusRow::keys());
        QVERIFY(body.value("finish_reel").isNull());
        QCOMPARE(body.value("gsm"), QJsonValue("GSM 90"));
        // The group is taken away only now, so the same row is seen once with it and once without,
        // and the second body must hold null rather than an empty text.
        row.itemGroup.reset();
        QVERIFY(dayRowBody(dayRow(day, row, built), row).value("itemGroup").isNull());
    }

    // The two updates of each machine type's row, in order, with their bodies.
    void updatesOfARow_data()
    {
        // The bodies are compared as raw bytes, so key order and JSON types count. The reel's id
        // and weight travel as the numbers 1 and 90, while the cones travel as the text "500".
        QTest::addColumn<QString>("machineType");
        QTest::addColumn<int>("option");
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second");
        QTest::newRow("winding with printing")
            << winding << 2 << QStringList{"updateproductiondailywork", "updateRawMaterial_daily_work"}
            << QByteArray(R"({"gsm":"gsm 90","itemGroup":"7-70","itemName":"Cone A","numofcones":"500","status":"with printing","date":"2024-05-01 18:00:00.000"})")
            << QByteArray(R"({"prodName":"gsm 90","id":1,"sNo":"R-1","totalweight":90,"modifyDate":"2024-05-01 18:00:00.000"})");
        // The option changes just the status in the first body. The paths, the reel's update and
        // even the item group and name stay as they are with printing.
        QTest::newRow("winding without printing")
            << winding << 1 << QStringList{"updateproductiondailywork", "updateRawMaterial_daily_work"}
            << QByteArray(R"({"gsm":"gsm 90","itemGroup":"7-70","itemName":"Cone A","numofcones":"500","status":"without printing","date":"2024-05-01 18:00:00.000"})")
            << QByteArray(R"({"prodName":"gsm 90","id":1,"sNo":"R-1","totalweight":90,"modifyDate":"2024-05-01 18:00:00.000"})");
        // Both updates carry the same gsm and cones and differ in path and status, as printing
        // turns cones without printing into cones with it. No item is sent in either body.
        QTest::newRow("printing")
            << printing << 2 << QStringList{"updateprinting_production", "updatewithoutprinting_production"}
            << QByteArray(R"({"gsm":"gsm 90","numofcones":"500","status":"with printing","date":"2024-05-01 18:00:00.000"})")
            << QByteArray(R"({"gsm":"gsm 90","numofcones":"500","status":"without printing","date":"2024-05-01 18:00:00.000"})");
        // The first body counts the output: qty is the packs, 500 / 500 = 1, beside the 500 cones,
        // and it names no gsm. The second reports the same cones under the status "with printing".
        QTest::newRow("finishing")
            << finishing << 2 << QStringList{"update_finishing_dailywork", "updatewithprinting_production"}
            << QByteArray(R"({"qty":"1","totalcones":"500","itemGroup":"7-70","itemName":"Cone A","date":"2024-05-01 18:00:00.000"})")
            << QByteArray(R"({"gsm":"gsm 90","itemGroup":"7-70","itemName":"Cone A","numofcones":"500","status":"with printing","date":"2024-05-01 18:00:00.000"})");
    }
    void updatesOfARow()
    {
        QFETCH(QString, machineType);
        QFETCH(int, option);
        QFETCH(QStringList, paths);
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        // One row with a reel serves all the machine types; the expected printing and finishing
        // bodies show that its reel and weight are left out there.
        RowData row = windingRow("gsm 90", "1 - R-1", "500");
        row.packs = packsOf(row.producedCones);
        const QList<StockUpdate> updates =
            updatesOf(machineType, option, row, QDateTime(QDate(2024, 5, 1), QTime(18, 0)));
        // QCOMPARE leaves the slot when it fails, so the reads at 0 and 1 below are reached only
        // with two updates present.
        QCOMPARE(updates.size(), 2);
        QCOMPARE((QStringList{updates.at(0).path, updates.at(1).path}), paths);
        QCOMPARE(updates.at(0).body.toJson(), first);
        QCOMPARE(updates.at(1).body.toJson(), second);
    }

    // The weight left on a reel travels as the number it reads as: whole as typed, a stored decimal as it is; a text
    // that reads as no number is none (the row is refused before anything is sent), never 0.
    void reelWeightAsSent_data()
    {
        QTest::addColumn<QString>("weight");
        QTest::addColumn<QByteArray>("sent"); // the body's "totalweight"; empty: refused
        QTest::newRow("whole") << "90" << QByteArray("90");
        QTest::newRow("blanks around") << " 90 " << QByteArray("90");
        // A weight of 0 is a real answer, an empty reel, and must be kept apart from a text that
        // gives no number.
        QTest::newRow("nothing left") << "0" << QByteArray("0");
        QTest::newRow("stored decimal") << "150.5" << QByteArray("150.5");
        QTest::newRow("stored two decimals") << "148.25" << QByteArray("148.25");
        QTest::newRow("empty") << "" << QByteArray();
        QTest::newRow("thousands separator") << "1,000" << QByteArray();
        QTest::newRow("letter inside") << "1a5" << QByteArray();
        QTest::newRow("negative") << "-3" << QByteArray();
        QTest::newRow("point alone") << "9." << QByteArray();
        QTest::newRow("exponent") << "1e3" << QByteArray();
    }
    void reelWeightAsSent()
    {
        QFETCH(QString, weight);
        QFETCH(QByteArray, sent);
        // The same text goes through weightOf and through the body, and both must agree: where
        // there is no number the body holds null. Sending 0 instead would record the reel as used
        // up.
        const std::optional<double> read = ReelWeightChange::weightOf(weight);
        QCOMPARE(read.has_value(), !sent.isEmpty());
        const ReelWeightChange change{.prodName = "gsm 90", .id = "1", .sNo = "R-1", .totalweight = weight,
                                      .modifyDate = "2024-05-01 18:00:00.000"};
        QCOMPARE(jsonValueText(change.toBody().value("totalweight")), sent.isEmpty() ? QByteArray("null") : sent);
    }

    // What a failed update tells: its status, the reel weight's answer, a refused printed-cone addition's answer
    // when it is a 400 (that one ends nothing), and the failure the others end with.
    void failedUpdateTold_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("lines");
        // The first line gives the status and the second the failure that ends the work; a list
        // with one line means that the work goes on.
        QTest::newRow("winding cones")
            << "updateproductiondailywork" << 500
            << QStringList{"Failed to update. Status code: 500", "Failed to update"};
        QTest::newRow("reel weight")
            << "updateRawMaterial_daily_work" << 404
            << QStringList{"Failed to update. Status code: 404, Response body: {\"error\":\"x\"}", "Failed to update"};
        QTest::newRow("printed cones added, 400")
            << "updateprinting_production" << 400
            << QStringList{"Failed to update. Status code: 400. {\"error\":\"x\"}"};
        // A 500 from the same path also ends nothing, but the answer's text is left out, unlike
        // with a 400.
        QTest::newRow("printed cones added, 500")
            << "updateprinting_production" << 500 << QStringList{"Failed to update. Status code: 500"};
        // Status 0 stands for no answer. The network's error text takes the place of the number,
        // and here this path does end with a failure.
        QTest::newRow("printed cones added, no answer")
            << "updateprinting_production" << 0
            << QStringList{"Failed to update. Status code: Connection refused", "Failed to update"};
        QTest::newRow("finishing output")
            << "update_finishing_dailywork" << 500
            << QStringList{"Failed to update. Status code: 500", "Failed to finisghing update"};
    }
    void failedUpdateTold()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QStringList, lines);
        // The error text and the answer are the same for all rows, so whether they appear in the
        // lines depends on the path and the status alone.
        QCOMPARE(failedUpdateLines(path, status, "Connection refused", R"({"error":"x"})"), lines);
    }

    void unitEntriesFailureTold_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("told");
        // The status decides the wording. A refusal is told by its number in a sentence of its
        // own, while no answer and a malformed list, even with status 200, keep the given failure
        // without its "Error: " in front.
        QTest::newRow("refused") << 500 << "Error: 500" << "Failed to load unit entries: Error loading unit entries: 500";
        QTest::newRow("no answer") << 0 << "Error: Connection refused" << "Failed to load unit entries: Connection refused";
        QTest::newRow("not a list") << 200 << "Error: the list is not a list of records"
                                    << "Failed to load unit entries: the list is not a list of records";
    }
    void unitEntriesFailureTold()
    {
        QFETCH(int, status);
        QFETCH(QString, failure);
        QFETCH(QString, told);
        QCOMPARE(unitEntriesFailure(status, failure), told);
    }

    void createDateShown_data()
    {
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("shown");
        // Year first becomes day first, and a time after the date is dropped. A text that holds no
        // date is shown as it came, as the "null" row expects.
        QTest::newRow("date") << "2024-05-01" << "01-05-2024";
        QTest::newRow("date-time") << "2024-05-01 10:00:00.000" << "01-05-2024";
        QTest::newRow("no date") << "null" << "null";
    }
    void createDateShown()
    {
        QFETCH(QString, sent);
        QFETCH(QString, shown);
        QCOMPARE(shownCreateDate(sent), shown);
    }
    // Quantity and packs of a batch, and SAVE's checks in order; damage above the total is no valid quantity.
    void productionQuantity_data()
    {
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("pack");
        // 1234 - 34 = 1200, and 1200 / 500 gives 2 full packs with 200 cones left over. An empty
        // damage counts as 0 in the next row.
        QTest::newRow("1234 less 34") << "1234" << "34" << "1200" << "2";
        QTest::newRow("999, no damage") << "999" << "" << "999" << "1";
        QTest::newRow("499") << "499" << "0" << "499" << "0";
        QTest::newRow("500") << "500" << "0" << "500" << "1";
        QTest::newRow("1499") << "1499" << "0" << "1499" << "2";
        QTest::newRow("damage above total") << "100" << "150" << "-50" << "0";
        // The packs are cut towards zero: -550 / 500 gives -1 and not -2, and -50 in the row
        // before gives 0. The negative quantity is not corrected here but returned, and the SAVE
        // check below refuses it.
        QTest::newRow("damage far above total") << "50" << "600" << "-550" << "-1";
    }
    void productionQuantity()
    {
        QFETCH(QString, total);
        QFETCH(QString, damage);
        QFETCH(QString, qty);
        QFETCH(QString, pack);
        const ProductionRules::Quantity quantity = ProductionRules::quantityOf(total, damage);
        QCOMPARE(quantity.qty, qty);
        QCOMPARE(quantity.pack, pack);
    }

    void productionSaveChecks_data()
    {
        QTest::addColumn<QString>("machine");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("message");
        // With nothing given the machine is told first; each following row fills one more field
        // and so reaches the next message.
        QTest::newRow("nothing") << "" << "" << "" << "" << "* Select a Machine name";
        QTest::newRow("no group") << "F 1" << "" << "Cone A" << "1200" << "* Select a Item Group";
        QTest::newRow("no name") << "F 1" << "7-70" << "" << "1200" << "* Select a Item Name";
        QTest::newRow("no quantity") << "F 1" << "7-70" << "Cone A" << "" << "* Enter a Quantity";
        // A quantity that is present but not above zero has another message than an empty one. The
        // string of zeros is read as a number and refused in the same way.
        QTest::newRow("zero") << "F 1" << "7-70" << "Cone A" << "0" << "* Enter a valid Quantity";
        QTest::newRow("zeros") << "F 1" << "7-70" << "Cone A" << "00000000" << "* Enter a valid Quantity";
        // This is the text quantityOf returns for a total of 100 and a damage of 150.
        QTest::newRow("damage above the total") << "F 1" << "7-70" << "Cone A" << "-50" << "* Enter a valid Quantity";
        QTest::newRow("good") << "F 1" << "7-70" << "Cone A" << "1200" << "";
    }
    void productionSaveChecks()
    {
        QFETCH(QString, machine);
        QFETCH(QString, group);
        QFETCH(QString, name);
        QFETCH(QString, qty);
        QFETCH(QString, message);
        QCOMPARE(ProductionRules::saveRefusal(machine, group, name, qty), message);
    }

    void lookUpListsReadWhole()
    {
        const QJsonArray groups{QJsonObject{{"itemGroup", "b"}}, QJsonObject{{"itemGroup", "A"}},
                                QJsonObject{{"itemGroup", "b"}}};
        // The repeated "b" is kept once, and "A" comes before it by character code.
        QCOMPARE(distinctTexts(groups, "itemGroup"), std::optional<QStringList>(QStringList{"A", "b"}));
        // A single value that is no text voids the whole list. The answer is no list at all, not a
        // shorter one from which the value has silently gone.
        QCOMPARE(distinctTexts(QJsonArray{QJsonObject{{"itemGroup", 7}}}, "itemGroup"), std::nullopt);
        // Case is ignored, so "B" finds "b". Repeats are kept here, unlike in distinctTexts, which
        // is why "b" comes back twice.
        QCOMPARE(ProductionRules::startingWith(groups, "itemGroup", "B"), (QStringList{"b", "b"}));
    }
};

// The moc output is included after the class because its Q_OBJECT stands in a source file; without
// it the slots could not be found and run.
CONEDESK_TEST_GUILESS_MAIN(TestDailyWorkRules)
#include "test_daily_work_rules.moc"
