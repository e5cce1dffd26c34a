/*
 * Builds the two page layouts that ShiftOverallReport and PunchPdf pass to ListDocument. Each
 * layout function makes its layout on the first call and keeps it in a function-local static, so
 * every later document gets a reference to that same object. A layout holds no records: its
 * computed cells are functions that take one record and return its text.
 */
#include "attendance/shift_documents.h"

#include "attendance/shift_rules.h"
#include "records/punch_record.h"
#include "records/shift_assignment.h"
#include "records/record_keys.h"

namespace {

// A text cell whose missing value (or null) prints as null.
ListColumn textOrNull(const QString &heading, const QString &key)
{
    // The key is captured by value, so the cell function keeps its own copy for as long as the
    // static layout lives.
    return ListColumn::custom(heading, [key](const QJsonObject &record, int) {
        const QJsonValue value = record.value(key);
        // QJsonObject gives Undefined for an absent key and Null for a stored null; both are
        // tested. An empty string is neither, so it goes through jsonText.
        return value.isUndefined() || value.isNull() ? QStringLiteral("null") : jsonText(value);
    });
}

// Unlike textOrNull, a missing or unreadable day leaves the cell empty, since shownDay returns ""
// for it.
ListColumn dayColumn(const QString &heading, const QString &key)
{
    return ListColumn::custom(heading, [key](const QJsonObject &record, int) { return ShiftRules::shownDay(record, key); });
}

} // namespace

const ListLayout &shiftListLayout()
{
    namespace Keys = RecordKeys;
    // The designated initialisers have to stay in the order in which the struct declares its
    // fields.
    static const ListLayout layout = ListLooks::crimsonRegular({
        .pageTitle = QStringLiteral("Shift Report PDF"),
        .documentTitle = QStringLiteral("Shift Report"),
        .columns = {ListColumn::serial(QStringLiteral(" S.No")).headingAtStart(), textOrNull(QStringLiteral("Employee ID"), Keys::emp_code),
                    textOrNull(QStringLiteral("Employee Name"), Keys::first_name),
                    dayColumn(QStringLiteral("From Date"), Keys::fromDate),
                    dayColumn(QStringLiteral("To Date"), Keys::toDate),
                    textOrNull(QStringLiteral("Shift Type"), Keys::shiftType),
                    ListColumn::custom(QStringLiteral("Alter Employee"),
                                       [](const QJsonObject &record, int) {
                                           // The on-screen shift report fills its column from this
                                           // same function, so screen and print agree.
                                           return ShiftAssignment::alterEmployeeCell(record);
                                       })},
        .firstPageRows = 18,
        .laterPageRows = 21,
        .footer = FooterKind::Portrait,
        .cellPadding = 8,
        .cellBorder = 1,
        .spacing = ListSpacing{},
        .fileName = QStringLiteral("shift_report.pdf"),
    });
    return layout;
}

const ListLayout &punchListLayout()
{
    namespace Keys = RecordKeys;
    // The lambda is called at once: it lets the heading style be replaced on a modifiable copy
    // before the const static is initialised.
    static const ListLayout layout = [] {
        ListLayout punches = ListLooks::crimsonRegular({
            .pageTitle = QStringLiteral("Punch Report PDF"),
            .documentTitle = QStringLiteral("Punch Report"),
            .columns = {ListColumn::serial(QStringLiteral("S.No")).headingAtStart(),
                        textOrNull(QStringLiteral("Emp code"), Keys::emp_code),
                        ListColumn::custom(QStringLiteral("Date"),
                                           [](const QJsonObject &record, int) {
                                               return PunchRecord::fromRow(record).punchDayText();
                                           }),
                        ListColumn::custom(QStringLiteral("Time"),
                                           [](const QJsonObject &record, int) {
                                               return PunchRecord::fromRow(record).punchTimeText();
                                           })},
            .firstPageRows = 18,
            .laterPageRows = 22,
            .footer = FooterKind::Portrait,
            .cellPadding = 8,
            .cellBorder = 1,
            .spacing = ListSpacing{},
            .fileName = QStringLiteral("punch_report.pdf"),
        });
        // Its headings are the semi-bold face, made bold.
        punches.headingStyle = ListStyles::crimson(8, true, ListStyles::crimsonSemiBold);
        return punches;
    }();
    return layout;
}
