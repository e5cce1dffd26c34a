#include "employees/finger_print.h"

#include "employees/payment_rules.h"
#include "platform/console.h"
#include "platform/icons.h"
#include "platform/paginated_data_table.h"
#include "platform/table_source.h"
#include "kit/entry_form.h"
#include "shell/my_scaffold.h"
#include "shell/navigation_actions.h"
#include "kit/record_table_model.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QLabel *titleLabel(const QString &text)
{
    auto *title = new QLabel(text);
    QFont font = title->font();
    font.setPointSize(20);
    font.setBold(true);
    title->setFont(font);
    return title;
}

} // namespace

FingerPrint::FingerPrint(QWidget *parent)
    : QWidget(parent)
{
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);
    outer->addWidget(titleLabel(QStringLiteral("Finger Print Device")));
    m_form = new EntryForm(
        {
            {.label = PaymentRules::fpIdLabel,
             .check = PaymentRules::checkOf(&PaymentRules::deviceMessage, PaymentRules::fpIdLabel)},
            {.label = PaymentRules::deviceNameLabel,
             .check = PaymentRules::checkOf(&PaymentRules::deviceMessage, PaymentRules::deviceNameLabel)},
            {.label = PaymentRules::ipLabel,
             .check = PaymentRules::checkOf(&PaymentRules::deviceMessage, PaymentRules::ipLabel)},
        },
        {.buttons = PaymentRules::submitResetCancel(),
         .fieldWidth = 220});
    outer->addWidget(m_form);
    outer->addStretch();
    connect(m_form->button(QStringLiteral("Submit")), &QPushButton::clicked, m_form, &EntryForm::runChecks);
    connect(m_form->button(QStringLiteral("Reset")), &QPushButton::clicked, m_form, &EntryForm::reset);
    connect(m_form->button(QStringLiteral("Cancel")), &QPushButton::clicked, this, [this]() {
        console(QStringLiteral("Form cancelled!"));
        openHome(this);
    });
    fillWith(this, new MyScaffold(body, QString::fromLatin1(route), this));
}

FPDeviceReport::FPDeviceReport(QWidget *parent)
    : QWidget(parent)
{
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);
    outer->addWidget(titleLabel(QStringLiteral("FingerPrint Report")));
    auto *name = new QLineEdit;
    name->setPlaceholderText(QStringLiteral("Fp Device Name"));
    name->setAccessibleName(QStringLiteral("Fp Device Name"));
    name->setFixedWidth(200);
    outer->addWidget(name);
    // One empty row, its four cells blank, whose edit and delete do nothing yet.
    auto *model = new RecordTableModel(
        {
            RecordColumn::key(QStringLiteral("S. No"), QStringLiteral("sNo")),
            RecordColumn::key(QStringLiteral("FP Id"), QStringLiteral("fpId")),
            RecordColumn::key(QStringLiteral("FP Device Name"), QStringLiteral("fpDeviceName")),
            RecordColumn::key(QStringLiteral("IP Address"), QStringLiteral("ipAddress")),
            RecordColumn::actionsColumn(QStringLiteral("Action"),
                                        {CellAction{Icons::edit, QStringLiteral("Edit"), Qt::darkGreen},
                                         CellAction{Icons::remove, QStringLiteral("Delete"), Qt::red}}),
        },
        this);
    model->setRecords(QList<Row>{Row{}});
    m_table = new PaginatedDataTable;
    m_table->setSource(model);
    outer->addWidget(m_table, 1);
    fillWith(this, new MyScaffold(body, QString::fromLatin1(route), this));
}

// Open by their class names from the route table.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(FingerPrint)
CONEDESK_REGISTER_SCREEN(FPDeviceReport)
