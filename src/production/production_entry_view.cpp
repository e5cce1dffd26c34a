/*
 * Shows one production entry with its persons open to change and stores the outcome as a new
 * correction. Building the page starts a first read of the substitutes for the entry's shift, and
 * a new To Date reads them again; the person fields suggest from the list last read. The two date
 * fields feed m_from and m_to, which the substitutes query, the overlap test and the stored record
 * all use. An update runs as a chain of refusal check, read of the stored entries, overlap test
 * and insert, and the first step that fails ends it.
 */
#include "production/production_entry_view.h"

#include "platform/console.h"
#include "platform/date_picker_field.h"
#include "platform/dialogs.h"
#include "platform/formatting.h"
#include "platform/icons.h"
#include "platform/snack_bar.h"
#include "platform/type_ahead_field.h"
#include "production/person_fields.h"
#include "records/shift_queries.h"
#include "kit/entry_form.h"
#include "kit/form_buttons.h"
#include "shell/navigation_actions.h"
#include "records/record_keys.h"
#include "shell/screen_factory.h"
#include "kit/text_formatters.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace Keys = RecordKeys;

namespace {

// Cuts the three keys to the number of persons: 2 gives emp_code1 and emp_code2, so the overlap
// test does not look at a third code the department has no field for.
QStringList codeKeysOf(int persons)
{
    return QStringList{Keys::emp_code1, Keys::emp_code2, Keys::emp_code3}.mid(0, persons);
}

} // namespace

// m_created is read from the clock once and m_from and m_to are derived from it, which relies on
// its being declared before them. Adding 6 days makes a range of seven days with both ends
// counted: opened on the 1st, it runs to the 7th. Handlers are connected after the layout, since
// they need its fields and since the values set there should not start reads; the first read is
// then started explicitly.
ProductionEntryView::ProductionEntryView(ProductionViewDescription description, const DepartmentEntry &entry,
                                         QWidget *parent)
    : EntryPage(parent)
    , m_description(std::move(description))
    , m_entry(entry)
    , m_created(QDateTime::currentDateTime())
    , m_from(m_created)
    , m_to(m_created.addDays(6))
{
    createLayout();
    connectHandlers();
    filterFromtodateData(m_from, m_to, m_entry.shiftType);
}

// Starts again from the entry as it was handed in, so persons and dates changed on this page are
// not carried over.
QWidget *ProductionEntryView::freshEntry() const
{
    return new ProductionEntryView(m_description, m_entry);
}

// Looked up by label on each call, so it works only once createLayout has made m_form.
DatePickerField *ProductionEntryView::fromField() const
{
    return m_form->inputAs<DatePickerField>(fromLabel);
}

DatePickerField *ProductionEntryView::toField() const
{
    return m_form->inputAs<DatePickerField>(toLabel);
}

