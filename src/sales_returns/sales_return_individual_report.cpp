#include "sales_returns/sales_return_individual_report.h"

#include "platform/field_width.h"
#include "platform/formatting.h"
#include "platform/icons.h"
#include "shell/flow_layout.h"
#include "shell/list_helpers.h"
#include "shell/my_scaffold.h"
#include "shell/record_keys.h"
#include "shell/report_records.h"
#include "shell/theme.h"
#include "shell/view_state.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {
constexpr int customerFieldWidth = 160;
// A customer value read after the page was laid out, shown whole as the view's fields show theirs.
void showWhole(QLineEdit *field, const QString &text)
{
    ViewParts::showWhole(field, text, customerFieldWidth);
}
} // namespace

SalesReturnIndividualReport::SalesReturnIndividualReport(SalesReturnLine line, QWidget *parent)
    : QWidget(parent)
    , m_line(std::move(line))
{
    createLayout();
    fetchUnitEntries();
}

QList<QStringList> SalesReturnIndividualReport::itemLines(const QJsonArray &rows)
{
    QList<QStringList> lines;
    for (const QJsonValue &value : rows) {
        const QJsonObject row = value.toObject();
        QStringList line{QString::number(lines.size() + 1)};
        for (const QString &key : {RecordKeys::itemGroup, RecordKeys::itemName, RecordKeys::qty, RecordKeys::rate,
                                   RecordKeys::amt, RecordKeys::amtGST, RecordKeys::total})
            line << (row.contains(key) ? jsonText(row.value(key)) : QStringLiteral("null"));
        lines << line;
    }
    return lines;
}

QString SalesReturnIndividualReport::grandTotalLine(LineArithmetic::Paise sales, LineArithmetic::Paise returned)
{
    return QStringLiteral("Grand Total: ") + LineArithmetic::amountText(sales - returned);
}

void SalesReturnIndividualReport::createLayout()
{
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);

    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(Icons::label(Icons::tag, 30));
    titleRow->addWidget(ViewParts::boldLabel(QStringLiteral("Sales Return Report"), 20));
    titleRow->addStretch();
    const ViewParts::NumberBox number = ViewParts::numberBox(ReportRecords::dayCell(Row{{RecordKeys::date, m_line.date}}),
                                                             {{QStringLiteral("Sales Return No"), m_line.salRetNo}});
    titleRow->addWidget(number.box);
    outer->addLayout(titleRow);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(ViewParts::boldLabel(QStringLiteral("Customer Details"), 18));
    auto *customer = new QWidget;
    auto *flow = new FlowLayout(customer);
    flow->addWidget(ViewParts::readOnlyField(QStringLiteral("Customer Code"), m_line.custCode, {.width = customerFieldWidth}));
    flow->addWidget(ViewParts::readOnlyField(QStringLiteral("Customer Name"), m_line.custName, {.width = customerFieldWidth}));
    flow->addWidget(ViewParts::readOnlyField(QStringLiteral("Customer Address"), {}, {.width = customerFieldWidth, .edit = &m_address}));
    flow->addWidget(ViewParts::readOnlyField(QStringLiteral("Customer Pincode"), {}, {.width = customerFieldWidth, .edit = &m_pincode}));
    flow->addWidget(ViewParts::readOnlyField(QStringLiteral("Customer Mobile"), {}, {.width = customerFieldWidth, .edit = &m_mobile}));
    column->addWidget(customer);

    const QList<int> widths{70, 200, 200, 120, 120, 120, 120, 120};
    const auto totalRow = [column](QLabel *&label, const QString &name) {
        auto *row = new QHBoxLayout;
        row->addStretch();
        label = ViewParts::boldLabel(QString());
        label->setAccessibleName(name);
        row->addWidget(label);
        column->addLayout(row);
    };
    column->addWidget(ViewParts::boldLabel(QStringLiteral("Product Details"), 18));
    // Both tables and the totals under them stay above the fold; more lines scroll inside a table.
    const QColor headingColour(0xE3, 0xF2, 0xFD);
    constexpr int tableHeight = 90;
    m_sold = ViewParts::linesTable(soldHeadings, widths, headingColour, tableHeight);
    m_sold->setAccessibleName(QStringLiteral("Product Details"));
    m_sold->setMaximumHeight(tableHeight);
    column->addWidget(m_sold);
    totalRow(m_salesTotal, QStringLiteral("Sales Total"));
    column->addWidget(ViewParts::boldLabel(QStringLiteral("Return Product Details"), 18));
    m_returned = ViewParts::linesTable(returnedHeadings, widths, headingColour, tableHeight);
    m_returned->setAccessibleName(QStringLiteral("Return Product Details"));
    m_returned->setMaximumHeight(tableHeight);
    column->addWidget(m_returned);
    totalRow(m_returnTotal, QStringLiteral("Return Total"));
    totalRow(m_grandTotal, QStringLiteral("Grand Total"));

    m_state = new ViewStateBox(content);
    outer->addWidget(m_state, 1);
    ViewParts::addBackRow(outer, this, Theme::raisedButton);

    fillWith(this, new MyScaffold(body, QString::fromLatin1(route), this));
}

QString SalesReturnIndividualReport::stateText() const
{
    return m_state->text();
}

QString SalesReturnIndividualReport::salesTotalText() const
{
    return m_salesTotal->text();
}

QString SalesReturnIndividualReport::returnTotalText() const
{
    return m_returnTotal->text();
}

QString SalesReturnIndividualReport::grandTotalText() const
{
    return m_grandTotal->text();
}

QCoro::Task<> SalesReturnIndividualReport::fetchUnitEntries()
{
    QPointer<SalesReturnIndividualReport> self = this;
    m_state->showLoading();
    const SalesReturnLoad::Loaded read = co_await SalesReturnLoad::load(m_line.salRetNo, std::nullopt);
    if (!self)
        co_return;
    if (!read.ok()) {
        m_state->showFailure(read.failure);
    } else if (read.sold.isEmpty()) {
        // An invoice without items leaves the header alone on the page.
        m_state->showEntries(ViewEntries{});
    } else {
        showWhole(m_address, jsonText(read.customer.value(RecordKeys::custAddress)));
        showWhole(m_pincode, jsonText(read.customer.value(RecordKeys::pincode)));
        showWhole(m_mobile, read.customer.contains(RecordKeys::custMobile)
                                ? jsonText(read.customer.value(RecordKeys::custMobile))
                                : QStringLiteral("null"));
        ViewParts::fillCentred(m_sold, itemLines(read.sold));
        ViewParts::fillCentred(m_returned, itemLines(read.returned));
        for (QTableWidget *table : {m_sold, m_returned}) {
            for (int line = 0; line < table->rowCount(); ++line)
                for (int cell = 5; cell < 8; ++cell)
                    table->item(line, cell)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        m_salesTotal->setText(QStringLiteral("Total    ")
                              + Formatting::shortestDouble(LineArithmetic::rupeesOf(read.salesTotal)));
        m_returnTotal->setText(QStringLiteral("Total  ")
                               + Formatting::shortestDouble(LineArithmetic::rupeesOf(read.returnTotal)));
        m_grandTotal->setText(grandTotalLine(read.salesTotal, read.returnTotal));
        m_state->showContent();
    }
    m_loaded = true;
    Q_EMIT loaded();
}
