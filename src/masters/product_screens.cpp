#include "masters/product_code_creation.h"

#include <QString>
#include <QWidget>

// The product edit screen is opened only from a row of the product list, with that product: it has no name here.
QWidget *createProductScreen(const QString &screenClass)
{
    if (screenClass == QLatin1String("ProductCodeCreation"))
        return new ProductCodeCreation;
    return nullptr;
}
