/*
 * Produces the printed purchase order in two kinds: the order as just saved, and the reprint asked
 * for from the report. The constructors choose the kind and give the document base a function that
 * makes the PDF. That function fetches the supplier and then the item rows, checks them, has
 * layoutFor describe the page and passes layout and rows to the list builder. A failure at any of
 * these steps is thrown, so no document is built from partial data.
 */
#include "purchasing/poentry_pdf.h"

#include "platform/formatting.h"
#include "kit/document_parts.h"
#include "kit/list_helpers.h"
#include "shell/navigation_actions.h"
#include "records/record_keys.h"
#include "kit/view_state.h"

#include <QRegularExpression>

#include <stdexcept>

namespace {

using ListStyles::crimson;
using ListStyles::crimsonSemiBold;

// placeOnPage counts by these two numbers and layoutFor breaks pages by them, so the printed
// serials restart at the right row only while both use the same values. An order of 26 rows fills
// 10, 15 and 1.
constexpr int orderFirstPageRows = 10;
constexpr int orderLaterPageRows = 15;
constexpr int reprintFirstPageRows = 19;
constexpr int reprintLaterPageRows = 23;

const QString orderRowsPath = QStringLiteral("po_view_item");
const QString orderSupplierPath = QStringLiteral("fetch_sup_details");

// Adds up the quantities for the total line. Each must be a JSON text of digits once trimmed: "12"
// and " 3 " give 15, while "2.5", "-1", an empty text or a JSON number throws and stops the
// document. No rows give 0.
qint64 orderQuantity(const QJsonArray &rows)
{
    static const QRegularExpression whole(QStringLiteral("^[0-9]+$"));
    qint64 total = 0;
    for (const QJsonValue &row : rows) {
        const QString qty = row.toObject().value(RecordKeys::qty).toString().trimmed();
        if (!whole.match(qty).hasMatch())
            throw std::runtime_error(QStringLiteral("The quantity \"%1\" is no whole number").arg(qty).toStdString());
        total += qty.toLongLong();
    }
    return total;
}

} // namespace

// An empty function is returned for the reprint, meaning that no special way back is set.
std::function<void()> PoentryPDF::backOf(QWidget *document, Kind kind)
{
    // The order just saved leads back to a fresh order entry, and stays beneath it; the reprint goes back to the
    // report it came from. The entry opens by its route name, as the side menu opens it.
    if (kind == Kind::Reprint)
        return {};
    return [document]() { openRoute(document, QStringLiteral("po_creation")); };
}

PoentryPDF::PoentryPDF(Order order, QWidget *parent)
    : PoentryPDF(std::move(order), Kind::Order, parent)
{
}

// The order is captured by copy because the PDF is made after the constructor's argument is gone.
// backOf receives this before the base class is constructed, so it may only store the pointer for
// later and must not use the widget during the call.
PoentryPDF::PoentryPDF(Order order, Kind kind, QWidget *parent)
    : LookedUpDocument(kind == Kind::Order ? QStringLiteral("Purchase Order")
                                           : QStringLiteral("Purchase Order Report PDF"),
                       kind == Kind::Order ? QStringLiteral("purchase_order.pdf")
                                           : QStringLiteral("purchase_order_report.pdf"),
                       [order, kind](PdfPageSetup setup) { return _generatePdfWithCopies(setup, order, kind); },
                       parent, backOf(this, kind))
{
}

// Differs from its base only in the kind, which decides the titles, the columns, the page sizes
// and the checks.
PoPdfReport::PoPdfReport(Order order, QWidget *parent)
    : PoentryPDF(std::move(order), Kind::Reprint, parent)
{
}

// Turns a serial counted from 1 over the whole order into the row's place on its own page. Serial
// 10 stays 10; 11 gives (11 - 10 - 1) % 15 + 1 = 1; 25 gives 15, the last row of page two; 26
// gives 1 again.
int PoentryPDF::placeOnPage(int serial)
{
    return serial <= orderFirstPageRows ? serial : (serial - orderFirstPageRows - 1) % orderLaterPageRows + 1;
}

