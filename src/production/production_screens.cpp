/*
 * Supplies the data that turns two generic production screens, ProductionEntryTab for recording
 * and ProductionEntryView for correcting, into the Winding, Printing and Finishing ones. A
 * description function fills a struct with paths, texts, shift weeks and callbacks into
 * ProductionRules, and a thin subclass hands it to the base constructor, so a department's
 * differences live in data rather than in overrides. A tab's openDetails callback leads from an
 * entry to the matching detail screen. The tabs are grouped into one page per kind of work, and
 * WorkerEntry asks which page to open, by class name.
 */
#include "production/production_screens.h"

#include "platform/dialogs.h"
#include "platform/navigator.h"
#include "shell/my_scaffold.h"
#include "shell/navigation_actions.h"
#include "shell/screen_factory.h"

#include <QKeySequence>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace ProductionDepartments {

namespace {
const QString generalShift = QStringLiteral("General");
const QString repeatTitle = QStringLiteral("Production");
// Shared by Printing, Finishing and the winding tab with printing; the winding tab without
// printing sets its own title and question.
const QString repeatText = QStringLiteral("This item already exists on this date. do you want continue...??");
// Refuses a first-field pick whose code the second field already holds: with code 17 in Assistant
// 1, picking 17 as operator gives this text.
const QString assistantTaken = QStringLiteral("Already Assigned the ID in Assistant 1");

// Gives the class name of the tabbed page that holds the given work, not its route. The names must
// stay equal to the classes registered at the end, so renaming a class means changing them here
// and in the chooser.
QString freshScreenOf(ProductionRules::Work work)
{
    return work == ProductionRules::Work::WithPrinting ? QStringLiteral("WithPrinting") : QStringLiteral("WorkerTab");
}
} // namespace

// Builds one description for both winding tabs; `work` selects the table path, some texts, the
// save rule and the detail screen, while the other paths and the week are common.
ProductionTabDescription windingTab(ProductionRules::Work work)
{
    const bool without = work == ProductionRules::Work::WithoutPrinting;
    ProductionTabDescription d;
    d.department = ProductionDepartment::Winding;
    d.work = work;
    d.title = QStringLiteral("Winding Entry");
    d.idPrefix = QStringLiteral("WI");
    d.codePath = QStringLiteral("get_winding_code");
    d.machinePath = QStringLiteral("get_machinename/");
    d.duplicateCheckPath = QStringLiteral("winding_entry_duplicatecheck");
    // The table is read per kind of work, but the repeat check below uses one path for both.
    d.tablePath = without ? QStringLiteral("winding_entry_get_report_Without_Print/")
                          : QStringLiteral("winding_entry_get_report_With_Print/");
    d.repeatCheckPath = QStringLiteral("winding_entry_get_report");
    d.insertPath = QStringLiteral("winding_entry/");
    d.personsPath = QStringLiteral("get_fromtodate2");
    d.shifts = {QStringLiteral("Morning"), QStringLiteral("Night")};
    d.weekStart = Qt::Monday;
    // Counted from the opening moment: a Monday plus 5 days ends on Saturday. A week picked by
    // hand follows pickedWeek instead and spans six days.
    d.openingDays = 5;
    d.pickedWeekKeepsMachine = true;
    d.withWorkers = true;
    // The order is that of ProductionRules::Role (First, Second, Third), and the number of labels
    // decides how many person fields there are. Labels and headings are separate lists because
    // their wording differs, down to the trailing blanks.
    d.personLabels = {without ? QStringLiteral("Operator ") : QStringLiteral("Operator 1"),
                      without ? QStringLiteral("Assistant 1") : QStringLiteral("Assistant 1 "),
                      QStringLiteral("Assistant 2")};
    d.personHeadings = {QStringLiteral("Operator 1"), without ? QStringLiteral("Assistant 1 ") : QStringLiteral("Assistant 1"),
                        QStringLiteral("Assistant 2")};
    d.secondTaken = assistantTaken;
    d.repeatTitle = without ? QStringLiteral("Winding") : repeatTitle;
    d.repeatText = without ? QStringLiteral("This item already Stored...??") : repeatText;
    d.savedTitle = QStringLiteral("Winding Entry");
    // Captures `work` by value, since the callback outlives this function's parameter.
    d.saveRefusal = [work](const ProductionRules::TabValues &values) {
        return ProductionRules::windingSaveRefusal(work, values);
    };
    // The return type is spelled out because the two branches return different classes, which a
    // lambda cannot deduce. The screen is created without a parent, so whoever calls this must
    // place or own it.
    d.openDetails = [without](const DepartmentEntry &entry) -> QWidget * {
        if (without)
            return new WindingView(entry);
        return new WindingView2(entry);
    };
    d.freshScreenClass = freshScreenOf(work);
    return d;
}

