#include "attendance/attendance_alter.h"

#include "attendance/attendance_edit_rules.h"
#include "platform/console.h"
#include "platform/data_server.h"
#include "platform/date_picker_field.h"
#include "platform/dialogs.h"
#include "platform/icons.h"
#include "platform/snack_bar.h"
#include "platform/type_ahead_field.h"
#include "kit/entry_form.h"
#include "shell/my_scaffold.h"
#include "shell/navigation_actions.h"
#include "records/record_requests.h"
#include "shell/screen_factory.h"
#include "shell/theme.h"

#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

namespace AlterLabels = AttendanceEdit::Labels;

const QString failedSave = QStringLiteral("Failed to save data. Please try again.");

QLineEdit *alterLineOf(EntryForm *form, const QString &label)
{
    return form->inputAs<QLineEdit>(label);
}

// Writes a derived value without moving the field's selection further than the new text reaches.
void writeKeepingSelection(QLineEdit *field, const QString &text)
{
    const int start = field->selectionStart();
    const int length = field->selectionLength();
    const int cursor = field->cursorPosition();
    field->setText(text);
    if (start >= 0 && start < text.size())
        field->setSelection(start, std::min<int>(length, int(text.size()) - start));
    else
        field->setCursorPosition(std::min<int>(cursor, int(text.size())));
}

} // namespace

AttendanceAlter::AttendanceAlter(QWidget *parent)
    : QWidget(parent)
{
    createLayout();
    connectHandlers();
    fetchData();
}

void AttendanceAlter::createLayout()
{
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);

    auto *heading = new QHBoxLayout;
    heading->addWidget(Icons::label(Icons::edit, 22));
    auto *title = new QLabel(QStringLiteral("Attendance Edit"));
    title->setFont(Theme::displayMedium());
    heading->addWidget(title);
    heading->addStretch();
    outer->addLayout(heading);
    m_header = new EntryForm({{.label = AlterLabels::code, .kind = FieldKind::TypeAhead},
                              {.label = AlterLabels::date, .kind = FieldKind::Date}},
                             EntryFormOptions{.buttonRow = false});
    outer->addWidget(m_header);

    m_error = new QLabel;
    Theme::styleError(m_error);
    outer->addWidget(m_error);
    QList<EntryField> fields;
    for (const auto &[label, key] : AttendanceEdit::filledFields()) {
        EntryField field{.label = label};
        if (label == AlterLabels::earlyCheckOut || label == AlterLabels::remark)
            field.formatters = formatters(UpperCaseTextFormatter());
        fields.append(field);
    }
    m_form = new EntryForm(fields, EntryFormOptions{.buttonRow = false, .fieldWidth = 260});
    outer->addWidget(m_form);

    auto *buttons = new QHBoxLayout;
    m_save = new QPushButton(QStringLiteral("SAVE"));
    Theme::styleRaised(m_save);
    m_back = new QPushButton(QStringLiteral("BACK"));
    Theme::styleRaised(m_back, Theme::errorRed);
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_back);
    buttons->addStretch();
    outer->addLayout(buttons);
    outer->addStretch();
    m_saving.addControl(m_save);

    auto *date = m_header->inputAs<DatePickerField>(AlterLabels::date);
    date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    date->setRange(QDate(1900, 1, 1), QDate::currentDate());
    fillWith(this, new bare::MyScaffold(body, this));
}

