#include "sales_orders/quotation_entry.h"

#include "platform/console.h"
#include "platform/dialogs.h"
#include "platform/formatting.h"
#include "platform/icons.h"
#include "platform/snack_bar.h"
#include "sales_orders/quotation_document.h"
#include "sales_orders/order_form_parts.h"
#include "sales_orders/quotation_item_table.h"
#include "sales_orders/sales_order_rules.h"
#include "shell/entry_form.h"
#include "shell/entry_page.h"
#include "shell/form_buttons.h"
#include "shell/my_scaffold.h"
#include "shell/navigation_actions.h"
#include "shell/record_requests.h"
#include "shell/theme.h"
#include "shell/view_state.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The last quotation number of a list in the order stored (a row without one reads as none).
std::optional<QString> lastNumberOf(const QJsonArray &records)
{
    std::optional<QString> last;
    for (const QJsonValue &value : records) {
        const QJsonValue number = value.toObject().value(QStringLiteral("quotNo"));
        last = number.isString() ? std::optional(number.toString()) : std::nullopt;
    }
    return last;
}

// Failures of a start-up read, as the alert says them.
QString fetchFailureText(const RequestOutcome &outcome)
{
    return EntryPage::readFailureAlert(outcome);
}

// The quotation number a save stores under, read afresh: another entry may have stored one since this one opened.
// A failure is the text the entry's alert gives after "nothing was saved".
QCoro::Task<MultiRowSave::Numbers> readQuotationNumber()
{
    const RequestOutcome numbers =
        co_await Records::list(QuotationEntry::numbersPath, {}, QStringLiteral("the quotation list"));
    if (!numbers.ok()) {
        console(numbers.failure);
        co_return MultiRowSave::Numbers{{}, fetchFailureText(numbers)};
    }
    const SalesOrderRules::DerivedNumber next = SalesOrderRules::generateQuotationId(lastNumberOf(numbers.records));
    if (!next.ok()) {
        console(next.error);
        co_return MultiRowSave::Numbers{{}, next.error};
    }
    co_return MultiRowSave::Numbers{{next.number.isEmpty() ? QStringLiteral("Q001") : next.number}, {}};
}

// One quotation row per item, in the table's order.
MultiRowSave::Planner quotationWrites(const FormValues &values, const QList<QuotationRow> &rows, const QString &date)
{
    using namespace QuotationRules;
    const QString name = values.value(nameLabel).trimmed();
    const QString address = values.value(addressLabel).trimmed();
    const QString mobile = values.value(mobileLabel).trimmed();
    const QString pincode = values.value(pincodeLabel).trimmed();
    return [=](const QStringList &numbers) {
        QList<MultiRowSave::Write> writes;
        for (int row = 0; row < rows.size(); ++row) {
            const QuotationRow &line = rows.at(row);
            JsonBody record;
            record.add(QStringLiteral("quotNo"), numbers.first())
                .add(QStringLiteral("custName"), name)
                .add(QStringLiteral("custAddress"), address)
                .add(QStringLiteral("custMobile"), mobile)
                .add(QStringLiteral("pincode"), pincode)
                .add(QStringLiteral("unit"), QStringLiteral("500"))
                .add(QStringLiteral("itemGroup"), line.itemGroup.value_or(QString()))
                .add(QStringLiteral("itemName"), line.itemName.value_or(QString()))
                .add(QStringLiteral("rate"), line.rate)
                .add(QStringLiteral("date"), date);
            writes << MultiRowSave::rowInsert(QuotationEntry::savePath, record, Records::insertWrapper, row);
        }
        return writes;
    };
}

} // namespace

QuotationEntry::QuotationEntry(QWidget *parent)
    : QWidget(parent)
{
    createLayout();
    quotfetch();
    m_table->addRow();
    fetchData();
    getitemname();
    getitem();
}

