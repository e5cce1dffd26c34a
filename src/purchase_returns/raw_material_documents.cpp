#include "purchase_returns/raw_material_documents.h"

#include "platform/pdf_print.h"
#include "purchase_returns/purchase_return_rules.h"
#include "kit/list_helpers.h"
#include "records/record_keys.h"

#include <stdexcept>

namespace RawMaterialDocuments {

QString textOrNull(const QJsonObject &record, const QString &key)
{
    const QJsonValue value = record.value(key);
    return value.isUndefined() || value.isNull() ? QStringLiteral("null") : jsonText(value);
}

QString textOrDash(const QJsonObject &record, const QString &key)
{
    const QJsonValue value = record.value(key);
    return value.isUndefined() || value.isNull() ? QStringLiteral("-") : jsonText(value);
}

qint64 issuedTotal(const QJsonArray &issues)
{
    qint64 total = 0;
    for (const QJsonValue &value : issues) {
        const QJsonObject issue = value.toObject();
        const QString qty = issue.contains(RecordKeys::qty) ? jsonText(issue.value(RecordKeys::qty)) : QStringLiteral("0");
        const std::optional<qint64> whole = PurchaseReturnRules::wholeQuantity(qty);
        if (!whole || qty.contains(QLatin1Char('.')))
            throw std::runtime_error(("The quantity \"" + qty + "\" is no whole number").toStdString());
        total += *whole;
    }
    return total;
}

namespace {

// The return and stock lists pad every cell by 8 points inside a 1-point black border (closer where a page's rows
// would run past its frame, a later Letter page's).
ListLayout paddedCells(ListLayout layout)
{
    layout.cellPadding = 8;
    layout.cellBorder = 1;
    return layout;
}

ListColumn nullWhenAbsent(const QString &heading, const QString &key)
{
    return ListColumn::custom(heading, [key](const QJsonObject &record, int) { return textOrNull(record, key); });
}

ListColumn dashWhenAbsent(const QString &heading, const QString &key)
{
    return ListColumn::custom(heading, [key](const QJsonObject &record, int) { return textOrDash(record, key); });
}

} // namespace

const ListLayout &returnListLayout()
{
    namespace Keys = RecordKeys;
    static const ListLayout layout = paddedCells(ListLooks::crimsonRegular({
        .pageTitle = QStringLiteral("Purchase Return PDF"),
        .documentTitle = QStringLiteral("Purchase Return Report"),
        .columns = {ListColumn::serial(QStringLiteral("      S.No")), ListColumn::date(QStringLiteral("Date"), Keys::date),
                    nullWhenAbsent(QStringLiteral("Return Number"), RecordKeys::preturnNo),
                    nullWhenAbsent(QStringLiteral("Product Code"), Keys::prodCode),
                    nullWhenAbsent(QStringLiteral("Product Name"), Keys::prodName),
                    nullWhenAbsent(QStringLiteral("Quantity"), Keys::qty)},
        .firstPageRows = 18,
        .laterPageRows = 22,
        .footer = FooterKind::Portrait,
        .fileName = QStringLiteral("purchase_return_report.pdf"),
        .jobName = defaultPrintJobName,
    }));
    return layout;
}

const ListLayout &issueListLayout()
{
    namespace Keys = RecordKeys;
    static const ListLayout layout = [] {
        ListLayout layout = ListLooks::crimsonRegular({
            .pageTitle = QStringLiteral("Raw Material Report"),
            .documentTitle = QStringLiteral("Raw Material Report"),
            .columns = {ListColumn::serial(QStringLiteral("S.No")), ListColumn::date(QStringLiteral("Date"), Keys::date),
                        ListColumn::text(QStringLiteral("Product Code"), Keys::prodCode),
                        ListColumn::text(QStringLiteral("Product Name"), Keys::prodName),
                        ListColumn::text(QStringLiteral("Unit"), Keys::unit),
                        ListColumn::text(QStringLiteral("Quantity"), Keys::qty)},
            .firstPageRows = 18,
            .laterPageRows = 21,
            .footer = FooterKind::Portrait,
            .fileName = QStringLiteral("raw_material_report.pdf"),
            .jobName = defaultPrintJobName,
        });
        // The same total, of every issue listed, stands on every page; a quantity that is no whole number stops the
        // build with its reason in the preview.
        layout.ofRecords = ListStyles::totalOnEveryPage([](const QJsonArray &issues) { return QString::number(issuedTotal(issues)); },
                                                        ListStyles::crimson(8, true));
        return layout;
    }();
    return layout;
}

const ListLayout &stockListLayout()
{
    namespace Keys = RecordKeys;
    static const ListLayout layout = paddedCells(ListLooks::crimsonRegular({
        .pageTitle = QStringLiteral("Raw Material Report PDF"),
        .documentTitle = QStringLiteral("Raw Material Report"),
        .columns = {ListColumn::serial(QStringLiteral("S.No")), ListColumn::date(QStringLiteral("Date"), Keys::date),
                    ListColumn::text(QStringLiteral("Product Code"), Keys::prodCode),
                    ListColumn::text(QStringLiteral("Product Name"), Keys::prodName),
                    ListColumn::text(QStringLiteral("Unit"), Keys::unit), dashWhenAbsent(QStringLiteral("S No"), Keys::sNo),
                    dashWhenAbsent(QStringLiteral("Weight"), Keys::reelWeight),
                    dashWhenAbsent(QStringLiteral("Quantity"), Keys::qty)},
        .firstPageRows = 18,
        .laterPageRows = 21,
        .footer = FooterKind::Portrait,
        .fileName = QStringLiteral("raw_material_stock.pdf"),
        .jobName = defaultPrintJobName,
    }));
    return layout;
}

} // namespace RawMaterialDocuments

PreturnOverallReport::PreturnOverallReport(QJsonArray returns, QWidget *parent)
    : ListDocument(RawMaterialDocuments::returnListLayout(), std::move(returns), parent)
{
}

RawMaterialEntriesReportPDF::RawMaterialEntriesReportPDF(QJsonArray issues, QWidget *parent)
    : ListDocument(RawMaterialDocuments::issueListLayout(), std::move(issues), parent)
{
}

RawMaterialReportPdf::RawMaterialReportPdf(QJsonArray stock, QWidget *parent)
    : ListDocument(RawMaterialDocuments::stockListLayout(), std::move(stock), parent)
{
}
