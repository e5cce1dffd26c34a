#include "purchasing/purchase_view.h"

#include "platform/formatting.h"
#include "platform/icons.h"
#include "shell/flow_layout.h"
#include "shell/list_helpers.h"
#include "shell/my_scaffold.h"
#include "shell/record_keys.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTableWidget>
#include <QVBoxLayout>

// The view's pieces, in a namespace of their own: the folder's files compile in batches.
namespace PurchaseViewParts {

const QString purchaseRowsPath = QStringLiteral("purchase_view");
const QString returnRowsPath = QStringLiteral("purchase_returnview");

QLabel *boldRightAligned()
{
    QLabel *label = ViewParts::boldLabel(QString());
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The blank the lines keep at their right.
    label->setContentsMargins(0, 0, 20, 0);
    return label;
}

QList<QStringList> tableLines(const QJsonArray &rows, const QStringList &keys, bool reelQuantity)
{
    QList<QStringList> lines;
    for (const QJsonValue &value : rows) {
        const QJsonObject row = value.toObject();
        QStringList line{QString::number(lines.size() + 1)};
        for (const QString &key : keys)
            line << (reelQuantity && key == RecordKeys::qty ? PurchaseViewRules::quantityCell(row)
                                                             : jsonText(row.value(key)));
        lines << line;
    }
    return lines;
}

// The amount column stands at the right.
void alignAmounts(QTableWidget *table)
{
    const int amount = table->columnCount() - 1;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (QTableWidgetItem *item = table->item(row, amount))
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

const QStringList itemKeys{RecordKeys::prodCode, RecordKeys::prodName, RecordKeys::unit, RecordKeys::rate,
                           RecordKeys::qty, RecordKeys::amt};

} // namespace PurchaseViewParts

namespace PurchaseViewRules {

QString quantityCell(const QJsonObject &row)
{
    if (row.contains(RecordKeys::qty) && !row.value(RecordKeys::qty).isNull())
        return jsonText(row.value(RecordKeys::qty));
    return jsonText(row.value(RecordKeys::totalWeight)) + QStringLiteral(" Kg - ") + jsonText(row.value(RecordKeys::sNo));
}

QStringList summaryParts(const QJsonObject &firstRow)
{
    const auto text = [&firstRow](const QString &key) { return jsonText(firstRow.value(key)); };
    QStringList parts;
    // The GST amount the entry stores is `amtGST`; the rate and the amount show whenever a rate was given.
    if (!text(RecordKeys::gst).isEmpty()) {
        parts << QStringLiteral("GST (%): ") + text(RecordKeys::gst);
        parts << QStringLiteral("Gst Amt: ") + text(RecordKeys::amtGST);
    }
    if (!text(RecordKeys::extraCharge).isEmpty())
        parts << QStringLiteral("Charge: ") + text(RecordKeys::extraCharge);
    if (!text(RecordKeys::discount).isEmpty())
        parts << QStringLiteral("Discount: ") + text(RecordKeys::discount);
    parts << QStringLiteral("Purchase Total: ") + text(RecordKeys::grandTotal);
    return parts;
}

QStringList totalLines(const QJsonArray &purchases, const QJsonArray &returns)
{
    if (purchases.isEmpty() || returns.isEmpty())
        return {};
    const double bought = Formatting::decimalOrZero(purchases.first().toObject().value(RecordKeys::grandTotal));
    const double returned = Formatting::decimalOrZero(returns.first().toObject().value(RecordKeys::grandTotal));
    return {QStringLiteral("Purchase Total : ") + Formatting::amount(bought),
            QStringLiteral("Return Total : ") + Formatting::amount(returned),
            QStringLiteral("Grand Total : ") + Formatting::amount(bought - returned)};
}

} // namespace PurchaseViewRules

purchaseView::purchaseView(PurchaseRow invoice, QWidget *parent)
    : QWidget(parent)
    , m_invoice(std::move(invoice))
{
    createLayout();
    fetchUnitEntries();
    fetchreturnreport();
}

void purchaseView::createLayout()
{
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);

    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(Icons::label(Icons::cart));
    titleRow->addWidget(ViewParts::boldLabel(QStringLiteral("  Purchase Report "), 20));
    titleRow->addStretch();
    // The invoice's own day, as written: a date-time in UTC shows its UTC day.
    const std::optional<QDate> dated = Formatting::parsedDay(m_invoice.date);
    const QString date = dated ? Formatting::displayDate(*dated) : QString();
    titleRow->addWidget(ViewParts::numberBox(date, {{QStringLiteral("Invoice Number"), m_invoice.invoiceNo}},
                                             {.width = 95, .datePoints = 13, .dateName = QStringLiteral("Invoice Date")})
                            .box);
    outer->addLayout(titleRow);

