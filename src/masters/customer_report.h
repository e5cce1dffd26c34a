#pragma once

#include "platform/table_source.h"
#include "shell/list_helpers.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class PaginatedDataTable;
class QLabel;
class QPushButton;
class QToolButton;
class TypeAheadField;

// The rules of the customer list, apart from the screen.
namespace CustomerReportRules {
// Newest `date` first. A record whose date is missing or unreadable has no place in that order: it keeps its
// slot, and the dated records are ordered among the other slots (records of the same moment keep their order).
QList<Row> orderByDateNewestFirst(QList<Row> records);
// The search of "Generate": the code, the name or the mobile number contains the text, ignoring case.
bool passesSearch(const Row &record, const QString &searchText);
QList<Row> filtered(const QList<Row> &records, const QString &searchText);
// The suggestions of the search field: names, then codes, then mobile numbers that start with the typed text
// (ignoring case), each text once.
QStringList suggestions(const QList<Row> &records, const QString &typed);
} // namespace CustomerReportRules

// The table rows of the customer report: one per shown record, numbered across pages, with an edit button.
class _YourDataTableSource : public TableSource
{
    Q_OBJECT
public:
    static constexpr int NumberColumn = 0;
    static constexpr int ActionColumn = 5;

    _YourDataTableSource(QList<Row> records, QWidget *context);

    void setRecords(QList<Row> records);
    const QList<Row> &records() const { return m_records; }

    int rowCount() const override { return int(m_records.size()); }
    QStringList headings() const override;
    TableCell cell(int row, int column) const override;
    // The cells of one row, or none past the end.
    QList<TableCell> getRow(int row) const;

private:
    QWidget *editButton(const Row &record) const;

    QList<Row> m_records;
    QPointer<QWidget> m_context;
};

// The whole customer register in pages of 25, newest first, narrowed by a search once "Generate" is pressed.
class CustomerReport : public QWidget
{
    Q_OBJECT
public:
    static constexpr auto route = "customer_report";
    static constexpr int RowsPerPage = 25;
    static constexpr int TableWidth = 1200;
    static constexpr int WrapWidth = 170;

    explicit CustomerReport(QWidget *parent = nullptr);

    QCoro::Task<> fetchData();
    void filterData(const QString &searchText);

    const QList<Row> &allRecords() const { return m_all; }
    const QList<Row> &shownRecords() const { return m_shown; }
    QJsonArray shownArray() const;
    QString selectedSuggestion() const { return m_selectedSuggestion; }
    bool liveFiltering() const { return m_liveFiltering; }
    bool hasFetched() const { return m_fetched; }
    PaginatedDataTable *table() const { return m_table; }

Q_SIGNALS:
    void fetchFinished();

private:
    void createLayout();
    void connectHandlers();
    void showRecords(QList<Row> records);

    QList<Row> m_all;
    QList<Row> m_shown;
    QString m_selectedSuggestion;
    bool m_liveFiltering = false;
    bool m_fetched = false;

    _YourDataTableSource *m_source = nullptr;
    TypeAheadField *m_search = nullptr;
    QPushButton *m_generate = nullptr;
    QToolButton *m_refresh = nullptr;
    QToolButton *m_back = nullptr;
    PaginatedDataTable *m_table = nullptr;
    QLabel *m_noData = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_cancel = nullptr;
};
