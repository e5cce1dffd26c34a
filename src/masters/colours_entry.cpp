#include "masters/colours_entry.h"

#include "shell/my_scaffold.h"
#include "shell/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ColoursEntry::ColoursEntry(QWidget *parent)
    : QWidget(parent)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    auto *title = new QLabel(QStringLiteral("Colour Creation"));
    title->setFont(Theme::displayLarge());
    column->addWidget(title, 0, Qt::AlignHCenter);
    column->addWidget(new QLabel(QStringLiteral("Item Colour")));
    auto *colour = new QLineEdit;
    colour->setAccessibleName(QStringLiteral("Item Colour"));
    column->addWidget(colour);
    auto *buttons = new QHBoxLayout;
    const QList<std::pair<QString, QColor>> specs{{QStringLiteral("Submit"), Qt::darkGreen},
                                                  {QStringLiteral("View"), Qt::blue},
                                                  {QStringLiteral("Reset"), Theme::errorRed}};
    for (const auto &[text, colourOfButton] : specs) {
        auto *button = new QPushButton(text);
        Theme::styleRaised(button, colourOfButton);
        buttons->addWidget(button);
    }
    column->addLayout(buttons);
    column->addStretch();
    fillWith(this, new MyScaffold(body, QString::fromLatin1(route)));
}

// Opens by its class name from the route table and the dashboard.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(ColoursEntry)
