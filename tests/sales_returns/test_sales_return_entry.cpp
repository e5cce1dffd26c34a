#include "platform/field_width.h"
#include "platform/type_ahead_field.h"
#include "sales_returns/sales_return.h"
#include "sales_returns/sales_return_rules.h"
#include "kit/line_table.h"
#include "kit/multi_row_save.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"
#include "support/ui_helpers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {
QJsonObject soldRow(const QString &invoiceNo, const QString &group, const QString &name, const QString &qty)
{
    return QJsonObject{{"invoiceNo", invoiceNo}, {"custCode", "C001"}, {"custName", "Sri Murugan Mills"},
                       {"custAddress", "Erode"}, {"custMobile", "9876543210"}, {"pincode", "638001"},
                       {"itemGroup", group}, {"itemName", name}, {"rate", "2.5"}, {"unit", "100"}, {"qty", qty},
                       {"gst", "18"}, {"grandTotal", "9999.00"}};
}
QStringList texts(const QJsonArray &rows, const QStringList &keys)
{
    QStringList out;
    for (const QJsonValue &value : rows) {
        QStringList parts;
        for (const QString &key : keys)
            parts << value.toObject().value(key).toString();
        out << parts.join(u'|');
    }
    return out;
}
} // namespace

// The sales return entry against the real data server: what it loads for an invoice, how it takes edits, and what a
// save stores (the return rows, the damaged stock and the invoice's mark), also when a write fails on the way.
class TestSalesReturnEntry : public QObject, private ScreenFixture
{
    Q_OBJECT

    SalesReturn *openWith(const QString &invoice, int lines)
    {
        auto *screen = openLoaded<SalesReturn>();
        ui::type(screen, SalesReturn::invoiceLabel, invoice);
        [&] {
            QTRY_VERIFY(screen->itemsLoaded());
            QCOMPARE(screen->lines()->rowCount(), lines);
        }();
        return screen;
    }
    bool saveOnce(SalesReturn *screen)
    {
        QSignalSpy finished(screen, &SalesReturn::saveFinished);
        ui::clickButton(screen, QStringLiteral("SAVE"));
        if (!finished.wait(ui::timeout()))
            return false;
        return finished.first().first().toBool();
    }
    static QString thisMonthsFirst() { return SalesReturnRules::firstReturnNumber(QDate::currentDate()); }

private Q_SLOTS:
    void init()
    {
        QVERIFY2(startScreens(QSize(1400, 1000)), qPrintable(server->errorString()));
        server->seed("sales_invoice", QJsonArray{soldRow("IN2612/001", "CONE", "4 INCH", "4"),
                                                 soldRow("IN2612/001", "CONE", "5 INCH", "2"),
                                                 soldRow("IN2612/002", "CONE", "4 INCH", "9")});
    }
    void cleanup() { stopScreens(); }

    // The invoice typed fills in its customer and its lines with their amounts; a raised quantity is refused and
    // put back with its amounts.
    void anInvoiceLoadsItsCustomerAndLines()
    {
        SalesReturn *screen = openWith(QStringLiteral("in2612/001"), 2);
        QCOMPARE(screen->invoiceField()->text(), QStringLiteral("IN2612/001"));
        QCOMPARE(ui::field<QLineEdit>(screen, SalesReturn::custCodeLabel)->text(), QStringLiteral("C001"));
        QCOMPARE(ui::field<QLineEdit>(screen, SalesReturn::custNameLabel)->text(), QStringLiteral("Sri Murugan Mills"));
        QCOMPARE(ui::field<QLineEdit>(screen, SalesReturn::pincodeLabel)->text(), QStringLiteral("638001"));
        QCOMPARE(ui::cellText(screen, "Amount", 0), QStringLiteral("1000.00"));
        QCOMPARE(ui::cellText(screen, "GST Amount", 0), QStringLiteral("180.00"));
        QCOMPARE(ui::cellText(screen, "Total", 0), QStringLiteral("1180.00"));
        QCOMPARE(screen->grandTotalText(), QStringLiteral("1770.00"));

        ui::fillCell(screen, "Qty", 0, "2");
        QCOMPARE(ui::cellText(screen, "Total", 0), QStringLiteral("590.00"));
        QCOMPARE(screen->grandTotalText(), QStringLiteral("1180.00"));
        ui::fillCell(screen, "Qty", 1, "7");
        QCOMPARE(ui::alertText("Alert"), SalesReturnRules::raisedText);
        ui::pressAlertButton("Alert", "OK");
        QCOMPARE(ui::cellText(screen, "Qty", 1), QStringLiteral("2"));
        QCOMPARE(ui::cellText(screen, "Total", 1), QStringLiteral("590.00"));
        QCOMPARE(screen->grandTotalText(), QStringLiteral("1180.00"));

        ui::pressLineAction(screen, 0, LineTable::removeAction);
        ui::pressAlertButton("Confirmation", "Remove");
        QTRY_COMPARE(screen->lines()->rowCount(), 1);
        QCOMPARE(screen->grandTotalText(), QStringLiteral("590.00"));
    }

