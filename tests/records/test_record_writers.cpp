/*
 * Fills the forms of each business area, passes them to the rule functions that make records or
 * stock updates, and compares the results with the expected value of each key. The comparison
 * works on three things: a filled key must hold its expected value, a filled key that was not
 * expected is a mismatch, and two keys sharing a value must be allowed by name. Forms are
 * therefore given distinct values, even where real figures would agree. Moments come from at(),
 * which fixes them in March 2025, and no server takes part.
 */
#include "attendance/attendance_edit_rules.h"
#include "attendance/shift_rules.h"
#include "challans/challan_rules.h"
#include "daily_work/daily_work_rules.h"
#include "employees/employee_id_rules.h"
#include "employees/employee_profile_rules.h"
#include "employees/payment_rules.h"
#include "production/production_rules.h"
#include "purchase_returns/purchase_return_rules.h"
#include "purchasing/purchase_order_rules.h"
#include "purchasing/purchase_rules.h"
#include "sales_invoicing/older_sales_entry_rules.h"
#include "sales_invoicing/sales_entry_rules.h"
#include "sales_returns/sales_return_rules.h"

#include "support/key_by_key.h"
#include "support/test_main.h"

#include <QtTest>

// Every writer of a record, read back key by key: each field of its form holds a value of its own, so a key filled
// from the wrong field (a challan's address from its mobile, a return's amount from its GST amount) is named.
class TestRecordWriters : public QObject
{
    Q_OBJECT

    static QDateTime at(int day, int hour, int minute) { return QDateTime(QDate(2025, 3, day), QTime(hour, minute)); }

private Q_SLOTS:
    // The check itself: a swapped pair is named with the key whose value it took, a key nobody expected that holds
    // something is named, and a test that gives two fields one value is told.
    void theCheckNamesWhatIsWrong()
    {
        // Each field holds the other's value, so two messages are expected, one for each key. Each
        // must give the key, the text it holds and the key that text belongs to.
        const DeliveryChallan swapped{.custMobile = "Salem Road", .custAddress = "9876543210"};
        const QString problems = KeyByKey::mismatches(swapped, {{"custMobile", "9876543210"}, {"custAddress", "Salem Road"}});
        QVERIFY2(problems.contains(R"("custMobile" holds "Salem Road" (the value of "custAddress"))"), qPrintable(problems));
        QVERIFY2(problems.contains(R"("custAddress" holds "9876543210" (the value of "custMobile"))"), qPrintable(problems));

        // The first call expects only the challan number, so the filled pincode is reported. Once
        // the pincode is expected too, the same record gives an empty result, which is how a match
        // is told.
        const DeliveryChallan stray{.dcNo = "DC2503/001", .pincode = "636001"};
        QVERIFY(KeyByKey::mismatches(stray, {{"dcNo", "DC2503/001"}}).contains(R"("pincode" holds "636001")"));
        QVERIFY(KeyByKey::mismatches(stray, {{"dcNo", "DC2503/001"}, {"pincode", "636001"}}).isEmpty());

        // With one value in two fields a swap could not be seen, so the check complains about the
        // test itself, although both keys hold what was expected.
        const DeliveryChallan twice{.custAddress = "Salem", .supplyPlace = "Salem"};
        QVERIFY(KeyByKey::mismatches(twice, {{"supplyPlace", "Salem"}, {"custAddress", "Salem"}})
                    .contains("give the form distinct values"));
        // The last argument names keys whose value may repeat another's. Naming one key of the
        // pair is enough.
        QVERIFY(KeyByKey::mismatches(twice, {{"supplyPlace", "Salem"}, {"custAddress", "Salem"}}, {"custAddress"})
                    .isEmpty());
        // An expected key that the record does not have must be reported even when its expected
        // value is empty. Without that, a misspelt key would pass, because an empty value looks
        // the same as an unset field.
        QVERIFY(KeyByKey::mismatches(twice, {{"sypplyPlace", ""}, {"supplyPlace", "Salem"}, {"custAddress", "Salem"}},
                                     {"custAddress"})
                    .contains(R"(no key "sypplyPlace")"));
    }