void QuotationEntry::createLayout()
{
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);

    auto *titleRow = new QHBoxLayout;
    titleRow->addStretch();
    titleRow->addWidget(Icons::label(Icons::note));
    auto *title = new QLabel(QStringLiteral("Quotation Entry"));
    QFont titleFont = title->font();
    titleFont.setPointSize(25);
    titleFont.setBold(true);
    title->setFont(titleFont);
    titleRow->addWidget(title);
    auto *refresh = iconButton(Icons::refresh, QStringLiteral("Refresh"), 16);
    auto *back = iconButton(Icons::back, QStringLiteral("Back"), 16);
    titleRow->addWidget(refresh);
    titleRow->addWidget(back);
    const ViewParts::NumberBox numberBox =
        ViewParts::numberBox(Formatting::displayDate(m_entryMoment), {{QStringLiteral("Quotation Number"), QString()}},
                             {.width = 120, .fixedWidth = false, .datePoints = 13, .dateName = QString()});
    m_number = numberBox.values.first();
    titleRow->addWidget(numberBox.box);
    outer->addLayout(titleRow);
    setNumber(QString());

    auto *detailsRow = new QHBoxLayout;
    detailsRow->addWidget(OrderFormParts::heading(QStringLiteral("Customer Details")));
    detailsRow->addStretch();
    m_error = new QLabel;
    m_error->setAccessibleName(QStringLiteral("Error"));
    Theme::styleError(m_error);
    detailsRow->addWidget(m_error);
    outer->addLayout(detailsRow);

    using namespace QuotationRules;
    m_form = new EntryForm(
        {
            {.label = nameLabel, .formatters = formatters(FirstLetterFormatter())},
            {.label = mobileLabel, .kind = FieldKind::Mobile},
            {.label = addressLabel, .formatters = formatters(FirstLetterFormatter())},
            {.label = pincodeLabel,
             .formatters = formatters(NumericTextFormatter(), LengthLimitingTextFormatter(6)),
             .placeholder = QStringLiteral("Pincode")},
        },
        EntryFormOptions{.fieldWidth = 220});
    // The name and the address clear the error line as they change; the other fields leave it.
    for (const QString &label : {nameLabel, addressLabel}) {
        if (auto *field = m_form->inputAs<QLineEdit>(label))
            connect(field, &QLineEdit::textEdited, this, [this] { setError(QString()); });
    }
    if (auto *mobile = m_form->inputAs<QLineEdit>(mobileLabel))
        mobile->setInputMethodHints(Qt::ImhDigitsOnly);
    if (auto *pincode = m_form->inputAs<QLineEdit>(pincodeLabel))
        pincode->setInputMethodHints(Qt::ImhDigitsOnly);

    m_table = new QuotationItemTable;
    auto *products = new QWidget;
    auto *productColumn = new QVBoxLayout(products);
    productColumn->setContentsMargins(0, 0, 0, 0);
    productColumn->addWidget(OrderFormParts::heading(QStringLiteral("Product Details")));
    productColumn->addWidget(m_table);
    // The product table stands between the customer's fields and the form's button row.
    m_form->insertAboveButtons(products);
    outer->addWidget(m_form);
    outer->addStretch();

    m_saving.addControl(m_form->mainButton());
    connect(m_form->mainButton(), &QPushButton::clicked, this, [this] { insertData(); });
    OrderFormParts::connectResetAndCancel(m_form, this, [] { return new QuotationEntry; },
                                          [this] { return m_quotationSave; });
    connect(refresh, &QToolButton::clicked, this, [this] { openScreen(this, new QuotationEntry); });
    connect(back, &QToolButton::clicked, this, [this] { closeRoute(this); });

    fillWith(this, new MyScaffold(body, QString::fromLatin1(route)));
}

void QuotationEntry::setNumber(const QString &number)
{
    m_quotNo = number;
    m_number->setText(shownNumber());
}

QString QuotationEntry::shownNumber() const
{
    return m_quotNo.isEmpty() ? QStringLiteral("Q001") : m_quotNo;
}

void QuotationEntry::setError(const QString &text)
{
    m_error->setText(text);
}

QString QuotationEntry::errorText() const
{
    return m_error->text();
}

QCoro::Task<> QuotationEntry::quotfetch()
{
    QPointer<QuotationEntry> self = this;
    const RequestOutcome outcome = co_await Records::list(numbersPath, {}, QStringLiteral("the quotation list"));
    if (!self)
        co_return;
    if (!outcome.ok()) {
        openAlert(this, QStringLiteral("Error"), fetchFailureText(outcome));
        Q_EMIT numberFetched();
        co_return;
    }
    m_lastQuotNo = lastNumberOf(outcome.records);
    const SalesOrderRules::DerivedNumber next = SalesOrderRules::generateQuotationId(m_lastQuotNo);
    console(next.ok() ? next.number : next.error);
    setNumber(next.number);
    Q_EMIT numberFetched();
}

