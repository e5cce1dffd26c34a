#include "balances/purchase_balance_sheet.h"

#include "platform/type_ahead_field.h"
#include "kit/entry_form.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"
#include "support/ui_helpers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

namespace {

QJsonObject billLine(const QString &supCode, const QString &invoiceNo, double grandTotal)
{
    return QJsonObject{{"invoiceNo", invoiceNo}, {"grandTotal", grandTotal}, {"supCode", supCode},
                       {"supName", supCode + " Traders"}, {"prodCode", "CB7"}};
}

} // namespace

// Two suppliers' bills numbered "101" at the purchase balance sheet against the real data server: each is offered
// with its supplier and loads its own amount and supplier; one paid leaves the other to be paid; a bill of another
// supplier than the first picked is the party change it is.
class TestSupplierBillPayment : public QObject, private ScreenFixture
{
    Q_OBJECT

    PurchaseBalanceSheet *openEntry()
    {
        return openLoadedWhen<PurchaseBalanceSheet>([](auto *screen) { return screen->startUpFinished(); });
    }
    static QString value(BalanceSheetEntry *screen, const QString &label) { return screen->form()->value(label); }
    void pick(BalanceSheetEntry *screen, const QString &typed, const QString &suggestion)
    {
        QSignalSpy loaded(screen, &BalanceSheetEntry::invoicesLoaded);
        ui::chooseSuggestion(screen, BalanceLabels::invoiceNumber, typed, suggestion);
        QVERIFY(loaded.wait(ui::timeout()));
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(startScreens(QSize(1280, 800)));
        server->seed("purchase_entry_item", QJsonArray{billLine("ALPHA", "101", 50), billLine("BETA", "101", 80),
                                                       billLine("ALPHA", "102", 20)});
    }
    void cleanup() { stopScreens(); }

    // After ALPHA's bill was paid, BETA's bill of the number is picked by its supplier, loads its own amount and
    // is stored.
    void theOtherSuppliersBillIsPaid()
    {
        namespace L = BalanceLabels;
        server->seed("balanace_sheet_purchase",
                     QJsonArray{QJsonObject{{"invoiceNo", "101"}, {"date", "2026-12-01 10:00:00.000"},
                                            {"supCode", "ALPHA"}, {"supName", "ALPHA Traders"},
                                            {"individual_invoice", "101"}, {"grandTotal", "50.00"}}});
        PurchaseBalanceSheet *screen = openEntry();
        QCOMPARE(screen->offeredInvoices(),
                 (QStringList{"101 - ALPHA Traders (ALPHA)", "101 - BETA Traders (BETA)", "102"}));
        pick(screen, "10", "101 - BETA Traders (BETA)");
        QCOMPARE(screen->chosenInvoices(), QStringList{"101"});
        QCOMPARE(ui::field<QLineEdit>(screen, L::invoiceNumber)->text(), QStringLiteral("101"));
        QCOMPARE(value(screen, L::supplierCode), QStringLiteral("BETA"));
        QCOMPARE(value(screen, L::invoiceAmount), QStringLiteral("80.00"));
        ui::type(screen, L::transactionId, "tx1");
        ui::type(screen, L::paidAmount, "80");
        QSignalSpy finished(screen, &BalanceSheetEntry::saveFinished);
        ui::clickButton(screen, "SAVE");
        QVERIFY(finished.wait(ui::timeout()));
        QCOMPARE(ui::alertText("Balance Sheet"), QStringLiteral("Saved Successfully"));
        const QJsonArray rows = server->rows("balanace_sheet_purchase");
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(1).toObject().value("supCode").toString(), QStringLiteral("BETA"));
        QCOMPARE(rows.at(1).toObject().value("grandTotal").toString(), QStringLiteral("80.00"));
    }

    // A bill of the supplier picked first goes on the sheet; the other supplier's bill of a shared number is the
    // party change, told once.
    void anotherSuppliersBillIsRefused()
    {
        namespace L = BalanceLabels;
        PurchaseBalanceSheet *screen = openEntry();
        pick(screen, "10", "102");
        QCOMPARE(value(screen, L::supplierCode), QStringLiteral("ALPHA"));
        pick(screen, ", 10", "101 - ALPHA Traders (ALPHA)");
        QCOMPARE(screen->chosenInvoices(), (QStringList{"102", "101"}));
        QCOMPARE(value(screen, L::invoiceAmount), QStringLiteral("70.00"));
        ui::chooseSuggestion(screen, L::invoiceNumber, ", 10", "101 - BETA Traders (BETA)");
        QCOMPARE(ui::alertText("Alert"), QStringLiteral("Customer Code/ Company Name does not match the previous selection"));
    }
};

CONEDESK_TEST_MAIN(TestSupplierBillPayment)
#include "test_supplier_bill_payment.moc"
