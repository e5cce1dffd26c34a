#pragma once

#include "purchasing/purchasing_rules.h"
#include "records/purchase_row.h"
#include "records/raw_material_stock.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The rules of the purchase entry: the PO numbers it offers, the row amounts and the invoice totals, the SAVE
// checks, and the purchase and stock rows a save stores.
namespace PurchaseRules {

// SAVE's refusal when the data server holds the supplier's bill of this number already.
inline const QString billSavedText = QStringLiteral("* This Invoice Number of the supplier is already saved");

enum class Mode { Items = 1, Neither = 2, Reels = 3 };

// An item line (code, name, unit, quantity, rate, amount) or a reel line (code, name, unit, serial number,
// weight, rate, amount): `measure` is the quantity or the weight.
struct Line
{
    QString prodCode;
    QString prodName;
    QString unit;
    QString sNo;     // reels only
    QString measure; // the quantity of an item, the weight of a reel
    QString rate;
    QString amount;
};

// The charges panel: GST (%), charge and Dis as typed.
struct Charges
{
    QString gst;
    QString charge;
    QString discount;
};

// A line's amount: quantity (or weight) times rate, two decimals; a text that is no number counts 0
// (10 x 12.5 = "125.00").
QString lineAmount(const QString &measure, const QString &rate);
// The invoice's figures from its lines' amounts and the charges: the GST amount as the shortest text of
// sum x GST / 100 ("18.0"; "" while no GST is typed) and the grand total sum + GST + charge - Dis.
struct Totals
{
    QString gstAmount;
    double grandTotal = 0;
};
Totals totals(const QStringList &amounts, const Charges &charges);

// The PO numbers offered for the typed text: order lines whose number starts with it (letter case aside) and whose
// product suits the mode (paper reels in the reel mode, other products otherwise), each number once, without the
// numbers already invoiced but the one the field holds; five at most.
QStringList poSuggestions(const QList<QJsonObject> &orderLines, const QList<QJsonObject> &purchases,
                          const QString &typed, Mode mode, const QString &held);
// Whether a purchase row already names the PO number (letter case aside).
bool isInvoiced(const QList<QJsonObject> &purchases, const QString &poNo);

// The invoice as SAVE reads it.
struct Invoice
{
    QString poNo;
    QString purchaseDate; // "dd-MM-yyyy" as shown
    QString invoiceNo;
    PurchasingRules::Supplier supplier;
    QString payType;      // "" when none was chosen
    Charges charges;
    QString gstAmount;
    double grandTotal = 0;
    QDateTime opened;     // the moment the screen opened: every record's date
};

// The first failing SAVE check, in order: the purchase date, the invoice number, the supplier block, a line with an
// empty cell, then what would store a wrong figure: a quantity that is no whole number, a weight or rate that is
// no number, a charge that is no number, and in the reel mode a reel twice in the table or already in stock
// (`reelsInStock`: the "fetch_productcode_duplicate_gsm" records). "" when all pass.
QString saveRefusal(const Invoice &invoice, const QList<Line> &lines, Mode mode,
                    const QList<QJsonObject> &reelsInStock = {});

// "05-03-2025" -> "2025-03-05"; another text goes as it is.
QString requestPurchaseDate(const QString &shown);

PurchaseRow purchaseRow(const Invoice &invoice, const Line &line, Mode mode);

// One stock write per product of an item purchase: the quantities of its lines added up, "addRawMaterial" for a
// product `inStock` names (the "fetch_productcode_duplicate" codes), "Raw_material_entry" for the others. In the
// order the products first appear; `row` is the first line of the product.
struct StockWrite
{
    bool addition = false;
    RawMaterialStock stock;
    int row = 0;
};
QList<StockWrite> itemStockWrites(const Invoice &invoice, const QList<Line> &lines, const QStringList &inStock);
RawMaterialStock reelStock(const Invoice &invoice, const Line &line);

} // namespace PurchaseRules
