#include "employees/other_worker_view.h"

#include "employees/other_worker.h"
#include "platform/console.h"
#include "platform/date_picker_field.h"
#include "platform/dialogs.h"
#include "platform/formatting.h"
#include "platform/icons.h"
#include "platform/snack_bar.h"
#include "platform/type_ahead_field.h"
#include "kit/entry_form.h"
#include "kit/form_buttons.h"
#include "shell/navigation_actions.h"
#include "records/record_keys.h"
#include "kit/text_formatters.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString overlapListPath = QStringLiteral("fetch_other_working_entry");
const QString candidatesPath = QStringLiteral("get_combined");
const QString substitutePath = QStringLiteral("other_working_entry_update");
} // namespace

Other_Worker_view::Other_Worker_view(const OtherWorkEntry &row, QWidget *parent)
    : EntryPage(parent)
    , m_row(row)
    , m_created(QDateTime::currentDateTime())
    , m_from(m_created)
    , m_to(m_created.addDays(6))
    , m_code(row.emp_code1)
{
    createLayout();
    connectHandlers();
    filterFromtodateData(m_from, m_to, m_row.shiftType);
}

QWidget *Other_Worker_view::freshEntry() const
{
    return new Other_Worker_view(m_row);
}

void Other_Worker_view::createLayout()
{
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);
    QHBoxLayout *title = addTitleRow(outer, EntryTitle{.text = QStringLiteral("Other Workers Edit"),
                                                       .icon = Icons::cart,
                                                       .pointSize = 20,
                                                       .refresh = false,
                                                       .back = false});
    title->addStretch();
    m_shiftDate = new DatePickerField(QStringLiteral("Shift Date"));
    m_shiftDate->setRange(QDate::currentDate(), QDate(2100, 1, 1));
    m_shiftDate->setDate(QDate::currentDate());
    title->addWidget(m_shiftDate);

    auto *headingRow = new QHBoxLayout;
    QLabel *heading = addSectionHeading(headingRow, QStringLiteral("Other Workers Details "));
    QFont headingFont = heading->font();
    headingFont.setPointSize(17);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    headingRow->addStretch();
    headingRow->addWidget(errorLine(Qt::AlignRight));
    outer->addLayout(headingRow);

    auto *form = new EntryForm(
        {
            {.label = fromLabel, .kind = FieldKind::Date},
            {.label = toLabel, .kind = FieldKind::Date},
            {.label = shiftLabel, .readOnly = true},
            {.label = personLabel, .kind = FieldKind::TypeAhead,
             .formatters = formatters(NoDigitsFormatter(), FirstLetterFormatter())},
            {.label = workLabel},
        },
        {.buttonRow = false, .fieldWidth = 240});
    outer->addWidget(form);
    m_fromField = form->inputAs<DatePickerField>(fromLabel);
    m_toField = form->inputAs<DatePickerField>(toLabel);
    m_fromField->setRange(QDate::currentDate(), m_created.date().addDays(6));
    m_fromField->setDate(m_from.date());
    m_toField->setRange(m_from.date(), m_from.date().addDays(6));
    m_toField->setDate(m_to.date());
    form->setValue(shiftLabel, m_row.shiftType);
    m_person = form->inputAs<TypeAheadField>(personLabel);
    m_person->setFillOnChoose(false);
    m_person->setText(m_row.opOneName);
    m_work = form->inputAs<QLineEdit>(workLabel);
    m_work->setText(m_row.workingType);

    const UpdateButtons buttons = updateButtonRow();
    outer->addLayout(buttons.row);
    m_updateButton = buttons.update;
    m_saving.addControl(m_updateButton);
    connect(buttons.back, &QPushButton::clicked, this, [this]() { closeRoute(this); });
    outer->addStretch();
    finishPage(body, route);
}

void Other_Worker_view::connectHandlers()
{
    connect(m_fromField, &DatePickerField::dateChanged, this, [this](const QDate &day) {
        if (!day.isValid())
            return;
        m_from = QDateTime(day, QTime(0, 0));
        m_toField->setRange(day, day.addDays(6));
    });
    // A new To date asks who is free again; a new From date does not.
    connect(m_toField, &DatePickerField::dateChanged, this, [this](const QDate &day) {
        if (!day.isValid())
            return;
        m_to = QDateTime(day, QTime(0, 0));
        filterFromtodateData(m_from, m_to, m_row.shiftType);
    });
    connect(m_person, &QLineEdit::textEdited, this, [this]() { setErrorText(QString()); });
    m_person->setSuggestions([this](const QString &typed) {
        return OtherWorkRules::suggestions(m_candidates, QStringLiteral("alterEmp"), QStringLiteral("alterEmpID"),
                                           typed, m_chosen);
    });
    connect(m_person, &TypeAheadField::suggestionChosen, this,
            [this](const QString &suggestion) { chooseCandidate(suggestion); });
    connect(m_work, &QLineEdit::textEdited, this, [this]() { setErrorText(QString()); });
    connect(m_updateButton, &QPushButton::clicked, this, [this]() { supDataToDatabase(); });
}

