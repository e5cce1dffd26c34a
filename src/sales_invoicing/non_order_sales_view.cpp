#include "sales_invoicing/non_order_sales_view.h"

#include "platform/formatting.h"
#include "platform/icons.h"

#include <QLabel>

#include <cmath>

namespace {

RecordViewDescription nonOrderSalesViewDescription(const QString &invoiceNo, const QString &custName,
                                                   const QString &custAddress, const QString &grandTotal,
                                                   const QString &date, std::optional<qint64> custMobile)
{
    const auto column = [](int place, const QString &key) {
        return sized(RecordColumn::computed(NonOrderSalesView::headings.at(place),
                                            [key](const Row &row) { return NonOrderSalesView::cellText(row.value(key)); }),
                     QList<int>{70, 200, 200, 90, 90}.at(place));
    };
    RecordColumn total = column(4, QStringLiteral("total"));
    total.alignment = Qt::AlignRight | Qt::AlignVCenter;
    const std::optional<QDateTime> saleDate = Formatting::parseIsoDateTime(date);
    return {
        // No menu entry carries this route: none is marked.
        .route = QStringLiteral("dcview"),
        .title = {.text = NonOrderSalesView::title, .glyph = Icons::tag, .iconSize = 30},
        .date = saleDate ? saleDate->toLocalTime().toString(QStringLiteral("dd-MM-yyyy")) : QString(),
        .numbers = {{QStringLiteral("Invoice No"), invoiceNo}},
        .lookUps = {ViewLookUp::by(QStringLiteral("nonsales_item_view"), QStringLiteral("invoiceNo"), invoiceNo)},
        .fieldsHeading = {QStringLiteral("Customer Details"), 18},
        .fields = {{ViewField::given(QStringLiteral("Customer Name"), custName),
                    ViewField::given(QStringLiteral("Customer Mobile"),
                                     custMobile ? QString::number(*custMobile) : QString()),
                    ViewField::given(QStringLiteral("Customer Address"), custAddress)}},
        .fieldWidth = 180,
        .lines = {{.heading = {QStringLiteral("Product Details"), 18},
                   .columns = {sized(RecordColumn::serial(NonOrderSalesView::headings.first()), 70),
                               column(1, QStringLiteral("prodName")), column(2, QStringLiteral("qty")),
                               column(3, QStringLiteral("rate")), total},
                   .emptyText = QStringLiteral("No Data Available"),
                   .headingColour = QColor(0xD6, 0xEB, 0xFF),
                   .minimumHeight = 0,
                   .stretch = 1}},
        .grandTotal = ViewGrandTotal{.value = grandTotal},
        .backColour = QColor(0x2E, 0x7D, 0x32),
    };
}

} // namespace

NonOrderSalesView::NonOrderSalesView(QString invoiceNo, QString custName, QString custAddress, QString grandTotal,
                                     QString date, std::optional<qint64> custMobile, QWidget *parent)
    : RecordView(nonOrderSalesViewDescription(invoiceNo, custName, custAddress, grandTotal, date, custMobile), parent)
    , m_invoiceNo(std::move(invoiceNo))
{
}

QString NonOrderSalesView::cellText(const QJsonValue &value)
{
    if (value.isDouble()) {
        const double number = value.toDouble();
        if (std::isfinite(number) && number == std::floor(number) && std::abs(number) < 9007199254740992.0)
            return QString::number(qint64(number));
        return Formatting::shortestDouble(number);
    }
    return value.isUndefined() || value.isNull() ? QString() : jsonText(value);
}

QString NonOrderSalesView::dateText() const
{
    return dateLabel()->text();
}