QCoro::Task<> QuotationEntry::getitem()
{
    QPointer<QuotationEntry> self = this;
    const RequestOutcome outcome = co_await Records::list(QStringLiteral("getitemGroup/"));
    if (!self)
        co_return;
    if (outcome.ok()) {
        const QStringList groups =
            SalesOrderRules::distinctSorted(SalesOrderRules::rowsOf(outcome.records), QStringLiteral("itemGroup"));
        console(QStringLiteral("Item Groups: ") + groups.join(QStringLiteral(", ")));
        m_table->setItemGroups(groups);
    } else {
        console(outcome.failure);
    }
    if (--m_listsPending == 0)
        Q_EMIT itemListsFetched();
}

QCoro::Task<> QuotationEntry::getitemname()
{
    QPointer<QuotationEntry> self = this;
    const RequestOutcome outcome = co_await Records::list(QStringLiteral("getitemname/"));
    if (!self)
        co_return;
    if (outcome.ok())
        m_table->setItemNames(
            SalesOrderRules::distinctSorted(SalesOrderRules::rowsOf(outcome.records), QStringLiteral("itemName")));
    else
        console(outcome.failure);
    if (--m_listsPending == 0)
        Q_EMIT itemListsFetched();
}

QCoro::Task<> QuotationEntry::fetchData()
{
    // Read as the other clients read it; the entry uses nothing of it.
    const HttpReply reply = co_await DataServer::shared().get(QStringLiteral("getItem"));
    if (reply.status == 0)
        console(QStringLiteral("Failed to load unit entries: ") + reply.error);
    else if (!reply.ok())
        console(QStringLiteral("Failed to load unit entries: Error loading unit entries: ") + QString::number(reply.status));
}

QCoro::Task<> QuotationEntry::insertData()
{
    if (m_stored)
        co_return;
    auto lease = m_saving.start();
    if (!lease)
        co_return;
    // A quotation stopped part way goes on as it was checked, under its number; a fresh one is checked now.
    if (!m_quotationSave.holdsRows()) {
        const FormValues values = m_form->values();
        const QList<QuotationRow> rows = m_table->rows();
        const QuotationRules::SubmitRefusal refusal = QuotationRules::submitRefusal(values, rows);
        if (refusal.refused()) {
            setError(refusal.error);
            if (!refusal.alert.isEmpty())
                openAlert(this, QStringLiteral("Alert"), refusal.alert);
            co_return;
        }
        setError(QString());
        m_savingValues = values;
        m_quotationSave = MultiRowSave(QStringLiteral("quotation"), readQuotationNumber,
                                       quotationWrites(values, rows, Formatting::requestDateTime(m_entryMoment)),
                                       QStringLiteral("SUBMIT"));
    }

    MultiRowSave save = m_quotationSave;
    const MultiRowSave::Outcome outcome = co_await save.save();
    if (!lease.screenAlive())
        co_return;
    if (!save.number().isEmpty())
        setNumber(save.number());
    if (outcome.numberUnread) {
        lease.release();
        openAlert(this, QStringLiteral("Error"),
                  QStringLiteral("The next quotation number could not be read: nothing was saved. ") + outcome.failure);
        co_return;
    }
    if (!outcome.stored) {
        // The rest is not sent: the form stays as typed, and SUBMIT sends what is not stored yet.
        console(QStringLiteral("Error inserting data: ") + outcome.failure);
        setError(outcome.message);
        showSnackBar(this, notSavedText);
        co_return;
    }
    setError(QString());
    // Stored whole: this entry sends nothing more (the lease would enable SUBMIT again as it ends).
    m_stored = true;
    lease.release();
    m_form->mainButton()->setEnabled(false);

    using namespace QuotationRules;
    const FormValues values = m_savingValues;
    const QString number = m_quotNo;
    const QString name = values.value(nameLabel);
    const QString mobile = values.value(mobileLabel);
    const QString address = values.value(addressLabel);
    const QString pincode = values.value(pincodeLabel);
    Alert *saved = openAlert(this, QStringLiteral("Quotation"), QStringLiteral("Save Successfully"),
                             QStringList{QStringLiteral("OK"), QStringLiteral("Print")}, false);
    QPointer<QuotationEntry> self = this;
    connect(saved, &Alert::finishedWith, this, [self, number, name, mobile, address, pincode](const QString &answer) {
        if (!self)
            return;
        if (answer == QLatin1String("OK"))
            openScreen(self, new QuotationEntry);
        else if (answer == QLatin1String("Print"))
            openScreen(self, new QuotationEntryPDF(number, name, mobile, address, pincode));
    });
}

// Opens by its class name from the route table.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(QuotationEntry)
