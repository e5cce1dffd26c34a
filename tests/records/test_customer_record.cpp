#include "records/customer_record.h"

#include "support/declared_columns.h"
#include "support/server_http_client.h"
#include "support/test_data_server.h"
#include "support/test_main.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

// The customer record against the register the data server declares.
class TestCustomerRecord : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A key added to the record or to the register, and not to the other, fails here.
    void keysAreTheDeclaredColumnsInOrder()
    {
        QCOMPARE(CustomerRecord::keys(), declaredColumns(QStringLiteral("customer")));
    }

    // The register keeps the mobile as a number and answers it so; the readers get its digits back.
    void aRegisteredCustomerReadsBackAsStored()
    {
        TestDataServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        const CustomerRecord stored{.custCode = "C001",
                                    .custName = "Arun Traders",
                                    .custAddress = "12 Mill Road",
                                    .custMobile = "9876543210",
                                    .gstin = "33ABCDE1234F1Z5",
                                    .custPaytype = "Cash",
                                    .pincode = "641001",
                                    .date = "2025-01-08 11:00:00.000",
                                    .modifyDate = "2025-02-01"};
        server.seed("customer", QJsonArray{stored.toBody().toObject()});
        const RawReply reply = RawHttp::send(server.port(), "GET", "/getcustomers/");
        QCOMPARE(reply.status, 200);
        const QJsonArray rows = reply.json().array();
        QCOMPARE(rows.size(), 1);
        QVERIFY(rows.first().toObject().value("custMobile").isDouble());
        QCOMPARE(CustomerRecord::fromRow(rows.first().toObject()), stored);
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestCustomerRecord)
#include "test_customer_record.moc"
