#include "core/http_message.h"
#include "core/operation.h"
#include "core/route_registry.h"
#include "core/storage.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

// Tables and paths of the account balances: one sales balance row per invoice of a receipt and one purchase
// balance row per invoice of a payment, the invoices a balance entry may pick, and the total and party of the
// picked invoices. The invoice rows themselves belong to sales invoicing and purchasing; this file reads them by
// name.

namespace {

const QString salesBalanceTable = QStringLiteral("balanace_sheet");
const QString purchaseBalanceTable = QStringLiteral("balanace_sheet_purchase");
const QString salesInvoiceTable = QStringLiteral("sales_invoice");
const QString purchaseTable = QStringLiteral("purchase_entry_item");

const QString invoiceNoKey = QStringLiteral("invoiceNo");
const QString grandTotalKey = QStringLiteral("grandTotal");
const QString invoiceNosParam = QStringLiteral("invoiceNos");

QList<Column> textColumns(const QStringList &keys)
{
    QList<Column> columns;
    for (const QString &key : keys)
        columns.append(text(key));
    return columns;
}

// The last keys of both balance rows: the save's credit or debit, then the row's own invoice and its amounts.
QStringList closingKeys()
{
    return {QStringLiteral("credit"),
            QStringLiteral("debit"),
            QStringLiteral("individual_invoice"),
            QStringLiteral("individual_Amt"),
            QStringLiteral("individual_cheque"),
            QStringLiteral("individual_balance")};
}

// The keys of a sales balance row, in the order the sales balance sheet sends them.
QStringList salesBalanceKeys()
{
    return QStringList{invoiceNoKey,
            QStringLiteral("date"),
            QStringLiteral("custCode"),
            QStringLiteral("custName"),
            QStringLiteral("chequeAmt"),
            QStringLiteral("deductionAmt"),
            QStringLiteral("receivedAmt"),
            grandTotalKey,
            QStringLiteral("deductionType"),
            QStringLiteral("chequeNo"),
            QStringLiteral("bankName")}
           + closingKeys();
}

// The keys of a purchase balance row, in the order the purchase balance sheet sends them.
QStringList purchaseBalanceKeys()
{
    return QStringList{invoiceNoKey,
            QStringLiteral("date"),
            QStringLiteral("supCode"),
            QStringLiteral("supName"),
            QStringLiteral("chequeAmt"),
            grandTotalKey,
            QStringLiteral("payType"),
            QStringLiteral("chequeNo"),
            QStringLiteral("transId")}
           + closingKeys();
}

// A stored value as text: a text as it is, a number as its digits, nothing as "".
QString textOf(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isNull() || value.isUndefined())
        return QString();
    return value.toVariant().toString();
}

// The invoice numbers asked for, split at ",", each once, in the order asked. The query must name them.
QStringList askedInvoiceNumbers(const RequestContext &context)
{
    if (!context.request.query.hasQueryItem(invoiceNosParam))
        throw RequestError{400, QStringLiteral("The query must name the \"%1\"").arg(invoiceNosParam)};
    QStringList numbers;
    QSet<QString> seen;
    for (const QString &piece : context.param(invoiceNosParam).split(QLatin1Char(','))) {
        if (piece.isEmpty() || seen.contains(piece))
            continue;
        seen.insert(piece);
        numbers.append(piece);
    }
    return numbers;
}

// One record per asked invoice that the table holds, from its first row (an invoice is stored one row per line):
// the number, the grand total and the party's code and name, all as text. Each number is a bound value.
CustomHandler invoiceValues(QString table, QString codeKey, QString nameKey)
{
    return [table, codeKey, nameKey](RequestContext &context) {
        const Table &rows = context.table(table);
        QJsonArray answer;
        for (const QString &number : askedInvoiceNumbers(context)) {
            const QJsonArray lines = context.storage.selectWhere(rows, {{invoiceNoKey, Filter::Test::TextIs, number}});
            if (lines.isEmpty())
                continue;
            const QJsonObject first = lines.first().toObject();
            answer.append(QJsonObject{{invoiceNoKey, textOf(first.value(invoiceNoKey))},
                                      {grandTotalKey, textOf(first.value(grandTotalKey))},
                                      {codeKey, textOf(first.value(codeKey))},
                                      {nameKey, textOf(first.value(nameKey))}});
        }
        return HttpResponse::json(answer);
    };
}

} // namespace

void declareBalancesRoutes(RouteRegistry &r)
{
    // Every value a text, stored as sent; the purchase row's payment type may be null (none chosen).
    r.table(salesBalanceTable, textColumns(salesBalanceKeys()), {{invoiceNoKey}});
    r.table(purchaseBalanceTable, textColumns(purchaseBalanceKeys()), {{invoiceNoKey}});

    // An invoice is paid once under a sheet's invoice number: a row of the same number and invoice that a sheet
    // opened at another moment holds is refused (letter case aside, as the entry compares). The invoices a
    // dropped sheet left unstored can be entered again.
    for (const QString &table : {salesBalanceTable, purchaseBalanceTable})
        r.path("POST", table,
               Operation::insert(table, QStringLiteral("dataToInsert"))
                   .requiring({invoiceNoKey, QStringLiteral("individual_invoice")})
                   .refusingOtherDocument({invoiceNoKey, QStringLiteral("individual_invoice")}, QStringLiteral("date"),
                                          QStringLiteral("* This invoice Number Already Saved"), Qt::CaseInsensitive));
    r.path("GET", QStringLiteral("getBalance/"), Operation::list(salesBalanceTable));
    r.path("GET", QStringLiteral("getPurchaseBalance/"), Operation::list(purchaseBalanceTable));

    // The invoices a balance entry may pick: each invoice number once, in the order first stored.
    r.path("GET", QStringLiteral("get_balancesheet_for_suggestion/"),
           Operation::firstPerKey(salesInvoiceTable, invoiceNoKey).keeping({invoiceNoKey}));
    r.path("GET", QStringLiteral("get_balancesheet_for_suggestion_purchase/"),
           Operation::firstPerKey(purchaseTable, invoiceNoKey).keeping({invoiceNoKey}));

    r.path("GET", QStringLiteral("balance_sheet_values_get_for_table"),
           Operation::custom(invoiceValues(salesInvoiceTable, QStringLiteral("custCode"), QStringLiteral("custName"))));
    r.path("GET", QStringLiteral("balance_sheet_values_purchase"),
           Operation::custom(invoiceValues(purchaseTable, QStringLiteral("supCode"), QStringLiteral("supName"))));
}
