/*
 * Shows the punches of a working day in tabs and turns the morning's punches into stored
 * attendance rows. Each punch tab hands a description to the record view beneath it, which fetches
 * and draws the table; Morning also starts its own read, conversion and save as soon as it is
 * made. Attendance holds four lasting pages and puts fresh content into the one on show, so
 * choosing a tab is what starts its work. The last tab holds only a button, which leads through a
 * password dialog to the attendance edit. Work that waits on a request guards its screen with a
 * QPointer, since the screen may be gone when the answer comes.
 */
#include "attendance/attendance_entry.h"

#include "attendance/attendance_alter.h"
#include "attendance/punch_conversion.h"
#include "platform/console.h"
#include "platform/dialogs.h"
#include "platform/icons.h"
#include "platform/snack_bar.h"
#include "platform/system_settings.h"
#include "shell/app_services.h"
#include "kit/multi_row_save.h"
#include "shell/my_scaffold.h"
#include "shell/navigation_actions.h"
#include "records/record_requests.h"
#include "shell/secret_entry.h"
#include "shell/theme.h"
#include "kit/view_state.h"

#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString noData = QStringLiteral("No Data Available");
const QColor markerBlue(0x19, 0x76, 0xD2);
// Both texts go into the request as spelled here, so a change of spelling changes what is sent.
const QString attendanceInsertPath = QStringLiteral("attandance_entry");
const QString insertWrapper = QStringLiteral("dataToInsertcustomer");

QStringList dayHeadings(const QString &dateHeading)
{
    return {QStringLiteral("Emp Code"), QStringLiteral("Emp Name"), dateHeading,        QStringLiteral("Check In"),
            QStringLiteral("Lunch Out"), QStringLiteral("Lunch In"), QStringLiteral("Check Out")};
}

// The writes of one run: every converted row, each stored once however often the run is resumed.
QList<MultiRowSave::Write> conversionWrites(const QList<AttendanceRow> &rows)
{
    QList<MultiRowSave::Write> writes;
    // The index goes along as the line of the write, so a row must keep its place in the list
    // whenever the writes are built again.
    for (int line = 0; line < rows.size(); ++line)
        writes << MultiRowSave::rowInsert(attendanceInsertPath, rows.at(line).conversionBody(), insertWrapper, line,
                                          WriteTexts{QString(), QStringLiteral("Failed to Table insert data")});
    return writes;
}

} // namespace

// describe is static because it runs before the base class, and so this object, has been built.
PunchTab::PunchTab(const Description &description, QWidget *parent)
    : RecordView(describe(description), parent)
{
}

RecordViewDescription PunchTab::describe(const Description &description)
{
    // The columns have a heading and a width but no key: the cells come from description.lines,
    // which has to give them in the order of the headings.
    QList<RecordColumn> columns;
    for (const QString &heading : description.headings)
        columns << RecordColumn{.heading = heading, .width = 130};
    return {
        // The punch list's failure as it comes, without a wording of its own.
        .lookUps = {{.path = description.path, .refusal = {}}},
        .lines = {{.columns = columns, .emptyText = noData, .stretch = 1, .made = description.lines}},
        .backText = description.backText,
        .backHome = true,
        .bare = true,
    };
}

Morning::Morning(QWidget *parent)
    : PunchTab({QStringLiteral("attendance_view_morning"), dayHeadings(QStringLiteral("Date")),
                [](const QJsonArray &punches) { return PunchConversion::dayLines(punches, true); },
                QStringLiteral("BACK")},
               parent)
{
    // The task is not awaited: a QCoro task starts at once and runs on after its handle is
    // dropped. The table's own fetch is separate, so the conversion does not depend on what the
    // table shows.
    customerDataToDatabase();
}

