#include "production/person_fields.h"

#include "platform/type_ahead_field.h"

PersonFields::PersonFields(QList<TypeAheadField *> fields, QStringList codes, Suggestions suggestions,
                           Refusal refusal, QObject *parent)
    : QObject(parent)
    , m_fields(std::move(fields))
    , m_codes(std::move(codes))
    , m_refusal(std::move(refusal))
{
    while (m_codes.size() < m_fields.size())
        m_codes << QString();
    for (int role = 0; role < m_fields.size(); ++role) {
        TypeAheadField *field = m_fields.at(role);
        field->setFillOnChoose(false);
        connect(field, &QLineEdit::textEdited, this, [this, role]() {
            m_codes[role].clear();
            Q_EMIT edited(role);
        });
        field->setSuggestions([this, role, suggestions](const QString &typed) {
            return suggestions(ProductionRules::Role(role), typed, persons(), m_picked);
        });
        connect(field, &TypeAheadField::suggestionChosen, this,
                [this, role](const QString &label) { choose(role, label); });
    }
}

ProductionRules::Persons PersonFields::persons() const
{
    ProductionRules::Persons current;
    for (TypeAheadField *field : m_fields)
        current.texts << field->text();
    current.codes = m_codes;
    return current;
}

void PersonFields::setEnabled(bool enabled)
{
    for (TypeAheadField *field : m_fields)
        field->setEnabled(enabled);
}

void PersonFields::empty()
{
    for (TypeAheadField *field : m_fields)
        field->clear();
    for (QString &code : m_codes)
        code.clear();
}

void PersonFields::choose(int role, const QString &label)
{
    TypeAheadField *field = m_fields.at(role);
    field->hideSuggestions();
    m_picked << label;
    const QString code = ProductionRules::codeOfLabel(label);
    const QString refusal = m_refusal(ProductionRules::Role(role), code, persons());
    if (!refusal.isEmpty()) {
        Q_EMIT refused(role, refusal);
        return;
    }
    m_codes[role] = code;
    field->setText(label);
    Q_EMIT accepted(role, label, code);
}
