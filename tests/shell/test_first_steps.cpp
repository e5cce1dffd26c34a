#include "daily_work/daily_work_status.h"
#include "masters/item_group_page.h"
#include "masters/machine_entry.h"
#include "masters/product_code_creation.h"
#include "masters/settings_entry.h"
#include "platform/dialogs.h"
#include "purchasing/purchase.h"
#include "sales_invoicing/sales_entry.h"
#include "sales_orders/purchaseorder.h"
#include "kit/line_table.h"
#include "support/test_app_files.h"
#include "support/test_main.h"
#include "support/ui_helpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

// A new install's first order, invoiced: the road README's "First steps on a new install" tells, walked through the
// real screens (opened by their routes, as the side menu and the tiles open them) against a fresh data server.
class TestFirstSteps : public QObject, private ScreenWithFilesFixture
{
    Q_OBJECT

    // The route's screen on top, with what it reads at its opening answered.
    template<typename T>
    T *open(const char *route)
    {
        [&] { QVERIFY2(navigator->pushNamed(QString::fromLatin1(route)), route); }();
        T *screen = ui::topPage<T>(navigator.get());
        [&] { QVERIFY(server->drainRequests()); }();
        QTest::qWait(0);
        QCoreApplication::sendPostedEvents();
        return screen;
    }
    // A drop-down's entry, chosen as a clerk does: the list opened, then a click on the entry.
    static void choose(QWidget *root, const QString &label, const QString &entry)
    {
        auto *box = ui::field<QComboBox>(root, label);
        QTRY_VERIFY2(box->findText(entry) >= 0, qPrintable(label + QStringLiteral(": ") + entry));
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space);
        QTRY_VERIFY(box->view()->isVisible());
        const QModelIndex index = box->model()->index(box->findText(entry), box->modelColumn());
        box->view()->scrollTo(index);
        QTest::mouseClick(box->view()->viewport(), Qt::LeftButton, {}, box->view()->visualRect(index).center());
        QTRY_COMPARE(box->currentText(), entry);
    }
    // A daily work status of the day: the machine type, the shift and the machine chosen, the lists they bring in.
    DailyWorkStatus *openDay(const QString &type, const QString &shift, const QString &machine)
    {
        auto *day = open<DailyWorkStatus>(DailyWorkStatus::route);
        choose(day, DailyWorkStatus::machineTypeLabel, type);
        [&] { QVERIFY(server->drainRequests()); }();
        choose(day, DailyWorkStatus::shiftLabel, shift);
        choose(day, DailyWorkStatus::machineLabel, machine);
        [&] { QVERIFY(server->drainRequests()); }();
        return day;
    }
    // SAVE, its confirmation's OK, and the stock updates that follow it.
    void saveDay(DailyWorkStatus *day)
    {
        QSignalSpy saved(day, &DailyWorkStatus::saveFinished);
        ui::clickButton(day, QStringLiteral("SAVE"));
        QVERIFY2(!saved.isEmpty() || saved.wait(ui::timeout()), qPrintable(day->errorText()));
        answered(DailyWorkStatus::title);
    }
    void answered(const QString &title, const QString &button = QStringLiteral("OK"))
    {
        ui::pressAlertButton(title, button);
        QVERIFY(server->drainRequests());
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY2(startScreensWithFiles(QSize(1280, 800)), qPrintable(startFailure()));
        navigator->push(new QWidget);
        navigator->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(navigator.get()));
    }
    void cleanup() { stopScreensWithFiles(); }

    void anOrderOfANewInstallIsInvoiced()
    {
        const QString item = QStringLiteral("Cone 40");

        // 1. Settings › GST Entry: the rate the items are sold at.
        auto *settings = open<SettingsEntry>(SettingsEntry::route);
        settings->tabs()->setCurrentIndex(1);
        QTRY_VERIFY(settings->gstTab()->listBox()->state() != EntryListBox::State::Loading);
        ui::fill(settings->gstTab(), QStringLiteral("GST(%)"), QStringLiteral("18"));
        ui::clickButton(settings->gstTab(), QStringLiteral("SAVE"));
        answered(QStringLiteral("GST"));
        QCOMPARE(server->rows(QStringLiteral("gst_rate")).size(), 1);

        // 2. Report › Item: the item, in the item group the page offers first.
        auto *items = open<ItemGroupPage>(ItemGroupPage::route);
        QTRY_VERIFY(items->openingLoadsAnswered());
        ui::fill(items, QStringLiteral("Item Name"), item);
        ui::fill(items, QStringLiteral("Rate per Unit"), QStringLiteral("12"));
        choose(items, QStringLiteral("GST(%)"), QStringLiteral("18"));
        ui::fill(items, QStringLiteral("HSN/SAC Code"), QStringLiteral("4822"));
        ui::clickButton(items, QStringLiteral("SAVE"));
        answered(QStringLiteral("Item"));
        const QJsonArray storedItems = server->rows(QStringLiteral("item"));
        QCOMPARE(storedItems.size(), 1);
        const QString group = storedItems.first().toObject().value(QStringLiteral("itemGroup")).toString();
        QVERIFY(!group.isEmpty());

        // 3. Sales › Sales Order: the order of a new customer, two packs of the item.
        auto *order = open<Purchaseorder>(Purchaseorder::route);
        ui::fill(order, QStringLiteral("Order Number"), QStringLiteral("so-1"));
        ui::fill(order, QStringLiteral("Customer/Company Name"), QStringLiteral("New Mills"));
        ui::fill(order, QStringLiteral("Customer Mobile"), QStringLiteral("9876543210"));
        ui::fill(order, QStringLiteral("Customer Address"), QStringLiteral("Salem"));
        ui::fill(order, QStringLiteral("Pincode"), QStringLiteral("636001"));
        ui::fill(order, QStringLiteral("GSTIN"), QStringLiteral("33ABCDE1234F1Z5"));
        ui::chooseInCell(order, QStringLiteral("Item Group"), 0, group.left(2), group);
        ui::chooseInCell(order, QStringLiteral("Item Name"), 0, item.left(4), item);
        ui::fillCell(order, QStringLiteral("Quantity in Pack"), 0, QStringLiteral("2"));
        ui::clickButton(order, QStringLiteral("SAVE"));
        answered(QStringLiteral("Sales Order"));
        QCOMPARE(server->rows(QStringLiteral("sales_order")).size(), 1);

        // 4. Purchase › Create Product: the paper reel's product, its name starting with "GSM".
        auto *product = open<ProductCodeCreation>(ProductCodeCreation::route);
        ui::fill(product, QStringLiteral("Product Name"), QStringLiteral("GSM 90"));
        choose(product, QStringLiteral("Product Unit"), QStringLiteral("Kg"));
        ui::clickButton(product, QStringLiteral("SAVE"));
        answered(QStringLiteral("Product"));
        const QJsonObject storedProduct = server->rows(QStringLiteral("product")).first().toObject();
        const QString productName = storedProduct.value(QStringLiteral("prodName")).toString();
        const QString productCode = storedProduct.value(QStringLiteral("prodCode")).toString();

        // 5. Purchase › Purchase Entry, GSM ticked: a reel of it bought from a new supplier.
        auto *purchase = open<Purchase>(Purchase::route);
        // The entry gives the focus to its PO number once it is shown.
        QTRY_COMPARE(QApplication::focusWidget(), ui::field<QWidget>(purchase, Purchase::poLabel));
        ui::field<QCheckBox>(purchase, QStringLiteral("GSM"))->click();
        ui::type(purchase, Purchase::invoiceLabel, QStringLiteral("R-1"));
        ui::pickDate(purchase, Purchase::dateLabel, QDate::currentDate());
        // The product picked from its suggestions right after the date was picked, as a clerk goes on from the
        // calendar: the window takes the focus back from the closed calendar while the cell is being typed in.
        ui::chooseInCell(purchase, QStringLiteral("Product Code"), 0, productCode.left(2),
                         productCode + QStringLiteral(" - ") + productName);
        QVERIFY(server->drainRequests());
        QCOMPARE(ui::cellText(purchase, QStringLiteral("Product Code"), 0), productCode);
        QCOMPARE(ui::cellText(purchase, QStringLiteral("Product Name"), 0), productName);
        QTRY_COMPARE(ui::cellText(purchase, QStringLiteral("Unit"), 0), QStringLiteral("Kg"));
        ui::fillCell(purchase, QStringLiteral("S.No"), 0, QStringLiteral("1"));
        ui::fillCell(purchase, QStringLiteral("Weight"), 0, QStringLiteral("150"));
        ui::fillCell(purchase, QStringLiteral("Rate"), 0, QStringLiteral("80"));
        ui::fill(purchase, Purchase::nameLabel, QStringLiteral("Reel House"));
        ui::fill(purchase, Purchase::addressLabel, QStringLiteral("Karur"));
        ui::fill(purchase, Purchase::pincodeLabel, QStringLiteral("639001"));
        ui::fill(purchase, Purchase::mobileLabel, QStringLiteral("9123456789"));
        QSignalSpy purchased(purchase, &Purchase::saveFinished);
        ui::clickButton(purchase, QStringLiteral("SAVE"));
        QVERIFY2(!purchased.isEmpty() || purchased.wait(ui::timeout()), qPrintable(purchase->errorText()));
        answered(QStringLiteral("Purchase"));
        QJsonObject reel;
        for (const QJsonValue &row : server->rows(QStringLiteral("raw_material"))) {
            if (row.toObject().value(QStringLiteral("sNo")).toString() == QLatin1String("1"))
                reel = row.toObject();
        }
        QVERIFY(!reel.isEmpty());

        // 6. Master Entry › Machine: a winding and a finishing machine.
        for (const auto &[name, type] : {std::pair{"W 1", "Winding"}, std::pair{"F 1", "Finishing"}}) {
            auto *machine = open<MachineEntry>(MachineEntry::route);
            ui::fill(machine, QStringLiteral("Machine Serial Number"), QStringLiteral("sn-") + QLatin1String(name));
            ui::fill(machine, QStringLiteral("Machine Name"), QString::fromLatin1(name));
            choose(machine, QStringLiteral("Machine Type"), QString::fromLatin1(type));
            ui::fill(machine, QStringLiteral("Machine Model"), QStringLiteral("m1"));
            ui::fill(machine, QStringLiteral("Machine Supplier Name"), QStringLiteral("kovai tools"));
            ui::fill(machine, QStringLiteral("Machine Supplier Mobile"), QStringLiteral("9876543210"));
            ui::fill(machine, QStringLiteral("Purchase Rate"), QStringLiteral("100000"));
            ui::clickButton(machine, QStringLiteral("SUBMIT"));
            answered(QStringLiteral("Machine"));
        }
        QCOMPARE(server->rows(QStringLiteral("machine")).size(), 2);

        // 7. Daily Work Status, a winding day: the reel wound into printed cones of the item.
        DailyWorkStatus *winding = openDay(QStringLiteral("Winding"), QStringLiteral("Morning"), QStringLiteral("W 1"));
        ui::chooseInCell(winding, QStringLiteral("GSM"), 0, productName.left(3), productName);
        QVERIFY(server->drainRequests());
        ui::chooseInCell(winding, QStringLiteral("S.No"), 0, QStringLiteral("1"),
                         QString::number(reel.value(QStringLiteral("id")).toInteger()) + QStringLiteral(" - 1"));
        QVERIFY(server->drainRequests());
        ui::fillCell(winding, QStringLiteral("Weight"), 0, QStringLiteral("50"));
        ui::chooseInCell(winding, QStringLiteral("Item Group"), 0, group.left(2), group);
        ui::chooseInCell(winding, QStringLiteral("Item Name"), 0, item.left(4), item);
        ui::fillCell(winding, QStringLiteral("Produced Cones"), 0, QStringLiteral("1000"));
        saveDay(winding);
        QVERIFY(!server->rows(QStringLiteral("printed_cone_stock")).isEmpty());

        // 8. Daily Work Status, a finishing day: the cones packed into the item's finished stock.
        DailyWorkStatus *finishing = openDay(QStringLiteral("Finishing"), QStringLiteral("General"), QStringLiteral("F 1"));
        ui::chooseInCell(finishing, QStringLiteral("GSM"), 0, productName.left(3), productName);
        ui::chooseInCell(finishing, QStringLiteral("Item Group"), 0, group.left(2), group);
        ui::chooseInCell(finishing, QStringLiteral("Item Name"), 0, item.left(4), item);
        ui::fillCell(finishing, QStringLiteral("Produced Cones"), 0, QStringLiteral("1000"));
        saveDay(finishing);
        int packs = 0;
        for (const QJsonValue &row : server->rows(QStringLiteral("finished_stock"))) {
            if (row.toObject().value(QStringLiteral("itemName")).toString() == item)
                packs += row.toObject().value(QStringLiteral("qty")).toInt();
        }
        QCOMPARE(packs, 2);

        // 9. Sales › Sales Entry: the order invoiced, a tax invoice stored.
        auto *sales = open<EntrySales>(EntrySales::route);
        ui::chooseSuggestion(sales, EntrySales::orderNoLabel, QStringLiteral("SO"), QStringLiteral("SO-1"));
        QSignalSpy loaded(sales, &EntrySales::rowsLoaded);
        sales->loadOrdersButton()->click();
        QVERIFY(!loaded.isEmpty() || loaded.wait(ui::timeout()));
        choose(sales, EntrySales::payTypeLabel, QStringLiteral("Cash"));
        choose(sales, EntrySales::deliveryTypeLabel, QStringLiteral("Complete"));
        ui::fill(sales, EntrySales::transportNoLabel, QStringLiteral("TN01AB1234"));
        QSignalSpy invoiced(sales, &EntrySales::saveFinished);
        ui::clickButton(sales, QStringLiteral("SAVE"));
        QVERIFY2(!invoiced.isEmpty() || invoiced.wait(ui::timeout()), qPrintable(sales->errorText()));
        QVERIFY2(invoiced.first().first().toBool(), qPrintable(sales->errorText()));
        const QJsonArray invoice = server->rows(QStringLiteral("sales_invoice"));
        QCOMPARE(invoice.size(), 1);
        QCOMPARE(invoice.first().toObject().value(QStringLiteral("invoiceNo")).toString(), sales->invoiceNo());
        QCOMPARE(invoice.first().toObject().value(QStringLiteral("itemName")).toString(), item);
        QCOMPARE(invoice.first().toObject().value(QStringLiteral("custName")).toString(), QStringLiteral("New Mills"));
    }
};

CONEDESK_TEST_MAIN(TestFirstSteps)
#include "test_first_steps.moc"
