#pragma once

#include "kit/list_document.h"

#include <QJsonArray>
#include <QWidget>

// The other-work entries as the other workers report shows them: serial, shift date, period, shift type, person and
// work, 19 rows on the first page and 23 on each later one, always on A4 landscape under the smaller letterhead.
const ListLayout &otherWorkerListLayout();

class OtherWorkerReportPdf : public ListDocument
{
    Q_OBJECT
public:
    explicit OtherWorkerReportPdf(QJsonArray records, QWidget *parent = nullptr)
        : ListDocument(otherWorkerListLayout(), std::move(records), parent)
    {
    }
};
