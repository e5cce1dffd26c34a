#pragma once

#include "support/screen_fixture.h"
#include "support/ui_helpers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStringList>

#include <memory>

// What the product screen tests share: the screen fixture and the two product fields a user sets.
struct ProductScreenFixture : ScreenFixture
{
    static void chooseUnit(QWidget *screen, const QString &unit)
    {
        auto *combo = ui::field<QComboBox>(screen, QStringLiteral("Product Unit"));
        const int index = combo->findText(unit);
        combo->setCurrentIndex(index);
        Q_EMIT combo->activated(index);
    }
    static QString nameShown(QWidget *screen)
    {
        return ui::field<QLineEdit>(screen, QStringLiteral("Product Name"))->text();
    }
};
