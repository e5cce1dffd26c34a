#include "sales_invoicing/older_sales_entry_save.h"

#include "platform/data_server.h"

#include <QDate>
#include <QJsonArray>

namespace OlderSalesEntrySave {

QCoro::Task<MultiRowSave::Numbers> readNumber()
{
    const QDate today = QDate::currentDate();
    return CountedEntryParts::numberAtSave(
        invoiceNumbers,
        [today](const QJsonArray &records) {
            return OlderSalesEntryRules::nextInvoiceNumber(OlderSalesEntryRules::lastInvoiceNumber(records), today);
        },
        OlderSalesEntryRules::firstInvoiceNumber(today));
}

MultiRowSave::Planner writes(const OlderSaleHeader &header, const QList<OlderSaleRow> &rows)
{
    return [header, rows](const QStringList &numbers) {
        OlderSaleHeader numbered = header;
        numbered.invoiceNo = numbers.first();
        QList<JsonBody> records;
        for (const OlderSaleRow &row : rows)
            records << OlderSalesEntryRules::invoiceRecord(numbered, row);
        QList<MultiRowSave::Write> writes = CountedEntryParts::lineInserts(
            QStringLiteral("sales_insert"), QStringLiteral("dataToInsertPurchaseReturnItem"), records);
        for (int row = 0; row < writes.size(); ++row)
            writes[row].before = QStringList{QStringLiteral("Inserting data for row %1").arg(row),
                                             QStringLiteral("Inserting data: ") + QString::fromUtf8(records.at(row).toJson())};
        for (int row = 0; row < rows.size(); ++row)
            writes << MultiRowSave::rowPart(QStringLiteral("sales_to_update_Stock"),
                                            OlderSalesEntryRules::stockDecrement(rows.at(row)).toJson(),
                                            DataServer::jsonPlain, row, QStringLiteral("the stock update"),
                                            CountedEntryParts::stockUpdateTexts());
        return writes;
    };
}

} // namespace OlderSalesEntrySave
