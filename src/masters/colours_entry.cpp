#include "masters/colours_entry.h"

#include "kit/entry_form.h"
#include "shell/my_scaffold.h"
#include "shell/theme.h"

#include <QLabel>
#include <QVBoxLayout>

ColoursEntry::ColoursEntry(QWidget *parent)
    : QWidget(parent)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    auto *title = new QLabel(QStringLiteral("Colour Creation"));
    title->setFont(Theme::displayLarge());
    column->addWidget(title, 0, Qt::AlignHCenter);
    // The buttons are connected to nothing yet: colours are not stored anywhere.
    column->addWidget(new EntryForm({{.label = QStringLiteral("Item Colour")}},
                                    {.buttons = {{QStringLiteral("Submit"), Qt::darkGreen},
                                                 {QStringLiteral("View"), Qt::blue},
                                                 {QStringLiteral("Reset"), Theme::errorRed}}}));
    column->addStretch();
    fillWith(this, new MyScaffold(body, QString::fromLatin1(route), this));
}

// Opens by its class name from the route table and the dashboard.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(ColoursEntry)
