#include "challans/challan_documents.h"
#include "challans/dc.h"
#include "challans/sample_dc.h"

#include "platform/date_picker_field.h"
#include "platform/pdf_preview.h"
#include "platform/type_ahead_field.h"
#include "kit/entry_form.h"
#include "kit/line_table.h"
#include "kit/view_state.h"
#include "support/pdf_probe.h"
#include "support/route_fixture.h"
#include "support/screen_fixture.h"
#include "support/test_app_files.h"
#include "support/test_main.h"
#include "support/ui_helpers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace {

QString month()
{
    return CountedNumber::ofMonth(QStringLiteral("DC"), QDate::currentDate()).prefix;
}

QJsonObject salesLine(const QString &invoiceNo, const QString &itemName, const QString &qty)
{
    return QJsonObject{{"invoiceNo", invoiceNo}, {"orderNo", "SO-1"}, {"custCode", "C001"}, {"custName", "Abc Traders"},
                       {"itemGroup", "7-70"}, {"itemName", itemName}, {"qty", qty}, {"rate", "0.45"},
                       {"amtGST", "18.25"}, {"total", "120.5"}, {"grandTotal", "240.75"}, {"transportNo", "AB12CD3456"}};
}

} // namespace

// The delivery challan and hand-bill entries against the real data server: their fills, their checks and SAVE,
// which reads the last number again and stores each row once.
class TestChallanEntries : public QObject, private ScreenWithFilesFixture
{
    Q_OBJECT

    template<typename Entry>
    Entry *openEntry()
    {
        return openLoadedWhen<Entry>([](auto *screen) { return screen->startUpFinished(); });
    }
    template<typename Entry>
    void save(Entry *screen)
    {
        QSignalSpy finished(screen, &Entry::saveFinished);
        ui::clickButton(screen, "SAVE");
        // A refused check ends the save at once, before the press returns.
        QVERIFY(!finished.isEmpty() || finished.wait(ui::timeout()));
    }
    void pickInvoice(Dc *screen, const QString &number)
    {
        QSignalSpy shown(screen, &Dc::itemsShown);
        ui::chooseSuggestion(screen, Dc::invoiceLabel, number.left(4).toLower(), number);
        QTRY_VERIFY(!shown.isEmpty() && screen->itemsBox()->state() != ViewStateBox::Loading);
    }
    void fillHandBill(SampleDC *screen)
    {
        ui::fill(screen, SampleDC::invoiceLabel, "HB1");
        ui::chooseSuggestion(screen, SampleDC::nameLabel, "abc", "Abc Traders (C001)");
        ui::fill(screen, SampleDC::transportLabel, "tn33ab1");
        ui::fill(screen, SampleDC::placeLabel, "salem");
    }
    void chooseItem(SampleDC *screen, int line, const QString &group, const QString &name, const QString &qty)
    {
        ui::chooseInCell(screen, "Item Group", line, group.left(2), group);
        ui::chooseInCell(screen, "Item Name", line, name.left(2), name);
        ui::fillCell(screen, "Quantity", line, qty);
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY2(startScreensWithFiles(QSize(1280, 800)), qPrintable(startFailure()));
        server->seed("sales_invoice", QJsonArray{salesLine("IN2503/001", "CONE A", "10"), salesLine("IN2503/002", "CONE C", "1"),
                                                 salesLine("IN2503/001", "CONE B", "20")});
        const QJsonObject customer{{"custCode", "C001"}, {"custName", "Abc Traders"}, {"custMobile", "9876543210"},
                                   {"custAddress", "Salem"}, {"pincode", "636001"}};
        server->seed("customer", QJsonArray{customer});
        server->seed("item", QJsonArray{QJsonObject{{"itemGroup", "7-70"}, {"itemName", "CONE A"}},
                                        QJsonObject{{"itemGroup", "5-20"}, {"itemName", "CONE B"}}});
    }
    void cleanup() { stopScreensWithFiles(); }

