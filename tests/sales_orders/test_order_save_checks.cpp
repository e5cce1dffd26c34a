/*
 * Pins the messages that stop a sales order from being saved: formCheck for the customer part,
 * rowRefusal for a single item line, and the three field messages shown while typing. An empty
 * string means the check passed. The form table starts from values that pass in both modes and
 * spoils one or two per row, so the expected message can be traced to that change. Rows that spoil
 * two values fix which message comes first.
 */
#include "sales_orders/order_save_checks.h"
#include "support/test_main.h"

#include <QtTest>

// Makes the type storable in a QVariant, which is how Qt Test carries table columns. The macro has
// to stand at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(FormValues)
Q_DECLARE_METATYPE(RowData)

using namespace OrderSaveChecks;

namespace {
// A customer part that passes in both modes; each row of the table spoils one value.
FormValues passing(std::initializer_list<std::pair<QString, QString>> changes = {})
{
    // The starting values must satisfy the stricter mode as well: a name of three letters or more
    // and a pincode of six digits. A change is set over them by label, so passing({{mobileLabel,
    // ""}}) differs from the good form in the mobile alone.
    FormValues values{{orderNumberLabel, "PO-17"},       {customerNameLabel, "Arun traders"},
                      {mobileLabel, "9876543210"},       {addressLabel, "12 Mill road"},
                      {pincodeLabel, "636001"},          {gstinLabel, "33ABCDE1234F1Z5"}};
    for (const auto &[label, value] : changes)
        values.set(label, value);
    return values;
}

// A null group or name leaves that member as RowData creates it, which is how the table makes a
// line where nothing was chosen yet.
RowData line(const char *group, const char *name, const char *quantity)
{
    RowData row;
    if (group)
        row.itemGroup = QString::fromUtf8(group);
    if (name)
        row.itemName = QString::fromUtf8(name);
    row.quantity = QString::fromUtf8(quantity);
    return row;
}
} // namespace

