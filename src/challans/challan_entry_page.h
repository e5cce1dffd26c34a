#pragma once

#include "kit/entry_page.h"
#include "kit/multi_row_save.h"
#include "platform/screen_task.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// What the two challan entries share on their page: the title with the challan picture and the DC number at its
// right, the customer heading with the error line beside it, the grand total under the lines, the number shown
// when the entry opens and the end of a save.
class ChallanEntryPage : public EntryPage
{
    Q_OBJECT
public:
    QString shownNumber() const;
    bool isStored() const { return m_stored; }

protected:
    explicit ChallanEntryPage(QWidget *parent);

    void addChallanTitle(QVBoxLayout *outer, const QString &title);
    void addCustomerHeading(QVBoxLayout *outer);
    // "Grand Total     ₹ " and its field, named "Grand Total", at the right.
    QLineEdit *addGrandTotal(QVBoxLayout *outer);
    // Reads the kind's number list when the entry opens and shows the next number; each number read goes to the
    // console after `consolePrefix`. A failed read is told in the "Error" alert and the month's first stays shown.
    QCoro::Task<> fetchShownNumber(QString path, QString what, QString consolePrefix);
    // The SAVE button, disabled while a save runs and once the challan is stored.
    void setSaveButton(QPushButton *save);
    // A fresh challan's save once its form passed the checks; none (the refusal in the error line) when it did not.
    using SavePreparation = std::function<std::optional<MultiRowSave>()>;
    // That save for a form whose first failing check is `refusal` ("" when all pass): the challan's writes, under the
    // number after the last one of the list at `numbersPath`.
    std::optional<MultiRowSave> checkedSave(const QString &refusal, const QString &noun, const QString &numbersPath,
                                            const QString &numbersName, MultiRowSave::Planner writes);
    // One SAVE: nothing while another runs or once the challan is stored. A challan whose writes may have reached the
    // server goes on as it was checked, under its number; a fresh one is checked and prepared now. Gives the number
    // the challan is stored under once it is stored whole; "" when it is not (the outcome is shown).
    QCoro::Task<QString> storeOnce(SavePreparation prepare);
    // What part of a challan is stored and not yet whole (none once it is stored).
    MultiRowSave heldChallanSave() const;

private:
    // After a save: the number it stored under, and for one that stopped, the failure on the console, what is
    // stored in the error line and the snack bar. True when the challan is stored whole.
    bool showSaveOutcome(const MultiRowSave &save, const MultiRowSave::Outcome &outcome);

    QLabel *m_number = nullptr;
    QPushButton *m_save = nullptr;
    MultiRowSave m_challanSave;
    bool m_stored = false;
    TaskSlot m_saving{this};
};
