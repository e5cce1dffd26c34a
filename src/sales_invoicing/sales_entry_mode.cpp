/*
 * Runs one way of filling the sales entry: it offers numbers, collects the chosen ones and loads
 * their lines into the entry's tables. The two modes share this code and differ by their
 * Description, which holds the paths, wording, error rule and flags. loadChosen clears the old
 * rows, settles the customer and then starts the fetches, which write straight into the entry's
 * members. Each fetch carries the load generation it started under and drops its answer if the
 * entry's counter has moved on. makeField has to run before the field is used.
 */
#include "sales_invoicing/sales_entry_mode.h"

#include "platform/console.h"
#include "platform/formatting.h"
#include "platform/icons.h"
#include "platform/type_ahead_field.h"
#include "sales_invoicing/sales_entry.h"
#include "sales_invoicing/sales_entry_row_table.h"
#include "kit/form_buttons.h"
#include "records/record_requests.h"
#include "platform/screen_task.h"
#include "kit/text_formatters.h"
#include "shell/theme.h"

#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <vector>

namespace {
// The path has to end with its query parameter's "=", since the encoded list is appended directly.
QString withNumbers(const QString &path, const QStringList &numbers)
{
    return path + SalesEntryRules::encodedNumberList(numbers);
}
} // namespace

// The Description is filled by position, so the order of these values has to match in
// pendingOrders too. The two flags at the end are opposite in the two modes.
SalesEntryMode::Description SalesEntryMode::salesOrders()
{
    return {EntrySales::orderNoLabel,
            QStringLiteral("orderNo"),
            QStringLiteral("Selected Order Numbers: "),
            QStringLiteral("get_sales_product_items?orderNumbers="),
            QStringLiteral("the order lines"),
            QStringLiteral("get_stock_items_for_sale?orderNumbers="),
            QStringLiteral("the lines out of stock"),
            &SalesEntryRules::errorLineAfterOrderLoad,
            false,
            true};
}

SalesEntryMode::Description SalesEntryMode::pendingOrders()
{
    return {EntrySales::pendingOrderNoLabel,
            QStringLiteral("pendingOrderNo"),
            QStringLiteral("Selected  Pending Order Numbers: "),
            QStringLiteral("get_pending_items?pendingOrderNos="),
            QStringLiteral("the pending order lines"),
            QStringLiteral("get_stock_items_for_sale_pending?pendingOrderNos="),
            QStringLiteral("the pending lines out of stock"),
            &SalesEntryRules::errorLineAfterPendingLoad,
            true,
            false};
}

// The modes are members of the entry, so this runs while the entry is still being constructed. The
// pointer is therefore only stored; the widgets come later, from makeField.
SalesEntryMode::SalesEntryMode(EntrySales *entry, Description description)
    : m_entry(entry)
    , m_description(std::move(description))
{
}

QWidget *SalesEntryMode::makeField()
{
    const QString &label = m_description.label;
    m_box = new QWidget;
    auto *row = new QHBoxLayout(m_box);
    row->setContentsMargins(0, 0, 0, 0);
    m_field = new TypeAheadField(label);
    m_field->setAccessibleName(label);
    m_field->setPlaceholderText(label);
    m_field->setFixedWidth(300);
    m_field->setMultiPick(true);
    // choose writes the whole list of chosen numbers into the field itself, so the field must not
    // put the single picked number there.
    m_field->setFillOnChoose(false);
    attachFormatters(m_field, UpperCaseTextFormatter());
    m_field->setSuggestions([this](const QString &typed) { return suggestionsFor(typed); });
    QObject::connect(m_field, &TypeAheadField::suggestionChosen, m_field,
                     [this](const QString &text) { choose(text); });
    m_load = iconButton(Icons::check, QStringLiteral("Load ") + label);
    Theme::colourText(m_load, QColor(0x00, 0x80, 0x00));
    QObject::connect(m_load, &QToolButton::clicked, m_load, [this]() { loadChosen(); });
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(new QLabel(label));
    column->addWidget(m_field);
    row->addLayout(column);
    row->addWidget(m_load, 0, Qt::AlignBottom);
    return m_box;
}

QStringList SalesEntryMode::suggestionsFor(const QString &typed) const
{
    // Works on a copy, so the extra suggestion rows do not pile up in numbers with every
    // keystroke.
    QJsonArray offered = numbers;
    for (const QJsonValue &record : suggestionRows)
        offered.append(record);
    return SalesEntryRules::numberSuggestions(offered, m_description.key, typed, m_chosen);
}

// The "no items" entry and a number already chosen add nothing, but the text is rewritten in
// either case, which replaces what was typed. With A1 chosen, picking A2 shows "A1, A2"; picking
// A2 again leaves it so.
void SalesEntryMode::choose(const QString &number)
{
    if (number != TypeAheadField::NoItemsFound && !m_chosen.contains(number))
        m_chosen << number;
    m_field->setText(m_chosen.join(QStringLiteral(", ")));
    console(m_description.chosenLine + m_chosen.join(QStringLiteral(", ")));
}

void SalesEntryMode::clearChoice()
{
    m_chosen.clear();
    m_field->clear();
}

