#include "masters/transport_report.h"

#include "masters/party_form_helpers.h"
#include "platform/icons.h"
#include "shell/my_scaffold.h"
#include "shell/theme.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

TransportReport::TransportReport(QWidget *parent)
    : QWidget(parent)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    auto *title = new QLabel(QStringLiteral("Transport No Report"));
    title->setFont(Theme::displayLarge());
    column->addWidget(title, 0, Qt::AlignHCenter);

    auto *table = new QTableWidget(1, 2);
    table->setHorizontalHeaderLabels({QStringLiteral("Transport No"), QStringLiteral("Action")});
    table->setColumnWidth(0, 300);
    table->setColumnWidth(1, 140);
    table->verticalHeader()->hide();
    table->setItem(0, 0, new QTableWidgetItem(QString()));
    auto *actions = new QWidget;
    auto *row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    auto *edit = iconButton(Icons::edit, QStringLiteral("Edit"));
    edit->setStyleSheet(QStringLiteral("color: green;"));
    auto *remove = iconButton(Icons::remove, QStringLiteral("Delete"));
    remove->setStyleSheet(QStringLiteral("color: red;"));
    row->addWidget(edit);
    row->addWidget(remove);
    table->setCellWidget(0, 1, actions);
    table->setFixedWidth(446);
    column->addWidget(table, 0, Qt::AlignHCenter);
    column->addStretch();
    fillWith(this, new MyScaffold(body, QStringLiteral("transport_entry")));
}