// Creates m_form, m_personFields and m_updateButton, on which connectHandlers and the accessors
// depend, and fills the fields from m_entry and the opening range.
void ProductionEntryView::createLayout()
{
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);
    QHBoxLayout *header = addTitleRow(outer, EntryTitle{.text = m_description.title,
                                                        .icon = Icons::cart,
                                                        .pointSize = 20,
                                                        .refresh = false,
                                                        .back = false});
    header->addStretch();
    m_shiftDate = new DatePickerField(shiftDateName);
    m_shiftDate->setRange(QDate::currentDate(), QDate(2100, 1, 1));
    m_shiftDate->setDate(QDate::currentDate());
    header->addWidget(m_shiftDate);

    auto *headingRow = new QHBoxLayout;
    QLabel *heading = addSectionHeading(headingRow, m_description.heading);
    QFont headingFont = heading->font();
    headingFont.setPointSize(17);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    headingRow->addStretch();
    headingRow->addWidget(errorLine(Qt::AlignRight));
    outer->addLayout(headingRow);

    QList<EntryField> fields{
        {.label = fromLabel, .kind = FieldKind::Date},
        {.label = toLabel, .kind = FieldKind::Date},
        {.label = shiftLabel, .readOnly = true},
        {.label = machineLabel},
    };
    for (const QString &label : m_description.personLabels)
        fields << EntryField{.label = label,
                             .kind = FieldKind::TypeAhead,
                             .formatters = formatters(NoDigitsFormatter(), FirstLetterFormatter())};
    // Two persons leave the rest of their line empty.
    if (m_description.personLabels.size() == 2)
        fields << EntryField{.kind = FieldKind::Blank} << EntryField{.kind = FieldKind::Blank};
    m_form = new EntryForm(fields, {.buttonRow = false, .fieldWidth = 230});
    outer->addWidget(m_form);
    const QDate today = QDate::currentDate();
    // Both dates start out limited to today and the six days after it. The To Date's limits move
    // later, when a From Date is picked.
    fromField()->setRange(today, today.addDays(6));
    fromField()->setDate(today);
    fromField()->setTakesTyping(m_description.fromTakesTyping);
    toField()->setRange(today, today.addDays(6));
    toField()->setDate(m_to.date());
    m_form->setValue(shiftLabel, m_entry.shiftType);
    m_form->setValue(machineLabel, m_entry.machName);
    // In role order, so that a position matches the label at the same position in personLabels, of
    // which there can be at most three.
    const QStringList texts{m_entry.opOneName, m_entry.assOne, m_entry.asstwo};
    QList<TypeAheadField *> personInputs;
    for (qsizetype role = 0; role < m_description.personLabels.size(); ++role) {
        auto *field = m_form->inputAs<TypeAheadField>(m_description.personLabels.at(role));
        field->setText(texts.at(role));
        personInputs << field;
    }
    const QString secondTaken = m_description.secondTaken;
    // The entry's codes go in along with its names, so a person who is left unchanged still has a
    // code when the update is checked. They are cut to the number of inputs to keep codes and
    // fields in step. The suggestions read m_substitutes when asked, so a new read takes effect
    // without rebuilding the fields.
    m_personFields = new PersonFields(
        personInputs,
        QStringList{m_entry.emp_code1, m_entry.emp_code2, m_entry.emp_code3}.mid(0, personInputs.size()),
        [this](ProductionRules::Role role, const QString &typed, const ProductionRules::Persons &current,
               const QStringList &picked) {
            return ProductionRules::viewSuggestions(m_substitutes, role, typed, current, picked);
        },
        [secondTaken](ProductionRules::Role role, const QString &code, const ProductionRules::Persons &current) {
            return ProductionRules::viewPickRefusal(role, code, current, secondTaken);
        },
        this);

    const UpdateButtons buttons = updateButtonRow(Qt::blue);
    outer->addLayout(buttons.row);
    outer->addStretch();
    m_updateButton = buttons.update;
    m_saving.addControl(m_updateButton);
    connect(buttons.back, &QPushButton::clicked, this, [this]() { closeRoute(this); });
    finishPage(body, m_description.route.constData());
}

ProductionRules::Persons ProductionEntryView::persons() const
{
    return m_personFields->persons();
}

TypeAheadField *ProductionEntryView::personField(int role) const
{
    return m_personFields->field(role);
}

void ProductionEntryView::connectHandlers()
{
    // Picking the 10th limits the To Date to the 10th through the 16th, again seven days. An
    // invalid day is ignored and the earlier m_from stays. The read of the substitutes hangs on
    // the To Date's change, not on this handler.
    connect(fromField(), &DatePickerField::dateChanged, this, [this](const QDate &day) {
        if (!day.isValid())
            return;
        m_from = QDateTime(day, QTime(0, 0));
        toField()->setRange(day, day.addDays(6));
    });
    connect(toField(), &DatePickerField::dateChanged, this, [this](const QDate &day) {
        if (!day.isValid())
            return;
        // m_to is set before the read so that the query covers the range just chosen.
        m_to = QDateTime(day, QTime(0, 0));
        filterFromtodateData(m_from, m_to, m_entry.shiftType);
    });
    connect(m_personFields, &PersonFields::edited, this, [this]() { setErrorText(QString()); });
    connect(m_personFields, &PersonFields::refused, this,
            [this](int, const QString &message) { setErrorText(message); });
    connect(m_personFields, &PersonFields::accepted, this,
            [](int, const QString &, const QString &code) { console(QStringLiteral(" ID: ") + code); });
    connect(m_updateButton, &QPushButton::clicked, this, [this]() { supDataToDatabase(); });
}

// Replaces m_substitutes only when the read succeeds; after a failure the earlier list stays in
// use and the reason goes to the console. The start-up step is closed and substitutesRead sent in
// both cases, so that signal says the read has ended, not that it worked.
QCoro::Task<> ProductionEntryView::filterFromtodateData(QDateTime from, QDateTime to, QString shift)
{
    startUpStep();
    const RequestOutcome read = co_await whileOpen(this, Records::list(m_description.substitutesPath,
                                                       ShiftQueries::personsQuery(from, to, shift),
                                                       QStringLiteral("the substitutes of the shift")));
    if (read.ok()) {
        m_substitutes = ProductionRules::rowsOf(read.records);
        console(QStringLiteral("Person Data:"));
        for (const Row &row : m_substitutes)
            console(QStringLiteral("alterEmpID: ") + rowText(row, Keys::alterEmpID) + QStringLiteral(", alterEmp: ") +
                    rowText(row, Keys::alterEmp) + QStringLiteral(", shiftType: ") + rowText(row, Keys::shiftType));
    } else {
        console(read.failure);
    }
    startUpStepDone();
    Q_EMIT substitutesRead();
}

