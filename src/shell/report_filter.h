#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

// The From/To messages every report screen shows above its table.
inline const QString kEnterFromAndToDate = QStringLiteral("* Enter a 'From and To Date'.");
inline const QString kFromDateAfterToDate = QStringLiteral("* 'From Date' must be less than\n  or equal to 'To Date'.");

// Whether a record's "date" lies in the report's range. Both ends are included, and the To day counts whole: a
// record stamped exactly at 00:00 of the day after To still passes. A record without a readable date never does.
bool dateRangePredicate(const QJsonObject &row, const QDateTime &fromDate, const QDateTime &toDate);

// The check a report runs before it filters: both dates chosen, From not after To; "" when they pass.
QString validateDateRange(const QDateTime &fromDate, const QDateTime &toDate);

// Form validators of the date fields: the message shown under the field, or "" when the field passes.
QString enterDateValidator(const QString &text);
QString enterFromDateValidator(const QString &text);
QString enterToDateValidator(const QString &text);
