#pragma once

#include "masters/machine_records.h"

#include <QWidget>

class DatePickerField;

// One machine of the register on a page of its own, every field read-only. It sends nothing: a day chosen in
// either date calendar only changes what the field shows until the page closes.
class MachineView : public QWidget
{
    Q_OBJECT
public:
    explicit MachineView(MachineDetails details, QWidget *parent = nullptr);

    const MachineDetails &details() const { return m_details; }
    // What a date field shows for a stored date-time: "dd-MM-yyyy" in local time, "" for none, and the stored text
    // itself when it cannot be read as a date.
    static QString shownDate(const std::optional<QString> &stored);

private:
    void createLayout();

    MachineDetails m_details;
    DatePickerField *m_purchaseDate = nullptr;
    DatePickerField *m_warrantyDate = nullptr;
};
