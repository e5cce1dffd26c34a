/*
 * Exercises the rules that DayRows applies to the product rows of a day, calling it directly and
 * reading the rows back through at(). The test slots start from filledDay(), which loads the lists
 * to choose from, and pass in a machine type's product table, because the same key and text can
 * have a different outcome under another table. What a choice returns tells the caller what to do
 * next. For a winding reel the order is the GSM, then the reels handed over for it, then the reel,
 * then its weight.
 */
#include "daily_work/day_rows.h"
#include "daily_work/daily_work_tables.h"

#include "support/test_main.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

// The product rows of a day's work without a window: what each cell offers, and what a choice or an edit leaves in
// its row, by machine type.
namespace {

using Choice = DailyWork::DayRows::Choice;

// The day already has one blank row, so the tests use row 0 without calling add(). The product
// names are given in another order than the product rows; the GSM offer expected below has "gsm
// 40" before "GSM 60", as the rows do.
DailyWork::DayRows filledDay()
{
    DailyWork::DayRows day;
    day.setProducts(QJsonArray{QJsonObject{{"prodName", "gsm 40"}}, QJsonObject{{"prodName", "Paper"}},
                               QJsonObject{{"prodName", "GSM 60"}}},
                    {QStringLiteral("GSM 60"), QStringLiteral("Paper"), QStringLiteral("gsm 40")});
    day.setGsmList({QStringLiteral("40"), QStringLiteral("45"), QStringLiteral("60")});
    day.setItemGroups({QStringLiteral("7-70"), QStringLiteral("9-90")});
    day.setItemNames({QStringLiteral("Cone A"), QStringLiteral("cone b"), QStringLiteral("Tube")});
    return day;
}

const DailyWork::ProductTable &tableOf(const QString &machineType)
{
    return DailyWork::productTableOf(machineType);
}

} // namespace