    // A long name or address is shown whole: its field widens to it, and narrows back for a short one.
    void aLongCustomerValueIsShownWhole()
    {
        const QString address = QStringLiteral("No. 12, Perundurai Road, Opposite the Bus Stand, Erode, Tamil Nadu");
        QJsonObject sold = soldRow("IN2612/005", "CONE", "4 INCH", "4");
        sold["custAddress"] = address;
        server->seed("sales_invoice", QJsonArray{sold});
        SalesReturn *screen = openWith(QStringLiteral("IN2612/005"), 1);
        auto *field = ui::field<QLineEdit>(screen, SalesReturn::custAddressLabel);
        QCOMPARE(field->text(), address);
        QVERIFY(field->minimumWidth() >= FieldWidth::showing(field, address));
        ui::fill(screen, SalesReturn::invoiceLabel, QStringLiteral("IN2612/001"));
        QCOMPARE(field->text(), QStringLiteral("Erode"));
        QVERIFY(field->minimumWidth() < FieldWidth::showing(field, address));
    }

    // A save stores a row per line under the month's first number, books each line's packs (a PUT onto a held
    // item, a POST for a new one; two lines of one new item make one row of 5; another letter case is another
    // item), marks the invoice and says so; OK opens a fresh entry.
    void aSaveStoresTheReturnAndBooksTheDamage()
    {
        server->seed("sales_invoice", QJsonArray{soldRow("IN2612/003", "CONE", "4 INCH", "4"),
                                                 soldRow("IN2612/003", "CONE", "6 INCH", "2"),
                                                 soldRow("IN2612/003", "CONE", "6 INCH", "3"),
                                                 soldRow("IN2612/003", "CONE", "6 inch", "1")});
        server->seed("damage_stock", QJsonArray{QJsonObject{{"itemGroup", "CONE"}, {"itemName", "4 INCH"}, {"qty", "10"}}});
        SalesReturn *screen = openWith(QStringLiteral("IN2612/003"), 4);
        QVERIFY(saveOnce(screen));
        QCOMPARE(ui::alertText(SalesReturnRules::savedTitle), SalesReturnRules::savedText);

        const QJsonArray stored = server->rows("sales_return");
        QCOMPARE(texts(stored, {"salRetNo", "invoiceNo", "itemName", "qty", "total", "grandtotal", "saleInvNo"}),
                 (QStringList{thisMonthsFirst() + "|IN2612/003|4 INCH|4|1180.00|2950.00|SR001",
                              thisMonthsFirst() + "|IN2612/003|6 INCH|2|590.00|2950.00|SR001",
                              thisMonthsFirst() + "|IN2612/003|6 INCH|3|885.00|2950.00|SR001",
                              thisMonthsFirst() + "|IN2612/003|6 inch|1|295.00|2950.00|SR001"}));
        // Every row carries the moment the entry opened, its fraction of a second to the microsecond.
        const QString opened = stored.first().toObject().value("date").toString();
        QVERIFY2(QRegularExpression("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d{3}(\\d{3})?$").match(opened).hasMatch(),
                 qPrintable(opened));
        QCOMPARE(texts(stored, {"date"}), QStringList(4, opened));
        QCOMPARE(texts(server->rows("damage_stock"), {"itemGroup", "itemName", "qty"}),
                 (QStringList{"CONE|4 INCH|14", "CONE|6 INCH|5", "CONE|6 inch|1"}));
        QCOMPARE(server->requests("PUT", "damage/update/CONE/4%20INCH").size(), 1);
        QCOMPARE(server->requests("POST", "damage_entry").size(), 2);
        QCOMPARE(server->requests("POST", "update_sales_salInvNo_Field").size(), 1);
        QCOMPARE(server->requests("POST", "update_sales_salInvNo_Field").first().json().object(),
                 (QJsonObject{{"invoiceNo", "IN2612/003"}, {"saleInvNo", ""}}));
        // The console follows each step: the bookings, the look-up before a new item's row, the mark's answer and
        // the one line of a return stored whole.
        QVERIFY(consoleLines.contains("Production updated successfully"));
        QCOMPARE(consoleLines.count("Checking for duplicates: itemGroup: CONE, itemName: 6 INCH"), 1);
        QCOMPARE(consoleLines.count("Damage table data inserted successfully"), 2);
        QVERIFY(consoleLines.contains("Field updated successfully"));
        QVERIFY(std::any_of(consoleLines.cbegin(), consoleLines.cend(),
                            [](const QString &line) { return line.startsWith("Response: {"); }));
        QCOMPARE(consoleLines.count("All data inserted successfully"), 1);

        ui::pressAlertButton(SalesReturnRules::savedTitle, "OK");
        auto *fresh = ui::topPage<SalesReturn>(navigator.get());
        QVERIFY(fresh != screen);
        QTRY_VERIFY(fresh->startUpFinished());
        QCOMPARE(fresh->shownReturnNumber(),
                 SalesReturnRules::nextReturnNumber(thisMonthsFirst(), QDate::currentDate()).number);
    }

