#include "kit/party_registration.h"
#include "support/test_data_server.h"
#include "support/test_main.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

// When a document's save that registers a new party first is checked once more: against the real data server,
// a purchase order's save of a new supplier and one row, the register holding what another desk stored meanwhile.
class TestPartyRegistration : public QObject
{
    Q_OBJECT

    static MultiRowSave orderSave(const QString &supName, const QString &poNo)
    {
        return MultiRowSave(QStringLiteral("purchase order"), MultiRowSave::namedBy(poNo), [supName, poNo](const QStringList &) {
            MultiRowSave::Write registration = MultiRowSave::rowInsert(
                QStringLiteral("supplier_data"), JsonBody().add("supName", supName).add("supCode", "S002"),
                QStringLiteral("dataToInsertSup"), MultiRowSave::wholeDocument);
            registration.underNumber = false;
            const JsonBody row = JsonBody().add("poNo", poNo).add("supCode", "S002").add("supName", supName);
            return QList<MultiRowSave::Write>{
                registration, MultiRowSave::rowInsert(QStringLiteral("po_items"), row, QStringLiteral("dataToInsertSupItem1"), 0)};
        });
    }

private Q_SLOTS:
    void aCodeTakenMeanwhileIsCheckedAgain_data()
    {
        QTest::addColumn<QString>("heldBy");     // the supplier under S002 before the save, "" none
        QTest::addColumn<QString>("rowsOf");     // a save's rows already under the order number, "" none
        QTest::addColumn<bool>("registers");
        QTest::addColumn<bool>("checkAgain");
        QTest::newRow("a free code") << "" << "" << true << false;
        QTest::newRow("another supplier took the code") << "Other Mills" << "" << true << true;
        QTest::newRow("the same supplier registered meanwhile") << "Core Mills" << "" << true << false;
        QTest::newRow("registered, then the row refused") << "" << "PO/1" << true << false;
        QTest::newRow("no registration, the row refused") << "" << "PO/1" << false << false;
    }
    void aCodeTakenMeanwhileIsCheckedAgain()
    {
        QFETCH(QString, heldBy);
        QFETCH(QString, rowsOf);
        QFETCH(bool, registers);
        QFETCH(bool, checkAgain);
        TestDataServer server;
        QVERIFY(server.isRunning());
        if (!heldBy.isEmpty())
            server.seed("supplier", QJsonArray{QJsonObject{{"supCode", "S002"}, {"supName", heldBy}}});
        if (!rowsOf.isEmpty())
            server.seed("po_items", QJsonArray{QJsonObject{{"poNo", rowsOf}, {"supCode", "S001"}}});
        MultiRowSave save = orderSave("Core Mills", "PO/1");
        const MultiRowSave::Outcome outcome = QCoro::waitFor(save.save());
        QCOMPARE(PartyRegistration::codeTakenMeanwhile(save, outcome, registers), checkAgain);
        // Checked again or not, the register holds one row per supplier.
        QCOMPARE(server.rows("supplier").size(), 1);
    }
};

CONEDESK_TEST_MAIN(TestPartyRegistration)
#include "test_party_registration.moc"
