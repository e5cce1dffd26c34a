#pragma once

#include <QCoroTask>
#include <QJsonArray>
#include <QString>
#include <QWidget>

class QTableWidget;
class ViewStateBox;

// One saved day's work of one machine in one shift, read-only: the values the daily work status report hands over
// from its row, and the production lines the data server holds for that day, shift, machine and machine type. The
// report's own list comes along and is kept, not shown.
class DailyWorkView : public QWidget
{
    Q_OBJECT
public:
    static constexpr auto route = "dailywork";
    static inline const QString viewPath = QStringLiteral("daily_work_status_view");

    DailyWorkView(QString person2, QString person3, QJsonArray reportRows, QString createDate, QString extraproduction,
                  QString machineName, QString machineType, QString person1, QString shiftType,
                  QString productionQty, QWidget *parent = nullptr);

    QCoro::Task<> fetchUnitEntries();

    ViewStateBox *linesBox() const { return m_linesBox; }
    QTableWidget *linesTable() const { return m_lines; }
    const QJsonArray &reportRows() const { return m_reportRows; }
    bool hasLoaded() const { return m_loaded; }

Q_SIGNALS:
    void loaded();

private:
    void createLayout();

    QString m_machineType;
    QString m_machineName;
    QString m_shiftType;
    QString m_person2;
    QString m_person3;
    QString m_person1;
    QString m_productionQty;
    QString m_extraproduction;
    QString m_createDate;
    QJsonArray m_reportRows;
    bool m_loaded = false;
    ViewStateBox *m_linesBox = nullptr;
    QTableWidget *m_lines = nullptr;
};