    void challans()
    {
        const ChallanRules::ChallanForm form{.invoiceNo = "IN2503/007", .orderNo = "SO-12", .custCode = "C042",
                                             .custName = "Abc Traders", .custAddress = "4 Mill Road",
                                             .pincode = "636001", .custMobile = "9876543210", .transNo = "TN30AB1234",
                                             .supplyPlace = "Tamil Nadu", .grandTotal = "1180.50",
                                             .date = at(5, 10, 30)};
        // The challan number is handed in beside the form, while the invoice number comes from the
        // form. The date is written with the year first and with milliseconds, so 5 March at 10:30
        // becomes 2025-03-05 10:30:00.000.
        COMPARE_KEY_BY_KEY(ChallanRules::challanRecord(form, "DC2503/002"),
                           {{"dcNo", "DC2503/002"}, {"invoiceNo", "IN2503/007"}, {"date", "2025-03-05 10:30:00.000"},
                            {"orderNo", "SO-12"}, {"custCode", "C042"}, {"custName", "Abc Traders"},
                            {"custMobile", "9876543210"}, {"custAddress", "4 Mill Road"}, {"pincode", "636001"},
                            {"supplyPlace", "Tamil Nadu"}, {"transNo", "TN30AB1234"}, {"grandTotal", "1180.50"}});

        const ChallanRules::HandBillForm bill{.invoiceNo = "IN2503/008", .orderNo = "SO-13", .custName = "Xyz Cones",
                                              .custAddress = "9 Bazaar Street", .pincode = "641001",
                                              .custMobile = "9123456780", .transNo = "KA01C77", .supplyPlace = "Kerala",
                                              .grandTotal = "2360.0", .date = at(6, 9, 15)};
        // Filled by position: group, name, quantity, rate, amount, GST amount and total. The
        // figures are expected as given, not worked out again: 3 at 12.34 would not make 1000.
        const ChallanRules::ItemLine line{"7-70", "CONE A", "3", "12.34", "1000", "180", "1180.0"};
        const QList<HandBillChallanRow> rows = ChallanRules::handBillRows(bill, {line}, "DC2503/003");
        // One line must give one row. The count is checked before first() is called, because
        // QCOMPARE leaves the test on failure and first() must not be called on an empty list.
        QCOMPARE(rows.size(), 1);
        // The bill's header fields and the line's cells end up in one row. The line's total of
        // 1180.0 and the bill's grand total of 2360.0 differ, so a mix-up between the two would
        // show.
        COMPARE_KEY_BY_KEY(rows.first(),
                           {{"dcNo", "DC2503/003"}, {"invoiceNo", "IN2503/008"}, {"date", "2025-03-06 09:15:00.000"},
                            {"orderNo", "SO-13"}, {"custName", "Xyz Cones"}, {"custMobile", "9123456780"},
                            {"custAddress", "9 Bazaar Street"}, {"pincode", "641001"}, {"supplyPlace", "Kerala"},
                            {"transNo", "KA01C77"}, {"itemGroup", "7-70"}, {"itemName", "CONE A"}, {"qty", "3"},
                            {"rateperunit", "12.34"}, {"amount", "1000"}, {"gstAmnt", "180"},
                            {"totalAmnt", "1180.0"}, {"grandTotal", "2360.0"}});
    }

    void purchaseReturnRow()
    {
        // 4 at 52.5 is 210.00, 12 percent GST is 25.20 and the total is 235.20. The form's grand
        // total is twice that, which keeps the two totals apart in the comparison.
        const PurchaseReturnRules::ReturnLine line{.prodCode = "P007", .prodName = "Kraft reel", .unit = "kg",
                                                   .qty = "4", .rate = "52.5", .amt = "210.00", .gst = "12",
                                                   .amtGST = "25.20", .total = "235.20", .reason = "Torn"};
        const PurchaseReturnRules::ReturnForm form{.invoiceNo = "SUP-81", .supCode = "S003", .supName = "Paper Mills",
                                                   .supAddress = "2 Canal Road", .supMobile = "9000000001",
                                                   .pincode = "600001", .grandTotal = "470.40", .lines = {line},
                                                   .openedAt = at(7, 11, 45)};
        // The line is passed on its own although the form also lists it. The row carries two
        // numbers that are easy to confuse: the supplier's invoice number from the form and the
        // return number given as the last argument.
        COMPARE_KEY_BY_KEY(PurchaseReturnRules::returnRow(form, line, "PR2503/004"),
                           {{"date", "2025-03-07 11:45:00.000"}, {"invoiceNo", "SUP-81"}, {"preturnNo", "PR2503/004"},
                            {"supCode", "S003"}, {"supName", "Paper Mills"}, {"supAddress", "2 Canal Road"},
                            {"supMobile", "9000000001"}, {"pincode", "600001"}, {"prodCode", "P007"},
                            {"prodName", "Kraft reel"}, {"unit", "kg"}, {"qty", "4"}, {"rate", "52.5"},
                            {"amt", "210.00"}, {"gst", "12"}, {"amtGST", "25.20"}, {"total", "235.20"},
                            {"reason", "Torn"}, {"grandTotal", "470.40"}});
    }