// Begins as a copy of m_entry, so whatever is not set below, such as the machine and the shift
// type, carries over from the entry, and m_entry itself is not changed.
DepartmentEntry ProductionEntryView::correction() const
{
    const ProductionRules::Persons current = persons();
    DepartmentEntry record = m_entry;
    // The copy must not keep the identifier of the entry it corrects.
    record.entryId.clear();
    // The creation time is the moment the page was opened, not the moment of the update.
    record.createdate = Formatting::requestDateTime(m_created);
    record.shiftdate = Formatting::requestDateTime(QDateTime(m_shiftDate->date(), QTime(0, 0)));
    ProductionRules::putPersons(record, current);
    record.fromDate = Formatting::requestDateTime(m_from);
    record.toDate = Formatting::requestDateTime(m_to);
    // Only winding carries a status; the other departments get an empty one, even if the entry had
    // a text there.
    record.status = m_description.department == ProductionDepartment::Winding
                        ? ProductionRules::statusOf(m_description.work)
                        : QString();
    record.AltEmp = QStringLiteral("Yes");
    return record;
}

// Runs the update from the click to the closing alert. A refusal by the rules only sets the error
// text and sends no saveFinished; from the first request on, the outcomes handled here report
// through that signal.
QCoro::Task<> ProductionEntryView::supDataToDatabase()
{
    // While an earlier update still runs there is no lease to be had and the click does nothing,
    // so a double click cannot insert two corrections.
    auto lease = m_saving.start();
    if (!lease)
        co_return;
    const ProductionRules::ViewValues values{.shiftType = m_entry.shiftType, .persons = persons(), .from = m_from,
                                             .to = m_to};
    const QString refusal = m_description.updateRefusal(values);
    if (!refusal.isEmpty()) {
        setErrorText(refusal);
        co_return;
    }
    // Built before the first request, so the record inserted holds what the page showed at the
    // click, even if a field is edited while the stored entries load.
    const DepartmentEntry record = correction();
    const RequestOutcome stored = co_await whileOpen(this, Records::list(m_description.storedPath, {}, QStringLiteral("the stored entries")));
    // Without the stored entries an overlap could not be ruled out, so a failed read ends the
    // update instead of inserting unchecked.
    if (!stored.ok()) {
        console(QStringLiteral("Error: Failed to load unit entries: ") + stored.failure);
        // Given back before the message and the signal, so neither of them runs under the lease.
        lease.release();
        showSnackBar(this, saveFailedText);
        Q_EMIT saveFinished(false);
        co_return;
    }
    QStringList unreadable;
    if (ProductionRules::overlapsStored(ProductionRules::rowsOf(stored.records), m_from, m_to, values.persons.codes,
                                        codeKeysOf(m_personFields->count()), &unreadable)) {
        console(QStringLiteral("Duplicate entry, not inserted"));
        lease.release();
        openAlert(this, m_description.duplicateTitle, QStringLiteral("This Value Already Stored "), QStringList{});
        Q_EMIT saveFinished(false);
        co_return;
    }
    // These rows could not be compared and do not block the update; their ids are logged so the
    // gap can be traced.
    if (!unreadable.isEmpty())
        console(QStringLiteral("Stored rows without a readable range, left out of the overlap test: ") +
                unreadable.join(QStringLiteral(", ")));
    const WriteTexts texts{QStringLiteral("TableData inserted successfully"), QStringLiteral("Failed to insert data")};
    const RequestOutcome inserted = co_await whileOpen(this, Records::insert(
        m_description.updatePath, record.correctionBody(m_description.department), texts,
        QStringLiteral("dataToInsertSup")));
    lease.release();
    if (!inserted.ok()) {
        console(inserted.failure);
        showSnackBar(this, saveFailedText);
        Q_EMIT saveFinished(false);
        co_return;
    }
    const QStringList ok{QStringLiteral("OK")};
    Alert *alert = openAlert(this, m_description.successTitle, QStringLiteral("Update successfully"), ok);
    // Only the OK answer moves on to the next screen. saveFinished below does not wait for it: it
    // is sent as soon as the alert is open.
    connect(alert, &Alert::finishedWith, this, [this](const QString &answer) {
        if (answer == QLatin1String("OK"))
            openScreen(this, createScreen(QStringLiteral("WorkerTab"), screenParent(this)));
    });
    Q_EMIT saveFinished(true);
}