// Reads the punch list, converts it, stores the rows in one save and only then tells the user.
// m_converted becomes true on each way out while the tab still exists, also after a failed read,
// so it means that the run is over and not that rows were stored.
QCoro::Task<> Morning::customerDataToDatabase()
{
    // Choosing another tab deletes this one while the coroutine waits. Members may be touched only
    // after self has been checked again following a co_await.
    QPointer<Morning> self = this;
    const RequestOutcome read = co_await Records::list(QStringLiteral("attendance_view_morning"), {},
                                                       QStringLiteral("the punch list"));
    if (!read.ok()) {
        if (self)
            m_converted = true;
        co_return;
    }
    const PunchConversion::Conversion run = PunchConversion::convert(read.records);
    for (const QString &line : run.consoleLines)
        console(line);
    // Stays true when there are no rows to store, so an empty run also writes the success line to
    // the console.
    bool stored = true;
    QString failure;
    if (!run.rows.isEmpty()) {
        // The first row's day names the whole save, which is why the list must not be empty here.
        const QString day = run.rows.first().inDate;
        MultiRowSave save(
            QStringLiteral("attendance"),
            MultiRowSave::namedBy(day),
            [rows = run.rows](const QStringList &) { return conversionWrites(rows); });
        // The save object lives in the coroutine's frame and so outlasts the wait, even if the tab
        // is deleted meanwhile.
        const MultiRowSave::Outcome outcome = co_await save.save();
        stored = outcome.stored;
        failure = outcome.failure;
    }
    // Written before the check of self, so the outcome reaches the console even when the user has
    // left the tab.
    console(stored ? QStringLiteral("All data inserted successfully") : QStringLiteral("Error inserting data: ") + failure);
    if (!self)
        co_return;
    m_converted = true;
    // With no rows nothing was saved, so neither the dialog nor the failure message appears.
    if (run.rows.isEmpty())
        co_return;
    if (stored)
        showSuccessDialog();
    else
        showSnackBar(this, QStringLiteral("Failed to save data. Please try again."));
}

void Morning::showSuccessDialog()
{
    // At most one confirmation is open at a time; the flag is cleared when the alert reports that
    // it has finished.
    if (m_dialogShowing)
        return;
    m_dialogShowing = true;
    Alert *alert = openAlert(this, QString(), QStringLiteral("Save Successfully"));
    QPointer<Morning> self = this;
    connect(alert, &Alert::finishedWith, this, [self]() {
        if (self)
            self->m_dialogShowing = false;
    });
}

// Only shows the night's punches; unlike Morning it stores nothing.
NightShift::NightShift(QWidget *parent)
    : PunchTab({QStringLiteral("attendance_view_night"),
                {QStringLiteral("Emp Code"), QStringLiteral("Emp Name"), QStringLiteral("IN Date"),
                 QStringLiteral("Out Date"), QStringLiteral("Check In"), QStringLiteral("Check Out")},
                &PunchConversion::processNightShiftEntries, QStringLiteral("Back")},
               parent)
{
}

General::General(QWidget *parent)
    : PunchTab({QStringLiteral("attendance_view_general"), dayHeadings(QStringLiteral("In Date")),
                [](const QJsonArray &punches) { return PunchConversion::dayLines(punches, false); },
                QStringLiteral("BACK")},
               parent)
{
}

Attendance::Attendance(QWidget *parent)
    : QWidget(parent)
{
    auto *body = new QWidget;
    // A plain widget paints the window brush of its palette only with this switched on; without it
    // the gradient would not show.
    body->setAutoFillBackground(true);
    QPalette shade = body->palette();
    QLinearGradient gradient(0, 0, 0, 800);
    gradient.setColorAt(0, QColor(0x90, 0xCA, 0xF9));
    gradient.setColorAt(1, Qt::white);
    shade.setBrush(QPalette::Window, gradient);
    body->setPalette(shade);
    auto *outer = new QVBoxLayout(body);
    m_tabs = new QTabWidget;
    // The order is tied to showTab, whose switch picks the content by index: moving an entry here
    // means moving its case there.
    const QList<std::pair<QString, QString>> tabs{{QStringLiteral("Morning"), Icons::sun},
                                                  {QStringLiteral("Night"), Icons::moon},
                                                  {QStringLiteral("General"), Icons::dashboard},
                                                  {QStringLiteral("Alter"), Icons::editAttributes}};
    for (const auto &[label, glyph] : tabs) {
        // The pages stay empty here and last as long as the tabs; showTab fills them.
        auto *page = new QWidget;
        new QVBoxLayout(page);
        page->layout()->setContentsMargins(0, 0, 0, 0);
        m_pages << page;
        m_tabs->addTab(page, Icons::icon(glyph), label);
    }
    // The selected tab's label stands white on a blue marker, the others black.
    m_tabs->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { color: black; background: transparent; padding: 6px 18px; }"
                                                   "QTabBar::tab:selected { color: white; background: %1; border-radius: 4px; }")
                                        .arg(markerBlue.name()));
    outer->addWidget(m_tabs, 1);
    fillWith(this, new titled::MyScaffold(body, this));
    // Connected only after the tabs are added, because QTabWidget emits currentChanged for the
    // first tab it receives. Connected earlier, that signal and the call below would each make a
    // Morning tab, and the conversion would run twice.
    connect(m_tabs, &QTabWidget::currentChanged, this, &Attendance::showTab);
    showTab(0);
}