    // The winding day's row and the weight it leaves on its reel. The reel's number and serial are one choice
    // ("<id> - <serial>") stored under two keys.
    void dailyWork()
    {
        // A night shift that crosses midnight. The row is dated by the selected day, 8 March, and
        // starts at 20:00 that evening; its end comes from the moment passed to dayRow, 08:05 on 9
        // March.
        const DailyWork::DayHeader header{.machineType = DailyWork::winding, .shiftType = "Night",
                                          .machineName = "W-3", .selectedDate = QDate(2025, 3, 8),
                                          .fromDate = at(8, 20, 0), .printingOption = DailyWork::WithPrinting,
                                          .person1 = "Arun", .person2 = "Bala", .person3 = "Chitra", .opCode = "E011",
                                          .assCode1 = "E012", .assCode2 = "E013", .productionQty = "5200",
                                          .extraProduction = "60"};
        // The reel choice is held whole and in its two parts, and the writers below use both: the
        // day's row stores the whole text, while the stock update sends 41 and R77 separately.
        const DailyWork::RowData row{.gsm = "120 GSM", .itemGroup = "9-20", .itemName = "CONE B",
                                     .reelSerial = "41 - R77", .packs = "9", .producedCones = "4700",
                                     .weight = "137", .serialId = "41", .serialNo = "R77"};
        // id_sNo is allowed to repeat because it holds the same text as finish_reel, whereas
        // sNo_id holds the id alone. The number of packs has no expected key, so a row that stored
        // its 9 would be reported.
        COMPARE_KEY_BY_KEY(DailyWork::dayRow(header, row, at(9, 8, 5)),
                           {{"machineType", "Winding"}, {"shiftType", "Night"}, {"person1", "Arun"},
                            {"person2", "Bala"}, {"person3", "Chitra"}, {"op_code", "E011"}, {"ass_code1", "E012"},
                            {"ass_code2", "E013"}, {"machineName", "W-3"}, {"productionQty", "5200"},
                            {"extraproduction", "60"}, {"createDate", "2025-03-08"},
                            {"fromDate", "2025-03-08 20:00:00.000"}, {"toDate", "2025-03-09 08:05:00.000"},
                            {"gsm", "120 GSM"}, {"finish_reel", "41 - R77"}, {"finish_weight", "137"},
                            {"itemGroup", "9-20"}, {"itemName", "CONE B"}, {"num_of_production", "4700"},
                            {"sNo_id", "41"}, {"id_sNo", "41 - R77"}},
                           {"id_sNo"});

        // Winding with printing gives two updates, and the reel's is the second. The size check
        // has to come before at(1), which must not be asked for an index outside the list.
        const QList<DailyWork::StockUpdate> updates =
            DailyWork::updatesOf(DailyWork::winding, DailyWork::WithPrinting, row, at(9, 8, 5));
        QCOMPARE(updates.size(), 2);
        QCOMPARE(updates.at(1).path, QStringLiteral("updateRawMaterial_daily_work"));
        // The weight sent for the reel is the 137 that the day's row stores as finish_weight, and
        // the change is stamped with the moment that row takes as its end.
        COMPARE_KEY_BY_KEY(updates.at(1).body, {{"prodName", "120 GSM"}, {"id", "41"}, {"sNo", "R77"},
                                                {"totalweight", "137"}, {"modifyDate", "2025-03-09 08:05:00.000"}});
    }

    void purchaseOrderRow()
    {
        const PurchaseOrderRules::Order order{.poNo = "PO2503/011", .date = at(10, 14, 0), .supName = "Paper Mills",
                                              .supCode = "S003", .deliveryDate = "20-03-2025"};
        const PurchaseOrderRules::ItemRow row{.prodCode = "P008", .prodName = "Glue", .unit = "litre", .qty = "25"};
        // The delivery date keeps its day-first text, 20-03-2025, while the order's own date is
        // written year first with a time. Supplier and order number come from the order and are
        // repeated in the row.
        COMPARE_KEY_BY_KEY(PurchaseOrderRules::orderRow(order, row),
                           {{"deliveryDate", "20-03-2025"}, {"prodCode", "P008"}, {"prodName", "Glue"},
                            {"unit", "litre"}, {"qty", "25"}, {"date", "2025-03-10 14:00:00.000"},
                            {"poNo", "PO2503/011"}, {"supName", "Paper Mills"}, {"supCode", "S003"}});
    }

