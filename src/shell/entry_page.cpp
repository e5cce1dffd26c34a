#include "shell/entry_page.h"

#include "platform/dialogs.h"
#include "platform/icons.h"
#include "shell/line_table.h"
#include "shell/my_scaffold.h"
#include "shell/navigation_actions.h"
#include "shell/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

QToolButton *iconButton(const QString &glyph, const QString &name, int size)
{
    auto *button = new QToolButton;
    Icons::put(button, glyph, size);
    button->setAccessibleName(name);
    button->setToolTip(name);
    button->setAutoRaise(true);
    return button;
}

EntryPage::EntryPage(QWidget *parent)
    : QWidget(parent)
{
}

QString EntryPage::readFailureAlert(const RequestOutcome &outcome)
{
    if (outcome.status != 0 && outcome.status != 200)
        return QStringLiteral("Failed to fetch data");
    // The outcome's failure starts with "Error: ", which the alert's title already says.
    const QString prefix = QStringLiteral("Error: ");
    const QString failure = outcome.failure.startsWith(prefix) ? outcome.failure.mid(prefix.size()) : outcome.failure;
    return QStringLiteral("An error occurred: ") + failure;
}

QHBoxLayout *EntryPage::addTitleRow(QVBoxLayout *outer, const EntryTitle &title)
{
    auto *row = new QHBoxLayout;
    if (!title.icon.isEmpty())
        row->addWidget(Icons::label(title.icon));
    auto *heading = new QLabel(title.text);
    QFont font = Theme::displayLarge();
    font.setPointSize(title.pointSize);
    font.setBold(title.bold);
    heading->setFont(font);
    row->addWidget(heading);
    if (title.refresh) {
        m_refresh = iconButton(Icons::refresh, QStringLiteral("Refresh"));
        row->addWidget(m_refresh);
        connect(m_refresh, &QToolButton::clicked, this, [this]() { openScreen(this, freshEntry()); });
    }
    if (title.back) {
        m_back = iconButton(Icons::back, QStringLiteral("Back"));
        row->addWidget(m_back);
        connect(m_back, &QToolButton::clicked, this, [this]() { closeRoute(this); });
    }
    outer->addLayout(row);
    return row;
}

QLabel *EntryPage::addSectionHeading(QVBoxLayout *outer, const QString &text)
{
    auto *heading = new QLabel(text);
    heading->setFont(Theme::displayMedium());
    outer->addWidget(heading);
    return heading;
}

LineTableView *EntryPage::addLineTable(QVBoxLayout *outer, LineTable *lines, const QString &heading)
{
    addSectionHeading(outer, heading);
    auto *view = new LineTableView(lines);
    view->setAccessibleName(heading);
    outer->addWidget(view);
    return view;
}

void EntryPage::addErrorLine(QVBoxLayout *outer, Qt::Alignment alignment)
{
    m_error = new QLabel;
    m_error->setAccessibleName(QStringLiteral("Error"));
    m_error->setAlignment(alignment);
    Theme::styleError(m_error);
    outer->addWidget(m_error);
}

QString EntryPage::errorText() const
{
    return m_error ? m_error->text() : QString();
}

void EntryPage::setErrorText(const QString &text)
{
    if (m_error)
        m_error->setText(text);
}

FormButtons EntryPage::addButtonRow(QVBoxLayout *outer, const QString &mainText)
{
    const FormButtons buttons = formButtonRow(mainText);
    outer->addLayout(buttons.row);
    connect(buttons.reset, &QPushButton::clicked, this, [this]() {
        [](QPointer<EntryPage> page) -> QCoro::Task<> {
            const bool yes = co_await confirm(page, QStringLiteral("Confirmation"), QStringLiteral("Do you want to Reset?"),
                                              QStringLiteral("Yes"), QStringLiteral("No"));
            if (page && yes)
                openScreen(page, page->freshEntry());
        }(this);
    });
    if (buttons.cancel)
        connect(buttons.cancel, &QPushButton::clicked, this, [this]() { showCancelConfirmation(this); });
    return buttons;
}

void EntryPage::finishPage(QWidget *body, const char *route)
{
    fillWith(this, new MyScaffold(body, QString::fromLatin1(route)));
}

QCoro::Task<> EntryPage::loadAtStartUp(QString path, QString name, std::function<void(const RequestOutcome &)> use)
{
    startUpStep();
    QPointer<EntryPage> self = this;
    const RequestOutcome outcome = co_await Records::list(path, {}, name);
    if (!self)
        co_return;
    use(outcome);
    if (self)
        startUpStepDone();
}

void EntryPage::alertReadFailure(const RequestOutcome &outcome)
{
    openAlert(this, errorTitle, readFailureAlert(outcome));
}

void EntryPage::startUpStepDone()
{
    if (--m_startUpRunning == 0)
        Q_EMIT startUpDone();
}
