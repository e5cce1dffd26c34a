/*
 * Tests how a purchase bill is told apart when two suppliers use the same number. Small JSON rows
 * made by one helper go to SupplierBill for matching, and to SupplierBills for collecting bills,
 * offering them as text and finding one again. An offer's text has to lead back to a single bill,
 * so a shared number carries the supplier and is not accepted bare.
 */
#include "records/supplier_bill.h"

#include "support/test_main.h"

#include <QtTest>

// A purchase bill named by its number and its supplier: which rows it holds, how a list offers it and which bill a
// chosen offer names.
class TestSupplierBill : public QObject
{
    Q_OBJECT

    static QJsonObject row(const QString &invoiceNo, const QString &supCode, const QString &supName = {})
    {
        // A null supCode leaves the key out of the row, while an empty one is stored as an empty
        // string; QString() and "" therefore make different rows.
        QJsonObject made{{"invoiceNo", invoiceNo}, {"supName", supName}};
        if (!supCode.isNull())
            made.insert("supCode", supCode);
        return made;
    }

private Q_SLOTS:
    void holds_data()
    {
        QTest::addColumn<QJsonObject>("row");
        QTest::addColumn<QString>("invoiceNo");
        QTest::addColumn<QString>("supCode");
        QTest::addColumn<bool>("caseAside");
        QTest::addColumn<bool>("held");
        QTest::newRow("the supplier's bill") << row("101", "ALPHA") << "101" << "ALPHA" << false << true;
        QTest::newRow("another supplier's bill of the number") << row("101", "BETA") << "101" << "ALPHA" << false << false;
        QTest::newRow("another number") << row("102", "ALPHA") << "101" << "ALPHA" << false << false;
        // A supplier missing on either side, in the row or in the bill, counts as a match, so the
        // number alone decides.
        QTest::newRow("a row naming no supplier") << row("101", QString()) << "101" << "ALPHA" << false << true;
        QTest::newRow("a bill naming no supplier") << row("101", "BETA") << "101" << "" << false << true;
        QTest::newRow("letter case of the number") << row("pi7", "ALPHA") << "PI7" << "ALPHA" << false << false;
        QTest::newRow("letter case aside") << row("pi7", "ALPHA") << "PI7" << "ALPHA" << true << true;
    }
    void holds()
    {
        QFETCH(QJsonObject, row);
        QFETCH(QString, invoiceNo);
        QFETCH(QString, supCode);
        QFETCH(bool, caseAside);
        const SupplierBill bill{invoiceNo, supCode, {}};
        QTEST(bill.holds(row, caseAside ? Qt::CaseInsensitive : Qt::CaseSensitive), "held");
    }

    void query()
    {
        QCOMPARE((SupplierBill{"101", "BETA", "BETA Traders"}.query()),
                 (QList<std::pair<QString, QString>>{{"invoiceNo", "101"}, {"supCode", "BETA"}}));
        QCOMPARE((SupplierBill{"101", "", ""}.query()), (QList<std::pair<QString, QString>>{{"invoiceNo", "101"}}));
    }

    // Each bill once, in the order met; a number two suppliers' bills share is offered with the supplier, a number
    // of one supplier alone; a chosen offer names its bill.
    void offers()
    {
        const QList<SupplierBill> all = SupplierBills::of(
            QJsonArray{row("101", "ALPHA", "ALPHA Traders"), row("101", "ALPHA", "ALPHA Traders"), row("102", "ALPHA"),
                       row("101", "BETA", ""), row("", "BETA")});
        // Five rows make three bills: the repeated 101 of ALPHA is dropped, and so is the row with
        // an empty number.
        QCOMPARE(all.size(), 3);
        QCOMPARE(SupplierBills::suggestions(all, all), (QStringList{"101 - ALPHA Traders (ALPHA)", "102", "101 (BETA)"}));
        QCOMPARE(SupplierBills::suggestions({all.at(1)}, all), QStringList{"102"});
        QCOMPARE(SupplierBills::chosen(all, "101 (BETA)"), std::optional<SupplierBill>(all.at(2)));
        QCOMPARE(SupplierBills::chosen(all, "102"), std::optional<SupplierBill>(all.at(1)));
        // 101 belongs to two bills and was not offered bare, so it names none; find without a
        // supplier takes the first bill of the number instead.
        QCOMPARE(SupplierBills::chosen(all, "101"), std::nullopt);
        QCOMPARE(SupplierBills::find(all, "101", "BETA"), std::optional<SupplierBill>(all.at(2)));
        QCOMPARE(SupplierBills::find(all, "101"), std::optional<SupplierBill>(all.at(0)));
    }

    void ofSupplier()
    {
        const QJsonArray rows{row("101", "ALPHA"), row("101", "BETA"), row("101", QString())};
        // The row naming no supplier is kept along with BETA's own, and an empty code filters
        // nothing.
        QCOMPARE(SupplierBills::ofSupplier(rows, "BETA"), (QJsonArray{rows.at(1), rows.at(2)}));
        QCOMPARE(SupplierBills::ofSupplier(rows, ""), rows);
    }
};

CONEDESK_TEST_MAIN(TestSupplierBill)
#include "test_supplier_bill.moc"
