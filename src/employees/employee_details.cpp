/*
 * Turns one employee profile into a fixed, scrollable page. The constructor moves the profile into
 * the widget, has EmployeeSheet::viewSections cut it into sections, and draws each through
 * sectionBox, which sets two label grids from group side by side. The whole page is built once in
 * the constructor, so another employee needs another widget.
 */
#include "employees/employee_details.h"

#include "employees/employee_report.h"
#include "employees/employee_sheet.h"
#include "platform/icons.h"
#include "shell/my_scaffold.h"
#include "shell/navigation_actions.h"
#include "shell/theme.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QLabel *textLabel(const QString &text, bool bold = false)
{
    // Made without a parent: the layout it is added to hands it to the widget that layout belongs
    // to.
    auto *label = new QLabel(text);
    if (bold)
        Theme::setBold(label);
    return label;
}

// One group: the labels, a column of ":" and the values.
QWidget *group(const QList<EmployeeSheet::Line> &lines)
{
    auto *box = new QWidget;
    auto *grid = new QGridLayout(box);
    for (int i = 0; i < lines.size(); ++i) {
        const EmployeeSheet::Line &line = lines.at(i);
        grid->addWidget(textLabel(line.label, true), i, 0);
        // A line without a colon still gets an empty label, so each row fills all three columns.
        grid->addWidget(textLabel(line.colon ? QStringLiteral(":") : QString()), i, 1);
        QLabel *value = textLabel(line.value);
        // The value is named after its line's label, so a screen reader can tell which detail a
        // bare text belongs to.
        value->setAccessibleName(line.label);
        grid->addWidget(value, i, 2);
    }
    return box;
}

QFrame *sectionBox(const EmployeeSheet::Section &section)
{
    auto *box = new QFrame;
    box->setFrameShape(QFrame::StyledPanel);
    box->setFixedWidth(800);
    auto *column = new QVBoxLayout(box);
    auto *heading = new QLabel(section.heading);
    QFont font = heading->font();
    font.setPointSize(15);
    font.setBold(true);
    heading->setFont(font);
    column->addWidget(heading);
    auto *groups = new QHBoxLayout;
    // Top alignment keeps the first lines of both groups level when one group has fewer lines than
    // the other.
    groups->addWidget(group(section.left), 0, Qt::AlignTop);
    groups->addWidget(group(section.right), 0, Qt::AlignTop);
    column->addLayout(groups);
    return box;
}

} // namespace

EmployeeDetails::EmployeeDetails(EmployeeProfile profile, QWidget *parent)
    : QWidget(parent)
    , m_profile(std::move(profile))
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setAlignment(Qt::AlignHCenter);

    auto *titleBox = new QFrame;
    titleBox->setFrameShape(QFrame::StyledPanel);
    titleBox->setFixedWidth(800);
    auto *title = new QHBoxLayout(titleBox);
    title->addWidget(Icons::label(Icons::employee));
    auto *heading = new QLabel(QStringLiteral("Employee Reports"));
    QFont font = Theme::displayLarge();
    font.setPointSize(22);
    heading->setFont(font);
    title->addWidget(heading);
    title->addStretch();
    column->addWidget(titleBox);
    // Reads m_profile, not the parameter: profile was moved from in the initialiser list and no
    // longer holds the data.
    for (const EmployeeSheet::Section &section : EmployeeSheet::viewSections(m_profile))
        column->addWidget(sectionBox(section));

    auto *back = new QPushButton(QStringLiteral("BACK"));
    Theme::styleRaised(back, Qt::darkGreen);
    connect(back, &QPushButton::clicked, this, [this]() { openFresh<EmployeeReport>(this); });
    column->addWidget(back, 0, Qt::AlignHCenter);
    // Takes up the spare height, so a short page keeps its boxes together at the top.
    column->addStretch();

    auto *scroll = new QScrollArea;
    // Lets the content follow the viewport's width; otherwise it would keep its own size and the
    // centred boxes would not sit in the middle of a wide window.
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
}