    // A line of either mode: an item's measure is its quantity, a reel's its weight beside its serial number.
    void purchaseRowAndReelStock_data()
    {
        // The mode travels as an int and is cast back in the test, so the enum needs no
        // declaration for Qt's meta types. The second column names the key under which the measure
        // must be found.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("qtyKey");
        QTest::addColumn<QString>("sNo");
        QTest::newRow("items") << int(PurchaseRules::Mode::Items) << "qty" << "";
        QTest::newRow("reels") << int(PurchaseRules::Mode::Reels) << "totalWeight" << "R90";
    }
    void purchaseRowAndReelStock()
    {
        QFETCH(int, mode);
        QFETCH(QString, qtyKey);
        QFETCH(QString, sNo);
        // The charges and the GST amount are expected in the row as given. The grand total is the
        // one figure held as a number, and it must be written with two decimals: 591.5 becomes
        // 591.50.
        const PurchaseRules::Invoice invoice{
            .poNo = "PO2503/012", .purchaseDate = "11-03-2025", .invoiceNo = "SUP-90",
            .supplier = {.supName = "Reel House", .supCode = "S004", .supAddress = "7 Dock Road", .pincode = "682001",
                         .supMobile = "9000000002"},
            .payType = "Credit", .charges = {.gst = "18", .charge = "75", .discount = "15"}, .gstAmount = "81.0",
            .grandTotal = 591.5, .opened = at(11, 16, 20)};
        const PurchaseRules::Line line{.prodCode = "P009", .prodName = "Duplex board", .unit = "kg", .sNo = sNo,
                                       .measure = "30", .rate = "15.05", .amount = "451.50"};
        // The measure of 30 is expected under qty for items and under totalWeight for reels.
        // Putting it under the other key fails twice, as a missing value and as a stray one. The
        // purchase date is turned from 11-03-2025 to 2025-03-11, and returnTotal must be 0.00
        // although the invoice gives no such figure.
        ExpectedKeys expected{{"date", "2025-03-11 16:20:00.000"}, {"prodCode", "P009"}, {"prodName", "Duplex board"},
                              {"unit", "kg"}, {qtyKey, "30"}, {"sNo", sNo}, {"rate", "15.05"}, {"amt", "451.50"},
                              {"gst", "18"}, {"amtGST", "81.0"}, {"purchaseDate", "2025-03-11"},
                              {"poNo", "PO2503/012"}, {"supName", "Reel House"}, {"supCode", "S004"},
                              {"supAddress", "7 Dock Road"}, {"pincode", "682001"}, {"supMobile", "9000000002"},
                              {"grandTotal", "591.50"}, {"extraCharge", "75"}, {"discount", "15"},
                              {"invoiceNo", "SUP-90"}, {"payType", "Credit"}, {"returnTotal", "0.00"}};
        COMPARE_KEY_BY_KEY(PurchaseRules::purchaseRow(invoice, line, PurchaseRules::Mode(mode)), expected);

        // Only the reel run has a serial number, so the reel's stock row is checked there alone.
        // Its weight key is totalweight in lower case, unlike totalWeight in the purchase row.
        if (PurchaseRules::Mode(mode) == PurchaseRules::Mode::Reels)
            COMPARE_KEY_BY_KEY(PurchaseRules::reelStock(invoice, line),
                               {{"date", "2025-03-11 16:20:00.000"}, {"prodCode", "P009"},
                                {"prodName", "Duplex board"}, {"unit", "kg"}, {"sNo", "R90"}, {"totalweight", "30"}});
    }

    // An item purchase's stock row: a product new to the stock is dated as the screen opened, one in stock is
    // changed then.
    void itemStock_data()
    {
        QTest::addColumn<bool>("inStock");
        QTest::addColumn<QString>("dateKey");
        QTest::newRow("a new product") << false << "date";
        QTest::newRow("a product in stock") << true << "modifyDate";
    }
    void itemStock()
    {
        QFETCH(bool, inStock);
        QFETCH(QString, dateKey);
        const PurchaseRules::Invoice invoice{.poNo = "PO2503/013", .invoiceNo = "SUP-91", .opened = at(21, 12, 40)};
        // The rate and amount are filled so that a stock row taking either of them would be
        // reported; of the line's figures only the measure may appear, as the quantity.
        const PurchaseRules::Line line{.prodCode = "P010", .prodName = "Core glue", .unit = "litre", .measure = "12",
                                       .rate = "80", .amount = "960.00"};
        // Whether a product counts as in stock is decided by its code being in the list passed
        // last. With P010 in it the write is an addition and the opening time goes under
        // modifyDate; with an empty list it is a new row and the time goes under date.
        const QList<PurchaseRules::StockWrite> writes =
            PurchaseRules::itemStockWrites(invoice, {line}, inStock ? QStringList{"P010"} : QStringList{});
        QCOMPARE(writes.size(), 1);
        QCOMPARE(writes.first().addition, inStock);
        COMPARE_KEY_BY_KEY(writes.first().stock, {{dateKey, "2025-03-21 12:40:00.000"}, {"prodCode", "P010"},
                                                  {"prodName", "Core glue"}, {"unit", "litre"}, {"qty", "12"}});
    }

