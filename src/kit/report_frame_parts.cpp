#include "kit/report_frame.h"

#include "platform/date_picker_field.h"
#include "platform/paginated_data_table.h"

#include <QSignalBlocker>
#include <QVBoxLayout>

// The parts of the frame a description lists where it needs them: both date fields showing one chosen day, and
// the totals row under the table.

void ReportFrame::showOneChosenDay()
{
    for (DatePickerField *field : {m_from, m_to}) {
        field->setDisplayFormat(m_description.oneChosenDay->format);
        connect(field, &DatePickerField::dateChanged, this, [this](const QDate &day) {
            if (day.isValid())
                chooseOneDay(day);
        });
    }
    chooseOneDay(m_opened.date());
}

void ReportFrame::chooseOneDay(const QDate &day)
{
    for (DatePickerField *field : {m_from, m_to}) {
        const QSignalBlocker blocker(field);
        field->setDate(day);
        field->setInitialDate(day);
    }
}

void ReportFrame::addTotalsRow()
{
    m_totalsRow = new ReportTotalsRow(*m_description.totalsRow, m_table->table());
    m_totalsRow->setVisible(false);
    m_belowTable->addWidget(m_totalsRow);
}

void ReportFrame::refreshTotalsRow()
{
    if (!m_totalsRow)
        return;
    const QList<LineArithmetic::Paise> summed = shownPaiseSums();
    QList<LineArithmetic::Paise> sums;
    for (qsizetype at : std::as_const(m_totalsRowSums))
        sums << summed.value(at);
    m_totalsRow->showSums(sums);
    m_totalsRow->setVisible(m_reportSearch.rowsOnShow());
}
