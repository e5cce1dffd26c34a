/*
 * Runs the entry screen for a quotation, from the first reads to the confirmed save. The
 * constructor builds the widgets and then starts the reads that supply a provisional number and
 * the item suggestions. A click on SUBMIT enters insertData, which checks a snapshot of form and
 * table, lets MultiRowSave read the number afresh and send one insert per item, and finally offers
 * a new entry or the printed document. Three members guard that path: m_saving admits one save at
 * a time, m_quotationSave carries an unfinished save over to the next click, and m_stored ends all
 * sending once everything is in.
 */
#include "sales_orders/quotation_entry.h"

#include "platform/console.h"
#include "platform/dialogs.h"
#include "platform/formatting.h"
#include "platform/icons.h"
#include "platform/snack_bar.h"
#include "sales_orders/quotation_document.h"
#include "sales_orders/quotation_item_table.h"
#include "sales_orders/sales_order_rules.h"
#include "kit/entry_form.h"
#include "shell/navigation_actions.h"
#include "records/record_requests.h"
#include "kit/view_state.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The last quotation number of a list in the order stored (a row without one reads as none).
std::optional<QString> lastNumberOf(const QJsonArray &records)
{
    std::optional<QString> last;
    for (const QJsonValue &value : records) {
        const QJsonValue number = value.toObject().value(QStringLiteral("quotNo"));
        // Each row overwrites the result, so the last row alone decides. A list of Q001, Q002 and
        // a row without a text number gives no number, not Q002; an empty list gives none as well.
        last = number.isString() ? std::optional(number.toString()) : std::nullopt;
    }
    return last;
}

// The quotation number a save stores under, read afresh: another entry may have stored one since this one opened.
// A failure is the text the entry's alert gives after "nothing was saved".
QCoro::Task<MultiRowSave::Numbers> readQuotationNumber()
{
    // Only the first field of Numbers is filled on success and only the second on failure, so the
    // save can tell the two apart. Every failure is also logged before it is returned.
    const RequestOutcome numbers =
        co_await Records::list(QuotationEntry::numbersPath, {}, QStringLiteral("the quotation list"));
    if (!numbers.ok()) {
        console(numbers.failure);
        co_return MultiRowSave::Numbers{{}, EntryPage::readFailureAlert(numbers)};
    }
    const SalesOrderRules::DerivedNumber next = SalesOrderRules::generateQuotationId(lastNumberOf(numbers.records));
    if (!next.ok()) {
        console(next.error);
        co_return MultiRowSave::Numbers{{}, next.error};
    }
    // An empty number without an error falls back to Q001, the same text shownNumber displays for
    // an empty number. Both places must keep the same fallback, or the quotation would be stored
    // under another number than the one on screen.
    co_return MultiRowSave::Numbers{{next.number.isEmpty() ? QStringLiteral("Q001") : next.number}, {}};
}

// One quotation row per item, in the table's order.
MultiRowSave::Planner quotationWrites(const FormValues &values, const QList<QuotationRow> &rows, const QString &date)
{
    // The planner runs later, once the number is known, so it copies the values, rows and date
    // instead of reading the widgets again. It needs at least one number in the list. With three
    // items it plans three inserts that share this number and carry the row indexes 0, 1 and 2.
    return [=](const QStringList &numbers) {
        QList<MultiRowSave::Write> writes;
        for (int row = 0; row < rows.size(); ++row) {
            const JsonBody record = QuotationRules::record(values, rows.at(row), numbers.first(), date);
            writes << MultiRowSave::rowInsert(QuotationEntry::savePath, record, Records::insertWrapper, row);
        }
        return writes;
    };
}

} // namespace

QuotationEntry::QuotationEntry(QWidget *parent)
    : EntryPage(parent)
{
    // The layout comes first because the calls below, and the replies to the reads, use m_number
    // and m_table. QCoro tasks begin when called and carry on after the returned Task is dropped,
    // so the constructor waits for none of the reads.
    createLayout();
    quotfetch();
    m_table->addRow();
    fetchData();
    getitemname();
    getitem();
    connect(this, &EntryPage::startUpDone, this, &QuotationEntry::itemListsFetched);
}

