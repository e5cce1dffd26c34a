#pragma once

#include <QDateTime>
#include <QWidget>

class DatePickerField;
class QTableWidget;

// A report page that holds no data: a search, two date fields showing one chosen date, "Genarate" and the
// headings of an order list over one empty line. It asks the data server for nothing.
class OrderReport : public QWidget
{
    Q_OBJECT
public:
    static constexpr auto route = "order_report";

    explicit OrderReport(QWidget *parent = nullptr);

    QDateTime chosenDate() const { return m_chosen; }
    DatePickerField *fromField() const { return m_from; }
    DatePickerField *toField() const { return m_to; }
    QTableWidget *table() const { return m_table; }

private:
    void choose(const QDate &date);

    QDateTime m_chosen = QDateTime::currentDateTime();
    DatePickerField *m_from = nullptr;
    DatePickerField *m_to = nullptr;
    QTableWidget *m_table = nullptr;
};
