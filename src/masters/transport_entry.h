#pragma once

#include <QWidget>

class EntryForm;

// Tests the shape of one transport (vehicle registration) number; stores nothing.
class TransPortEntry : public QWidget
{
    Q_OBJECT
public:
    static constexpr auto route = "transport_entry";

    explicit TransPortEntry(QWidget *parent = nullptr);

    // The field's message: "" when the number passes.
    static QString transportMessage(const QString &text);
    bool validate();
    void _resetForm();
    QString message() const;

private:
    EntryForm *m_form = nullptr;
};