    // A write that fails is told (the snack bar, the values kept) and the next SAVE stores what was not stored,
    // under the same number, booking no quantity twice.
    void aFailedStepIsRetriedCleanly_data()
    {
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("letThrough");
        QTest::newRow("the number read") << QByteArray("GET") << "salRetNo_fetch" << 1;
        QTest::newRow("the damage read") << QByteArray("GET") << "damage_get_report" << 0;
        QTest::newRow("the second return row") << QByteArray("POST") << "sales_returns" << 1;
        QTest::newRow("the second booking") << QByteArray("POST") << "damage_entry" << 1;
        QTest::newRow("the invoice mark") << QByteArray("POST") << "update_sales_salInvNo_Field" << 0;
    }
    void aFailedStepIsRetriedCleanly()
    {
        QFETCH(QByteArray, verb);
        QFETCH(QString, path);
        QFETCH(int, letThrough);
        server->failPath(verb, path, 500, {}, {.letThrough = letThrough, .times = 1});
        SalesReturn *screen = openWith(QStringLiteral("IN2612/001"), 2);
        QVERIFY(!saveOnce(screen));
        QCOMPARE(ui::waitForSnackBar(screen), SalesReturn::saveFailedMessage);
        QVERIFY(!ui::alertShown(SalesReturnRules::savedTitle));
        QCOMPARE(screen->invoiceField()->text(), QStringLiteral("IN2612/001"));
        QCOMPARE(screen->lines()->rowCount(), 2);
        // The mark is the whole invoice's, told without a line.
        if (path == QLatin1String("update_sales_salInvNo_Field"))
            QVERIFY2(screen->errorText().endsWith(QStringLiteral("Not confirmed yet: the invoice mark. Press SAVE to "
                                                                 "store the rest under the same number.")),
                     qPrintable(screen->errorText()));

        QVERIFY(saveOnce(screen));
        QCOMPARE(ui::alertText(SalesReturnRules::savedTitle), SalesReturnRules::savedText);
        QCOMPARE(texts(server->rows("sales_return"), {"salRetNo", "itemName"}),
                 (QStringList{thisMonthsFirst() + "|4 INCH", thisMonthsFirst() + "|5 INCH"}));
        QCOMPARE(texts(server->rows("damage_stock"), {"itemName", "qty"}), (QStringList{"4 INCH|4", "5 INCH|2"}));
    }

    // A return whose file cannot be kept on this computer (a file stands where its folder should be) sends
    // nothing, and the error line says why, with the folder and the cause; the form stays as it was, and SAVE
    // stores the return once the folder can be written.
    void aReturnThatCannotBeKeptSendsNothing()
    {
        QTemporaryDir dir;
        const QString held = dir.filePath("held");
        QFile blocker(held);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        MultiRowSave::keepHeldSavesIn(held);
        const auto keepNone = qScopeGuard([] { MultiRowSave::keepHeldSavesIn(QString()); });
        SalesReturn *screen = openWith(QStringLiteral("IN2612/001"), 2);
        QVERIFY(!saveOnce(screen));
        QVERIFY(server->drainRequests());
        QVERIFY(server->requests("POST", "sales_returns").isEmpty());
        QVERIFY(server->requests("POST", "damage_entry").isEmpty());
        QVERIFY2(screen->errorText().startsWith("The return cannot be kept on this computer in " + held + " ("),
                 qPrintable(screen->errorText()));
        QCOMPARE(screen->invoiceField()->text(), QStringLiteral("IN2612/001"));
        QCOMPARE(screen->lines()->rowCount(), 2);

        QVERIFY(QFile::remove(held));
        QVERIFY2(saveOnce(screen), qPrintable(screen->errorText()));
        QCOMPARE(server->rows("sales_return").size(), 2);
        QCOMPARE(texts(server->rows("damage_stock"), {"itemName", "qty"}), (QStringList{"4 INCH|4", "5 INCH|2"}));
    }