// Takes no `work`, as Printing exists only without printing. The workers and keeps-machine
// settings that Winding turns on are left at their defaults.
ProductionTabDescription printingTab()
{
    ProductionTabDescription d;
    d.department = ProductionDepartment::Printing;
    d.work = ProductionRules::Work::WithoutPrinting;
    d.title = QStringLiteral("Printing Entry");
    // A prefix has to be two characters long, because nextEntryId reads the counter after the
    // first two: "PR041" leads to "PR042".
    d.idPrefix = QStringLiteral("PR");
    d.codePath = QStringLiteral("get_printing_code");
    d.machinePath = QStringLiteral("get_machinename_print/");
    d.duplicateCheckPath = QStringLiteral("printing_entry_duplicatecheck");
    d.tablePath = QStringLiteral("printing_entry_get_report/");
    d.repeatCheckPath = QStringLiteral("printing_entry_get_report");
    d.insertPath = QStringLiteral("Printing_entry/");
    d.personsPath = QStringLiteral("get_fromtodate2");
    d.shifts = {generalShift};
    d.weekStart = Qt::Saturday;
    // A Saturday opening plus 6 days ends on Friday; Finishing, with 5, ends on Thursday.
    d.openingDays = 6;
    d.personLabels = {QStringLiteral("Person 1"), QStringLiteral("Person 2")};
    d.personHeadings = d.personLabels;
    d.secondTaken = assistantTaken;
    d.repeatTitle = repeatTitle;
    d.repeatText = repeatText;
    d.savedTitle = QStringLiteral("Printing Entry");
    d.saveRefusal = [](const ProductionRules::TabValues &values) {
        return ProductionRules::printingSaveRefusal(values);
    };
    d.openDetails = [](const DepartmentEntry &entry) -> QWidget * { return new PrintingView(entry); };
    d.freshScreenClass = freshScreenOf(ProductionRules::Work::WithoutPrinting);
    return d;
}

// Here `work` changes only the source of the persons, the save rule and the page to reopen; the
// table, duplicate check and insert paths are the same for both works.
ProductionTabDescription finishingTab(ProductionRules::Work work)
{
    ProductionTabDescription d;
    d.department = ProductionDepartment::Finishing;
    d.work = work;
    d.title = QStringLiteral("Finishing Entry");
    d.idPrefix = QStringLiteral("FI");
    d.codePath = QStringLiteral("get_finishing_code");
    d.machinePath = QStringLiteral("get_machinename_printing/");
    d.duplicateCheckPath = QStringLiteral("finishing_entry_duplicatecheck");
    d.tablePath = QStringLiteral("finishing_entry_get_report/");
    d.repeatCheckPath = QStringLiteral("finishing_entry_get_report");
    d.insertPath = QStringLiteral("finishing_entry/");
    d.personsPath = work == ProductionRules::Work::WithPrinting ? QStringLiteral("get_fromtodate4")
                                                                : QStringLiteral("get_fromtodate2");
    d.shifts = {generalShift};
    d.weekStart = Qt::Saturday;
    d.openingDays = 5;
    d.personLabels = {QStringLiteral("Person 1"), QStringLiteral("person 2")};
    d.personHeadings = {QStringLiteral("Person 1"), QStringLiteral("Person 2")};
    // Finishing has its own wording here, unlike the other two departments' tabs, which share
    // assistantTaken.
    d.secondTaken = QStringLiteral("Already Assigned the ID in Person  1");
    d.repeatTitle = repeatTitle;
    d.repeatText = repeatText;
    d.savedTitle = QStringLiteral("Finishing Entry");
    d.saveRefusal = [work](const ProductionRules::TabValues &values) {
        return ProductionRules::finishingSaveRefusal(work, values);
    };
    // Both works open the same detail screen, whereas Winding has one for each.
    d.openDetails = [](const DepartmentEntry &entry) -> QWidget * { return new FinishingView(entry); };
    d.freshScreenClass = freshScreenOf(work);
    return d;
}