    void employeeIds()
    {
        const EmployeeIdRules::IdForm form{.empID = "E042", .name = "Meena", .mobile = "9000000003",
                                           .position = "Operator", .designation = "Winding", .salaryType = "Monthly"};
        // The form's designation is stored as deptName and its position as empPosition. The names
        // don't show this, so the values Winding and Operator have to differ.
        COMPARE_KEY_BY_KEY(EmployeeIdRules::record(form),
                           {{"empName", "Meena"}, {"empID", "E042"}, {"empMobile", "9000000003"},
                            {"empPosition", "Operator"}, {"deptName", "Winding"}, {"salary", "Monthly"}});

        const EmployeeIdRules::IdentityEdit edit{.empID = "E043", .name = "Naveen", .mobile = "9000000004",
                                                 .department = "Printing", .position = "Helper", .salaryType = "Daily"};
        // Here the department has its own name in the edit but goes to the same deptName key. The
        // change is stamped without milliseconds, unlike most moments in these tests.
        COMPARE_KEY_BY_KEY(EmployeeIdRules::identityRecord(edit, at(12, 9, 41)),
                           {{"empName", "Naveen"}, {"empID", "E043"}, {"empMobile", "9000000004"},
                            {"empPosition", "Helper"}, {"deptName", "Printing"}, {"salary", "Daily"},
                            {"modifyDate", "2025-03-12 09:41:00"}});
    }

    // A new profile and the update of a stored one: the update keeps the stored photo, stamps the change and
    // marks the employee available.
    void employeeProfiles()
    {
        EmployeeProfileRules::ProfileForm form;
        form.code = "E044";
        form.name = "Priya";
        form.address = "12 Temple Street";
        form.pincode = "625001";
        form.mobile = "9000000005";
        form.aadhar = "123412341234";
        form.salary = "15000";
        form.education = "B.Sc";
        form.spouseName = "Ravi";
        form.spouseMobile = "9000000006";
        form.fatherName = "Selvam";
        form.fatherMobile = "9000000007";
        form.deptName = "Finishing";
        form.acNumber = "000111222333";
        form.acHoldername = "Priya S";
        form.bank = "State Bank";
        form.branch = "Town Hall";
        form.ifsc = "SBIN0001234";
        form.pan = "ABCDE1234F";
        form.gender = "Female";
        form.position = "Supervisor";
        form.salaryType = "Monthly";
        form.bloodgroup = "B+";
        form.maritalStatus = "Married";
        form.shift = "General";
        form.opened = at(13, 10, 5);
        form.doj = QDate(2021, 6, 1);
        form.dob = QDate(1990, 4, 2);
        form.endingDate = QDate(2026, 1, 31);
        // Two different photo addresses, so the comparison can tell which one a writer took: the
        // insert must use the new address and the update the stored one.
        form.photoAddress = "/photos/new.png";
        form.storedPhoto = "/photos/stored.png";

        // What the insert and the update have in common. The age is worked out from the birth date
        // and the day passed in: from 2 April 1990 to 13 March 2025 the years differ by 35, but
        // the birthday is still to come, so it is 34.
        const ExpectedKeys shared{{"emp_code", "E044"}, {"first_name", "Priya"}, {"fatherName", "Selvam"},
                                  {"fatherMobile", "9000000007"}, {"empAddress", "12 Temple Street"},
                                  {"pincode", "625001"}, {"empMobile", "9000000005"}, {"gender", "Female"},
                                  {"dob", "1990-04-02"}, {"age", "34"}, {"bloodgroup", "B+"},
                                  {"maritalStatus", "Married"}, {"spouseName", "Ravi"}, {"spouseMobile", "9000000006"},
                                  {"education", "B.Sc"}, {"aadhar", "123412341234"}, {"empPosition", "Supervisor"},
                                  {"deptName", "Finishing"}, {"shift", "General"}, {"salaryType", "Monthly"},
                                  {"salary", "15000"}, {"acNumber", "000111222333"}, {"acHoldername", "Priya S"},
                                  {"branch", "Town Hall"}, {"ifsc", "SBIN0001234"}, {"pan", "ABCDE1234F"},
                                  {"bank", "State Bank"}};
        // Passed in so that the expected age does not change with the day the test is run.
        const QDate today(2025, 3, 13);
        // The form holds an ending date, yet none is expected here, so an insert that stored it
        // would be reported. The joining date is written as a plain day.
        COMPARE_KEY_BY_KEY(EmployeeProfileRules::insertRecord(form, today),
                           shared + ExpectedKeys{{"date", "2025-03-13 10:05:00.000"}, {"empPhoto", "/photos/new.png"},
                                                 {"doj", "2021-06-01"}});
        // The same opening time now goes under modifyDate instead of date, and the joining and
        // ending dates are written with a midnight time. Status is expected as Available without a
        // field for it in the form.
        COMPARE_KEY_BY_KEY(EmployeeProfileRules::updateRecord(form, today),
                           shared + ExpectedKeys{{"empPhoto", "/photos/stored.png"}, {"doj", "2021-06-01 00:00:00.000"},
                                                 {"Status", "Available"}, {"endingDate", "2026-01-31 00:00:00.000"},
                                                 {"modifyDate", "2025-03-13 10:05:00.000"}});
    }