// Null if the content has been destroyed, as m_content is a QPointer.
QWidget *Attendance::currentContent() const
{
    return m_content;
}

void Attendance::showTab(int index)
{
    // A tab keeps nothing once another has been shown: coming back makes it afresh (Morning converts again).
    if (m_content)
        m_content->deleteLater();
    QWidget *content = nullptr;
    switch (index) {
    case 0: content = new Morning; break;
    case 1: content = new NightShift; break;
    case 2: content = new General; break;
    // Index 3, the Alter tab: the edit itself is not made here, only a button that asks for the
    // password.
    default: {
        auto *open = new QToolButton;
        open->setText(QStringLiteral("Open Attendance Alter"));
        open->setIcon(Icons::icon(Icons::editAttributes, QColor(0x42, 0x42, 0x42), 32));
        open->setIconSize(QSize(32, 32));
        open->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        connect(open, &QToolButton::clicked, this, [this]() { _showPasswordDialog(); });
        content = new QWidget;
        auto *centre = new QVBoxLayout(content);
        centre->addStretch();
        centre->addWidget(open, 0, Qt::AlignHCenter);
        centre->addStretch();
        break;
    }
    }
    m_pages.at(index)->layout()->addWidget(content);
    // Points to the new content at once, while the former one is deleted only when control returns
    // to the event loop.
    m_content = content;
}

namespace {

// A free function with parameters taken by value: they are copied into the coroutine's frame and
// stay valid after the button's handler has returned. The shared entry likewise lives until the
// check is over, even if the dialog closes first.
QCoro::Task<> tryPassword(QPointer<Attendance> screen, QPointer<Alert> alert, QString typed,
                          std::shared_ptr<SecretEntry> entry)
{
    // Made before the co_await: an argument converted inside it (a lambda into std::function) broke the frame
    // under g++ 12.
    const std::function<void()> sayWrong = [screen] {
        if (screen)
            showSnackBar(screen, QStringLiteral("Incorrect password. Try again."));
    };
    const SecretEntry::Outcome outcome = co_await entry->check(typed, sayWrong);
    // The dialog may have been cancelled during the check, in which case a right password opens
    // nothing.
    if (outcome == SecretEntry::Outcome::Right && alert)
        alert->finish(QStringLiteral("Submit"));
}

} // namespace

// Waits for the dialog's answer and opens the edit only on "Submit", the answer tryPassword gives
// after a right password. Pressing the button merely starts a check, so several tries can pass
// before the wait below ends.
QCoro::Task<> Attendance::_showPasswordDialog()
{
    QPointer<Attendance> self = this;
    auto *field = new QLineEdit;
    field->setEchoMode(QLineEdit::Password);
    field->setAccessibleName(QStringLiteral("Password"));
    auto *alert = new Alert(this);
    alert->setTitle(QStringLiteral("Enter Password"));
    alert->setContent(ViewParts::captioned(QStringLiteral("Password"), field));
    alert->addButton(QStringLiteral("Cancel"));
    // Checked off the window's thread with Submit disabled; a wrong password keeps the dialog open, with the text
    // as typed, and Submit comes back a moment later.
    auto entry = std::make_shared<SecretEntry>(alert, SystemSettings::Secret::AttendancePassword);
    QPushButton *submit = alert->addStayingButton(QStringLiteral("Submit"), [self, alert, field, entry]() {
        tryPassword(self, alert, field->text(), entry);
    });
    entry->addControl(submit);
    alert->openOver();
    field->setFocus();
    // The coroutine rests here while the dialog is open, and the screen may be gone afterwards,
    // hence the test of self before the edit is opened.
    const QString answer = co_await alert->answered();
    // The text goes with the dialog whichever way it closed: nothing keeps a password.
    if (self && answer == QLatin1String("Submit"))
        openFresh<AttendanceAlter>(this);
}

// Opens by its class name from the route table.
#include "shell/screen_factory.h"
CONEDESK_REGISTER_SCREEN(Attendance)
