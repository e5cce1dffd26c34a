#include "kit/form_buttons.h"

#include "shell/theme.h"

#include <QHBoxLayout>
#include <QPushButton>

FormButtons formButtonRow(const QString &mainText, bool withCancel)
{
    FormButtons buttons;
    buttons.row = new QHBoxLayout;
    buttons.main = new QPushButton(mainText);
    Theme::styleRaised(buttons.main, Qt::darkGreen);
    buttons.reset = new QPushButton(QStringLiteral("RESET"));
    Theme::styleRaised(buttons.reset, Qt::blue);
    buttons.row->addStretch();
    buttons.row->addWidget(buttons.main);
    buttons.row->addWidget(buttons.reset);
    if (withCancel) {
        buttons.cancel = new QPushButton(QStringLiteral("CANCEL"));
        Theme::styleRaised(buttons.cancel, Theme::errorRed);
        buttons.row->addWidget(buttons.cancel);
    }
    buttons.row->addStretch();
    return buttons;
}

UpdateButtons updateButtonRow(const QColor &backColour)
{
    UpdateButtons buttons;
    buttons.row = new QHBoxLayout;
    buttons.update = new QPushButton(QStringLiteral("UPDATE"));
    Theme::styleRaised(buttons.update, Qt::darkGreen);
    buttons.back = new QPushButton(QStringLiteral("BACK"));
    Theme::styleRaised(buttons.back, backColour.isValid() ? backColour : Theme::errorRed);
    buttons.row->addStretch();
    buttons.row->addWidget(buttons.update);
    buttons.row->addWidget(buttons.back);
    buttons.row->addStretch();
    return buttons;
}
