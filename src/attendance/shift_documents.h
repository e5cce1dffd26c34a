#pragma once

#include "kit/list_document.h"

#include <QJsonArray>
#include <QWidget>

// The shift weeks as the shift report shows them: serial, code, name, the week's days, the shift type and the
// substitute, 18 rows on the first page and 21 on each later one, the letterhead on the first page only.
const ListLayout &shiftListLayout();
// The punches as the punch report shows them: serial, code, the day and the time of the punch, 18 rows on the
// first page and 22 on each later one.
const ListLayout &punchListLayout();

class ShiftOverallReport : public ListDocument
{
    Q_OBJECT
public:
    explicit ShiftOverallReport(QJsonArray records, QWidget *parent = nullptr)
        : ListDocument(shiftListLayout(), std::move(records), parent)
    {
    }
};

class PunchPdf : public ListDocument
{
    Q_OBJECT
public:
    explicit PunchPdf(QJsonArray records, QWidget *parent = nullptr)
        : ListDocument(punchListLayout(), std::move(records), parent)
    {
    }
};
