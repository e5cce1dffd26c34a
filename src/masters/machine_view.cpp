#include "masters/machine_view.h"

#include "masters/machine_table.h"
#include "masters/party_form_helpers.h"
#include "platform/date_picker_field.h"
#include "platform/formatting.h"
#include "shell/my_scaffold.h"
#include "shell/navigation_actions.h"
#include "shell/theme.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

MachineView::MachineView(MachineDetails details, QWidget *parent)
    : QWidget(parent)
    , m_details(std::move(details))
{
    createLayout();
}

QString MachineView::shownDate(const std::optional<QString> &stored)
{
    if (!stored)
        return {};
    const auto date = Formatting::parseIsoDateTime(*stored);
    return date ? Formatting::displayDate(date->toLocalTime()) : *stored;
}

void MachineView::createLayout()
{
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);
    outer->addLayout(machineScreenHeader(QStringLiteral("Machine Report"), {}));

    auto *panel = new QFrame;
    panel->setFrameShape(QFrame::StyledPanel);
    auto *column = new QVBoxLayout(panel);
    auto *heading = new QLabel(QStringLiteral("Machine Details"));
    heading->setFont(Theme::bodyLarge());
    column->addWidget(heading);

    const auto readOnly = [](const std::optional<QString> &value) {
        auto *edit = new QLineEdit(value.value_or(QString()));
        edit->setReadOnly(true);
        return edit;
    };
    const QDate today = QDate::currentDate();
    m_purchaseDate = new DatePickerField(QStringLiteral("Date of purchase"));
    m_purchaseDate->setRange(QDate(1900, 1, 1), today);
    m_purchaseDate->setInitialDate(today);
    m_purchaseDate->setText(shownDate(m_details.purchaseDate));
    m_warrantyDate = new DatePickerField(QStringLiteral("Warranty Date"));
    m_warrantyDate->setRange(today, QDate(2100, 1, 1));
    m_warrantyDate->setInitialDate(today);
    m_warrantyDate->setText(shownDate(m_details.warrantyDate));
    // The field shows the stored date again when its chosen day is cleared.
    for (auto [field, stored] : {std::pair{m_purchaseDate, m_details.purchaseDate},
                                 std::pair{m_warrantyDate, m_details.warrantyDate}}) {
        connect(field, &DatePickerField::dateChanged, this, [field, stored](const QDate &day) {
            if (!day.isValid())
                field->setText(shownDate(stored));
        });
    }
    auto *mobile = readOnly(QString::number(m_details.machineSupMobile));

    const QList<std::pair<QString, QLineEdit *>> fields{
        {QStringLiteral("Machine Name"), readOnly(m_details.machineName)},
        {QStringLiteral("Machine Model"), readOnly(m_details.machineModel)},
        {QStringLiteral("Machine Serial Number"), readOnly(m_details.machineS_No)},
        {QStringLiteral("Machine Supplier Name"), readOnly(m_details.machineSupName)},
        {QStringLiteral("Machine Supplier Mobile"), mobile},
        {QStringLiteral("Purchase Rate"), readOnly(m_details.purchaseRate)},
        {QStringLiteral("Date of purchase"), m_purchaseDate},
        {QStringLiteral("Warranty Date"), m_warrantyDate},
    };
    auto *grid = new QGridLayout;
    for (int i = 0; i < fields.size(); ++i) {
        const auto &[label, edit] = fields[i];
        edit->setAccessibleName(label);
        edit->setFixedWidth(220);
        QWidget *shown = edit == mobile ? withMobilePrefix(mobile) : edit;
        grid->addWidget(labelledField(label, shown).cell, i / 4, i % 4);
    }
    column->addLayout(grid);
    outer->addWidget(panel);

    auto *back = new QPushButton(QStringLiteral("BACK"));
    Theme::styleRaised(back);
    connect(back, &QPushButton::clicked, this, [this]() { closeRoute(this); });
    outer->addWidget(back, 0, Qt::AlignHCenter);
    outer->addStretch();
    fillWith(this, new MyScaffold(body, QString(), this));
}
