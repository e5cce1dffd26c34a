// The production entry's page: its form, the persons, the week's table and the button row.
#include "production/production_entry_tab.h"

#include "platform/console.h"
#include "platform/date_picker_field.h"
#include "platform/dialogs.h"
#include "platform/formatting.h"
#include "platform/icons.h"
#include "platform/paginated_data_table.h"
#include "platform/snack_bar.h"
#include "platform/type_ahead_field.h"
#include "production/person_fields.h"
#include "records/shift_queries.h"
#include "records/shift_weeks.h"
#include "kit/entry_form.h"
#include "shell/my_scaffold.h"
#include "shell/navigation_actions.h"
#include "records/record_keys.h"
#include "kit/record_table_model.h"
#include "shell/screen_factory.h"
#include "kit/shift_dated_head.h"
#include "kit/text_formatters.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace Keys = RecordKeys;

// Builds the page from top to bottom and keeps the widgets the tab's other methods need in
// members. m_week and m_opened must be set beforehand, since the date field, its text and the To
// Date are filled from them here. The alone flag changes only the last step, how the finished body
// is put into the page.
void ProductionEntryTab::createLayout(bool alone)
{
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);
    const ShiftDatedHead head = addShiftDatedTitle(outer, m_description.title, shownId());
    m_shiftDate = head.shiftDate;
    m_idLabel = head.id;

    // The labels double as keys: the form hands out its inputs and takes values by label, so a
    // label used here must match the one used in the later setValue and inputAs calls. To Date is
    // read-only because it is filled from m_week.
    QList<EntryField> fields{
        {.label = fromLabel, .kind = FieldKind::Date},
        {.label = toLabel, .readOnly = true},
        {.label = shiftLabel, .kind = FieldKind::DropDown,
         .choices = QStringList{ProductionRules::noShift} + m_description.shifts},
        {.label = machineLabel, .kind = FieldKind::DropDown, .placeholder = machineLabel},
    };
    if (m_description.withWorkers)
        fields << EntryField{.label = workersLabel,
                             .kind = FieldKind::DropDown,
                             .choices = {ProductionRules::noWorkers, QStringLiteral("1"), QStringLiteral("2"),
                                         QStringLiteral("3")}};
    for (qsizetype role = 0; role < m_description.personLabels.size(); ++role) {
        // Only the First field gets NoDigitsFormatter here, while the detail view gives it to all
        // of its person fields.
        Formatters shaping = role == ProductionRules::First ? formatters(NoDigitsFormatter(), FirstLetterFormatter())
                                           : formatters(FirstLetterFormatter());
        fields << EntryField{.label = m_description.personLabels.at(role),
                             .kind = FieldKind::TypeAhead,
                             .formatters = shaping};
    }
    // The printing tab's two persons leave the rest of their line empty.
    if (m_description.department == ProductionDepartment::Printing)
        fields << EntryField{.kind = FieldKind::Blank} << EntryField{.kind = FieldKind::Blank};
    // The form's own button row is off because addButtonRow places one below the form.
    m_form = new EntryForm(fields, {.buttonRow = false, .fieldWidth = 230});
    outer->addWidget(m_form);

    DatePickerField *from = fromField();
    from->setRange(m_week.from.date(), QDate(2100, 1, 1));
    // A weekStart other than Monday gets the Saturday rule, while the initial date below is
    // searched with weekStart itself. The two agree only for Monday and Saturday.
    from->setSelectableDayRule(m_description.weekStart == Qt::Monday ? ShiftWeeks::isSelectableMonday
                                                                      : ShiftWeeks::isSelectableSaturday);
    // The picker starts at the first weekStart on or after the opening day: opened on a Wednesday
    // with a Monday start, that is five days later. The text set next shows the start of m_week
    // instead, which can be another day.
    from->setInitialDate(ProductionRules::firstWeekdayFrom(m_opened, m_description.weekStart).date());
    from->setText(Formatting::displayDate(m_week.from));
    m_form->setValue(toLabel, Formatting::displayDate(m_week.to));
    QList<TypeAheadField *> personInputs;
    for (const QString &label : m_description.personLabels)
        personInputs << m_form->inputAs<TypeAheadField>(label);
    const QString secondTaken = m_description.secondTaken;
    // The inputs are passed in role order, so a position in the list is the role. The suggestions
    // read m_weekPersons through this when they are asked for, so a list loaded later is used
    // without building the fields again.
    m_personFields = new PersonFields(
        personInputs, {},
        [this](ProductionRules::Role role, const QString &typed, const ProductionRules::Persons &current,
               const QStringList &picked) {
            return ProductionRules::tabSuggestions(m_weekPersons, role, typed, current, picked);
        },
        [secondTaken](ProductionRules::Role role, const QString &code, const ProductionRules::Persons &current) {
            return ProductionRules::pickRefusal(role, code, current, secondTaken);
        },
        this);
    m_personFields->setEnabled(false);
    showWorkers();

    const FormButtons buttons = addButtonRow(outer, QStringLiteral("SAVE"));
    m_saveButton = buttons.main;
    m_saving.addControl(m_saveButton);
    // The tabs ask their own cancel question.
    disconnect(buttons.cancel, &QPushButton::clicked, this, nullptr);
    // Must come after the disconnect, which drops all clicked connections to this page and would
    // take this one too. Any answer but Yes leaves the page as it is.
    connect(buttons.cancel, &QPushButton::clicked, this, [this]() {
        Alert *question = openConfirmation(this, QStringLiteral("Confirmation"), QStringLiteral("Do you want to Cancel?"),
                                           QStringLiteral("Yes"), QStringLiteral("No"));
        connect(question, &Alert::finishedWith, this, [question](const QString &answer) {
            if (answer == QLatin1String("Yes"))
                openHome(question);
        });
    });

    // The computed cells take their text from the row through ProductionRules: an unreadable date
    // gives an empty cell, a missing or null value the word "null".
    QList<RecordColumn> columns{
        RecordColumn::serial(QStringLiteral("S.No")),
        RecordColumn::computed(QStringLiteral("From Date "), [](const Row &row) {
            return ProductionRules::dayCell(row, Keys::fromDate);
        }),
        RecordColumn::computed(QStringLiteral("To Date"), [](const Row &row) {
            return ProductionRules::dayCell(row, Keys::toDate);
        }),
        RecordColumn::computed(QStringLiteral("Shift Type"), [](const Row &row) {
            return ProductionRules::textCell(row, Keys::shiftType);
        }),
        RecordColumn::computed(QStringLiteral("Machine"), [](const Row &row) {
            return ProductionRules::textCell(row, Keys::machName);
        }),
    };
    // In role order, matching personHeadings by position. Three keys allow at most three headings,
    // as at() must not go past the end.
    const QStringList personKeys{Keys::opOneName, Keys::assOne, Keys::asstwo};
    for (qsizetype role = 0; role < m_description.personHeadings.size(); ++role) {
        // Copied into the lambda by value, because the column calls it long after this loop has
        // ended.
        const QString key = personKeys.at(role);
        columns << RecordColumn::computed(m_description.personHeadings.at(role),
                                          [key](const Row &row) { return ProductionRules::textCell(row, key); });
    }
    columns << RecordColumn::actionColumn(QStringLiteral(" Action"), Icons::edit, editAction, Qt::blue);
    m_model = new RecordTableModel(columns, this);
    m_table = new PaginatedDataTable;
    m_table->setSource(m_model);
    m_table->setRowsPerPage(25);
    m_table->setMinimumHeight(320);
    outer->addWidget(m_table, 1);

    // Inside a tab the body goes in directly, without a scroll area of its own.
    if (!alone) {
        fillWith(this, body);
        return;
    }
    // On a page of its own the form scrolls as a tab screen's body would.
    auto *scroll = new QScrollArea;
    // Lets the body grow with the viewport; otherwise it would keep its own size and the table
    // could not use a wider window.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(body);
    fillWith(this, scroll);
}
