#include "masters/item_group_page.h"
#include "masters/settings_entry.h"

#include <QString>
#include <QWidget>

QWidget *createItemScreen(const QString &screenClass)
{
    if (screenClass == QLatin1String("ItemGroupPage"))
        return new ItemGroupPage;
    if (screenClass == QLatin1String("SettingsEntry"))
        return new SettingsEntry;
    return nullptr;
}
