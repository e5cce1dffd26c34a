#include "sales_orders/sales_order_view.h"

#include "platform/icons.h"
#include "records/customer_record.h"
#include "sales_orders/sales_order_rules.h"
#include "shell/flow_layout.h"
#include "shell/list_helpers.h"
#include "shell/my_scaffold.h"
#include "shell/navigation_actions.h"
#include "shell/record_keys.h"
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

QWidget *orderReadOnlyField(const QString &label, const QString &text, QLineEdit **edit = nullptr)
{
    return ViewParts::readOnlyField(label, text, {.edit = edit});
}

QLabel *orderHeading(const QString &text)
{
    return ViewParts::boldLabel(text, 16);
}

} // namespace

PurchaseView::PurchaseView(SalesOrderParticulars order, QWidget *parent)
    : QWidget(parent)
    , m_order(std::move(order))
{
    createLayout();
    fetchUnitEntries();
    fetchEntries();
}

void PurchaseView::createLayout()
{
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);

    auto *titleRow = new QHBoxLayout;
    auto *title = new QLabel(QStringLiteral(" Sales Order Report "));
    QFont titleFont = title->font();
    titleFont.setPointSize(25);
    titleFont.setBold(true);
    title->setFont(titleFont);
    titleRow->addWidget(Icons::label(Icons::delivery));
    titleRow->addWidget(title);
    titleRow->addStretch();
    const QString date =
        SalesOrderRules::shownDate(Row{{QStringLiteral("date"), m_order.date}}, QStringLiteral("date"), true);
    titleRow->addWidget(ViewParts::numberBox(date, {{QStringLiteral("Order Number"), m_order.orderNo}},
                                             {.fixedWidth = false, .datePoints = 13, .dateName = QStringLiteral("Order Date")})
                            .box);
    outer->addLayout(titleRow);

    outer->addWidget(orderHeading(QStringLiteral(" Customer Details")));
    auto *fields = new QWidget;
    auto *flow = new FlowLayout(fields);
    flow->addWidget(orderReadOnlyField(QStringLiteral("Customer Code"), m_order.custCode));
    flow->addWidget(orderReadOnlyField(QStringLiteral("Customer/Company Name"), m_order.custName));
    const auto looked = [this, flow](const QString &label) {
        QLineEdit *edit = nullptr;
        QWidget *cell = orderReadOnlyField(label, QString(), &edit);
        auto *box = new ViewStateBox(cell);
        // At least as wide as the fields beside it; a long address widens its box when it comes.
        box->setMinimumWidth(230);
        m_customerBoxes.insert(label, box);
        m_customerFields.insert(label, edit);
        flow->addWidget(box);
    };
    looked(customerLabels.at(0));
    looked(customerLabels.at(1));
    looked(customerLabels.at(2));
    looked(customerLabels.at(3));
    flow->addWidget(orderReadOnlyField(QStringLiteral("Delivery Type"), m_order.deliveryType));
    flow->addWidget(orderReadOnlyField(QStringLiteral("Expected Delivery Date"),
                                  SalesOrderRules::shownDate(Row{{QStringLiteral("d"), m_order.deliveryDate}},
                                                             QStringLiteral("d"))));
    outer->addWidget(fields);

    outer->addWidget(orderHeading(QStringLiteral("Product Details")));
    m_items = ViewParts::linesTable({QStringLiteral("S.No"), QStringLiteral("Item Group"), QStringLiteral("Item Name"),
                                     QStringLiteral("Quantity")},
                                    {52, 300, 300, 165});
    m_itemsBox = new ViewStateBox(m_items);
    outer->addWidget(m_itemsBox);

    ViewParts::addBackRow(outer, this);
    outer->addStretch();

    fillWith(this, new MyScaffold(body, QString::fromLatin1(route), this));
}

QCoro::Task<> PurchaseView::fetchUnitEntries()
{
    QPointer<PurchaseView> self = this;
    const ViewEntries entries =
        co_await fetchViewEntries(SalesOrderLookUps::rowsPath, QStringLiteral("orderNo"), m_order.orderNo,
                                  kUnitEntriesRefusal);
    if (!self)
        co_return;
    QList<QStringList> lines;
    for (const QJsonValue &value : entries.records) {
        const Row row = value.toObject();
        // A row stored without its group reads back with an empty one.
        const QString stored = rowText(row, QStringLiteral("itemGroup"));
        const QString group = stored.isEmpty() ? QStringLiteral("N/A") : stored;
        lines << QStringList{QString::number(lines.size() + 1), group, rowText(row, QStringLiteral("itemName")),
                             rowText(row, QStringLiteral("qty"))};
    }
    ViewParts::fillCentred(m_items, lines);
    m_itemsBox->showEntries(entries);
    lookUpDone();
}

QCoro::Task<> PurchaseView::fetchEntries()
{
    QPointer<PurchaseView> self = this;
    const ViewEntries entries =
        co_await fetchViewEntries(SalesOrderLookUps::customerPath, RecordKeys::custCode, m_order.custCode,
                                  kUnitEntriesRefusal);
    if (!self)
        co_return;
    const CustomerRecord customer =
        CustomerRecord::fromRow(entries.records.isEmpty() ? Row() : entries.records.first().toObject());
    const QStringList texts{customer.custMobile, customer.custAddress, customer.pincode, customer.gstin};
    for (int i = 0; i < customerLabels.size(); ++i) {
        ViewParts::showWhole(m_customerFields.value(customerLabels.at(i)), texts.at(i));
        m_customerBoxes.value(customerLabels.at(i))->showEntries(entries);
    }
    lookUpDone();
}

void PurchaseView::lookUpDone()
{
    if (--m_pending == 0)
        Q_EMIT loaded();
}