    // A chosen invoice fills the order, the customer, the transport and the total, and the register the customer's
    // particulars; the items are asked once for each change of the number, not at other edits.
    void aChosenInvoiceFillsTheChallan()
    {
        Dc *screen = openEntry<Dc>();
        QCOMPARE(screen->shownNumber(), month() + "001");
        pickInvoice(screen, "IN2503/001");
        EntryForm *form = screen->form();
        QCOMPARE(form->value(Dc::orderLabel), QStringLiteral("SO-1"));
        QCOMPARE(form->value(Dc::codeLabel), QStringLiteral("C001"));
        QCOMPARE(form->value(Dc::nameLabel), QStringLiteral("Abc Traders"));
        QCOMPARE(form->value(Dc::transportLabel), QStringLiteral("AB12CD3456"));
        QCOMPARE(form->value(Dc::mobileLabel), QStringLiteral("9876543210"));
        QCOMPARE(form->value(Dc::addressLabel), QStringLiteral("Salem"));
        QCOMPARE(screen->grandTotal(), QStringLiteral("240.75"));
        QCOMPARE(screen->itemsTable()->rowCount(), 2);
        QCOMPARE(screen->itemsTable()->item(1, 2)->text(), QStringLiteral("CONE B"));
        QCOMPARE(screen->itemsTable()->item(0, 6)->text(), QStringLiteral("120.50"));
        QVERIFY(server->drainRequests());
        const qsizetype asked = server->requests("GET", "dc_entries").size();
        ui::type(screen, Dc::placeLabel, "Salem");
        screen->repaint();
        QVERIFY(server->drainRequests());
        QCOMPARE(server->requests("GET", "dc_entries").size(), asked);
        QCOMPARE(server->requests("GET", "dc_entries").last().target, QStringLiteral("/dc_entries?invoiceNo=IN2503%2F001"));

        ui::fill(screen, Dc::invoiceLabel, "IN9");
        QCOMPARE(form->value(Dc::nameLabel), QString());
        QCOMPARE(form->value(Dc::mobileLabel), QString());
        QTRY_COMPARE(screen->itemsTable()->rowCount(), 0);
        save(screen);
        QCOMPARE(screen->errorText(), QStringLiteral("* Enter a valid Invoice Number"));
        QVERIFY(server->drainRequests());
        QVERIFY(server->requests("POST", "DC").isEmpty());
    }

    // Two entries opened together both show the first number; each SAVE reads the last number again, so the second
    // stores under the next one. The body carries the keys in order and the picked day at midnight.
    void twoEntriesSaveInTurn()
    {
        Dc *first = openEntry<Dc>();
        pickInvoice(first, "IN2503/001");
        ui::fill(first, Dc::placeLabel, "Salem");
        Dc *second = openEntry<Dc>();
        QCOMPARE(second->shownNumber(), month() + "001");
        pickInvoice(second, "IN2503/001");
        ui::fill(second, Dc::placeLabel, "Salem");
        ui::pickDate(second, Dc::dateLabel, QDate::currentDate().addDays(1));
        save(second);
        QTRY_VERIFY(ui::alertShown("DC"));
        QCOMPARE(ui::alertText("DC"), QStringLiteral("Save Successfully"));
        ui::pressAlertButton("DC", "OK");
        ui::waitForNoAlert("DC");
        // Back to the first entry, which still shows the number it read when it opened.
        navigator->closeTop();
        navigator->closeTop();
        QTRY_COMPARE(navigator->top(), static_cast<QWidget *>(first));
        QCOMPARE(first->shownNumber(), month() + "001");
        save(first);
        QTRY_VERIFY(ui::alertShown("DC"));
        QCOMPARE(values(server->rows("delivery_challan"), "dcNo"), (QStringList{month() + "001", month() + "002"}));
        QCOMPARE(first->shownNumber(), month() + "002");
        const auto posted = server->requests("POST", "DC");
        QCOMPARE(posted.size(), 2);
        const QString body = QString::fromUtf8(posted.first().body);
        const QString start = "{\"dataToInsert\":{\"dcNo\":\"" + month() + "001\",\"invoiceNo\":\"IN2503/001\",\"date\":\""
                              + QDate::currentDate().addDays(1).toString("yyyy-MM-dd") + " 00:00:00.000\",";
        QVERIFY2(body.startsWith(start), qPrintable(body));
        QVERIFY2(body.endsWith("\"supplyPlace\":\"Salem\",\"transNo\":\"AB12CD3456\",\"grandTotal\":\"240.75\"}}"), qPrintable(body));
        // A stored challan is not stored again.
        QVERIFY(first->isStored());
    }

