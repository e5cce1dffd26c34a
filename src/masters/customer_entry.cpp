#include "masters/customer_entry.h"

#include "masters/customer_rules.h"
#include "masters/party_form_helpers.h"

namespace {
const QString addressLabel = QStringLiteral("Address");

PartyEntryDescription customerDescription()
{
    return {.title = QStringLiteral("Customer Entry"),
            .route = QString::fromLatin1(CustomerEntry::route),
            .registerName = QStringLiteral("customer"),
            .codesPath = QStringLiteral("getcustall"),
            .insertPath = QStringLiteral("Customer"),
            .codeLabel = QStringLiteral("Customer Code"),
            .nameLabel = QStringLiteral("Customer/Company Name"),
            .addressLabel = addressLabel,
            .codePrefix = QLatin1Char('C'),
            .keyPrefix = QStringLiteral("cust"),
            .checksPaymentOnChoice = true,
            .logsPaymentType = true,
            .openAnew = [] { return new CustomerEntry; }};
}

QList<EntryField> customerFields()
{
    const PartyEntryDescription d = customerDescription();
    return {
        PartyFields::code(d.codeLabel, CustomerEntryRules::codeMessage),
        {.label = addressLabel,
         .kind = FieldKind::MultiLine,
         .formatters = formatters(FirstLetterFormatter()),
         .check = [](const FormValues &values,
                     FormMode) { return CustomerEntryRules::addressMessage(values.value(addressLabel)); }},
        PartyFields::name(d.nameLabel, CustomerEntryRules::nameMessage),
        PartyFields::mobile(),
        PartyFields::gstin(),
        PartyFields::payment(false),
    };
}
} // namespace

CustomerEntry::CustomerEntry(QWidget *parent)
    : PartyEntry(customerDescription(), customerFields(), parent)
{
}

// Opens by its class name from the route table and the dashboard.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(CustomerEntry)