// The checks SAVE of the sales order entry runs before it sends a line.
class TestOrderSaveChecks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void formCheck_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<FormValues>("values");
        QTest::addColumn<QString>("message");
        // The mode column is an int, so both constants are copied into ints for the stream
        // operator to match the column's type.
        const int wo = withoutOrderNumber;
        const int numbered = withOrderNumber;

        QTest::newRow("with number: all given") << numbered << passing() << "";
        QTest::newRow("WO: all given") << wo << passing() << "";
        QTest::newRow("with number: no order number")
            << numbered << passing({{orderNumberLabel, ""}}) << "* Enter a Order Number";
        QTest::newRow("WO: no order number is asked")
            << wo << passing({{orderNumberLabel, ""}}) << "";
        // With both missing, the order number is reported and the name is not. The later rows with
        // two faults fix the rest of the sequence in the same way: name before mobile, address
        // before pincode, pincode before GSTIN.
        QTest::newRow("order number before the name")
            << numbered << passing({{orderNumberLabel, ""}, {customerNameLabel, ""}}) << "* Enter a Order Number";

        QTest::newRow("with number: no name")
            << numbered << passing({{customerNameLabel, ""}}) << "* Enter a Customer/Company Name";
        QTest::newRow("WO: no name") << wo << passing({{customerNameLabel, ""}}) << "* Enter a Customer/Company Name";
        // The least length of three letters holds only for orders without a number of their own;
        // Ab passes in the other mode, two rows down.
        QTest::newRow("WO: two letters")
            << wo << passing({{customerNameLabel, "Ab"}}) << "* Customer/Company Name should have at least 3 letters";
        QTest::newRow("WO: three letters pass") << wo << passing({{customerNameLabel, "Abc"}}) << "";
        QTest::newRow("with number: two letters pass") << numbered << passing({{customerNameLabel, "Ab"}}) << "";

        QTest::newRow("no mobile") << numbered << passing({{mobileLabel, ""}}) << "* Enter a Customer Mobile";
        QTest::newRow("nine digits")
            << wo << passing({{mobileLabel, "987654321"}}) << "* Mobile number should be 10 digits";
        QTest::newRow("eleven digits")
            << numbered << passing({{mobileLabel, "98765432101"}}) << "* Mobile number should be 10 digits";
        QTest::newRow("name before mobile")
            << wo << passing({{customerNameLabel, "Ab"}, {mobileLabel, ""}})
            << "* Customer/Company Name should have at least 3 letters";

        QTest::newRow("no address") << numbered << passing({{addressLabel, ""}}) << "* Enter a Customer Address";
        QTest::newRow("WO: no pincode") << wo << passing({{pincodeLabel, ""}}) << "* Enter a pincode";
        QTest::newRow("WO: five digits")
            << wo << passing({{pincodeLabel, "63600"}}) << "* Enter a valid pincode with exactly 6 digits";
        // Six characters are not enough, all of them must be digits. The pincode is checked only
        // in the WO mode, so an empty one passes in the next row.
        QTest::newRow("WO: letters in the pincode")
            << wo << passing({{pincodeLabel, "63600a"}}) << "* Enter a valid pincode with exactly 6 digits";
        QTest::newRow("with number: no pincode is asked") << numbered << passing({{pincodeLabel, ""}}) << "";
        QTest::newRow("address before pincode")
            << wo << passing({{addressLabel, ""}, {pincodeLabel, ""}}) << "* Enter a Customer Address";

        QTest::newRow("no GSTIN") << wo << passing({{gstinLabel, ""}}) << "* Enter a GSTIN";
        // One character short: 14 where the passing value has 15.
        QTest::newRow("GSTIN of the wrong shape")
            << numbered << passing({{gstinLabel, "33ABCDE1234F1Z"}}) << "* Invalid GSTIN";
        QTest::newRow("pincode before GSTIN")
            << wo << passing({{pincodeLabel, "1"}, {gstinLabel, ""}}) << "* Enter a valid pincode with exactly 6 digits";
    }
    void formCheck()
    {
        QFETCH(int, mode);
        QFETCH(FormValues, values);
        QFETCH(QString, message);
        // The namespace must be written out, since inside the class the bare name means this test
        // slot.
        QCOMPARE(OrderSaveChecks::formCheck(values, mode), message);
    }

    void rowRefusal_data()
    {
        QTest::addColumn<QList<RowData>>("rows");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("refusal");
        const RowData cone = line("7-70", "Cone 4", "12");
        QTest::newRow("a first line") << QList<RowData>{cone} << 0 << "";
        QTest::newRow("the same item as the line above")
            << QList<RowData>{cone, line("7-70", "Cone 4", "3")} << 1 << "Already Exist the Products";
        // A repeat needs both group and name to agree, so Cone 4 in group 5-50 is another item.
        QTest::newRow("same name, other group")
            << QList<RowData>{cone, line("5-50", "Cone 4", "3")} << 1 << "";
        QTest::newRow("same item two lines up is the line above's business")
            << QList<RowData>{cone, line("5-50", "Cone 2", "1"), line("7-70", "Cone 4", "3")} << 2 << "";
        // Two unset groups and names count as equal, so the second empty line is refused as a
        // repeat.
        QTest::newRow("two empty lines repeat")
            << QList<RowData>{line(nullptr, nullptr, ""), line(nullptr, nullptr, "")} << 1
            << "Already Exist the Products";
        QTest::newRow("quantity 0") << QList<RowData>{line("7-70", "Cone 4", "0")} << 0 << "Quantity cannot be 0";
        QTest::newRow("quantity 00") << QList<RowData>{line("7-70", "Cone 4", "00")} << 0 << "Quantity cannot be 0";
        QTest::newRow("quantity 000 is sent") << QList<RowData>{line("7-70", "Cone 4", "000")} << 0 << "";
        QTest::newRow("quantity 10 is sent") << QList<RowData>{line("7-70", "Cone 4", "10")} << 0 << "";
        // This line breaks both rules, and the repeat is reported first.
        QTest::newRow("a repeat is named before its zero")
            << QList<RowData>{cone, line("7-70", "Cone 4", "0")} << 1 << "Already Exist the Products";
    }
    void rowRefusal()
    {
        QFETCH(QList<RowData>, rows);
        QFETCH(int, index);
        QFETCH(QString, refusal);
        QCOMPARE(OrderSaveChecks::rowRefusal(rows, index), refusal);
    }

    // The live messages under the name, mobile and GSTIN use the same wording as SAVE.
    void fieldMessages()
    {
        // The flag turns on the three-letter rule. An empty name is refused even with the flag
        // off, as the third check shows.
        QCOMPARE(nameMessage("Ab", true), QStringLiteral("* Customer/Company Name should have at least 3 letters"));
        QCOMPARE(nameMessage("Ab", false), QString());
        QCOMPARE(nameMessage("", false), QStringLiteral("* Enter a Customer/Company Name"));
        QCOMPARE(mobileMessage("9876543210"), QString());
        // Lower-case letters are refused and not converted, although the same GSTIN in capitals
        // passes the form check.
        QCOMPARE(gstinMessage("33abcde1234f1z5"), QStringLiteral("* Invalid GSTIN"));
    }
};

CONEDESK_TEST_MAIN(TestOrderSaveChecks)
#include "test_order_save_checks.moc"
