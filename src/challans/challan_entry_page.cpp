/*
 * Builds the page parts both challan entries share and carries a challan from the number shown at
 * opening to its stored rows. fetchShownNumber only proposes a number; at SAVE, storeOnce gets a
 * MultiRowSave from the caller's preparation, keeps it in m_challanSave and awaits it, and
 * showSaveOutcome puts the number it went under into the title. m_stored, m_saving and
 * m_challanSave together decide whether a press does nothing, resumes the held save or starts a
 * new one. addChallanTitle must run before a number is shown or read, and setSaveButton before
 * storeOnce, since both pointers start out null.
 */
#include "challans/challan_entry_page.h"

#include "challans/challan_requests.h"
#include "challans/challan_rules.h"
#include "platform/console.h"
#include "platform/dialogs.h"
#include "platform/snack_bar.h"
#include "records/record_keys.h"
#include "kit/view_state.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QVBoxLayout>

ChallanEntryPage::ChallanEntryPage(QWidget *parent)
    : EntryPage(parent)
{
}

QString ChallanEntryPage::shownNumber() const
{
    return m_number->text();
}

void ChallanEntryPage::addChallanTitle(QVBoxLayout *outer, const QString &title)
{
    QHBoxLayout *row = addTitleRow(outer, EntryTitle{.text = title,
                                                     .pointSize = 25,
                                                     .picture = QStringLiteral("assets/4_db_deliverychallen.png"),
                                                     .pictureSize = 30});
    row->addStretch();
    const ViewParts::NumberBox box = ViewParts::numberBox(
        QString(), {{QStringLiteral("DC Number"), ChallanRules::firstNumber(QDate::currentDate())}},
        ViewParts::NumberBoxLook{.width = 150, .dateName = QString()});
    box.date->hide();
    m_number = box.values.first();
    m_number->setAccessibleName(QStringLiteral("DC Number"));
    row->addWidget(box.box);
}

void ChallanEntryPage::addCustomerHeading(QVBoxLayout *outer)
{
    auto *heading = new QHBoxLayout;
    addSectionHeading(heading, QStringLiteral("Customer Details"));
    heading->addStretch();
    heading->addWidget(errorLine(Qt::AlignRight));
    outer->addLayout(heading);
}

QLineEdit *ChallanEntryPage::addGrandTotal(QVBoxLayout *outer)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ViewParts::boldLabel(QStringLiteral("Grand Total     ₹ ")));
    auto *total = new QLineEdit;
    total->setAccessibleName(QStringLiteral("Grand Total"));
    total->setAlignment(Qt::AlignRight);
    total->setFixedWidth(145);
    row->addWidget(total);
    outer->addLayout(row);
    return total;
}

QCoro::Task<> ChallanEntryPage::fetchShownNumber(QString path, QString what, QString consolePrefix)
{
    // Each outcome below runs on to startUpStepDone at the end; a return added in between would
    // leave this step open.
    startUpStep();
    const RequestOutcome read = co_await whileOpen(this, Records::list(path, {}, what));
    if (!read.ok()) {
        alertReadFailure(read);
    } else {
        for (const QJsonValue &row : read.records)
            console(consolePrefix + jsonText(row.toObject().value(RecordKeys::dcNo)));
        const CountedNumber::Next next = ChallanRules::nextNumber(read.records, QDate::currentDate());
        // An empty number comes with the problem that prevented it, and the title then keeps what
        // it already shows.
        if (next.number.isEmpty()) {
            openAlert(this, errorTitle, QStringLiteral("An error occurred: ") + next.problem);
        } else {
            console(next.number);
            m_number->setText(next.number);
        }
    }
    startUpStepDone();
}

void ChallanEntryPage::setSaveButton(QPushButton *save)
{
    m_save = save;
    m_saving.addControl(save);
}

QCoro::Task<QString> ChallanEntryPage::storeOnce(SavePreparation prepare)
{
    // m_stored is tested besides the running task because the slot is free again after a
    // successful save, and a second press would otherwise store the challan twice.
    if (m_stored || m_saving.running())
        co_return QString();
    auto lease = m_saving.start();
    if (!lease)
        co_return QString();
    // While rows are held, prepare is not called, so changes made in the form between two presses
    // do not reach the resumed save.
    if (!m_challanSave.holdsRows()) {
        std::optional<MultiRowSave> fresh = prepare();
        if (!fresh)
            co_return QString();
        m_challanSave = *fresh;
    }
    MultiRowSave save = m_challanSave; // shares its state; the save outlives a closed page
    const MultiRowSave::Outcome outcome = co_await save.save();
    // The order of the two tests matters: showSaveOutcome writes to the page's fields, so it may
    // run only once the lease has confirmed that the page outlived the await.
    if (!lease.screenAlive() || !showSaveOutcome(save, outcome))
        co_return QString();
    m_stored = true;
    // The lease is given up before the button is disabled, because SAVE is one of the slot's
    // controls and releasing afterwards could enable it again.
    lease.release();
    m_save->setEnabled(false);
    co_return save.number();
}

std::optional<MultiRowSave> ChallanEntryPage::checkedSave(const QString &refusal, const QString &noun,
                                                          const QString &numbersPath, const QString &numbersName,
                                                          MultiRowSave::Planner writes)
{
    if (!refusal.isEmpty()) {
        setErrorText(refusal);
        return std::nullopt;
    }
    return MultiRowSave(noun, ChallanRequests::numberReader(numbersPath, numbersName), std::move(writes));
}

MultiRowSave ChallanEntryPage::heldChallanSave() const
{
    return m_stored ? MultiRowSave() : m_challanSave;
}

bool ChallanEntryPage::showSaveOutcome(const MultiRowSave &save, const MultiRowSave::Outcome &outcome)
{
    // A save that stopped halfway can already have its number, so the title is updated before
    // success is tested.
    if (!save.number().isEmpty())
        m_number->setText(save.number());
    if (outcome.stored)
        return true;
    console(QStringLiteral("Error inserting data: ") + outcome.failure);
    setErrorText(outcome.numberUnread ? QStringLiteral("* The last DC Number could not be read. Press SAVE to try again.")
                                      : outcome.message);
    showSnackBar(this, ChallanRequests::saveFailedText, 4000);
    return false;
}