// Describes the page for either kind. The total quantity matters for the order alone, since the
// reprint returns before the total line is made.
ListLayout PoentryPDF::layoutFor(const Order &order, const QJsonObject &supplier, qint64 totalQuantity, Kind kind)
{
    const bool reprint = kind == Kind::Reprint;
    const PdfTextStyle cell = crimson(9, false, crimsonSemiBold);
    QList<ListColumn> columns{
        ListColumn::custom(QStringLiteral("S.No"),
                           [reprint](const QJsonObject &, int serial) {
                               // The reprint numbers its rows on across pages, while the order
                               // starts again at 1 on each page.
                               return QString::number(reprint ? serial : placeOnPage(serial));
                           }),
        ListColumn::text(QStringLiteral("Product Code"), RecordKeys::prodCode),
        ListColumn::text(QStringLiteral("Product Name"), RecordKeys::prodName)};
    // Only the order prints the unit, which is why only the order requires one in every row before
    // the layout is made.
    if (!reprint)
        columns << ListColumn::text(QStringLiteral("Unit"), RecordKeys::unit);
    columns << ListColumn::text(QStringLiteral("Quantity"), RecordKeys::qty);
    const QString title = reprint ? QStringLiteral("Purchase Order Report") : QStringLiteral("Purchase Order");
    const QString fileName = reprint ? QStringLiteral("purchase_order_report.pdf") : QStringLiteral("purchase_order.pdf");
    ListLayout layout{
        .pageTitle = title,
        .documentTitle = title,
        .columns = columns,
        .firstPageRows = reprint ? reprintFirstPageRows : orderFirstPageRows,
        .laterPageRows = reprint ? reprintLaterPageRows : orderLaterPageRows,
        .letterhead = LetterheadSize::Regular,
        .footer = reprint ? FooterKind::Order : FooterKind::PageNumberOnly,
        .needsCrimsonText = true,
        .titleStyle = crimson(14, true),
        .headingStyle = reprint ? cell : crimson(9, true),
        .cellStyle = cell,
        .cellBorder = 1,  // 1-point lines around every cell
        .frameFactor = reprint ? 0.81 : 0.75,
        .firstPageAddend = 0,
        .laterPageAddend = reprint ? 90.0 : 80.0,
        .fileName = fileName,
    };
    const PdfTextStyle small = crimson(7, true);
    const PdfTextStyle heading = crimson(12, true, crimsonSemiBold);
    QList<std::pair<QString, QString>> lines;
    if (reprint)
        lines.append({QStringLiteral("Supplier Code"), order.supCode});
    lines << std::pair{QStringLiteral("Supplier Name"), order.supName}
          << std::pair{QStringLiteral("Supplier Address"), jsonText(supplier.value(RecordKeys::supAddress))}
          << std::pair{QStringLiteral("Supplier Pincode"), jsonText(supplier.value(RecordKeys::pincode))}
          << std::pair{QStringLiteral("Supplier Mobile"),
                       QStringLiteral("+91 ") + jsonText(supplier.value(RecordKeys::supMobile))};
    // Without a delivery date the line is left out. Otherwise the text is printed as the order
    // carries it, with no formatting here.
    if (!order.deliveryDate.isEmpty())
        lines.append({reprint ? QStringLiteral("Expected Delivery Date") : QStringLiteral("Delivery Date"),
                      order.deliveryDate});
    // A date that cannot be parsed leaves an empty text above the order number and does not stop
    // the document.
    const std::optional<QDateTime> dated = Formatting::parseIsoDateTime(order.date);
    const QString numberLine = reprint ? QStringLiteral("PO Number  :  ") : QStringLiteral("PO Number : ");
    const PdfBlock particulars = PdfBlock::column({
        PdfBlock::row({PdfBlock::text(QStringLiteral("Supplier Details"), heading), PdfBlock::space(0).expanded(),
                       PdfBlock::column({PdfBlock::text(dated ? Formatting::displayDate(*dated) : QString(), small),
                                         PdfBlock::text(numberLine + order.poNo, small)})
                           .sized(reprint ? 50 : 80)})
            .padded(QMarginsF(20, 10, 10, 5)),
        DocumentParts::particularsColumns(lines, crimson(9, false, crimsonSemiBold), reprint ? 1 : 0,
                                                  reprint ? 3 : 5)
            .padded(QMarginsF(20, 0, 10, 0)),
        PdfBlock::text(QStringLiteral("Product Details"), heading).padded(QMarginsF(20, 10, 0, 10)),
    });
    // The block is captured by value because the layout outlives this function. The page is
    // ignored, so every page that asks gets the same particulars.
    layout.aboveTable = [particulars](const ListPage &) { return particulars; };
    // The reprint ends here, with neither a total nor terms below its table.
    if (reprint)
        return layout;

    PdfTextStyle totalStyle = crimson(6, false, crimsonSemiBold);
    totalStyle.align = Qt::AlignCenter;
    // The expanding space pushes the label and the framed figure to the right edge. The figure is
    // the sum for the whole order, not for one page.
    const PdfBlock totalLine =
        PdfBlock::row({PdfBlock::space(0).expanded(), PdfBlock::text(QStringLiteral("Total"), cell), PdfBlock::space(6),
                       PdfBlock::text(QString::number(totalQuantity), totalStyle).padded(2).sized(65, 13).framed(1)})
            .padded(QMarginsF(0, 6, 10, 0));
    const PdfTextStyle terms = crimson(6, false, crimsonSemiBold);
    const PdfBlock conditions = PdfBlock::column(
        {PdfBlock::text(QStringLiteral("Terms & Conditions"), crimson(8, false, crimsonSemiBold)),
         PdfBlock::space(0, 5),
         PdfBlock::text(QStringLiteral("*  Products may be returned within [2] days, subject to our return policy. "), terms),
         PdfBlock::text(QStringLiteral("*  Payment is due upon receipt of invoice, unless otherwise agreed in writing."), terms),
         PdfBlock::text(QStringLiteral("*  Delivery dates are estimates; delays do not constitute a breach of contract."),
                        terms)},
        5);
    // The terms stand below the table on each page, but the total only on the last. For 26 rows
    // that is page 3; pages 1 and 2 carry the terms alone.
    layout.belowTable = [totalLine, conditions](const ListPage &page) {
        if (page.number == page.pageCount)
            return PdfBlock::column({totalLine, conditions.padded(QMarginsF(20, 10, 0, 0))});
        return conditions.padded(QMarginsF(20, 10, 0, 0));
    };
    return layout;
}

