#pragma once

#include <QString>

// The keys of the records that cross screens, as the data server stores them: one spelling each, for every writer
// and reader (the record types in this folder, and the lists, reports and look-ups that name a key).
namespace RecordKeys {

// The customer register, and the customer's particulars every sales record repeats.
inline const QString custCode = QStringLiteral("custCode");
inline const QString custName = QStringLiteral("custName");
inline const QString custAddress = QStringLiteral("custAddress");
inline const QString custMobile = QStringLiteral("custMobile");
inline const QString gstin = QStringLiteral("gstin");
inline const QString custPaytype = QStringLiteral("custPaytype");
inline const QString pincode = QStringLiteral("pincode");
inline const QString date = QStringLiteral("date");
inline const QString modifyDate = QStringLiteral("modifyDate");

// A sales invoice line.
inline const QString invoiceNo = QStringLiteral("invoiceNo");
inline const QString orderNo = QStringLiteral("orderNo");
inline const QString deliveryType = QStringLiteral("deliveryType");
inline const QString payType = QStringLiteral("payType");
inline const QString unit = QStringLiteral("unit");
inline const QString itemGroup = QStringLiteral("itemGroup");
inline const QString itemName = QStringLiteral("itemName");
inline const QString totalCone = QStringLiteral("totalCone");
inline const QString rate = QStringLiteral("rate");
inline const QString gst = QStringLiteral("gst");
inline const QString qty = QStringLiteral("qty");
inline const QString amt = QStringLiteral("amt");
inline const QString amtGST = QStringLiteral("amtGST");
inline const QString total = QStringLiteral("total");
inline const QString grandTotal = QStringLiteral("grandTotal");
inline const QString salesQty = QStringLiteral("salesQty");
inline const QString pendingQty = QStringLiteral("pendingQty");
inline const QString checkOrderNo = QStringLiteral("checkOrderNo");
inline const QString individualOrderNo = QStringLiteral("individualOrderNo");
inline const QString orderDate = QStringLiteral("orderDate");
inline const QString noNdate = QStringLiteral("noNdate");
inline const QString transportNo = QStringLiteral("transportNo");

// Purchasing: purchase order rows, purchase rows and the raw material stock.
inline const QString deliveryDate = QStringLiteral("deliveryDate");
inline const QString prodCode = QStringLiteral("prodCode");
inline const QString prodName = QStringLiteral("prodName");
inline const QString poNo = QStringLiteral("poNo");
inline const QString supCode = QStringLiteral("supCode");
inline const QString supName = QStringLiteral("supName");
inline const QString supAddress = QStringLiteral("supAddress");
inline const QString supMobile = QStringLiteral("supMobile");
inline const QString sNo = QStringLiteral("sNo");
inline const QString totalWeight = QStringLiteral("totalWeight");
inline const QString reelWeight = QStringLiteral("totalweight"); // the reel's weight as its stock row spells it
inline const QString purchaseDate = QStringLiteral("purchaseDate");
inline const QString extraCharge = QStringLiteral("extraCharge");
inline const QString discount = QStringLiteral("discount");
inline const QString returnTotal = QStringLiteral("returnTotal");

// An employee: the profile register (keyed by the fingerprint device's code) and the short ID register.
inline const QString emp_code = QStringLiteral("emp_code");
inline const QString first_name = QStringLiteral("first_name");
inline const QString fatherName = QStringLiteral("fatherName");
inline const QString fatherMobile = QStringLiteral("fatherMobile");
inline const QString empAddress = QStringLiteral("empAddress");
inline const QString empMobile = QStringLiteral("empMobile");
inline const QString gender = QStringLiteral("gender");
inline const QString dob = QStringLiteral("dob");
inline const QString age = QStringLiteral("age");
inline const QString bloodgroup = QStringLiteral("bloodgroup");
inline const QString maritalStatus = QStringLiteral("maritalStatus");
inline const QString spouseName = QStringLiteral("spouseName");
inline const QString spouseMobile = QStringLiteral("spouseMobile");
inline const QString empPhoto = QStringLiteral("empPhoto");
inline const QString education = QStringLiteral("education");
inline const QString aadhar = QStringLiteral("aadhar");
inline const QString doj = QStringLiteral("doj");
inline const QString empPosition = QStringLiteral("empPosition");
inline const QString deptName = QStringLiteral("deptName");
inline const QString shift = QStringLiteral("shift");
inline const QString salaryType = QStringLiteral("salaryType");
inline const QString salary = QStringLiteral("salary");
inline const QString acNumber = QStringLiteral("acNumber");
inline const QString acHoldername = QStringLiteral("acHoldername");
inline const QString branch = QStringLiteral("branch");
inline const QString ifsc = QStringLiteral("ifsc");
inline const QString pan = QStringLiteral("pan");
inline const QString bank = QStringLiteral("bank");
inline const QString Status = QStringLiteral("Status");
inline const QString endingDate = QStringLiteral("endingDate");
inline const QString empName = QStringLiteral("empName");
inline const QString empID = QStringLiteral("empID");
inline const QString photo = QStringLiteral("photo");
inline const QString id = QStringLiteral("id");
inline const QString alterEmp = QStringLiteral("alterEmp");
inline const QString alterEmpID = QStringLiteral("alterEmpID");
inline const QString shiftType = QStringLiteral("shiftType");
inline const QString shiftTime = QStringLiteral("shiftTime");
inline const QString fromDate = QStringLiteral("fromDate");
inline const QString toDate = QStringLiteral("toDate");
inline const QString punch_time = QStringLiteral("punch_time");

// Other work and salary payments (the shift type and the period as the shifts spell them, above).
inline const QString createdate = QStringLiteral("createdate");
inline const QString others_working_ID = QStringLiteral("others_working_ID");
inline const QString shiftdate = QStringLiteral("shiftdate");
inline const QString opOneName = QStringLiteral("opOneName");
inline const QString emp_code1 = QStringLiteral("emp_code1");
inline const QString workingType = QStringLiteral("workingType");
inline const QString entryDate = QStringLiteral("entryDate");
inline const QString position = QStringLiteral("position");
inline const QString workHours = QStringLiteral("workHours");
inline const QString paidSalary = QStringLiteral("paidSalary");

// Attendance and payroll: a day's attendance row, converted from the punches (the employee, shift and pay as
// spelt above) and the punch views' day.
inline const QString inDate = QStringLiteral("inDate");
inline const QString check_in = QStringLiteral("check_in");
inline const QString lunch_out = QStringLiteral("lunch_out");
inline const QString lunch_in = QStringLiteral("lunch_in");
inline const QString check_out = QStringLiteral("check_out");
inline const QString latecheck_in = QStringLiteral("latecheck_in");
inline const QString late_lunch = QStringLiteral("late_lunch");
inline const QString earlycheck_out = QStringLiteral("earlycheck_out");
inline const QString req_time = QStringLiteral("req_time");
inline const QString act_time = QStringLiteral("act_time");
inline const QString remark = QStringLiteral("remark");
inline const QString calculated_extraproduction = QStringLiteral("calculated_extraproduction");
inline const QString punch_date = QStringLiteral("punch_date");
// Production entry: the winding, printing and finishing entries and their corrections (the dates, the shift type,
// `opOneName` and `emp_code1` as above).
inline const QString winding_ID = QStringLiteral("winding_ID");
inline const QString printing_ID = QStringLiteral("printing_ID");
inline const QString finishing_ID = QStringLiteral("finishing_ID");
inline const QString machName = QStringLiteral("machName");
inline const QString assOne = QStringLiteral("assOne");
inline const QString asstwo = QStringLiteral("asstwo");
inline const QString emp_code2 = QStringLiteral("emp_code2");
inline const QString emp_code3 = QStringLiteral("emp_code3");
inline const QString status = QStringLiteral("status");
inline const QString AltEmp = QStringLiteral("AltEmp");
// Account balances (the party, the invoice number, the grand total, the date and the payment type as spelt above).
inline const QString chequeAmt = QStringLiteral("chequeAmt");
inline const QString deductionAmt = QStringLiteral("deductionAmt");
inline const QString receivedAmt = QStringLiteral("receivedAmt");
inline const QString deductionType = QStringLiteral("deductionType");
inline const QString chequeNo = QStringLiteral("chequeNo");
inline const QString bankName = QStringLiteral("bankName");
inline const QString transId = QStringLiteral("transId");
inline const QString credit = QStringLiteral("credit");
inline const QString debit = QStringLiteral("debit");
inline const QString individual_invoice = QStringLiteral("individual_invoice");
inline const QString individual_Amt = QStringLiteral("individual_Amt");
inline const QString individual_cheque = QStringLiteral("individual_cheque");
inline const QString individual_balance = QStringLiteral("individual_balance");
// Delivery challans: the challan raised for an invoice and the hand-bill challan rows.
inline const QString dcNo = QStringLiteral("dcNo");
inline const QString supplyPlace = QStringLiteral("supplyPlace");
inline const QString transNo = QStringLiteral("transNo");
inline const QString rateperunit = QStringLiteral("rateperunit");
inline const QString amount = QStringLiteral("amount");
inline const QString gstAmnt = QStringLiteral("gstAmnt");
inline const QString totalAmnt = QStringLiteral("totalAmnt");
// Sales returns and damage: the return rows, the mark they leave on the invoice's rows, the damaged stock.
inline const QString salRetNo = QStringLiteral("salRetNo");
inline const QString saleInvNo = QStringLiteral("saleInvNo");
inline const QString totQty = QStringLiteral("totQty");
inline const QString returnGrandtotal = QStringLiteral("grandtotal"); // the grand total as a return row stores it
inline const QString qtyIncrement = QStringLiteral("qtyIncrement");

// Daily work status and the production entry of finished cones.
inline const QString machineType = QStringLiteral("machineType");
inline const QString machineName = QStringLiteral("machineName");
inline const QString person1 = QStringLiteral("person1");
inline const QString person2 = QStringLiteral("person2");
inline const QString person3 = QStringLiteral("person3");
inline const QString op_code = QStringLiteral("op_code");
inline const QString ass_code1 = QStringLiteral("ass_code1");
inline const QString ass_code2 = QStringLiteral("ass_code2");
inline const QString productionQty = QStringLiteral("productionQty");
inline const QString extraproduction = QStringLiteral("extraproduction");
inline const QString createDate = QStringLiteral("createDate");
inline const QString gsm = QStringLiteral("gsm");
inline const QString finish_reel = QStringLiteral("finish_reel");
inline const QString finish_weight = QStringLiteral("finish_weight");
inline const QString num_of_production = QStringLiteral("num_of_production");
inline const QString sNo_id = QStringLiteral("sNo_id");
inline const QString id_sNo = QStringLiteral("id_sNo");
inline const QString numofcones = QStringLiteral("numofcones");
inline const QString totalcones = QStringLiteral("totalcones");
inline const QString num_of_cones = QStringLiteral("num_of_cones");
inline const QString damage = QStringLiteral("damage");
// Purchase returns and the raw material issue: a return row's number and reason, and the quantity a return records
// on the purchase row.
inline const QString preturnNo = QStringLiteral("preturnNo");
inline const QString reason = QStringLiteral("reason");
inline const QString returnQty = QStringLiteral("returnQty");

} // namespace RecordKeys
