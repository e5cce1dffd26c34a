/*
 * Turns the values of one saved day into the description from which RecordView builds a read-only
 * page. The header values are shown as they were handed in, while the production lines are
 * described by a look-up keyed on date, shift, machine name and machine type. All of this is
 * settled in the constructor, and the only state added here is the report's own list.
 */
#include "daily_work/daily_work_view.h"

#include "daily_work/daily_work_rules.h"
#include "records/record_keys.h"

#include <utility>

namespace {

// Every parameter is a QString, so the compiler can't notice two swapped arguments; the order has
// to match the call in the constructor, where person2 and person3 come before person1.
RecordViewDescription dailyWorkViewDescription(const QString &person2, const QString &person3, const QString &createDate,
                                               const QString &extraproduction, const QString &machineName,
                                               const QString &machineType, const QString &person1,
                                               const QString &shiftType, const QString &productionQty)
{
    namespace Keys = RecordKeys;
    const auto field = [](const QString &label, const QString &value) { return ViewField::given(label, value); };
    // The create date is used in two forms: shownCreateDate prepares the one on display, while the
    // look-up sends the text exactly as received. The field labelled Machine holds the machine
    // type, and the machine's own name stands under Machine Name.
    return {
        .route = QString::fromLatin1(DailyWorkView::route),
        .title = {.text = QStringLiteral(" Daily Work Status Report "), .picture = QStringLiteral("assets/delivery.png")},
        .date = DailyWork::shownCreateDate(createDate),
        .numberLook = {.datePoints = 13},
        .lookUps = {{DailyWorkView::viewPath,
                     {{Keys::createDate, createDate},
                      {Keys::shiftType, shiftType},
                      {Keys::machineName, machineName},
                      {Keys::machineType, machineType}}}},
        .fieldsHeading = {QStringLiteral("Employee Details")},
        .fields = {{field(QStringLiteral("Shift"), shiftType), field(QStringLiteral("Machine"), machineType),
                    field(QStringLiteral("Machine Name"), machineName),
                    field(QStringLiteral("Production"), productionQty)},
                   {field(QStringLiteral("Person 1"), person1), field(QStringLiteral("Person 2"), person2),
                    field(QStringLiteral("Person 3"), person3),
                    field(QStringLiteral("Extra Production"), extraproduction)}},
        .lines = {{
            .heading = {QStringLiteral("Production Details")},
            .columns = {sized(RecordColumn::serial(QStringLiteral("S.No")), 52),
                        sized(RecordColumn::key(QStringLiteral("GSM"), Keys::gsm), 100),
                        sized(RecordColumn::computed(QStringLiteral("Item Group"),
                                                     [](const Row &row) {
                                                         // Only a missing or null group becomes N/A; any
                                                         // other value, an empty text included, goes through
                                                         // jsonText.
                                                         const QJsonValue group = row.value(Keys::itemGroup);
                                                         return group.isUndefined() || group.isNull()
                                                                    ? QStringLiteral("N/A")
                                                                    : jsonText(group);
                                                     }),
                              140),
                        sized(RecordColumn::key(QStringLiteral("Item Name"), Keys::itemName), 140),
                        sized(RecordColumn::key(QStringLiteral("Prodused Cone"), Keys::num_of_production), 150)},
            .headingsWhenEmpty = true,
            .accessibleName = QStringLiteral("Production Details"),
        }},
    };
}

} // namespace

// The base class is built first, from the strings alone. The list takes no part in the
// description, so it can be moved into the member afterwards.
DailyWorkView::DailyWorkView(QString person2, QString person3, QJsonArray reportRows, QString createDate,
                             QString extraproduction, QString machineName, QString machineType, QString person1,
                             QString shiftType, QString productionQty, QWidget *parent)
    : RecordView(dailyWorkViewDescription(person2, person3, createDate, extraproduction, machineName, machineType,
                                          person1, shiftType, productionQty),
                 parent)
    , m_reportRows(std::move(reportRows))
{
}
