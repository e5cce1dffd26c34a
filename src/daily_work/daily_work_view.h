#pragma once

#include "kit/record_view.h"

#include <QJsonArray>
#include <QString>

// One saved day's work of one machine in one shift, read-only: the values the daily work status report hands over
// from its row, and the production lines the data server holds for that day, shift, machine and machine type. The
// report's own list comes along and is kept, not shown.
class DailyWorkView : public RecordView
{
    Q_OBJECT
public:
    static constexpr auto route = "dailywork";
    static inline const QString viewPath = QStringLiteral("daily_work_status_view");

    DailyWorkView(QString person2, QString person3, QJsonArray reportRows, QString createDate, QString extraproduction,
                  QString machineName, QString machineType, QString person1, QString shiftType,
                  QString productionQty, QWidget *parent = nullptr);

    QTableWidget *linesTable() const { return linesTableOf(); }
    const QJsonArray &reportRows() const { return m_reportRows; }

private:
    QJsonArray m_reportRows;
};
