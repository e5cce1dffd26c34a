#include "sales_orders/order_report_screen.h"

#include "platform/column_fit.h"
#include "platform/date_picker_field.h"
#include "kit/flow_layout.h"
#include "shell/my_scaffold.h"
#include "shell/theme.h"
#include "kit/view_state.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
using ViewParts::captioned;
} // namespace

OrderReport::OrderReport(QWidget *parent)
    : QWidget(parent)
{
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);
    auto *title = new QLabel(QStringLiteral("Order Report"));
    title->setFont(Theme::displayLarge());
    outer->addSpacing(12);
    outer->addWidget(title);
    outer->addSpacing(12);

    auto *controls = new QWidget;
    auto *flow = new FlowLayout(controls);
    auto *search = new QLineEdit;
    search->setAccessibleName(QStringLiteral("Search.."));
    flow->addWidget(captioned(QStringLiteral("Search.."), search));
    m_from = new DatePickerField(QStringLiteral("From Date"));
    m_to = new DatePickerField(QStringLiteral("To Date"));
    for (DatePickerField *field : {m_from, m_to}) {
        field->setRange(QDate(2000, 1, 1), QDate(2100, 1, 1));
        // The date part of the date-time's standard text form.
        field->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        connect(field, &DatePickerField::dateChanged, this, [this](const QDate &date) {
            if (date.isValid())
                choose(date);
        });
    }
    flow->addWidget(captioned(QStringLiteral("From Date"), m_from));
    flow->addWidget(captioned(QStringLiteral("To Date"), m_to));
    auto *generate = new QPushButton(QStringLiteral("Genarate"));
    Theme::styleRaised(generate);
    flow->addWidget(generate);
    outer->addWidget(controls);

    const QStringList headings{QStringLiteral("S.no"),          QStringLiteral("Date"),
                               QStringLiteral("Order Number"),  QStringLiteral("Customer Name"),
                               QStringLiteral("Mobile Number"), QStringLiteral("Total Quantity"),
                               QStringLiteral("Sub Total"),     QStringLiteral("Tax Value"),
                               QStringLiteral("Discount%"),     QStringLiteral("Grant Total"),
                               QStringLiteral("Action")};
    m_table = new QTableWidget(1, int(headings.size()));
    m_table->setHorizontalHeaderLabels(headings);
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int column = 0; column < int(headings.size()); ++column)
        m_table->setItem(0, column, new QTableWidgetItem);
    TableColumnFitter::attach(m_table, {90, 130, 100, 140, 140, 140, 140, 100, 90, 140, 140}, false);
    m_table->setMinimumHeight(120);
    outer->addWidget(m_table);
    outer->addStretch();

    choose(m_chosen.date());
    fillWith(this, new MyScaffold(body, QString::fromLatin1(route), this));
}

void OrderReport::choose(const QDate &date)
{
    m_chosen = QDateTime(date, m_chosen.time());
    // Both fields show the one chosen date, whichever was picked.
    for (DatePickerField *field : {m_from, m_to}) {
        const QSignalBlocker blocker(field);
        field->setDate(date);
        field->setInitialDate(date);
    }
}

// Opens by its class name from the route table.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(OrderReport)