void QuotationEntry::createLayout()
{
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);

    QHBoxLayout *titleRow = addTitleRow(
        outer, EntryTitle{.text = QStringLiteral("Quotation Entry"), .icon = Icons::note, .pointSize = 25, .iconSize = 16});
    titleRow->insertStretch(0);
    const ViewParts::NumberBox numberBox =
        ViewParts::numberBox(Formatting::displayDate(m_entryMoment), {{QStringLiteral("Quotation Number"), QString()}},
                             {.width = 120, .fixedWidth = false, .datePoints = 13, .dateName = QString()});
    m_number = numberBox.values.first();
    titleRow->addWidget(numberBox.box);
    // Shows Q001 until quotfetch has its answer, while m_quotNo itself stays empty.
    setNumber(QString());

    auto *detailsRow = new QHBoxLayout;
    addSectionHeading(detailsRow, QStringLiteral("Customer Details"));
    detailsRow->addStretch();
    detailsRow->addWidget(errorLine());
    outer->addLayout(detailsRow);

    using namespace QuotationRules;
    // The labels double as keys: inputAs finds a field by its label below, and insertData reads
    // the checked values by the same constants. The pincode field accepts digits only, six at
    // most.
    m_form = new EntryForm(
        {
            {.label = nameLabel, .formatters = formatters(FirstLetterFormatter())},
            {.label = mobileLabel, .kind = FieldKind::Mobile},
            {.label = addressLabel, .formatters = formatters(FirstLetterFormatter())},
            {.label = pincodeLabel,
             .formatters = formatters(NumericTextFormatter(), LengthLimitingTextFormatter(6)),
             .placeholder = QStringLiteral("Pincode")},
        },
        EntryFormOptions{.buttonRow = false, .fieldWidth = 220});
    // The name and the address clear the error line as they change; the other fields leave it.
    for (const QString &label : {nameLabel, addressLabel}) {
        // The signal textEdited fires for the user's typing but not for text set by code, so
        // filling a field from the program leaves the error line alone.
        if (auto *field = m_form->inputAs<QLineEdit>(label))
            connect(field, &QLineEdit::textEdited, this, [this] { setErrorText(QString()); });
    }
    if (auto *mobile = m_form->inputAs<QLineEdit>(mobileLabel))
        mobile->setInputMethodHints(Qt::ImhDigitsOnly);
    if (auto *pincode = m_form->inputAs<QLineEdit>(pincodeLabel))
        pincode->setInputMethodHints(Qt::ImhDigitsOnly);
    outer->addWidget(m_form);

    m_table = new QuotationItemTable(this);
    addLineTable(outer, m_table->lines(), QStringLiteral("Product Details"));
    m_submit = addButtonRow(outer, QStringLiteral("SUBMIT")).main;
    outer->addStretch();

    m_saving.addControl(m_submit);
    connect(m_submit, &QPushButton::clicked, this, [this] { insertData(); });

    finishPage(body, route);
}

void QuotationEntry::setNumber(const QString &number)
{
    // The member is assigned before the label is updated, since shownNumber reads it.
    m_quotNo = number;
    m_number->setText(shownNumber());
}

QString QuotationEntry::shownNumber() const
{
    return m_quotNo.isEmpty() ? QStringLiteral("Q001") : m_quotNo;
}

// The number found here is provisional, as the save reads the list again. The signal numberFetched
// is emitted after a failed read too, so a listener is not left waiting.
QCoro::Task<> QuotationEntry::quotfetch()
{
    return loadAtStartUp(numbersPath, QStringLiteral("the quotation list"), [this](const RequestOutcome &outcome) {
        if (!outcome.ok()) {
            alertReadFailure(outcome);
            Q_EMIT numberFetched();
            return;
        }
        m_lastQuotNo = lastNumberOf(outcome.records);
        const SalesOrderRules::DerivedNumber next = SalesOrderRules::generateQuotationId(m_lastQuotNo);
        console(next.ok() ? next.number : next.error);
        setNumber(next.number);
        Q_EMIT numberFetched();
    });
}

// A failed read is only logged and leaves the table's groups as they were, so the entry stays
// usable without suggestions.
QCoro::Task<> QuotationEntry::getitem()
{
    return loadAtStartUp(QStringLiteral("getitemGroup/"), QStringLiteral("the list"), [this](const RequestOutcome &outcome) {
        if (!outcome.ok()) {
            console(outcome.failure);
            return;
        }
        const QStringList groups =
            SalesOrderRules::distinctSorted(SalesOrderRules::rowsOf(outcome.records), QStringLiteral("itemGroup"));
        console(QStringLiteral("Item Groups: ") + groups.join(QStringLiteral(", ")));
        m_table->setItemGroups(groups);
    });
}

QCoro::Task<> QuotationEntry::getitemname()
{
    return loadAtStartUp(QStringLiteral("getitemname/"), QStringLiteral("the list"), [this](const RequestOutcome &outcome) {
        if (outcome.ok())
            m_table->setItemNames(
                SalesOrderRules::distinctSorted(SalesOrderRules::rowsOf(outcome.records), QStringLiteral("itemName")));
        else
            console(outcome.failure);
    });
}