    void salaryPayment()
    {
        const PaymentRules::PaymentForm form{.empID = "E045", .name = "Ramesh", .position = "Operator",
                                             .from = QDate(2025, 2, 1), .to = QDate(2025, 2, 28), .hours = "208",
                                             .paid = "12500"};
        // The period is written as plain days and the entry date as a full moment, taken from the
        // second argument, not from the form.
        COMPARE_KEY_BY_KEY(PaymentRules::record(form, at(14, 17, 30)),
                           {{"entryDate", "2025-03-14 17:30:00.000"}, {"empID", "E045"}, {"empName", "Ramesh"},
                            {"position", "Operator"}, {"fromDate", "2025-02-01"}, {"toDate", "2025-02-28"},
                            {"workHours", "208"}, {"paidSalary", "12500"}});
    }

    // A line of an invoice against sales orders: the header's fields, the line's cells, and what stays pending.
    void salesInvoiceLine()
    {
        // The header carries several order texts. The list SO-21, SO-22 is stored as orderNo and
        // SO-20 as checkOrderNo, while the two pending texts, PND-9 and PND-1, have no expected
        // key and must stay out of the record.
        InvoiceHeader header{.invoiceNo = "IN2503/010", .date = at(19, 15, 0), .orderNoText = "SO-21, SO-22",
                             .pendingOrderNoText = "PND-9", .custCode = "C044", .custName = "Delta Cones",
                             .custAddress = "3 Loom Lane", .custMobile = "9000000008", .gstin = "33ABCDE1234F1Z5",
                             .deliveryType = "Door", .payType = "Cash", .grandTotal = "6720.00", .pincode = "641002",
                             .checkOrderNo = "SO-20", .transportNo = "TN38Z9", .pendingOrderNo = "PND-1"};
        // The cells are set by name and agree with each other: 5 times 400 is 2000 cones, at 1.5
        // that is 3000.00, and 12 percent GST of 360.00 makes 3360.00.
        InvoiceRow row;
        row[SalesCell::ItemGroup] = "3-30";
        row[SalesCell::ItemName] = "CONE D";
        row[SalesCell::Qty] = "5";
        row[SalesCell::Unit] = "400";
        row[SalesCell::TotalCone] = "2000";
        row[SalesCell::Rate] = "1.5";
        row[SalesCell::Gst] = "12";
        row[SalesCell::Amount] = "3000.00";
        row[SalesCell::GstAmount] = "360.00";
        row[SalesCell::Total] = "3360.00";
        row[SalesCell::OrderedQty] = "8";
        row[SalesCell::OrderNo] = "SO-21";
        row[SalesCell::OrderDate] = "01-03-25";
        // Some keys are derived. The ordered 8 becomes salesQty, and 8 less the 5 on this line
        // leaves a pendingQty of 3. noNdate joins the line's order number and date with a slash,
        // and individualOrderNo is the line's own order, not the header's list.
        COMPARE_KEY_BY_KEY(SalesEntryRules::invoiceRecord(header, row),
                           {{"invoiceNo", "IN2503/010"}, {"date", "2025-03-19 15:00:00.000"},
                            {"orderNo", "SO-21, SO-22"}, {"custCode", "C044"}, {"custName", "Delta Cones"},
                            {"custAddress", "3 Loom Lane"}, {"custMobile", "9000000008"},
                            {"gstin", "33ABCDE1234F1Z5"}, {"deliveryType", "Door"}, {"payType", "Cash"},
                            {"unit", "400"}, {"itemGroup", "3-30"}, {"itemName", "CONE D"}, {"totalCone", "2000"},
                            {"rate", "1.5"}, {"gst", "12"}, {"qty", "5"}, {"amt", "3000.00"}, {"amtGST", "360.00"},
                            {"total", "3360.00"}, {"grandTotal", "6720.00"}, {"salesQty", "8"},
                            {"pincode", "641002"}, {"pendingQty", "3"}, {"checkOrderNo", "SO-20"},
                            {"individualOrderNo", "SO-21"}, {"orderDate", "01-03-25"}, {"noNdate", "SO-21/01-03-25"},
                            {"transportNo", "TN38Z9"}});
    }