void AttendanceAlter::connectHandlers()
{
    auto *code = m_header->inputAs<TypeAheadField>(AlterLabels::code);
    code->setSuggestions([this](const QString &typed) { return AttendanceEdit::codeSuggestions(m_rows, typed); });
    // The derived fields follow what the user types; a fill from a loaded row shows the row as stored.
    // Only a change of the code refills the form: a caret moved or a click into the field keeps the corrections.
    connect(code, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_error->clear();
        filterData(text, m_header->value(AlterLabels::date));
    });
    auto *date = m_header->inputAs<DatePickerField>(AlterLabels::date);
    // A tap on the Date works out the actual time before the calendar opens.
    connect(date, &DatePickerField::pickerOpening, this, &AttendanceAlter::calculateActTime);
    connect(date, &DatePickerField::dateChanged, this, [this](const QDate &) {
        m_error->clear();
        filterData(m_header->value(AlterLabels::code), m_header->value(AlterLabels::date));
    });
    for (const QString &label : {AlterLabels::name, AlterLabels::shiftType})
        connect(alterLineOf(m_form, label), &QLineEdit::textEdited, m_error, &QLabel::clear);
    for (const QString &label : {AlterLabels::checkIn, AlterLabels::lunchOut, AlterLabels::lunchIn,
                                 AlterLabels::checkOut}) {
        connect(alterLineOf(m_form, label), &QLineEdit::textEdited, this, [this, label]() {
            calculateActTime();
            calculateLateTime();
            if (label == AlterLabels::checkIn)
                m_error->clear();
        });
    }
    for (const QString &label : {AlterLabels::lateCheckIn, AlterLabels::lunchLate})
        connect(alterLineOf(m_form, label), &QLineEdit::textEdited, this, &AttendanceAlter::calculateActTime);
    connect(m_save, &QPushButton::clicked, this, [this]() {
        const QString refusal = AttendanceEdit::saveRefusal(currentValues());
        if (!refusal.isEmpty()) {
            m_error->setText(refusal);
            return;
        }
        updateAttendance();
    });
    connect(m_back, &QPushButton::clicked, this, [this]() { openHome(this); });
}

QCoro::Task<> AttendanceAlter::fetchData()
{
    const RequestOutcome read = co_await whileOpen(this, Records::list(QStringLiteral("get_attendance_alter/"), {},
                                                       QStringLiteral("the attendance list")));
    m_loaded = true;
    if (!read.ok()) {
        console(read.failure);
        co_return;
    }
    m_rows = read.records;
    console(QStringLiteral("Data: %1 attendance rows").arg(m_rows.size()));
}

void AttendanceAlter::filterData(const QString &code, const QString &date)
{
    if (code.isEmpty()) {
        auto *day = m_header->inputAs<DatePickerField>(AlterLabels::date);
        if (day->date().isValid())
            day->clearDate();
        m_form->reset();
        return;
    }
    const std::optional<AttendanceRow> row = AttendanceEdit::rowOf(m_rows, code, date);
    if (!row)
        return;
    const Row filled = row->correctionBody().toObject();
    for (const auto &[label, key] : AttendanceEdit::filledFields())
        m_form->setValue(label, rowText(filled, key));
}

void AttendanceAlter::calculateActTime()
{
    const std::optional<QString> actual = AttendanceEdit::calculateActTime(m_form->values());
    if (actual)
        writeKeepingSelection(alterLineOf(m_form, AlterLabels::actualTime), *actual);
}

void AttendanceAlter::calculateLateTime()
{
    const std::optional<AttendanceEdit::LateValues> late = AttendanceEdit::calculateLateTime(m_form->values());
    if (!late)
        return;
    m_form->setValue(AlterLabels::lateCheckIn, late->late);
    m_form->setValue(AlterLabels::earlyCheckOut, late->early);
    m_form->setValue(AlterLabels::lunchLate, late->lunch);
}

FormValues AttendanceAlter::currentValues() const
{
    FormValues values = m_form->values();
    values.set(AlterLabels::code, m_header->value(AlterLabels::code));
    values.set(AlterLabels::date, m_header->value(AlterLabels::date));
    return values;
}

QString AttendanceAlter::errorText() const
{
    return m_error->text();
}

QCoro::Task<> AttendanceAlter::updateAttendance()
{
    auto lease = m_saving.start();
    if (!lease)
        co_return;
    const QByteArray body = AttendanceEdit::correctionOf(currentValues()).correctionBody().toJson();
    const HttpReply reply = co_await whileOpen(this, Records::post(QStringLiteral("updateAttendance"), body, DataServer::jsonPlain));
    if (reply.status != 200) {
        console(reply.status == 0 ? QStringLiteral("Error: ") + reply.failure()
                                  : QStringLiteral("Failed to update attendance. Status code: %1").arg(reply.status));
        showSnackBar(this, failedSave);
        co_return;
    }
    QStringList ok{QStringLiteral("OK")};
    const QString answer = co_await whileOpen(this, showAlert(this, QStringLiteral("Update Attendance"), QStringLiteral("Update Successfully"),
                                              ok, false));
    if (answer == QLatin1String("OK"))
        openFresh<AttendanceAlter>(this);
}