QCoro::Task<> QuotationEntry::fetchData()
{
    // Read as the other clients read it; the entry uses nothing of it.
    const HttpReply reply = co_await Records::get(QStringLiteral("getItem"));
    // No HTTP answer has the status 0, so this case logs the error text, while the other logs the
    // status code.
    if (reply.status == 0)
        console(QStringLiteral("Failed to load unit entries: ") + reply.error);
    else if (!reply.ok())
        console(QStringLiteral("Failed to load unit entries: Error loading unit entries: ") + QString::number(reply.status));
}

// Handles both a first submit and the continuation of one that stopped part way. In the second
// case the check and the snapshot are skipped, so edits made in between do not reach the rows
// still to be sent.
QCoro::Task<> QuotationEntry::insertData()
{
    if (m_stored)
        co_return;
    // The lease is empty while another save is running, which makes a second click end here.
    // Otherwise it is held across the awaits below until it is released or the coroutine ends.
    auto lease = m_saving.start();
    if (!lease)
        co_return;
    // A quotation stopped part way goes on as it was checked, under its number; a fresh one is checked now.
    if (!m_quotationSave.holdsRows()) {
        // Values and rows are read once, and the same copies are checked and then planned for
        // sending, so what is stored is what passed the check.
        const FormValues values = m_form->values();
        const QList<QuotationRow> rows = m_table->rows();
        const QuotationRules::SubmitRefusal refusal = QuotationRules::submitRefusal(values, rows);
        if (refusal.refused()) {
            setErrorText(refusal.error);
            if (!refusal.alert.isEmpty())
                openAlert(this, QStringLiteral("Alert"), refusal.alert);
            co_return;
        }
        setErrorText(QString());
        // Kept beside the save because a continued save skips this block, yet the printed document
        // needs the values that were sent. The date handed to the planner is the moment the entry
        // was opened, not the moment of the click.
        m_savingValues = values;
        m_quotationSave = MultiRowSave(QStringLiteral("quotation"), readQuotationNumber,
                                       quotationWrites(values, rows, Formatting::requestDateTime(m_entryMoment)),
                                       QStringLiteral("SUBMIT"));
    }

    MultiRowSave save = m_quotationSave;
    const MultiRowSave::Outcome outcome = co_await whileOpen(this, save.save());
    // The number is adopted even when the save stopped part way, because rows may already be
    // stored under it. If the label showed Q007 but the save took Q008, it changes to Q008 here;
    // an empty number leaves the label as it is.
    if (!save.number().isEmpty())
        setNumber(save.number());
    if (outcome.numberUnread) {
        // Released before the alert opens, so that SUBMIT can be used again for a new attempt.
        lease.release();
        openAlert(this, QStringLiteral("Error"),
                  QStringLiteral("The next quotation number could not be read: nothing was saved. ") + outcome.failure);
        co_return;
    }
    if (!outcome.stored) {
        // The rest is not sent: the form stays as typed, and SUBMIT sends what is not stored yet.
        console(QStringLiteral("Error inserting data: ") + outcome.failure);
        setErrorText(outcome.message);
        showSnackBar(this, notSavedText);
        co_return;
    }
    setErrorText(QString());
    // Stored whole: this entry sends nothing more (the lease would enable SUBMIT again as it ends).
    m_stored = true;
    lease.release();
    m_submit->setEnabled(false);

    using namespace QuotationRules;
    // The checked values are used, not the form's present text, and are copied into locals because
    // the answer to the alert arrives after this coroutine has ended.
    const FormValues values = m_savingValues;
    const QString number = m_quotNo;
    const QString name = values.value(nameLabel);
    const QString mobile = values.value(mobileLabel);
    const QString address = values.value(addressLabel);
    const QString pincode = values.value(pincodeLabel);
    Alert *saved = openAlert(this, QStringLiteral("Quotation"), QStringLiteral("Save Successfully"),
                             QStringList{QStringLiteral("OK"), QStringLiteral("Print")}, false);
    // Either answer opens a new screen. Any other answer leaves the finished entry in place with
    // SUBMIT disabled.
    connect(saved, &Alert::finishedWith, this, [this, number, name, mobile, address, pincode](const QString &answer) {
        if (answer == QLatin1String("OK"))
            openFresh<QuotationEntry>(this);
        else if (answer == QLatin1String("Print"))
            openFresh<QuotationEntryPDF>(this, number, name, mobile, address, pincode);
    });
}

// Opens by its class name from the route table.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(QuotationEntry)