    // A line of an invoice entered after the fact: its quantity is also the quantity sold, and it sends no GST
    // percent.
    void olderSalesInvoiceLine()
    {
        const OlderSaleHeader header{.invoiceNo = "IN2503/011", .date = at(20, 11, 10), .orderNo = "SO-23",
                                     .custCode = "C045", .custName = "Eagle Cones", .custMobile = "9000000009",
                                     .custAddress = "8 Spindle Road", .gstin = "33PQRSX5678K1Z9",
                                     .deliveryType = "Pickup", .payType = "Online", .grandTotal = "1904.00"};
        // 2 times 1000 at 0.85 is 1700.00, and 204.00 is 12 percent of it. The line total is set
        // to 1904.50, half a unit above the grand total, so that the two keys hold different
        // values.
        const OlderSaleRow row{.itemGroup = "4-40", .itemName = "CONE E", .rate = "0.85", .unit = "1000", .qty = "2",
                               .gst = "12", .amount = "1700.00", .gstAmount = "204.00", .total = "1904.50"};
        // salesQty must repeat the quantity of 2, so it is named as allowed to share a value. The
        // GST percent of 12 is filled in the row but expected under no key.
        COMPARE_KEY_BY_KEY(OlderSalesEntryRules::invoiceRecord(header, row),
                           {{"invoiceNo", "IN2503/011"}, {"date", "2025-03-20 11:10:00.000"}, {"orderNo", "SO-23"},
                            {"custCode", "C045"}, {"custName", "Eagle Cones"}, {"custAddress", "8 Spindle Road"},
                            {"custMobile", "9000000009"}, {"gstin", "33PQRSX5678K1Z9"}, {"deliveryType", "Pickup"},
                            {"payType", "Online"}, {"itemGroup", "4-40"}, {"itemName", "CONE E"}, {"rate", "0.85"},
                            {"unit", "1000"}, {"qty", "2"}, {"amt", "1700.00"}, {"amtGST", "204.00"},
                            {"total", "1904.50"}, {"grandTotal", "1904.00"}, {"salesQty", "2"}},
                           {"salesQty"});
    }

    void salesReturnRow()
    {
        // The date is already text here and must reach the row unchanged, down to its .123
        // milliseconds.
        const SalesReturnRules::ReturnHeader header{.date = "2025-03-15 12:00:00.123", .invoiceNo = "IN2503/009",
                                                    .custCode = "C043", .grandTotal = "672.00", .pincode = "638001"};
        // The line is made with its full number of cells first, because the assignments below
        // index into it and do not make it longer.
        SalesReturnRules::Line line(SalesReturnRules::CellCount);
        line[SalesReturnRules::ItemGroup] = "5-30";
        line[SalesReturnRules::ItemName] = "CONE C";
        line[SalesReturnRules::Rate] = "0.8";
        line[SalesReturnRules::Unit] = "500";
        line[SalesReturnRules::Qty] = "2";
        line[SalesReturnRules::Gst] = "5";
        line[SalesReturnRules::Amount] = "800.00";
        line[SalesReturnRules::GstAmount] = "40.00";
        line[SalesReturnRules::Total] = "840.00";
        line[SalesReturnRules::InvoiceQty] = "6";
        // The invoiced quantity of 6 is in the line but must not be stored. saleInvNo is expected
        // as SR001, a value that neither the header, the line nor the return number holds, and the
        // grand total's key is written grandtotal.
        COMPARE_KEY_BY_KEY(SalesReturnRules::returnRow(header, "SR2503/002", line),
                           {{"date", "2025-03-15 12:00:00.123"}, {"invoiceNo", "IN2503/009"}, {"salRetNo", "SR2503/002"},
                            {"custCode", "C043"}, {"itemGroup", "5-30"}, {"itemName", "CONE C"}, {"gst", "5"},
                            {"qty", "2"}, {"rate", "0.8"}, {"amt", "800.00"}, {"amtGST", "40.00"},
                            {"total", "840.00"}, {"saleInvNo", "SR001"}, {"grandtotal", "672.00"},
                            {"pincode", "638001"}});
    }

