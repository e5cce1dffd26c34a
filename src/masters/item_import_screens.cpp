#include "masters/csv_file_selecter.h"
#include "masters/item_insert_page.h"

#include <QString>
#include <QWidget>

QWidget *createItemImportScreen(const QString &screenClass)
{
    if (screenClass == QLatin1String("CSVfileSelecter"))
        return new CSVfileSelecter;
    if (screenClass == QLatin1String("ItemInsertPage"))
        return new ItemInsertPage;
    return nullptr;
}
