#include "masters/supplier_entry.h"

#include "masters/party_form_helpers.h"
#include "masters/supplier_rules.h"
#include "platform/data_server.h"
#include "platform/dialogs.h"

#include <QComboBox>
#include <QJsonArray>
#include <QPointer>

namespace {
const QString codeListPath = QStringLiteral("getsupplier");
const QString codeListLabel = QStringLiteral("Supplier Codes");

PartyEntryDescription supplierDescription()
{
    return {.title = QStringLiteral("Supplier Entry"),
            .route = QString::fromLatin1(SupplierEntry::route),
            .registerName = QStringLiteral("supplier"),
            .codesPath = QStringLiteral("getall"),
            .insertPath = QStringLiteral("Suplier"),
            .codeLabel = QStringLiteral("Supplier Code"),
            .nameLabel = QStringLiteral("Supplier/Company Name"),
            .codePrefix = QLatin1Char('S'),
            .keyPrefix = QStringLiteral("sup")};
}

QList<EntryField> supplierFields()
{
    const PartyEntryDescription d = supplierDescription();
    return {
        PartyFields::code(d.codeLabel, SupplierEntryRules::codeMessage),
        {.label = codeListLabel, .kind = FieldKind::DropDown, .keptOnReset = true},
        PartyFields::name(d.nameLabel, SupplierEntryRules::nameMessage),
        PartyFields::mobile(),
        PartyFields::gstin(),
        PartyFields::payment(true),
    };
}
} // namespace

SupplierEntry::SupplierEntry(QWidget *parent)
    : PartyEntry(supplierDescription(), supplierFields(), parent)
{
    fetchDatas();
}

QCoro::Task<> SupplierEntry::fetchDatas()
{
    return loadAtStartUp(codeListPath, QStringLiteral("the supplier list"), [this](const RequestOutcome &read) {
        m_codeList.clear();
        QString failure;
        if (!read.ok())
            failure = readFailureAlert(read);
        for (const QJsonValue &record : read.records) {
            const QJsonValue code = record.toObject().value(QStringLiteral("supCode"));
            if (!code.isString()) {
                failure = QStringLiteral("An error occurred: a supplier without a code text");
                break;
            }
            m_codeList << code.toString();
        }
        auto *choice = form()->inputAs<QComboBox>(codeListLabel);
        choice->clear();
        choice->addItems(m_codeList);
        choice->setCurrentIndex(-1);
        if (!failure.isEmpty())
            openAlert(this, errorTitle, failure);
        Q_EMIT codeListLoaded();
    });
}

// Opens by its class name from the route table and the dashboard.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(SupplierEntry)