    // A week of its own and a stand-in's days over an assigned week.
    void shiftAssignments()
    {
        // Only the first day is given, and the last is six days later: 17 March gives 23 March.
        // The assignment date is written with a T between day and time, unlike the substitute's
        // modifyDate below.
        const ShiftAssignment week = ShiftRules::weekRow(at(16, 8, 45), {.name = "Suresh", .code = "E046"}, "Morning",
                                                         "8:00AM - 8:00PM", QDate(2025, 3, 17));
        COMPARE_KEY_BY_KEY(week, {{"date", "2025-03-16T08:45:00.000"}, {"first_name", "Suresh"},
                                  {"emp_code", "E046"}, {"shiftType", "Morning"}, {"shiftTime", "8:00AM - 8:00PM"},
                                  {"fromDate", "2025-03-17"}, {"toDate", "2025-03-23"}});

        COMPARE_KEY_BY_KEY(ShiftRules::substituteRow(week, {.name = "Tara", .code = "E047"}, QDate(2025, 3, 18),
                                                     QDate(2025, 3, 19), at(17, 7, 10)),
                           {{"date", "2025-03-17"}, {"first_name", "Suresh"}, {"emp_code", "E046"},
                            {"alterEmp", "Tara"}, {"alterEmpID", "E047"}, {"shiftType", "Morning"},
                            {"shiftTime", "8:00AM - 8:00PM"}, {"modifyDate", "2025-03-17 07:10:00.000"},
                            {"fromDate", "2025-03-18"}, {"toDate", "2025-03-19"}});
    }

    void attendanceCorrection()
    {
        namespace Labels = AttendanceEdit::Labels;
        // The form's values are keyed by the label constants, so each label has to lead to the
        // right column. Times and minute counts are expected exactly as they stand in the form,
        // and the date is stored as inDate.
        const FormValues values{{Labels::code, "E048"},          {Labels::date, "2025-03-18"},
                                {Labels::name, "Uma"},           {Labels::shiftType, "General"},
                                {Labels::checkIn, "09:04:00"},   {Labels::lunchOut, "13:01:00"},
                                {Labels::lunchIn, "13:47:00"},   {Labels::checkOut, "17:55:00"},
                                {Labels::lateCheckIn, "4"},      {Labels::lunchLate, "16"},
                                {Labels::earlyCheckOut, "5"},    {Labels::reqTime, "690"},
                                {Labels::actualTime, "474"},     {Labels::remark, "P"}};
        COMPARE_KEY_BY_KEY(AttendanceEdit::correctionOf(values),
                           {{"emp_code", "E048"}, {"first_name", "Uma"}, {"inDate", "2025-03-18"},
                            {"shiftType", "General"}, {"check_in", "09:04:00"}, {"lunch_out", "13:01:00"},
                            {"lunch_in", "13:47:00"}, {"check_out", "17:55:00"}, {"latecheck_in", "4"},
                            {"late_lunch", "16"}, {"earlycheck_out", "5"}, {"req_time", "690"},
                            {"act_time", "474"}, {"remark", "P"}});
    }

    // The persons of a production entry: each field's name and code under its own keys.
    void productionEntryPersons()
    {
        DepartmentEntry entry;
        // Names and codes are matched by position: the first of each goes to opOneName and
        // emp_code1, the second to assOne and emp_code2, the third to asstwo and emp_code3.
        ProductionRules::putPersons(entry, {.texts = {"Vani", "Wasim", "Yogesh"}, .codes = {"E049", "E050", "E051"}});
        // The field list is passed explicitly because it depends on the department. Winding is the
        // one used, since its keys include the second assistant and the third code; another
        // winding field that putPersons filled would be reported.
        COMPARE_KEY_BY_KEY(entry, DepartmentEntry::fields(ProductionDepartment::Winding),
                           {{"opOneName", "Vani"}, {"assOne", "Wasim"}, {"asstwo", "Yogesh"}, {"emp_code1", "E049"},
                            {"emp_code2", "E050"}, {"emp_code3", "E051"}});
    }
};

CONEDESK_TEST_MAIN(TestRecordWriters)
#include "test_record_writers.moc"
