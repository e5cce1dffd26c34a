#pragma once

#include "kit/list_document.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// The printed lists of the purchase returns and of the raw material: the returns a report shows, the raw material
// issues with their total, and the raw material stock.
namespace RawMaterialDocuments {
// A record's text under `key`, "null" when it has none.
QString textOrNull(const QJsonObject &record, const QString &key);
// A record's text under `key`, "-" when it has none (a reel has no quantity, a product no serial number or weight).
QString textOrDash(const QJsonObject &record, const QString &key);
// The total quantity of the issues: each "qty" a whole number ("0" when absent). Throws std::runtime_error for
// a quantity that is no whole number.
qint64 issuedTotal(const QJsonArray &issues);

// The returns, 18 on the first page and 22 on each later one.
const ListLayout &returnListLayout();
// The issues, 18 on the first page and 21 on each later one, the total of all of them on every page (added up in
// the build's thread).
const ListLayout &issueListLayout();
// The stock rows, 18 on the first page and 21 on each later one.
const ListLayout &stockListLayout();
} // namespace RawMaterialDocuments

// The printed list of the returns the purchase return report shows: one row per return.
class PreturnOverallReport : public ListDocument
{
    Q_OBJECT
public:
    explicit PreturnOverallReport(QJsonArray returns, QWidget *parent = nullptr);
};

// The printed list of the raw material issues the issue report shows, with their total quantity.
class RawMaterialEntriesReportPDF : public ListDocument
{
    Q_OBJECT
public:
    explicit RawMaterialEntriesReportPDF(QJsonArray issues, QWidget *parent = nullptr);
};

// The printed list of the raw material stock rows the stock report shows.
class RawMaterialReportPdf : public ListDocument
{
    Q_OBJECT
public:
    explicit RawMaterialReportPdf(QJsonArray stock, QWidget *parent = nullptr);
};