    outer->addWidget(ViewParts::boldLabel(QStringLiteral(" Supplier Details"), 17));
    auto *fields = new QWidget;
    auto *flow = new FlowLayout(fields, 36, 20);
    const ViewParts::FieldLook look{.width = 200};
    flow->addWidget(ViewParts::readOnlyField(QStringLiteral("Supplier Code"), m_invoice.supCode, look));
    flow->addWidget(ViewParts::readOnlyField(QStringLiteral("Supplier Name"), m_invoice.supName, look));
    flow->addWidget(ViewParts::readOnlyField(QStringLiteral("Supplier Address"), m_invoice.supAddress, look));
    flow->addWidget(ViewParts::readOnlyField(QStringLiteral("Pincode"), m_invoice.pincode, look));
    flow->addWidget(ViewParts::readOnlyField(QStringLiteral("Supplier Mobile"), m_invoice.supMobile,
                                             {.width = 200, .prefix = QStringLiteral("+91")}));
    if (!m_invoice.payType.isEmpty())
        flow->addWidget(ViewParts::readOnlyField(QStringLiteral("Payment Type"), m_invoice.payType, look));
    outer->addWidget(fields);

    outer->addWidget(ViewParts::boldLabel(QStringLiteral("Purchase Details"), 17));
    m_items = ViewParts::linesTable({QStringLiteral("S.No"), QStringLiteral("Product Code"), QStringLiteral("Product Name"),
                                     QStringLiteral("Unit"), QStringLiteral("Rate"), QStringLiteral("Quantity/S.No"),
                                     QStringLiteral("Amount")},
                                    {60, 110, 300, 80, 80, 128, 100});
    m_itemsBox = new ViewStateBox(m_items);
    outer->addWidget(m_itemsBox);
    m_summary = PurchaseViewParts::boldRightAligned();
    m_summary->setAccessibleName(QStringLiteral("Purchase summary"));
    m_summaryBox = new ViewStateBox(m_summary, QStringLiteral("No data available."));
    outer->addWidget(m_summaryBox);

    outer->addWidget(ViewParts::boldLabel(QStringLiteral("Return Details"), 17));
    m_returns = ViewParts::linesTable({QStringLiteral("S.No"), QStringLiteral("Product Code"), QStringLiteral("Product Name"),
                                       QStringLiteral("Unit"), QStringLiteral("Rate"), QStringLiteral("Quantity"),
                                       QStringLiteral("Amount")},
                                      {60, 150, 310, 80, 80, 80, 100});
    m_returnsBox = new ViewStateBox(m_returns);
    outer->addWidget(m_returnsBox);
    m_totals = PurchaseViewParts::boldRightAligned();
    m_totals->setAccessibleName(QStringLiteral("Purchase totals"));
    m_totalsBox = new ViewStateBox(m_totals);
    outer->addWidget(m_totalsBox);

    ViewParts::addBackRow(outer, this, Qt::darkGreen);
    outer->addStretch();

    fillWith(this, new MyScaffold(body, QString::fromLatin1(route), this));
}

QCoro::Task<> purchaseView::fetchUnitEntries()
{
    QPointer<purchaseView> self = this;
    const ViewEntries entries =
        co_await fetchViewEntries(PurchaseViewParts::purchaseRowsPath, RecordKeys::invoiceNo, m_invoice.invoiceNo, kUnitEntriesRefusal);
    if (!self)
        co_return;
    m_purchases = entries;
    ViewParts::fillCentred(m_items, PurchaseViewParts::tableLines(entries.records, PurchaseViewParts::itemKeys, true));
    PurchaseViewParts::alignAmounts(m_items);
    // An invoice without rows shows the items' headings alone.
    if (entries.ok())
        m_itemsBox->showContent();
    else
        m_itemsBox->showFailure(entries.failure);
    if (!entries.records.isEmpty())
        m_summary->setText(PurchaseViewRules::summaryParts(entries.records.first().toObject())
                               .join(QStringLiteral("               ")));
    m_summaryBox->showEntries(entries);
    lookUpDone();
}

QCoro::Task<> purchaseView::fetchreturnreport()
{
    QPointer<purchaseView> self = this;
    const ViewEntries entries =
        co_await fetchViewEntries(PurchaseViewParts::returnRowsPath, RecordKeys::invoiceNo, m_invoice.invoiceNo, kUnitEntriesRefusal);
    if (!self)
        co_return;
    m_returned = entries;
    ViewParts::fillCentred(m_returns, PurchaseViewParts::tableLines(entries.records,
                                                 {RecordKeys::prodCode, RecordKeys::prodName, RecordKeys::unit,
                                                  RecordKeys::rate, RecordKeys::qty, RecordKeys::amt},
                                                 false));
    PurchaseViewParts::alignAmounts(m_returns);
    m_returnsBox->showEntries(entries);
    lookUpDone();
}

void purchaseView::lookUpDone()
{
    if (--m_pending > 0)
        return;
    // The purchases come first: without them there is nothing to total, whatever the returns answered.
    if (!m_purchases.ok()) {
        m_totalsBox->showFailure(m_purchases.failure);
    } else if (m_purchases.records.isEmpty()) {
        m_totals->setText(QStringLiteral("No purchase data available."));
        m_totalsBox->showContent();
    } else if (!m_returned.ok()) {
        m_totalsBox->showFailure(m_returned.failure);
    } else {
        m_totals->setText(PurchaseViewRules::totalLines(m_purchases.records, m_returned.records).join(u'\n'));
        m_totalsBox->showEntries(m_returned);
    }
    Q_EMIT loaded();
}

QString purchaseView::summaryText() const
{
    return m_summaryBox->state() == ViewStateBox::Filled ? m_summary->text() : m_summaryBox->text();
}

QString purchaseView::totalsText() const
{
    return m_totalsBox->state() == ViewStateBox::Filled ? m_totals->text() : m_totalsBox->text();
}
