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

} // namespace RecordKeys