// QtTest runs a slot ending in _data first and then calls the slot of the same name once per line
// of that table. The slots build their own day, so none depends on what another left behind.
class TestDayRows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cellsOffer_data()
    {
        QTest::addColumn<QString>("machineType");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("offered");
        // "zz" begins none of the products, so getting both back proves the typed text does not
        // filter here. "Paper" stays out, and "GSM 60" shows that the prefix is matched whatever
        // its letter case.
        QTest::newRow("winding's GSM: every product named gsm…, whatever is typed")
            << DailyWork::winding << "gsm" << "zz" << QStringList{"gsm 40", "GSM 60"};
        QTest::newRow("printing's GSM: the list, by its start") << DailyWork::printing << "gsm" << "4"
                                                                 << QStringList{"40", "45"};
        QTest::newRow("item names: letter case aside") << DailyWork::finishing << "itemName" << "CONE"
                                                        << QStringList{"Cone A", "cone b"};
        QTest::newRow("item groups") << DailyWork::finishing << "itemGroup" << "9" << QStringList{"9-90"};
        QTest::newRow("a key of no list") << DailyWork::finishing << "producedCones" << "1" << QStringList{};
    }
    void cellsOffer()
    {
        QFETCH(QString, machineType);
        QFETCH(QString, key);
        QFETCH(QString, typed);
        QFETCH(QStringList, offered);
        const DailyWork::DayRows day = filledDay();
        QCOMPARE(day.suggestionsOf(tableOf(machineType), key, 0, typed), offered);
    }

    void aReelIsOfferedByItsIdOrSerialAndTakenOnceAGsm()
    {
        DailyWork::DayRows day = filledDay();
        const DailyWork::ProductTable &winding = tableOf(DailyWork::winding);
        QCOMPARE(day.takeSuggestion(winding, 0, "gsm", "gsm 40"), Choice::ProductGsm);
        // The map goes from reel id to serial number, and an offer joins the two, as in "8 -
        // R-202". Typing "r-2" finds it by its serial in the other letter case, while "7" finds
        // the other reel by its id.
        day.takeProductGsm(0, "gsm 40", QMap<QString, QString>{{"7", "R-101"}, {"8", "R-202"}});
        QCOMPARE(day.suggestionsOf(winding, DailyWork::DayRows::reelKey, 0, "r-2"), QStringList{"8 - R-202"});
        QCOMPARE(day.suggestionsOf(winding, DailyWork::DayRows::reelKey, 0, "7"), QStringList{"7 - R-101"});

        QCOMPARE(day.takeSuggestion(winding, 0, DailyWork::DayRows::reelKey, "7 - R-101"), Choice::Reel);
        // The offered text is split again into its two parts: "7 - R-101" leaves serialId "7" and
        // serialNo "R-101" in the row.
        QVERIFY(day.takeReel(0, "7 - R-101"));
        QCOMPARE(day.at(0).serialId, QStringLiteral("7"));
        QCOMPARE(day.at(0).serialNo, QStringLiteral("R-101"));
        // The weight comes with the text of the reel it belongs to, so that it can be compared
        // with the reel the row holds now.
        day.takeReelWeight(0, "7 - R-101", "92");
        QCOMPARE(day.at(0).weight, QStringLiteral("92"));
        // A weight answered for a reel the row no longer holds is dropped.
        day.takeReelWeight(0, "8 - R-202", "10");
        QCOMPARE(day.at(0).weight, QStringLiteral("92"));

        day.add();
        day.takeProductGsm(1, "gsm 40", std::nullopt);
        // Row 0 holds reel 7, so it counts as taken for row 1; reel 8 is held by no row above and
        // stays free.
        QVERIFY(day.reelTakenAbove(1, "7 - R-101"));
        QVERIFY(!day.reelTakenAbove(1, "8 - R-202"));
        day.clearReel(1);
        // A cleared reel is a present but empty text, which differs from the unset value of a row
        // that never took one, as row 2 shows below.
        QCOMPARE(day.at(1).reelSerial, std::optional<QString>(QString()));

        // A reel taken without a GSM is no reel.
        day.add();
        QVERIFY(!day.takeReel(2, "8 - R-202"));
        QVERIFY(!day.at(2).reelSerial);
    }

    void choicesTakenByTheRow()
    {
        DailyWork::DayRows day = filledDay();
        const DailyWork::ProductTable &winding = tableOf(DailyWork::winding);
        const DailyWork::ProductTable &printing = tableOf(DailyWork::printing);
        // There is no row 5 in a day of one row; the choice is answered with Ignored and nothing
        // is indexed.
        QCOMPARE(day.takeSuggestion(printing, 5, "gsm", "40"), Choice::Ignored);
        // A winding GSM that is no product, and a printing GSM off the list, leave none.
        QCOMPARE(day.takeSuggestion(winding, 0, "gsm", "Paper 2"), Choice::Taken);
        // Taken does not mean that a value was kept: the row answers it for "Paper 2" and for
        // "41", and its GSM is unset after both.
        QVERIFY(!day.at(0).gsm);
        QCOMPARE(day.takeSuggestion(printing, 0, "gsm", "41"), Choice::Taken);
        QVERIFY(!day.at(0).gsm);
        QCOMPARE(day.takeSuggestion(printing, 0, "gsm", "40"), Choice::Taken);
        QCOMPARE(day.at(0).gsm, std::optional<QString>("40"));
        // A group chosen clears the name chosen under another.
        QCOMPARE(day.takeSuggestion(printing, 0, "itemName", "Tube"), Choice::Taken);
        QCOMPARE(day.takeSuggestion(printing, 0, "itemGroup", "7-70"), Choice::Taken);
        QVERIFY(!day.at(0).itemName);
        // The name is chosen again because choosing the group has just cleared it; row 0 needs 40,
        // 7-70 and Tube together for the repeat below.
        QCOMPARE(day.takeSuggestion(printing, 0, "itemName", "Tube"), Choice::Taken);

        // The same product again in a later row is refused; printing clears the name too.
        day.add();
        day.takeSuggestion(printing, 1, "gsm", "40");
        day.takeSuggestion(printing, 1, "itemGroup", "7-70");
        // The repeat is reported when the name completes the same GSM, group and name as row 0.
        // Blanking the row is a separate call, clearRepeatedItem().
        QCOMPARE(day.takeSuggestion(printing, 1, "itemName", "Tube"), Choice::RepeatedItem);
        day.takeEdit(printing, 1, DailyWork::DayRows::conesKey, "700");
        day.clearRepeatedItem(printing, 1);
        QCOMPARE(day.at(1).gsm, std::optional<QString>(QString()));
        QCOMPARE(day.at(1).itemName, std::optional<QString>(QString()));
        QVERIFY(day.at(1).producedCones.isEmpty());

        // An item chosen in winding's table clears the cones typed before it.
        day.takeEdit(winding, 0, DailyWork::DayRows::conesKey, "900");
        // Row 0 was already given Tube above, yet choosing it again through winding's table still
        // drops the 900 cones.
        QCOMPARE(day.takeSuggestion(winding, 0, "itemName", "Tube"), Choice::ConesCleared);
        QVERIFY(day.at(0).producedCones.isEmpty());
    }

    void editsByMachineType_data()
    {
        QTest::addColumn<QString>("machineType");
        QTest::addColumn<QString>("packs");
        QTest::addColumn<bool>("clearsError");
        QTest::newRow("winding keeps its packs") << DailyWork::winding << "" << false;
        QTest::newRow("printing's packs follow, the error goes") << DailyWork::printing << "2" << true;
        QTest::newRow("finishing's packs follow") << DailyWork::finishing << "2" << false;
    }
    void editsByMachineType()
    {
        QFETCH(QString, machineType);
        QFETCH(QString, packs);
        QFETCH(bool, clearsError);
        DailyWork::DayRows day = filledDay();
        const DailyWork::DayRows::Edit edit = day.takeEdit(tableOf(machineType), 0, DailyWork::DayRows::conesKey, "1200");
        QVERIFY(edit.cones);
        QCOMPARE(edit.clearsError, clearsError);
        QCOMPARE(day.at(0).producedCones, QStringLiteral("1200"));
        QCOMPARE(day.at(0).packs, packs);
        // The cones flag is false for an edit of another key, and also for a cones edit aimed at
        // row 3, which does not exist.
        QVERIFY(!day.takeEdit(tableOf(machineType), 0, DailyWork::DayRows::weightKey, "5").cones);
        QVERIFY(!day.takeEdit(tableOf(machineType), 3, DailyWork::DayRows::conesKey, "5").cones);
    }

    void theOnlyRowIsBlankedNotRemoved()
    {
        DailyWork::DayRows day = filledDay();
        const DailyWork::ProductTable &printing = tableOf(DailyWork::printing);
        day.takeSuggestion(printing, 0, "gsm", "40");
        day.takeEdit(printing, 0, DailyWork::DayRows::conesKey, "500");
        day.add();
        day.takeSuggestion(printing, 1, "gsm", "45");
        // With two rows the first really goes, and the second moves up to index 0 with its GSM 45.
        // The next remove(0) meets a single row, so the size stays 1 and the GSM becomes unset.
        day.remove(0);
        QCOMPARE(day.size(), 1);
        QCOMPARE(day.at(0).gsm, std::optional<QString>("45"));
        day.remove(0);
        QCOMPARE(day.size(), 1);
        QVERIFY(!day.at(0).gsm);
        QVERIFY(day.at(0).producedCones.isEmpty());

        // A new date or machine type blanks every choice as an empty text.
        day.add();
        // Row 1 was only just added and has no choices, so this also turns unset values into empty
        // texts, unlike the blanking done by remove().
        day.blankChoices();
        QCOMPARE(day.at(1).gsm, std::optional<QString>(QString()));
        QCOMPARE(day.at(1).itemName, std::optional<QString>(QString()));
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestDayRows)
#include "test_day_rows.moc"