void Other_Worker_view::chooseCandidate(const QString &suggestion)
{
    m_person->hideSuggestions();
    const QString code = OtherWorkRules::codeOfSuggestion(suggestion);
    console(code);
    m_chosen << suggestion;
    if (code.isEmpty()) {
        setErrorText(OtherWorkRules::assignedMessage);
        return;
    }
    m_chosenText = suggestion;
    m_chosenCode = code;
    m_code = code;
    m_person->setText(suggestion);
    console(QStringLiteral(" ID: ") + code);
}

QCoro::Task<> Other_Worker_view::filterFromtodateData(QDateTime from, QDateTime to, QString shiftType)
{
    const RequestOutcome read =
        co_await whileOpen(this, Records::list(candidatesPath, OtherWorkRules::periodQuery(from, to, shiftType),
                               QStringLiteral("the candidates")));
    if (!read.ok()) {
        console(read.failure);
        co_return;
    }
    m_candidates.clear();
    for (const QJsonValue &row : read.records)
        m_candidates << row.toObject();
    console(QStringLiteral("Person Data:"));
    for (const Row &candidate : m_candidates)
        console(rowText(candidate, QStringLiteral("alterEmpID")) + QStringLiteral(" ") +
                rowText(candidate, QStringLiteral("alterEmp")) + QStringLiteral(" ") +
                rowText(candidate, RecordKeys::shiftType));
    Q_EMIT candidatesRead();
}

QCoro::Task<> Other_Worker_view::supDataToDatabase()
{
    auto lease = m_saving.start();
    if (!lease)
        co_return;
    const QString person = m_person->text();
    const OtherWorkRules::ViewChecks checks{.shiftType = m_row.shiftType,
                            .person = person,
                            .rowPerson = m_row.opOneName,
                            .chosenText = m_chosenText,
                            .workingType = m_work->text(),
                            .from = m_from,
                            .to = m_to};
    const QString refusal = OtherWorkRules::viewRefusal(checks);
    if (!refusal.isEmpty()) {
        setErrorText(refusal);
        co_return;
    }
    const OtherWorkEntry record{.createdate = OtherWorkRules::dateTimeText(m_created),
                                .shiftdate = OtherWorkRules::dateTimeText(QDateTime(m_shiftDate->date(), QTime(0, 0))),
                                .opOneName = person,
                                .emp_code1 = OtherWorkRules::viewCode(person, m_chosenText, m_chosenCode,
                                                                      m_row.emp_code1),
                                .shiftType = m_row.shiftType,
                                .fromDate = OtherWorkRules::dateTimeText(m_from),
                                .toDate = OtherWorkRules::dateTimeText(m_to),
                                .workingType = checks.workingType};
    const RequestOutcome stored = co_await whileOpen(this, Records::list(overlapListPath, {}, QStringLiteral("the other work")));
    if (!stored.ok()) {
        lease.release();
        console(stored.failure);
        showSnackBar(this, saveFailedText);
        Q_EMIT saveFinished(false);
        co_return;
    }
    QList<Row> rows;
    for (const QJsonValue &row : stored.records)
        rows << row.toObject();
    if (OtherWorkRules::overlapsStored(rows, record)) {
        console(QStringLiteral("Duplicate entry, not inserted"));
        lease.release();
        openAlert(this, QStringLiteral("Other Worker"), QStringLiteral("This Value Already Stored "), QStringList{});
        Q_EMIT saveFinished(false);
        co_return;
    }
    const WriteTexts texts{QStringLiteral("TableData inserted successfully"), QStringLiteral("Failed to insert data")};
    const RequestOutcome inserted =
        co_await whileOpen(this, Records::insert(substitutePath, record.substituteBody(), texts, QStringLiteral("dataToInsertSup")));
    lease.release();
    if (!inserted.ok()) {
        console(inserted.failure);
        showSnackBar(this, saveFailedText);
        Q_EMIT saveFinished(false);
        co_return;
    }
    const QStringList ok{QStringLiteral("OK")};
    Alert *alert = openAlert(this, QStringLiteral("Other Workers"), QStringLiteral("Update successfully"), ok);
    connect(alert, &Alert::finishedWith, this, [this](const QString &answer) {
        if (answer == QLatin1String("OK"))
            openFresh<Other_worker>(this);
    });
    Q_EMIT saveFinished(true);
}
