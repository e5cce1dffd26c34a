/*
 * Checks the RecordType helpers on a three-field toy record, without a server or a real table. A
 * field list pairs each key with a member pointer; toBody walks it to write a record, picked makes
 * a shorter or reordered list from it, and fromRow uses it to fill a record from JSON.
 */
#include "records/record_type.h"

#include "support/test_main.h"

#include <QtTest>

namespace {

struct ToyRecord
{
    QString code;
    QString name;
    QString amount;
};

// Built once on the first call and handed out by reference, so the list outlives its callers.
const RecordFields<ToyRecord> &toyFields()
{
    static const RecordFields<ToyRecord> fields{
        {"code", &ToyRecord::code}, {"name", &ToyRecord::name}, {"amount", &ToyRecord::amount}};
    return fields;
}

} // namespace

// The shape every record type is built from: a body in its fields' order, a record from a row read as text.
class TestRecordType : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bodyInTheOrderOfItsFields_data()
    {
        QTest::addColumn<QStringList>("picked");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("every field") << QStringList() << QByteArray("{\"code\":\"C1\",\"name\":\"Ravi\",\"amount\":\"10.50\"}");
        QTest::newRow("a writer's own order") << QStringList{"amount", "code"}
                                              << QByteArray("{\"amount\":\"10.50\",\"code\":\"C1\"}");
        QTest::newRow("a key the record lacks is left out") << QStringList{"name", "unknown"}
                                                             << QByteArray("{\"name\":\"Ravi\"}");
    }
    void bodyInTheOrderOfItsFields()
    {
        QFETCH(QStringList, picked);
        QFETCH(QByteArray, body);
        const ToyRecord record{"C1", "Ravi", "10.50"};
        // An empty pick stands for the full list here and never reaches picked.
        const RecordFields<ToyRecord> fields = picked.isEmpty() ? toyFields() : RecordType::picked(toyFields(), picked);
        QCOMPARE(RecordType::toBody(record, fields).toJson(), body);
        QCOMPARE(RecordType::keys(fields), RecordType::toBody(record, fields).keys());
    }

    void rowReadAsText()
    {
        const ToyRecord record =
            RecordType::fromRow(QJsonObject{{"code", 7}, {"amount", 10.5}, {"other", "x"}}, toyFields());
        QCOMPARE(record.code, QStringLiteral("7"));
        QCOMPARE(record.name, QString());
        QCOMPARE(record.amount, QStringLiteral("10.5"));
    }
};

CONEDESK_TEST_GUILESS_MAIN(TestRecordType)
#include "test_record_type.moc"
