#include "sales_orders/pending_order_view.h"

#include "platform/icons.h"
#include "sales_orders/sales_order_rules.h"
#include "shell/flow_layout.h"
#include "shell/list_helpers.h"
#include "shell/my_scaffold.h"
#include "shell/navigation_actions.h"
#include "shell/theme.h"
#include "shell/view_state.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

namespace {

using ViewParts::boldLabel;

QWidget *pendingReadOnlyField(const QString &label, const QString &text, const QString &prefix = {})
{
    return ViewParts::readOnlyField(label, text, {.width = 200, .prefix = prefix});
}

} // namespace

PendingSaleView::PendingSaleView(PendingOrderParticulars order, QWidget *parent)
    : QWidget(parent)
    , m_order(std::move(order))
{
    createLayout();
    fetchUnitEntries();
}

void PendingSaleView::createLayout()
{
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);

    auto *header = new QHBoxLayout;
    header->addWidget(Icons::label(Icons::cart));
    header->addWidget(boldLabel(QStringLiteral("Pending sale Report"), 20));
    header->addStretch();
    auto *numbers = new QWidget;
    numbers->setMinimumWidth(95);
    auto *column = new QVBoxLayout(numbers);
    auto *date = boldLabel(SalesOrderRules::shownDate(Row{{QStringLiteral("date"), m_order.date}},
                                                      QStringLiteral("date"), true),
                           13);
    date->setAccessibleName(QStringLiteral("Date"));
    column->addWidget(date);
    const auto divider = [column] {
        auto *line = new QFrame;
        line->setFrameShape(QFrame::HLine);
        column->addWidget(line);
    };
    divider();
    column->addWidget(boldLabel(QStringLiteral("Pending Order Number")));
    auto *pending = new QLabel(m_order.pendingOrderNo);
    pending->setAccessibleName(QStringLiteral("Pending Order Number"));
    column->addWidget(pending);
    divider();
    column->addWidget(boldLabel(QStringLiteral("Order Number")));
    auto *orderNo = new QLabel(m_order.orderNo);
    orderNo->setAccessibleName(QStringLiteral("Order Number"));
    column->addWidget(orderNo);
    header->addWidget(numbers);
    outer->addLayout(header);

    outer->addWidget(boldLabel(QStringLiteral("Customer Details"), 17));
    auto *fields = new QWidget;
    auto *flow = new FlowLayout(fields);
    flow->addWidget(pendingReadOnlyField(QStringLiteral("Customer Code"), m_order.custCode));
    flow->addWidget(pendingReadOnlyField(QStringLiteral("Customer Name"), m_order.custName));
    flow->addWidget(pendingReadOnlyField(QStringLiteral("Customer Address"), m_order.custAddress));
    flow->addWidget(pendingReadOnlyField(QStringLiteral("Customer Mobile"), m_order.custMobile, QStringLiteral("+91")));
    flow->addWidget(pendingReadOnlyField(QStringLiteral("Delivery Type"), m_order.deliveryType));
    outer->addWidget(fields);

    outer->addWidget(boldLabel(QStringLiteral("Product Details"), 17));
    m_items = ViewParts::linesTable({QStringLiteral("S.No"), QStringLiteral("Item Group"), QStringLiteral("Item Name"),
                                     QStringLiteral("Quantity")},
                                    {200, 200, 200, 150}, QColor(0xE3, 0xF2, 0xFD), 150);
    m_itemsBox = new ViewStateBox(m_items);
    // The lines take the room the page leaves, so BACK stays in view at the window's smallest size.
    outer->addWidget(m_itemsBox, 1);
    outer->addSpacing(20);
    m_status = new ViewStateBox(nullptr, QStringLiteral("No data available."));
    m_status->setAccessibleName(QStringLiteral("Item status"));
    outer->addWidget(m_status);

    ViewParts::addBackRow(outer, this);

    fillWith(this, new MyScaffold(body, QString::fromLatin1(route), this));
}

QCoro::Task<> PendingSaleView::fetchUnitEntries()
{
    QPointer<PendingSaleView> self = this;
    const ViewEntries entries =
        co_await fetchViewEntries(itemsPath, QStringLiteral("pendingOrderNo"), m_order.pendingOrderNo,
                                  kUnitEntriesRefusal);
    if (!self)
        co_return;
    QList<QStringList> lines;
    for (const QJsonValue &value : entries.records) {
        const Row row = value.toObject();
        lines << QStringList{QString::number(lines.size() + 1), rowText(row, QStringLiteral("itemGroup")),
                             rowText(row, QStringLiteral("itemName")), rowText(row, QStringLiteral("qty"))};
    }
    ViewParts::fillCentred(m_items, lines);
    m_itemsBox->showEntries(entries);
    m_status->showEntries(entries);
    m_loaded = true;
    Q_EMIT loaded();
}
