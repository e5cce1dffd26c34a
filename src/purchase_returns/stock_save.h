#pragma once

#include "kit/multi_row_save.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

// What the purchase return and the raw material issue do with their save once it is checked: send what is not
// stored yet, and tell the outcome. A save that stopped says in the error line what is stored and what is not,
// with the snack bar; a stored one is confirmed in an alert whose "OK" opens a fresh entry.
namespace StockSave {
struct Confirmation
{
    QString title;
    QString text;
    std::function<QWidget *()> freshEntry;
    QString duplicate; // the error line when the data server holds the document already
};
// True when the whole document is stored (and the confirmation is open); false when it stopped or the screen went.
QCoro::Task<bool> send(QPointer<QWidget> screen, MultiRowSave save, std::function<void(const QString &)> showError,
                       Confirmation confirmation);
} // namespace StockSave