namespace {
// Holds what the Printing and Finishing detail screens have in common. `name` becomes part of the
// texts, so "Printing" gives "Printing Edit" as title. The result is incomplete: the caller must
// still set the substitutes, stored and update paths and the duplicate title.
ProductionViewDescription twoPersonView(ProductionDepartment department, const QString &name)
{
    ProductionViewDescription d;
    d.department = department;
    // Both departments use this one route, so it cannot tell their screens apart; `department`
    // does.
    d.route = QByteArrayLiteral("prinitng_view");
    d.title = name + QStringLiteral(" Edit");
    d.heading = name + QStringLiteral(" Details ");
    d.personLabels = {QStringLiteral("Person 1"), QStringLiteral("Person 2")};
    d.secondTaken = assistantTaken;
    d.successTitle = name;
    d.updateRefusal = [](const ProductionRules::ViewValues &values) {
        return ProductionRules::twoPersonUpdateRefusal(values);
    };
    return d;
}
} // namespace

// The two winding detail screens share every path and text; `work` itself and fromTakesTyping are
// the only differences.
ProductionViewDescription windingView(ProductionRules::Work work)
{
    ProductionViewDescription d;
    d.department = ProductionDepartment::Winding;
    d.work = work;
    d.route = QByteArrayLiteral("Winding_view");
    d.title = QStringLiteral("Winding Edit");
    d.heading = QStringLiteral("Winding Details ");
    d.substitutesPath = QStringLiteral("get_fromtodate20");
    d.storedPath = QStringLiteral("fetch_winding");
    d.updatePath = QStringLiteral("winding_update");
    d.personLabels = {QStringLiteral("Operator"), QStringLiteral("Assistant 1"), QStringLiteral("Assistant 2")};
    d.fromTakesTyping = work == ProductionRules::Work::WithPrinting;
    d.secondTaken = assistantTaken;
    d.duplicateTitle = QStringLiteral("Winding");
    d.successTitle = QStringLiteral("Winding");
    d.updateRefusal = [](const ProductionRules::ViewValues &values) {
        return ProductionRules::windingUpdateRefusal(values);
    };
    return d;
}

ProductionViewDescription printingView()
{
    ProductionViewDescription d = twoPersonView(ProductionDepartment::Printing, QStringLiteral("Printing"));
    d.substitutesPath = QStringLiteral("get_fromtodate21");
    d.storedPath = QStringLiteral("fetch_printing");
    d.updatePath = QStringLiteral("Printing_update");
    // Set by each caller rather than derived from `name`, because this one ends in a blank and
    // Finishing's does not.
    d.duplicateTitle = QStringLiteral("Printing ");
    return d;
}

ProductionViewDescription finishingView()
{
    ProductionViewDescription d = twoPersonView(ProductionDepartment::Finishing, QStringLiteral("Finishing"));
    d.substitutesPath = QStringLiteral("get_fromtodate22");
    d.storedPath = QStringLiteral("fetch_finishing");
    d.updatePath = QStringLiteral("Finishing_update");
    d.duplicateTitle = QStringLiteral("Finishing");
    return d;
}

} // namespace ProductionDepartments

// The description is complete before the base is constructed, so the base can build its fields
// from it straight away.
WindingEntry::WindingEntry(ProductionRules::Work work, bool alone)
    : ProductionEntryTab(ProductionDepartments::windingTab(work), alone)
{
}

PrintingEntry::PrintingEntry(bool alone)
    : ProductionEntryTab(ProductionDepartments::printingTab(), alone)
{
}

FinishingEntry::FinishingEntry(ProductionRules::Work work, bool alone)
    : ProductionEntryTab(ProductionDepartments::finishingTab(work), alone)
{
}

// The work is fixed by the class, not read from the entry. windingTab's openDetails therefore has
// to choose between this class and WindingView2.
WindingView::WindingView(const DepartmentEntry &entry)
    : ProductionEntryView(ProductionDepartments::windingView(ProductionRules::Work::WithoutPrinting), entry)
{
}

WindingView2::WindingView2(const DepartmentEntry &entry)
    : ProductionEntryView(ProductionDepartments::windingView(ProductionRules::Work::WithPrinting), entry)
{
}

PrintingView::PrintingView(const DepartmentEntry &entry)
    : ProductionEntryView(ProductionDepartments::printingView(), entry)
{
}

FinishingView::FinishingView(const DepartmentEntry &entry)
    : ProductionEntryView(ProductionDepartments::finishingView(), entry)
{
}

