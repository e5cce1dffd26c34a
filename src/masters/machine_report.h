#pragma once

#include "masters/machine_records.h"

#include <QCoroTask>
#include <QWidget>

class MachineTableSource;
class PaginatedDataTable;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class TypeAheadField;

// Lists every machine of the register, newest first, narrows the list by a search text and prints what it shows.
class MachineReport : public QWidget
{
    Q_OBJECT
public:
    static constexpr auto route = "machine_report";
    static inline const QString emptySearchText = QStringLiteral("* Enter a text to search");

    explicit MachineReport(QWidget *parent = nullptr);

    QCoro::Task<> fetchData();
    void filterData(const QString &search);
    void didChangeDependencies();

    bool loadFinished() const { return m_loadFinished; }
    const QList<MachineRow> &allMachines() const { return m_allMachines; }
    const QList<MachineRow> &shownMachines() const { return m_shownMachines; }
    QString errorText() const;
    PaginatedDataTable *machineTable() const { return m_table; }

Q_SIGNALS:
    void loaded();

private:
    QCoro::Task<> initState();
    void createLayout();
    void connectHandlers();
    void generate();
    void showRows();

    QList<MachineRow> m_allMachines;
    QList<MachineRow> m_shownMachines;
    bool m_loadFinished = false;

    QLabel *m_error = nullptr;
    TypeAheadField *m_search = nullptr;
    QPushButton *m_generate = nullptr;
    QToolButton *m_refresh = nullptr;
    QToolButton *m_back = nullptr;
    QStackedWidget *m_details = nullptr;
    MachineTableSource *m_source = nullptr;
    PaginatedDataTable *m_table = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_cancel = nullptr;
};
