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

// Production and stock reports: the machine and persons of the production entries (the daily work keys are in
// records/daily_work_keys.h).
inline const QString machName = QStringLiteral("machName");
inline const QString assOne = QStringLiteral("assOne");
inline const QString asstwo = QStringLiteral("asstwo");

} // namespace RecordKeys
