#include "sales_invoicing/older_sales_entry_save.h"

#include "platform/data_server.h"

#include <QDate>
#include <QJsonArray>

namespace OlderSalesEntrySave {

QCoro::Task<MultiRowSave::Numbers> readNumber()
{
    const QDate today = QDate::currentDate();
    return InvoiceEntryParts::numberAtSave(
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
        const WriteTexts insertTexts{QStringLiteral("TableData inserted successfully"),
                                     QStringLiteral("Failed to insert data into the table")};
        const WriteTexts stockTexts{QStringLiteral("Update successful"), QStringLiteral("Failed to update")};
        QList<MultiRowSave::Write> writes;
        for (int row = 0; row < rows.size(); ++row) {
            const JsonBody record = OlderSalesEntryRules::invoiceRecord(numbered, rows.at(row));
            MultiRowSave::Write insert = MultiRowSave::rowInsert(
                QStringLiteral("sales_insert"), record, QStringLiteral("dataToInsertPurchaseReturnItem"), row, insertTexts);
            insert.before = QStringList{QStringLiteral("Inserting data for row %1").arg(row),
                                        QStringLiteral("Inserting data: ") + QString::fromUtf8(record.toJson())};
            writes << insert;
        }
        for (int row = 0; row < rows.size(); ++row)
            writes << MultiRowSave::rowPart(QStringLiteral("sales_to_update_Stock"),
                                            OlderSalesEntryRules::stockDecrement(rows.at(row)).toJson(),
                                            DataServer::jsonPlain, row, QStringLiteral("the stock update"), stockTexts);
        return writes;
    };
}

} // namespace OlderSalesEntrySave
