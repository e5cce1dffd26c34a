/*
 * Runs the sales order edit against a seeded data server and offers the steps of a user as
 * helpers. A test calls start() and checks its result, then openEdit(), which waits until the
 * look-ups are in. loadOrder(), addRow() and fillRow() then work on that page, each waiting for
 * the table to follow, and savedItems() reads back what the server holds. stop() takes everything
 * down in a fixed order.
 */
#pragma once

#include "platform/navigator.h"
#include "platform/preferences.h"
#include "sales_orders/customer_order_edit.h"
#include "shell/app_services.h"
#include "support/test_data_server.h"
#include "support/ui_helpers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The real data server holding three saved orders, a window, and the steps a user takes on the sales order edit.
//   PO-77: Arun Traders (C001), ordered 05-03-2024 14:30, "Complete", due 20-03-2024: Cone 4 x 12, Tube 9 x 3.
//   PO/7 A&B: one row, Cone 5 x 4 (a number that must be percent-encoded on its way).
//   WO2403-005: numbered by the system, saved without a delivery type: Tube 9 x 6.
struct OrderEditFixture
{
    // The three pointers are null until start() and again after stop(); the helpers use them
    // without a check.
    std::unique_ptr<TestDataServer> server;
    std::unique_ptr<Navigator> navigator;
    std::unique_ptr<Preferences> prefs;
    // Holds the preferences file, so a run works on its own settings; the directory is removed
    // along with the fixture.
    QTemporaryDir dir;

    // An order is stored as one row per item, with customer and dates repeated on each. The
    // delivery type is a QJsonValue so that a caller can pass null, and nonordNo is left out
    // entirely when empty.
    static QJsonObject savedRow(const QString &orderNo, const QString &group, const QString &name, int qty,
                                const QJsonValue &deliveryType = QStringLiteral("Complete"),
                                const QString &nonordNo = {})
    {
        QJsonObject row{{"orderNo", orderNo},
                        {"date", "2024-03-05 14:30:00.000"},
                        {"custCode", "C001"},
                        {"custName", "Arun Traders"},
                        {"deliveryType", deliveryType},
                        {"deliveryDate", "2024-03-20 00:00:00.000"},
                        {"itemGroup", group},
                        {"itemName", name},
                        {"qty", qty}};
        if (!nonordNo.isEmpty())
            row.insert("nonordNo", nonordNo);
        return row;
    }

    bool start()
    {
        server = std::make_unique<TestDataServer>();
        // On failure nothing has been seeded and no window exists, so a caller must not go on to
        // openEdit().
        if (!server->isRunning())
            return false;
        server->seed("customer", QJsonArray{QJsonObject{{"custCode", "C001"}, {"custName", "Arun Traders"},
                                                        {"custMobile", "9123456780"}, {"custAddress", "Erode"},
                                                        {"pincode", "638001"}, {"gstin", "33AAAAA1111A1Z1"}}});
        server->seed("item", QJsonArray{QJsonObject{{"itemGroup", "Cone"}, {"itemName", "Cone 4"}},
                                        QJsonObject{{"itemGroup", "Cone"}, {"itemName", "Cone 5"}},
                                        QJsonObject{{"itemGroup", "Tube"}, {"itemName", "Tube 9"}}});
        server->seed("item_group", QJsonArray{QJsonObject{{"itemGroup", "Cone"}}, QJsonObject{{"itemGroup", "Tube"}}});
        // The two rows of PO-77 are kept apart by another order, so loading it has to gather rows
        // by number and not by position.
        server->seed("sales_order",
                     QJsonArray{savedRow("PO-77", "Cone", "Cone 4", 12), savedRow("PO/7 A&B", "Cone", "Cone 5", 4),
                                savedRow("PO-77", "Tube", "Tube 9", 3),
                                savedRow("WO2403-005", "Tube", "Tube 9", 6, QJsonValue::Null, "WO2403-005")});
        prefs = std::make_unique<Preferences>(dir.filePath("prefs.ini"));
        setPreferences(prefs.get());
        navigator = std::make_unique<Navigator>();
        navigator->resize(1500, 1000);
        navigator->show();
        return true;
    }

