#include "sales_orders/sales_order_view_document.h"


#include "platform/font_provider.h"
#include "platform/formatting.h"
#include "platform/icons.h"
#include "records/customer_record.h"
#include "sales_orders/sales_order_rules.h"
#include "kit/list_helpers.h"
#include "shell/navigation_actions.h"
#include "records/record_keys.h"
#include "shell/theme.h"
#include "kit/view_state.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <stdexcept>
#include <utility>

namespace {

using ListStyles::crimson;
using ListStyles::crimsonSemiBold;

// Label, ":" and value columns of the particulars, 3 points between lines.
PdfBlock orderParticularsColumns(const QList<std::pair<QString, QString>> &lines, const QString &colon,
                            const PdfTextStyle &style, int boldLine = -1)
{
    QList<PdfBlock> labels, colons, values;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        labels.append(PdfBlock::text(lines.at(i).first, style));
        colons.append(PdfBlock::text(colon, style));
        values.append(PdfBlock::text(lines.at(i).second, i == boldLine ? style.withBold() : style).sized(105));
    }
    return PdfBlock::row({PdfBlock::column(labels, 3), PdfBlock::space(4), PdfBlock::column(colons, 3),
                          PdfBlock::space(4), PdfBlock::column(values, 3)});
}

} // namespace

CustomerOrderIndividualReport::CustomerOrderIndividualReport(SalesOrderParticulars order, QWidget *parent)
    : LookedUpDocument(QStringLiteral("Sales Order Report"), QStringLiteral("sales_order.pdf"),
                       [order](PdfPageSetup setup) { return _generatePdfWithCopies(setup, order); }, parent)
{
}

double CustomerOrderIndividualReport::totalQuantity(const QJsonArray &rows)
{
    double total = 0;
    for (const QJsonValue &value : rows) {
        const QJsonValue qty = value.toObject().value(QStringLiteral("qty"));
        if (qty.isDouble()) {
            total += qty.toDouble();
        } else if (qty.isString()) {
            bool ok = false;
            const double number = qty.toString().trimmed().toDouble(&ok);
            if (ok && std::isfinite(number))
                total += number;
        }
    }
    return total;
}

ListLayout CustomerOrderIndividualReport::layoutFor(const SalesOrderParticulars &order, const QJsonObject &customer,
                                                    double total)
{
    ListLayout layout{
        .pageTitle = QStringLiteral("Sales Order Report"),
        .documentTitle = QStringLiteral("Sale Order Report"),
        .columns = {ListColumn::serial(QStringLiteral("S.No")),
                    ListColumn::text(QStringLiteral("Item Group"), QStringLiteral("itemGroup")),
                    ListColumn::text(QStringLiteral("Item Name"), QStringLiteral("itemName")),
                    ListColumn::text(QStringLiteral("Quantity"), QStringLiteral("qty"))},
        .firstPageRows = 19,
        .laterPageRows = 23,
        .letterhead = LetterheadSize::Regular,
        .footer = FooterKind::Order,
        .needsCrimsonText = true,
        .titleStyle = crimson(14, true),
        .headingStyle = crimson(9, true, crimsonSemiBold),
        .cellStyle = crimson(9, false, crimsonSemiBold),
        .frameFactor = 0.81,
        .firstPageAddend = 0,
        .laterPageAddend = 90,
        .fileName = QStringLiteral("sales_order.pdf"),
    };
    const PdfTextStyle text = crimson(9, false, crimsonSemiBold);
    const PdfTextStyle small = crimson(7, true);
    const PdfTextStyle heading = crimson(12, true);
    const CustomerRecord registered = CustomerRecord::fromRow(customer);
    QList<std::pair<QString, QString>> left{
        {QStringLiteral("Customer Code"), order.custCode},
        {QStringLiteral("Customer/Company Name"), order.custName},
        {QStringLiteral("Customer Mobile"), QStringLiteral("+91 ") + registered.custMobile},
        {QStringLiteral("Customer Address"), registered.custAddress},
    };
    QList<std::pair<QString, QString>> right{{QStringLiteral("GSTIN"), registered.gstin}};
    if (!order.deliveryType.isEmpty())
        right.append({QStringLiteral("Delivery Type"), order.deliveryType});
    if (!order.deliveryDate.isEmpty())
        right.append({QStringLiteral("Expected Delivery Date"),
                      SalesOrderRules::shownDate(Row{{QStringLiteral("d"), order.deliveryDate}}, QStringLiteral("d"))});
    const QString orderDate = order.date.isEmpty()
                                  ? QString()
                                  : SalesOrderRules::shownDate(Row{{QStringLiteral("d"), order.date}}, QStringLiteral("d"), true);
    const PdfBlock particulars = PdfBlock::column({
        PdfBlock::row({PdfBlock::text(QStringLiteral("Customer Details"), heading), PdfBlock::space(220).expanded(),
                       PdfBlock::column({PdfBlock::text(orderDate, small), PdfBlock::space(0, 5),
                                         PdfBlock::text(QStringLiteral("Order Number  :  ") + order.orderNo, small)})})
            .padded(QMarginsF(24, 10, 10, 5)),
        PdfBlock::row({orderParticularsColumns(left, QStringLiteral(":"), text, 1), PdfBlock::space(10),
                       orderParticularsColumns(right, QStringLiteral(" :"), text)})
            .padded(QMarginsF(20, 0, 10, 0)),
        PdfBlock::text(QStringLiteral("Product Details"), heading).padded(QMarginsF(20, 10, 0, 10)),
    });
    layout.aboveTable = [particulars](const ListPage &) { return particulars; };
    PdfTextStyle totalStyle = crimson(9, false, crimsonSemiBold);
    totalStyle.align = Qt::AlignCenter;
    const PdfBlock totalLine =
        PdfBlock::row({PdfBlock::space(0).expanded(), PdfBlock::text(QStringLiteral("Total"), crimson(9, false)),
                       PdfBlock::space(10),
                       PdfBlock::text(Formatting::shortestDouble(total), totalStyle).sized(90, 13).framed(0.5)})
            .padded(QMarginsF(0, 10, 10, 0));
    layout.belowTable = [totalLine](const ListPage &) { return totalLine; };
    return layout;
}

QCoro::Task<QByteArray> CustomerOrderIndividualReport::_generatePdfWithCopies(PdfPageSetup setup,
                                                                            SalesOrderParticulars order)
{
    const ViewEntries rows =
        co_await fetchViewEntries(SalesOrderLookUps::rowsPath, QStringLiteral("orderNo"), order.orderNo,
                                  kUnitEntriesRefusal);
    if (!rows.ok())
        throw std::runtime_error(rows.failure.toStdString());
    const ViewEntries customer =
        co_await fetchViewEntries(SalesOrderLookUps::customerPath, RecordKeys::custCode, order.custCode,
                                  kUnitEntriesRefusal);
    if (!customer.ok())
        throw std::runtime_error(customer.failure.toStdString());
    const QJsonObject first = customer.records.isEmpty() ? QJsonObject() : customer.records.first().toObject();
    const ListLayout layout = layoutFor(order, first, totalQuantity(rows.records));
    co_return buildListDocument(layout, rows.records, setup);
}
