#pragma once

#include "production/production_rules.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>

class TypeAheadField;

// The person fields of a production tab or detail screen, one per role: what each shows, the code each holds and
// every label picked in any of them. A code comes only from a pick and goes with any change of its field's text,
// so a name typed over is never stored with another person's code. Once any label was picked, it is never offered
// again on that form.
class PersonFields : public QObject
{
    Q_OBJECT
public:
    // The suggestions of a field for the typed text, from the candidates, the fields as they are and the labels
    // picked.
    using Suggestions = std::function<QStringList(ProductionRules::Role role, const QString &typed,
                                                  const ProductionRules::Persons &current, const QStringList &picked)>;
    // The refusal of a pick of `code` in a field ("" to take it).
    using Refusal = std::function<QString(ProductionRules::Role role, const QString &code,
                                          const ProductionRules::Persons &current)>;

    PersonFields(QList<TypeAheadField *> fields, QStringList codes, Suggestions suggestions, Refusal refusal,
                 QObject *parent);

    ProductionRules::Persons persons() const;
    QStringList picked() const { return m_picked; }
    TypeAheadField *field(int role) const { return m_fields.value(role); }
    int count() const { return int(m_fields.size()); }
    void setEnabled(bool enabled);
    // Empties every field and its code (a new date, week or shift).
    void empty();

Q_SIGNALS:
    // The user typed in the field: its code is gone.
    void edited(int role);
    void refused(int role, const QString &message);
    void accepted(int role, const QString &label, const QString &code);

private:
    void choose(int role, const QString &label);

    QList<TypeAheadField *> m_fields;
    QStringList m_codes;
    QStringList m_picked;
    Refusal m_refusal;
};
