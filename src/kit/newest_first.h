#pragma once

#include "kit/list_helpers.h"

#include <QList>
#include <QString>

// The rows newest first by the date-time under `dateKey`; a row whose date cannot be read keeps its place, the
// dated rows taking the other places in their order.
QList<Row> newestFirstInPlace(const QList<Row> &rows, const QString &dateKey);