// A coroutine that takes its arguments by value, so that they live on in its own frame while it
// waits for the look-ups.
QCoro::Task<QByteArray> PoentryPDF::_generatePdfWithCopies(PdfPageSetup setup, Order order, Kind kind)
{
    // Checked before anything is fetched, because both texts are look-up keys. Only the reprint is
    // held to this.
    if (kind == Kind::Reprint && (order.poNo.isEmpty() || order.supCode.isEmpty()))
        throw std::runtime_error("The purchase order has no number or no supplier code");
    const ViewEntries supplier = co_await fetchViewEntries(orderSupplierPath, RecordKeys::supCode, order.supCode,
                                                           kUnitEntriesRefusal);
    if (!supplier.ok())
        throw std::runtime_error(supplier.failure.toStdString());
    // A look-up can succeed and still find nobody. Stopping here is what lets the calls to first()
    // below count on a record being present.
    if (supplier.records.isEmpty())
        throw std::runtime_error(("Failed to load unit entries: no supplier " + order.supCode).toStdString());
    const ViewEntries rows = co_await fetchViewEntries(orderRowsPath, RecordKeys::poNo, order.poNo, kUnitEntriesRefusal);
    if (!rows.ok())
        throw std::runtime_error(rows.failure.toStdString());
    // The checks, the total and the printed table all use kept and not the raw answer, so the
    // total covers exactly the rows on the paper.
    const QJsonArray kept = DocumentParts::rowsOf(rows.records, RecordKeys::poNo, order.poNo);
    if (kind == Kind::Reprint) {
        DocumentParts::requireTexts(kept, {RecordKeys::prodCode, RecordKeys::prodName, RecordKeys::qty});
        // The 0 is never printed, as the reprint has no total line, so its quantities need not be
        // whole numbers.
        co_return buildListDocument(layoutFor(order, supplier.records.first().toObject(), 0, kind), kept, setup);
    }
    // Runs before orderQuantity, so a row lacking a required text is reported as such before the
    // quantities are added up.
    DocumentParts::requireTexts(kept, {RecordKeys::prodCode, RecordKeys::prodName, RecordKeys::unit, RecordKeys::qty});
    const ListLayout layout = layoutFor(order, supplier.records.first().toObject(), orderQuantity(kept));
    co_return buildListDocument(layout, kept, setup);
}