// Protected, so that only the concrete pages build it. `route` is a static constant of the derived
// class and can be passed although that object is not constructed yet.
ProductionTabs::ProductionTabs(const char *route, QList<QPair<QString, QWidget *>> tabs, QWidget *parent)
    : QWidget(parent)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(8, 8, 8, 8);
    m_tabs = new QTabWidget;
    // Tabs keep their natural width; stretched over the whole bar, they would leave the centring
    // in the style sheet without effect.
    m_tabs->tabBar()->setExpanding(false);
    m_tabs->setDocumentMode(true);
    m_tabs->setStyleSheet(QStringLiteral("QTabWidget::tab-bar { alignment: center; }"
                                         "QTabBar::tab { color: black; } QTabBar::tab:selected { color: blue; }"));
    for (const auto &[label, page] : tabs)
        m_tabs->addTab(page, label);
    column->addWidget(m_tabs);
    fillWith(this, new MyScaffold(body, QString::fromLatin1(route), this));
    // A shortcut reacts anywhere in the active window, even when a child has the focus, so
    // requestBack itself checks that this page is on top.
    auto *back = new QShortcut(QKeySequence::Back, this);
    connect(back, &QShortcut::activated, this, &ProductionTabs::requestBack);
}

// Returns without calling the base for the back button: QWidget's handler would ignore the press
// and let it travel on to the parent. Other buttons keep that default.
void ProductionTabs::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::BackButton) {
        requestBack();
        return;
    }
    QWidget::mousePressEvent(event);
}

void ProductionTabs::requestBack()
{
    // Fetched before the page is closed and kept in a local, so nothing after closeTop depends on
    // this object.
    Navigator *navigator = Navigator::of(this);
    // Ignores the request when there is no navigator or another page lies on top; otherwise
    // closeTop would close that other page.
    if (!navigator || navigator->top() != this)
        return;
    navigator->closeTop();
    navigator->pushNamed(QStringLiteral("/"));
}

// The tabs are created while the base's arguments are evaluated, before this widget exists, so
// they start without a parent and ProductionTabs adopts them.
WorkerTab::WorkerTab(QWidget *parent)
    : ProductionTabs(route,
                     {{QStringLiteral("Winding"), new WindingEntry(ProductionRules::Work::WithoutPrinting)},
                      {QStringLiteral("Printing"), new PrintingEntry},
                      {QStringLiteral("Finishing"), new FinishingEntry(ProductionRules::Work::WithoutPrinting)}},
                     parent)
{
}

WithPrinting::WithPrinting(QWidget *parent)
    : ProductionTabs(route,
                     {{QStringLiteral("Winding"), new WindingEntry(ProductionRules::Work::WithPrinting)},
                      {QStringLiteral("Finishing"), new FinishingEntry(ProductionRules::Work::WithPrinting)}},
                     parent)
{
}

// Shows an empty scaffold first and queues the question. The timer is bound to this page, so
// nothing opens if the page is destroyed before the event loop runs it.
WorkerEntry::WorkerEntry(QWidget *parent)
    : QWidget(parent)
{
    fillWith(this, new MyScaffold(new QWidget, QString::fromLatin1(route), this));
    // The question opens once the page is on show.
    QTimer::singleShot(0, this, [this]() { showChooser(); });
}

// Builds one button per kind of work from a list of label and screen class name; adding a choice
// means adding a pair whose second part createScreen can resolve.
void WorkerEntry::showChooser()
{
    auto *alert = new Alert(this);
    alert->setTitle(QStringLiteral("Select an option"));
    // The dialog cannot be dismissed, since only an empty page lies beneath; Cancel leads home
    // instead.
    alert->setDismissible(false);
    auto *content = new QWidget;
    content->setFixedWidth(200);
    auto *column = new QVBoxLayout(content);
    const QList<QPair<QString, QString>> choices{{withPrinting, QStringLiteral("WithPrinting")},
                                                 {withoutPrinting, QStringLiteral("WorkerTab")},
                                                 {others, QStringLiteral("Other_worker")}};
    for (const auto &[label, screen] : choices) {
        auto *option = new QPushButton(label);
        option->setFlat(true);
        // The screen is created on the click, not in advance. The name is captured by value
        // because `choices` is gone by then, and with the alert as context the connection ends
        // with it.
        connect(option, &QPushButton::clicked, alert,
                [alert, screen]() { openScreen(alert, createScreen(screen, screenParent(alert))); });
        column->addWidget(option);
    }
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setFlat(true);
    connect(cancel, &QPushButton::clicked, alert, [alert]() { openHome(alert); });
    column->addWidget(cancel, 0, Qt::AlignRight);
    alert->setContent(content);
    alert->openOver();
    // A QPointer, so chooser() returns null once the dialog has been destroyed instead of a
    // dangling pointer.
    m_chooser = alert;
}

// Open by their class names from the route table.
CONEDESK_REGISTER_SCREEN(WorkerEntry)
CONEDESK_REGISTER_SCREEN(WorkerTab)
CONEDESK_REGISTER_SCREEN(WithPrinting)
