/*
 * Reads the two numbers a sales invoice is stored under and turns the checked invoice into the
 * ordered list of writes that stores it. The numbers travel as a two-entry list, invoice number
 * first, and the planner that writes() returns takes them back by position, so both steps have to
 * keep that order. The planner itself sends nothing: it builds each body, its target path and its
 * messages, and hands the list back.
 */
#include "sales_invoicing/sales_entry_save.h"

#include "platform/data_server.h"

#include <QDate>

namespace SalesEntrySave {

namespace {
const QString invoiceInsertPath = QStringLiteral("sales_insert");
const QString invoiceInsertWrapper = QStringLiteral("dataToInsertPurchaseReturnItem");
const QString stockUpdatePath = QStringLiteral("sales_to_update_Stock");
const QString loweredPath = QStringLiteral("pending_insert");
const QString loweredWrapper = QStringLiteral("datapendingInsert");
const QString outOfStockPath = QStringLiteral("pending_insert_unavailable");
const QString outOfStockWrapper = QStringLiteral("datapendingInsertunavailablestock");

QString unreadNumber(const QString &what, const QString &failure)
{
    return QStringLiteral("* The last %1 could not be read (%2): nothing was saved").arg(what, failure);
}
} // namespace

// Both lists are read before either result is judged. A failed read is put in the same shape as a
// number that could not be formed, an empty number with a problem text, so the two checks further
// down cover both cases. When both numbers fail, only the invoice number's problem is reported.
QCoro::Task<MultiRowSave::Numbers> readNumbers()
{
    const RequestOutcome invoices = co_await CountedEntryParts::readNumbers(invoiceNumbers);
    const RequestOutcome pending = co_await CountedEntryParts::readNumbers(pendingNumbers);
    // One date serves both numbers, so a save around midnight cannot form them for different days.
    const QDate today = QDate::currentDate();
    using namespace SalesEntryRules;
    const NextNumber invoiceNo =
        invoices.ok() ? invoiceNumberToStore(lastNumberOf(invoices.records, invoiceNumbers.key), today)
                      : NextNumber{QString(), invoices.failure};
    const NextNumber pendingNo =
        pending.ok() ? pendingOrderNumberToStore(lastNumberOf(pending.records, pendingNumbers.key), today)
                     : NextNumber{QString(), pending.failure};
    if (!invoiceNo.problem.isEmpty())
        co_return MultiRowSave::Numbers{{}, unreadNumber(QStringLiteral("invoice number"), invoiceNo.problem)};
    if (!pendingNo.problem.isEmpty())
        co_return MultiRowSave::Numbers{{}, unreadNumber(QStringLiteral("pending order number"), pendingNo.problem)};
    co_return MultiRowSave::Numbers{{invoiceNo.number, pendingNo.number}, {}};
}

InvoiceHeader numbered(InvoiceHeader header, const QStringList &numbers)
{
    header.invoiceNo = numbers.value(0);
    header.pendingOrderNo = numbers.value(1);
    return header;
}

MultiRowSave::Planner writes(Invoice invoice)
{
    // The invoice is captured by value because the planner runs after this function has returned.
    // For three lines with the first and third lowered, one unavailable and one removed, it plans
    // six writes for rows 0 to 2, then pending orders for rows 0, 2, 3 and 4.
    return [invoice](const QStringList &numbers) {
        const InvoiceHeader header = numbered(invoice.header, numbers);
        const WriteTexts insertTexts{QStringLiteral("sales successfully"),
                                     QStringLiteral("Failed to insert data into the table")};
        const WriteTexts stockTexts = CountedEntryParts::stockUpdateTexts();
        const WriteTexts pendingTexts = CountedEntryParts::lineInsertTexts();
        QList<MultiRowSave::Write> writes;
        const int lines = int(invoice.rows.size());
        for (int i = 0; i < lines; ++i) {
            const InvoiceRow &row = invoice.rows.at(i);
            const JsonBody record = SalesEntryRules::invoiceRecord(header, row);
            MultiRowSave::Write insert =
                MultiRowSave::rowInsert(invoiceInsertPath, record, invoiceInsertWrapper, i, insertTexts);
            insert.before = QStringList{QStringLiteral("Inserting data for row %1").arg(i),
                                        QStringLiteral("Inserting data: ") + QString::fromUtf8(record.toJson())};
            writes << insert;
            writes << MultiRowSave::rowPart(stockUpdatePath, SalesEntryRules::stockDecrement(row).toJson(),
                                            DataServer::jsonPlain, i, stockPart, stockTexts);
        }
        auto pending = [&writes, &pendingTexts](const QString &path, const QString &wrapper, const JsonBody &record,
                                                int row) {
            MultiRowSave::Write write = MultiRowSave::rowPart(path, record.wrappedIn(wrapper).toJson(),
                                                              DataServer::jsonUtf8, row, pendingPart, pendingTexts);
            // The message shows the bare record, without the wrapper its body is sent in.
            write.before = QStringList{QStringLiteral("Inserting data: ") + QString::fromUtf8(record.toJson())};
            writes << write;
        };
        // A second pass over the lines, so that the inserts and stock updates of all lines are
        // planned ahead of the first pending order. The counter also advances past rows that leave
        // nothing pending, which keeps it equal to the row's index in the first loop.
        int line = 0;
        for (const InvoiceRow &row : invoice.rows) {
            if (SalesEntryRules::leavesPending(row))
                pending(loweredPath, loweredWrapper,
                        *SalesEntryRules::pendingRecord(header, row, SalesEntryRules::PendingSource::InvoiceRow), line);
            ++line;
        }
        // Lines apart from the invoice's own are counted on after them.
        int apart = lines;
        for (const InvoiceRow &row : invoice.unavailable)
            pending(outOfStockPath, outOfStockWrapper,
                    *SalesEntryRules::pendingRecord(header, row, SalesEntryRules::PendingSource::OutOfStock), apart++);
        // Each record is copied, so the number is added to the copy and the captured invoice keeps
        // its records as they were.
        for (JsonBody record : invoice.removed)
            pending(loweredPath, loweredWrapper, record.add(QStringLiteral("pendingOrderNo"), header.pendingOrderNo),
                    apart++);
        return writes;
    };
}

} // namespace SalesEntrySave