    // An invoice with a challan is warned of and offered only when typed in full; SAVE still stores a second one.
    void anInvoiceWithAChallanIsWarnedOf()
    {
        server->seed("delivery_challan", QJsonArray{QJsonObject{{"dcNo", month() + "007"}, {"invoiceNo", "IN2503/002"},
                                                                {"date", "2025-03-05 00:00:00.000"}}});
        Dc *screen = openEntry<Dc>();
        QCOMPARE(screen->shownNumber(), month() + "008");
        auto *invoice = ui::field<TypeAheadField>(screen, Dc::invoiceLabel);
        ui::type(screen, Dc::invoiceLabel, "in2503/00");
        QCOMPARE(invoice->suggestions(), QStringList{"IN2503/001"});
        QCOMPARE(invoice->suggestionList()->font().pointSizeF(), 12.0);
        ui::chooseSuggestion(screen, Dc::invoiceLabel, "in2503/002", "IN2503/002");
        QCOMPARE(screen->errorText(), QStringLiteral("* This Invoice Already Saved"));
        ui::fill(screen, Dc::placeLabel, "Erode");
        save(screen);
        QTRY_VERIFY(ui::alertShown("DC"));
        QCOMPARE(values(server->rows("delivery_challan"), "invoiceNo"), (QStringList{"IN2503/002", "IN2503/002"}));
    }

    // Without the last number SAVE says so and stores nothing; the checks run first, in their order.
    void saveRefusesWithoutTheLastNumber()
    {
        Dc *screen = openEntry<Dc>();
        save(screen);
        QCOMPARE(screen->errorText(), QStringLiteral("* Enter a Invoice Number "));
        pickInvoice(screen, "IN2503/001");
        ui::fill(screen, Dc::transportLabel, "AB123CD4");
        save(screen);
        QCOMPARE(screen->errorText(), QStringLiteral("* Enter a Valid Transport number"));
        ui::fill(screen, Dc::transportLabel, "AB12CD3456");
        ui::fill(screen, Dc::placeLabel, "Salem");
        server->failPath("GET", "getDcno", 500);
        save(screen);
        QCOMPARE(screen->errorText(), QStringLiteral("* The last DC Number could not be read. Press SAVE to try again."));
        QCOMPARE(ui::waitForSnackBar(screen), QStringLiteral("Failed to save data. Please try again."));
        QVERIFY(server->drainRequests());
        QVERIFY(server->requests("POST", "DC").isEmpty());
    }

    // PRINT opens the saved challan, its rows looked up by invoice number.
    void printOpensTheSavedChallan()
    {
        Dc *screen = openEntry<Dc>();
        pickInvoice(screen, "IN2503/001");
        ui::fill(screen, Dc::placeLabel, "Salem");
        save(screen);
        QTRY_VERIFY(ui::alertShown("DC"));
        ui::pressAlertButton("DC", "PRINT");
        auto *document = ui::topPage<dcIndividualPDFView>(navigator.get());
        QVERIFY(document);
        QTRY_VERIFY(!document->preview()->isBuilding() && !document->preview()->pdf().isEmpty());
        const PdfProbe probe(document->preview()->pdf());
        QCOMPARE(probe.pageCount(), 1);
        QVERIFY(probe.contains(0, month() + "001"));
        QVERIFY(probe.contains(0, "CONE B"));
    }

    // The item lines: a chosen group clears the name, a chosen name the quantity; the totals follow the amounts.
    void handBillLinesAddUp()
    {
        SampleDC *screen = openEntry<SampleDC>();
        chooseItem(screen, 0, "7-70", "CONE A", "3");
        ui::fillCell(screen, "Amount", 0, "1000");
        ui::fillCell(screen, "GST Amount", 0, "180");
        QCOMPARE(ui::cellText(screen, "Total", 0), QStringLiteral("1180.0"));
        ui::fillCell(screen, "Rate per unit", 0, "12.345");
        QCOMPARE(ui::cellText(screen, "Rate per unit", 0), QStringLiteral("12.34"));
        QVERIFY(ui::lineActionOffered(screen, 0, LineTable::addAction));
        ui::pressLineAction(screen, 0, LineTable::addAction);
        chooseItem(screen, 1, "5-20", "CONE B", "2");
        ui::fillCell(screen, "Amount", 1, "1000");
        ui::fillCell(screen, "GST Amount", 1, "180");
        QCOMPARE(screen->grandTotal(), QStringLiteral("2360.0"));
        ui::chooseInCell(screen, "Item Group", 1, "7", "7-70");
        QCOMPARE(ui::cellText(screen, "Item Name", 1), QString());
        ui::chooseInCell(screen, "Item Name", 1, "CO", "CONE A");
        ui::fillCell(screen, "Quantity", 1, "4");
        ui::pressLineAction(screen, 1, LineTable::addAction);
        QCOMPARE(ui::alertText("Alert"), QStringLiteral("Already Exist the Products"));
        ui::pressAlertButton("Alert", "OK");
        QCOMPARE(screen->lines()->lines().size(), qsizetype(2));
        ui::pressLineAction(screen, 0, LineTable::removeAction);
        ui::pressAlertButton("Confirmation", "Delete");
        QTRY_COMPARE(screen->lines()->lines().size(), qsizetype(1));
        QCOMPARE(screen->grandTotal(), QStringLiteral("1180.0"));
    }

