#pragma once

#include <QCoroTask>
#include <QDate>
#include <QString>

// What became of a change of a product's name and unit.
enum class ProductUpdate {
    Updated,   // the data server stored it
    NameTaken, // refused: another product has that name (letter case aside)
    NotSaved,  // any other refusal or a lost connection: nothing was changed
};

// Gives the product `prodCode` a new name and unit, stamped with `modifyDate`, and waits for the data server.
// Only its refusal for a name in use is reported as NameTaken; every other failure is NotSaved, so a screen never
// blames the name for a fault of the connection. The reason of a failure is written to the console.
QCoro::Task<ProductUpdate> updateSupplierDetails(QString prodCode, QString prodName, QString unit, QDate modifyDate);