QCoro::Task<> SalesEntryMode::loadChosen()
{
    EntrySales *entry = m_entry;
    // A copy, because the user can go on choosing numbers while this coroutine is suspended.
    const QStringList chosen = m_chosen;
    entry->clearRows();
    if (m_description.asksOrdersBehind)
        entry->m_checkOrderNo.clear();
    // Read after clearRows and before the first request. If a load starts at 4 and the counter
    // then goes to 5, its answers find 4 != 5 and are dropped.
    const int generation = entry->m_loadGeneration;
    // Numbers that do not fit one customer end the load before any line is requested. rowsLoaded
    // is still emitted, as on the other ways out of this method, so that listeners are not left
    // waiting.
    if (!entry->fillCustomer(customers, m_description.key, chosen)) {
        entry->setErrorText(SalesEntryRules::twoCustomersMessage);
        entry->refreshTotals();
        Q_EMIT entry->rowsLoaded();
        co_return;
    }
    if (chosen.isEmpty()) {
        entry->m_grandTotal = Formatting::amount(0);
        m_itemCount = 0;
        entry->refreshTotals();
        // With no order chosen there are no lines to read; the stock check is still asked, with an empty list.
        if (m_description.checksStockWithNoneChosen)
            co_await whileOpen(entry, fetchUnavailableRows(chosen, generation));
        Q_EMIT entry->rowsLoaded();
        co_return;
    }
    // QCoro tasks start when they are created, so the requests are under way together before the
    // first is awaited. Awaiting them in turn only makes rowsLoaded come after the last one.
    std::vector<QCoro::Task<>> loads;
    if (m_description.asksOrdersBehind)
        loads.push_back(fetchCheckOrderNos(chosen, generation));
    loads.push_back(fetchChosenLines(chosen, generation));
    loads.push_back(fetchUnavailableRows(chosen, generation));
    for (QCoro::Task<> &running : loads)
        co_await whileOpen(entry, std::move(running));
    Q_EMIT entry->rowsLoaded();
}

// The lines of the chosen numbers that the finished stock covers become the invoice rows.
QCoro::Task<> SalesEntryMode::fetchChosenLines(QStringList chosen, int generation)
{
    EntrySales *entry = m_entry;
    const RequestOutcome outcome =
        co_await whileOpen(entry, Records::list(withNumbers(m_description.linesPath, chosen), {}, m_description.lines));
    if (generation != entry->m_loadGeneration)
        co_return;
    const SalesEntryRules::LoadedRows loaded =
        outcome.ok() ? SalesEntryRules::rowsFromRecords(outcome.records, true) : SalesEntryRules::LoadedRows{};
    // The load is all or nothing: one problem in the records rejects the whole answer, just as a
    // failed request does.
    if (!outcome.ok() || !loaded.problem.isEmpty()) {
        // Rows of an earlier choice must not stay under the numbers now chosen.
        entry->m_rows->clear();
        if (m_description.asksOrdersBehind)
            entry->m_checkOrderNo.clear();
        QString what = m_description.lines;
        // Capitalises the description for the start of the message: "the order lines" gives "* The
        // order lines could not be loaded: ...". The description must not be empty.
        what[0] = what.at(0).toUpper();
        const QString failure = outcome.ok() ? QStringLiteral("Error: ") + loaded.problem : outcome.failure;
        console(failure);
        entry->setErrorText(QStringLiteral("* %1 could not be loaded: %2").arg(what, failure));
        entry->refreshTotals();
        co_return;
    }
    if (!m_description.asksOrdersBehind)
        console(QStringLiteral("Response Fetch Data: ") +
                QString::fromUtf8(QJsonDocument(outcome.records).toJson(QJsonDocument::Compact)));
    entry->m_rows->setRows(loaded.rows);
    // The rule also receives the error text now showing, so it can weigh that message against the
    // new rows.
    entry->setErrorText(m_description.errorLineAfterLoad(loaded.rows, entry->errorText()));
    m_itemCount = int(loaded.rows.size());
    // The total is worked out from the invoice rows alone.
    entry->m_grandTotal = Formatting::amount(SalesEntryRules::grandTotal(loaded.rows));
    entry->refreshTotals();
}

// The lines stock does not cover, shown apart and outside the totals; a failed read leaves none there.
QCoro::Task<> SalesEntryMode::fetchUnavailableRows(QStringList chosen, int generation)
{
    EntrySales *entry = m_entry;
    const RequestOutcome outcome =
        co_await whileOpen(entry, Records::list(withNumbers(m_description.unavailablePath, chosen), {}, m_description.unavailable));
    if (generation != entry->m_loadGeneration)
        co_return;
    if (!outcome.ok()) {
        entry->m_unavailable->clear();
        // This failure goes to the console and leaves the error line to the fetch of the invoice
        // rows, which runs at the same time.
        console(outcome.failure);
        co_return;
    }
    entry->m_unavailable->setRows(SalesEntryRules::rowsFromRecords(outcome.records, false).rows);
    entry->refreshTotals();
}

QCoro::Task<> SalesEntryMode::fetchCheckOrderNos(QStringList chosen, int generation)
{
    EntrySales *entry = m_entry;
    const RequestOutcome outcome = co_await whileOpen(entry, Records::list(
        withNumbers(QStringLiteral("fetch_checkOrderNo?pendingOrderNos="), chosen), {},
        QStringLiteral("the orders behind the pending orders")));
    if (generation != entry->m_loadGeneration)
        co_return;
    console(QStringLiteral("Raw Response: ") + QString::fromUtf8(outcome.body));
    // Cleared before the answer is examined, so a failed or empty one does not leave the number of
    // an earlier choice. Of several records only the first one's "result" is used.
    entry->m_checkOrderNo.clear();
    if (!outcome.ok())
        console(outcome.failure);
    else if (outcome.records.isEmpty())
        console(QStringLiteral("Error: Result is an empty list"));
    else {
        entry->m_checkOrderNo =
            SalesEntryRules::cellText(outcome.records.first().toObject().value(QStringLiteral("result")));
        console(QStringLiteral("Selected Invoice Numbers: ") + entry->m_checkOrderNo);
    }
    entry->refreshTotals();
}