    // The rows go one by one under the number read at SAVE; a refused row leaves the others stored and the next SAVE
    // sends only what is missing; a line without an item goes with null item texts; a second SAVE sends nothing.
    // The save is confirmed once, when every row is stored, not once per stored row.
    void handBillRowsAreStoredOnce()
    {
        server->seed("handbill_dc", QJsonArray{QJsonObject{{"dcNo", month() + "041"}, {"custName", "Old"}}});
        SampleDC *screen = openEntry<SampleDC>();
        QCOMPARE(screen->shownNumber(), month() + "042");
        fillHandBill(screen);
        QCOMPARE(screen->form()->value(SampleDC::mobileLabel), QStringLiteral("9876543210"));
        chooseItem(screen, 0, "7-70", "CONE A", "3");
        ui::pressLineAction(screen, 0, LineTable::addAction);
        chooseItem(screen, 1, "5-20", "CONE B", "2");
        ui::pressLineAction(screen, 1, LineTable::addAction);
        server->failPath("POST", "handbill_DC", 500, {}, {.letThrough = 1, .times = 1});
        save(screen);
        QVERIFY2(screen->errorText().contains("Not confirmed yet: rows 2 and 3"), qPrintable(screen->errorText()));
        QVERIFY(!ui::alertShown("Hand Bill DC"));
        save(screen);
        QTRY_VERIFY(ui::alertShown("Hand Bill DC"));
        QVERIFY(server->drainRequests());
        QCOMPARE(ui::alertsShown("Hand Bill DC"), 1);
        const QJsonArray rows = server->rows("handbill_dc");
        QCOMPARE(values(rows, "dcNo"), (QStringList{month() + "041", month() + "042", month() + "042", month() + "042"}));
        QCOMPARE(values(rows, "itemName"), (QStringList{"", "CONE A", "CONE B", ""}));
        QVERIFY(rows.at(3).toObject().value("itemGroup").isNull());
        QCOMPARE(rows.at(3).toObject().value("qty"), QJsonValue(""));
        QCOMPARE(server->requests("POST", "handbill_DC").size(), 4);
        ui::pressAlertButton("Hand Bill DC", "PRINT");
        auto *document = ui::topPage<HandbilldcIndividualPDFView>(navigator.get());
        QVERIFY(document);
        QTRY_VERIFY(!document->preview()->isBuilding() && !document->preview()->pdf().isEmpty());
        QVERIFY(PdfProbe(document->preview()->pdf()).contains(0, month() + "042"));
        QVERIFY(screen->isStored());
    }

    // The hand-bill checks in their order; an invoice of the sales rows fills the order, the customer and the total.
    void handBillChecksAndFills()
    {
        SampleDC *screen = openEntry<SampleDC>();
        save(screen);
        QCOMPARE(screen->errorText(), QStringLiteral("* Enter a Invoice Number "));
        ui::fill(screen, SampleDC::invoiceLabel, "in2503/001");
        QCOMPARE(screen->form()->value(SampleDC::orderLabel), QStringLiteral("SO-1"));
        QCOMPARE(screen->form()->value(SampleDC::nameLabel), QStringLiteral("Abc Traders"));
        QCOMPARE(screen->form()->value(SampleDC::pincodeLabel), QStringLiteral("636001"));
        QCOMPARE(screen->grandTotal(), QStringLiteral("240.75"));
        ui::fill(screen, SampleDC::mobileLabel, "987654321");
        save(screen);
        QCOMPARE(screen->errorText(), QStringLiteral("* Enter a Valid Mobile Number "));
        ui::fill(screen, SampleDC::invoiceLabel, "IN9");
        QCOMPARE(screen->form()->value(SampleDC::nameLabel), QString());
        QCOMPARE(screen->form()->value(SampleDC::addressLabel), QString());
        QVERIFY(server->drainRequests());
        QVERIFY(server->requests("POST", "handbill_DC").isEmpty());
    }
};

CONEDESK_TEST_MAIN(TestChallanEntries)
#include "test_challan_entries.moc"