    // A return stopped part way and dropped (RESET, "Drop"): an invoice is returned once, so what the return stored
    // is taken back, its damage booked with it, and the same invoice is then returned afresh, whole: each row and
    // each booking once.
    void aDroppedReturnIsEnteredAfreshWhole()
    {
        server->failPath("POST", "damage_entry", 500, {}, {.letThrough = 1});
        SalesReturn *screen = openWith(QStringLiteral("IN2612/001"), 2);
        QVERIFY(!saveOnce(screen));
        QCOMPARE(server->rows("sales_return").size(), 2);
        QCOMPARE(texts(server->rows("damage_stock"), {"itemName", "qty"}), QStringList{"4 INCH|4"});
        server->clearFailures();

        ui::clickButton(screen, QStringLiteral("RESET"));
        QCOMPARE(ui::alertText("Confirmation"),
                 "Part of the return is stored under " + thisMonthsFirst()
                     + " (rows 1 and 2). Drop the return? What is stored of it is taken back, with the stock it "
                       "moved, and the return is entered afresh, whole.");
        ui::pressAlertButton("Confirmation", "Drop");
        QTRY_VERIFY(ui::topPage(navigator.get()) != screen);
        QVERIFY(server->rows("sales_return").isEmpty());
        QCOMPARE(texts(server->rows("damage_stock"), {"itemName", "qty"}), QStringList{});

        SalesReturn *fresh = openWith(QStringLiteral("IN2612/001"), 2);
        QVERIFY2(saveOnce(fresh), qPrintable(fresh->errorText()));
        QCOMPARE(texts(server->rows("sales_return"), {"salRetNo", "itemName"}),
                 (QStringList{thisMonthsFirst() + "|4 INCH", thisMonthsFirst() + "|5 INCH"}));
        QCOMPARE(texts(server->rows("damage_stock"), {"itemName", "qty"}), (QStringList{"4 INCH|4", "5 INCH|2"}));
    }

    // The same invoice returned at two desks, both opened before either saved: the data server refuses the second
    // return (under its own next number), which says so in the entry's own words and books no damage.
    void anInvoiceReturnedAtTwoDesksIsStoredOnce()
    {
        SalesReturn *later = openWith(QStringLiteral("IN2612/001"), 2);
        SalesReturn *sooner = openWith(QStringLiteral("IN2612/001"), 2);
        const int depth = navigator->depth();
        QVERIFY(saveOnce(sooner));
        ui::pressAlertButton(SalesReturnRules::savedTitle, "OK");
        QTRY_COMPARE(navigator->depth(), depth + 1);
        navigator->closeTop();
        navigator->closeTop();
        QTRY_VERIFY(navigator->top() == later);
        QVERIFY(!saveOnce(later));
        QCOMPARE(later->errorText(), SalesReturnRules::alreadyReturnedText);
        QVERIFY(!ui::alertShown(SalesReturnRules::savedTitle));
        QCOMPARE(texts(server->rows("sales_return"), {"salRetNo", "itemName"}),
                 (QStringList{thisMonthsFirst() + "|4 INCH", thisMonthsFirst() + "|5 INCH"}));
        QCOMPARE(texts(server->rows("damage_stock"), {"itemName", "qty"}), (QStringList{"4 INCH|4", "5 INCH|2"}));
    }

    // An invoice returned before (stored in lower case) stops SAVE with nothing sent.
    void aReturnedInvoiceIsRefused()
    {
        server->seed("sales_return", QJsonArray{QJsonObject{{"salRetNo", "SR2612/001"}, {"invoiceNo", "in2612/001"}}});
        SalesReturn *screen = openWith(QStringLiteral("IN2612/001"), 2);
        ui::clickButton(screen, QStringLiteral("SAVE"));
        QCOMPARE(screen->errorText(), QStringLiteral("* Invoice Number is already Returned"));
        QVERIFY(server->drainRequests());
        QVERIFY(server->requests("POST", "sales_returns").isEmpty());
        QVERIFY(server->requests("GET", "damage_get_report").isEmpty());
    }
};

CONEDESK_TEST_MAIN(TestSalesReturnEntry)
#include "test_sales_return_entry.moc"
