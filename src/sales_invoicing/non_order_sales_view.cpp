#include "sales_invoicing/non_order_sales_view.h"

#include "platform/formatting.h"
#include "platform/icons.h"
#include "sales_invoicing/non_sales_generate_pdf.h"
#include "shell/my_scaffold.h"
#include "shell/navigation_actions.h"
#include "shell/theme.h"
#include "platform/field_width.h"
#include "shell/view_state.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

namespace {
QLineEdit *billReadOnlyField(const QString &label, const QString &value)
{
    auto *field = new QLineEdit(value);
    field->setAccessibleName(label);
    field->setReadOnly(true);
    // A long name or address is shown whole.
    field->setFixedWidth(std::max(180, FieldWidth::showing(field, value)));
    return field;
}

using ViewParts::captioned;

QLabel *billHeading(const QString &text)
{
    auto *label = new QLabel(text);
    label->setFont(Theme::displayMedium());
    return label;
}
} // namespace

NonOrderSalesView::NonOrderSalesView(QString invoiceNo, QString custName, QString custAddress, QString grandTotal,
                                     QString date, std::optional<qint64> custMobile, QWidget *parent)
    : QWidget(parent)
    , m_invoiceNo(std::move(invoiceNo))
{
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);

    auto *top = new QHBoxLayout;
    top->addWidget(Icons::label(Icons::tag, 30));
    auto *titleLabel = new QLabel(title);
    titleLabel->setFont(Theme::displayLarge());
    top->addWidget(titleLabel);
    top->addStretch();
    auto *numberBox = new QWidget;
    numberBox->setFixedWidth(100);
    auto *numberColumn = new QVBoxLayout(numberBox);
    numberColumn->setContentsMargins(0, 0, 0, 0);
    const std::optional<QDateTime> saleDate = Formatting::parseIsoDateTime(date);
    m_date = new QLabel(saleDate ? saleDate->toLocalTime().toString(QStringLiteral("dd-MM-yyyy")) : QString());
    m_date->setAccessibleName(QStringLiteral("Date"));
    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    auto *numberCaption = new QLabel(QStringLiteral("Invoice No"));
    QFont bold = numberCaption->font();
    bold.setBold(true);
    numberCaption->setFont(bold);
    auto *number = new QLabel(m_invoiceNo);
    number->setAccessibleName(QStringLiteral("Invoice No"));
    numberColumn->addWidget(m_date);
    numberColumn->addWidget(divider);
    numberColumn->addWidget(numberCaption);
    numberColumn->addWidget(number);
    top->addWidget(numberBox);
    outer->addLayout(top);

    outer->addWidget(billHeading(QStringLiteral("Customer Details")));
    auto *customers = new QHBoxLayout;
    const QString mobile = custMobile ? QString::number(*custMobile) : QString();
    customers->addWidget(captioned(QStringLiteral("Customer Name"),
                                   billReadOnlyField(QStringLiteral("Customer Name"), custName)));
    customers->addWidget(captioned(QStringLiteral("Customer Mobile"),
                                   billReadOnlyField(QStringLiteral("Customer Mobile"), mobile)));
    customers->addWidget(captioned(QStringLiteral("Customer Address"),
                                   billReadOnlyField(QStringLiteral("Customer Address"), custAddress)));
    customers->addStretch();
    outer->addLayout(customers);

    outer->addWidget(billHeading(QStringLiteral("Product Details")));
    m_area = new QStackedWidget;
    auto *busy = new QProgressBar;
    busy->setRange(0, 0);
    busy->setAccessibleName(QStringLiteral("Loading"));
    m_busy = busy;
    m_status = new QLabel;
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setWordWrap(true);
    m_table = ViewParts::linesTable(headings, {70, 200, 200, 90, 90}, QColor(0xD6, 0xEB, 0xFF), 0);
    m_area->addWidget(m_busy);
    m_area->addWidget(m_status);
    m_area->addWidget(m_table);
    outer->addWidget(m_area, 1);

    auto *totalRow = new QHBoxLayout;
    totalRow->addStretch();
    auto *totalCaption = new QLabel(QStringLiteral("Grand Total"));
    totalCaption->setFont(bold);
    totalRow->addWidget(totalCaption);
    totalRow->addWidget(new QLabel(QStringLiteral("₹")));
    m_grandTotal = new QLineEdit(grandTotal);
    m_grandTotal->setAccessibleName(QStringLiteral("Grand Total"));
    m_grandTotal->setFixedWidth(130);
    m_grandTotal->setAlignment(Qt::AlignRight);
    totalRow->addWidget(m_grandTotal);
    outer->addLayout(totalRow);

    ViewParts::addBackRow(outer, this, QColor(0x2E, 0x7D, 0x32));

    // No menu entry carries this route: none is marked.
    fillWith(this, new MyScaffold(body, QStringLiteral("dcview"), this));
    fetchUnitEntries();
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
    return m_date->text();
}

bool NonOrderSalesView::isLoading() const
{
    return m_area->currentWidget() == m_busy;
}

QString NonOrderSalesView::statusText() const
{
    return m_area->currentWidget() == m_status ? m_status->text() : QString();
}

QCoro::Task<> NonOrderSalesView::fetchUnitEntries()
{
    QPointer<NonOrderSalesView> self = this;
    m_area->setCurrentWidget(m_busy);
    QList<Row> rows;
    QString failure;
    try {
        rows = co_await NonSalesGeneratePDF::fetchUnitEntries(m_invoiceNo);
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!self)
        co_return;
    if (!failure.isEmpty()) {
        m_status->setText(QStringLiteral("Error: ") + failure);
        m_area->setCurrentWidget(m_status);
    } else if (rows.isEmpty()) {
        m_status->setText(QStringLiteral("No Data Available"));
        QFont font = Theme::displayMedium();
        m_status->setFont(font);
        m_area->setCurrentWidget(m_status);
    } else {
        m_table->setRowCount(int(rows.size()));
        const QStringList keys{QStringLiteral("prodName"), QStringLiteral("qty"), QStringLiteral("rate"),
                               QStringLiteral("total")};
        for (int line = 0; line < rows.size(); ++line) {
            auto *serial = new QTableWidgetItem(QString::number(line + 1));
            serial->setTextAlignment(Qt::AlignCenter);
            m_table->setItem(line, 0, serial);
            for (int key = 0; key < keys.size(); ++key) {
                auto *item = new QTableWidgetItem(cellText(rows.at(line).value(keys.at(key))));
                item->setTextAlignment(key == 3 ? (Qt::AlignRight | Qt::AlignVCenter) : Qt::AlignCenter);
                m_table->setItem(line, key + 1, item);
            }
        }
        m_area->setCurrentWidget(m_table);
    }
    Q_EMIT loaded();
}
