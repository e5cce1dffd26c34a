#include "sales_invoicing/sales_invoice_view.h"

#include "platform/icons.h"
#include "shell/record_keys.h"
#include "records/sales_invoice_line.h"
#include "shell/flow_layout.h"
#include "shell/my_scaffold.h"
#include "shell/report_records.h"
#include "shell/theme.h"
#include "shell/view_state.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

SalesInvoiceParticulars SalesInvoiceParticulars::fromRow(const Row &row)
{
    const SalesInvoiceLine line = SalesInvoiceLine::fromRow(row);
    return {
        .invoiceNo = line.invoiceNo,
        .custName = line.custName,
        .custCode = line.custCode,
        .custAddress = line.custAddress,
        .grandTotal = line.grandTotal,
        .date = line.date,
        .pincode = line.pincode,
        .orderNo = line.shownOrderNo(),
        .transportNo = line.transportNo,
        .custMobile = line.custMobile,
    };
}

namespace {
QLabel *heading(const QString &text)
{
    return ViewParts::boldLabel(text, 18);
}
} // namespace

SalesView::SalesView(SalesInvoiceParticulars invoice, QWidget *parent)
    : QWidget(parent)
    , m_invoice(std::move(invoice))
{
    createLayout();
    fetchUnitEntries();
}

void SalesView::createLayout()
{
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);

    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(Icons::label(Icons::tag, 30));
    titleRow->addWidget(ViewParts::boldLabel(QStringLiteral("Sales Report"), 20));
    titleRow->addStretch();
    auto *numberBox = new QWidget;
    numberBox->setFixedWidth(100);
    auto *numberColumn = new QVBoxLayout(numberBox);
    numberColumn->setContentsMargins(0, 0, 0, 0);
    m_date = new QLabel(ReportRecords::dayCell(Row{{RecordKeys::date, m_invoice.date}}));
    m_date->setAccessibleName(QStringLiteral("Date"));
    numberColumn->addWidget(m_date);
    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    numberColumn->addWidget(divider);
    const auto captionedValue = [numberColumn](const QString &caption, const QString &value) {
        numberColumn->addWidget(ViewParts::boldLabel(caption));
        auto *label = new QLabel(value);
        label->setAccessibleName(caption);
        label->setWordWrap(true);
        numberColumn->addWidget(label);
    };
    captionedValue(QStringLiteral("Invoice No"), m_invoice.invoiceNo);
    captionedValue(QStringLiteral("Order No"), m_invoice.orderNo);
    titleRow->addWidget(numberBox);
    outer->addLayout(titleRow);

    outer->addWidget(heading(QStringLiteral("Customer Details")));
    auto *customer = new QWidget;
    auto *flow = new FlowLayout(customer);
    const QList<std::pair<QString, QString>> fields{
        {QStringLiteral("Customer Code"), m_invoice.custCode},
        {QStringLiteral("Customer Name"), m_invoice.custName},
        {QStringLiteral("Customer Address"), m_invoice.custAddress},
        {QStringLiteral("Customer Pin code"), m_invoice.pincode},
        {QStringLiteral("Customer Mobile"), m_invoice.custMobile},
        {QStringLiteral("Transport No"), m_invoice.transportNo},
    };
    for (const auto &[label, value] : fields)
        flow->addWidget(ViewParts::readOnlyField(label, value, {.width = 180}));
    outer->addWidget(customer);

    outer->addWidget(heading(QStringLiteral("Product Detailss")));
    m_items = ViewParts::linesTable(headings, {70, 200, 200, 90, 90, 90, 90, 90, 90, 90});
    m_items->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_itemsBox = new ViewStateBox(m_items, QStringLiteral("No Data Available"));
    outer->addWidget(m_itemsBox, 1);

    auto *totalRow = new QHBoxLayout;
    totalRow->addStretch();
    totalRow->addWidget(ViewParts::boldLabel(QStringLiteral("Grand Total")));
    totalRow->addWidget(new QLabel(QStringLiteral("₹")));
    // The user may type here; nothing reads it, so nothing typed goes anywhere.
    auto *grandTotal = new QLineEdit(m_invoice.grandTotal);
    grandTotal->setAccessibleName(QStringLiteral("Grand Total"));
    grandTotal->setFixedWidth(130);
    grandTotal->setAlignment(Qt::AlignRight);
    grandTotal->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    totalRow->addWidget(grandTotal);
    outer->addLayout(totalRow);

    ViewParts::addBackRow(outer, this, Theme::raisedButton);

    fillWith(this, new MyScaffold(body, QString::fromLatin1(route), this));
}

QList<QStringList> SalesView::itemLines(const QJsonArray &records)
{
    QList<QStringList> lines;
    for (const QJsonValue &value : records) {
        const Row row = value.toObject();
        QStringList line{QString::number(lines.size() + 1)};
        for (const QString &key : itemKeys)
            line << jsonText(row.value(key));
        lines << line;
    }
    return lines;
}

QString SalesView::dateText() const
{
    return m_date->text();
}

QCoro::Task<> SalesView::fetchUnitEntries()
{
    QPointer<SalesView> self = this;
    m_loaded = false;
    m_itemsBox->showLoading();
    const ViewEntries entries =
        co_await fetchViewEntries(SalesInvoiceLookUps::rowsPath, SalesInvoiceLookUps::invoiceKey, m_invoice.invoiceNo,
                                  kUnitEntriesRefusal);
    if (!self)
        co_return;
    ViewParts::fillCentred(m_items, itemLines(entries.records));
    // The three amounts stand at the right of their cells.
    for (int line = 0; line < m_items->rowCount(); ++line)
        for (int column = 7; column < 10; ++column)
            m_items->item(line, column)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_itemsBox->showEntries(entries);
    m_loaded = true;
    Q_EMIT loaded();
}