    void stop()
    {
        // The window goes first, while preferences and server still exist for its pages. The
        // shared pointer is cleared before the object behind it is destroyed, so it never dangles.
        navigator.reset();
        setPreferences(nullptr);
        prefs.reset();
        server.reset();
    }

    // Opens the edit and waits until its opening look-ups are in.
    CustomerOrderEdit *openEdit()
    {
        auto *edit = new CustomerOrderEdit;
        navigator->push(edit);
        // Both request counts must be exactly one: if two were on record, the condition could not
        // become true and the wait would run to its time limit.
        const auto openingLookUpsIn = [this, edit] {
            return !edit->orderList().isEmpty() && !edit->customerList().isEmpty()
                && !edit->nonOrderList().isEmpty()
                && !edit->itemTable()->itemGroupSuggestions(QString()).isEmpty()
                && !edit->itemTable()->itemNameSuggestions(QString()).isEmpty()
                && server->requests("GET", "get_purchase_orderitem").size() == 1
                && server->requests("GET", "get_unit_by_iG_iN/").size() == 1;
        };
        // A failing QVERIFY2 executes a bare return, which does not compile in a function
        // returning a pointer. The lambda takes that return, so the failure is recorded and the
        // edit is still handed back.
        [&] { QVERIFY2(QTest::qWaitFor(openingLookUpsIn), "the edit's opening look-ups did not all arrive"); }();
        return edit;
    }

    // Types the start of an order number and chooses the order from the suggestions, as a user would.
    void loadOrder(CustomerOrderEdit *edit, const QString &typed, const QString &orderNo, int rows)
    {
        ui::chooseSuggestion(edit, "Order Number", typed, orderNo);
        QTRY_COMPARE(ui::field<QLineEdit>(edit, "Order Number")->text(), orderNo);
        // The row count is waited for before the first row is read, since at(0) on an empty list
        // asserts; rows must therefore be at least 1. A failed wait leaves this helper only, not
        // the calling test.
        QTRY_COMPARE(edit->itemTable()->rows().size(), rows);
        QTRY_VERIFY(edit->itemTable()->rows().at(0).isComplete());
    }

    void fillRow(CustomerOrderEdit *edit, int line, const QString &group, const QString &name, const QString &qty)
    {
        // Lines count from 1 and table rows from 0. Two letters are typed for the group, "Co" for
        // Cone, but the whole name for the item, as Cone 4 and Cone 5 begin alike. The group must
        // have arrived before the name is chosen.
        ui::chooseInCell(edit, QStringLiteral("Item Group"), line - 1, group.left(2), group);
        QTRY_COMPARE(edit->itemTable()->rows().at(line - 1).itemGroup.value_or(QString()), group);
        ui::chooseInCell(edit, QStringLiteral("Item Name"), line - 1, name, name);
        QTRY_COMPARE(edit->itemTable()->rows().at(line - 1).itemName.value_or(QString()), name);
        ui::fillCell(edit, QStringLiteral("Quantity in Pack"), line - 1, qty);
    }

    void addRow(CustomerOrderEdit *edit)
    {
        // The button of the last row is pressed, so the table needs at least one row: with three,
        // index 2 is pressed and a fourth is awaited.
        const qsizetype before = edit->itemTable()->rows().size();
        ui::pressLineAction(edit, int(before) - 1, LineTable::addAction);
        QTRY_COMPARE(edit->itemTable()->rows().size(), before + 1);
    }

    // The saved rows of an order as "item x quantity", in the order the server keeps them.
    QStringList savedItems(const QString &orderNo)
    {
        QStringList items;
        for (const QJsonValue &value : server->rows("sales_order")) {
            const QJsonObject row = value.toObject();
            // PO-77 as seeded gives "Cone 4 x 12" and "Tube 9 x 3". toInt() yields 0 for a
            // quantity stored as text, so such a row shows up as "x 0".
            if (row.value("orderNo").toString() == orderNo)
                items << QStringLiteral("%1 x %2").arg(row.value("itemName").toString()).arg(row.value("qty").toInt());
        }
        return items;
    }

    QString text(CustomerOrderEdit *edit, const QString &field) { return ui::field<QLineEdit>(edit, field)->text(); }
};
