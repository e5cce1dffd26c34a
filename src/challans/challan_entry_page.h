#pragma once

#include "shell/entry_page.h"
#include "shell/multi_row_save.h"

#include <QCoroTask>
#include <QString>

class QLabel;
class QLineEdit;
class QVBoxLayout;

// What the two challan entries share on their page: the title with the challan picture and the DC number at its
// right, the customer heading with the error line beside it, the grand total under the lines, the number shown
// when the entry opens and the end of a save.
class ChallanEntryPage : public EntryPage
{
    Q_OBJECT
public:
    QString shownNumber() const;

protected:
    explicit ChallanEntryPage(QWidget *parent);

    void addChallanTitle(QVBoxLayout *outer, const QString &title);
    void addCustomerHeading(QVBoxLayout *outer);
    // "Grand Total     ₹ " and its field, named "Grand Total", at the right.
    QLineEdit *addGrandTotal(QVBoxLayout *outer);
    // Reads the kind's number list when the entry opens and shows the next number; each number read goes to the
    // console after `consolePrefix`. A failed read is told in the "Error" alert and the month's first stays shown.
    QCoro::Task<> fetchShownNumber(QString path, QString what, QString consolePrefix);
    // After a save: the number it stored under, and for one that stopped, the failure on the console, what is
    // stored in the error line and the snack bar. True when the challan is stored whole.
    bool showSaveOutcome(const MultiRowSave &save, const MultiRowSave::Outcome &outcome);

private:
    QLabel *m_number = nullptr;
};
