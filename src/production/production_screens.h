#pragma once

#include "production/production_entry_tab.h"
#include "production/production_entry_view.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QWidget>

class QDialog;
class QMouseEvent;
class QTabWidget;

// The descriptions of the departments' tabs and detail screens: each twin of a tab is its department's
// description with the work it belongs to.
namespace ProductionDepartments {
ProductionTabDescription windingTab(ProductionRules::Work work);
ProductionTabDescription printingTab();
ProductionTabDescription finishingTab(ProductionRules::Work work);
ProductionViewDescription windingView(ProductionRules::Work work);
ProductionViewDescription printingView();
ProductionViewDescription finishingView();
} // namespace ProductionDepartments

// The Winding tab: an operator and up to two assistants on a winding machine for a Monday week.
class WindingEntry : public ProductionEntryTab
{
    Q_OBJECT
public:
    explicit WindingEntry(ProductionRules::Work work = ProductionRules::Work::WithoutPrinting, bool alone = false);
};

// The Printing tab (work without printing only): two persons on a printing machine for a General (Saturday) week.
class PrintingEntry : public ProductionEntryTab
{
    Q_OBJECT
public:
    explicit PrintingEntry(bool alone = false);
};

// The Finishing tab: two persons on a finishing machine for a General (Saturday) week.
class FinishingEntry : public ProductionEntryTab
{
    Q_OBJECT
public:
    explicit FinishingEntry(ProductionRules::Work work = ProductionRules::Work::WithoutPrinting, bool alone = false);
};

// The details of a winding entry of the work without printing; `WindingView2` those of the work with printing.
class WindingView : public ProductionEntryView
{
    Q_OBJECT
public:
    explicit WindingView(const DepartmentEntry &entry);
};

class WindingView2 : public ProductionEntryView
{
    Q_OBJECT
public:
    explicit WindingView2(const DepartmentEntry &entry);
};

class PrintingView : public ProductionEntryView
{
    Q_OBJECT
public:
    explicit PrintingView(const DepartmentEntry &entry);
};

class FinishingView : public ProductionEntryView
{
    Q_OBJECT
public:
    explicit FinishingView(const DepartmentEntry &entry);
};

// A screen of one shift week's production, one tab per department. A request to go back (the Back key or the
// mouse's back button) shows a new home dashboard in its place.
class ProductionTabs : public QWidget
{
    Q_OBJECT
public:
    QTabWidget *tabs() const { return m_tabs; }
    // What a back request does: the page makes way for a new home dashboard.
    void requestBack();

protected:
    ProductionTabs(const char *route, QList<QPair<QString, QWidget *>> tabs, QWidget *parent);
    void mousePressEvent(QMouseEvent *event) override;

private:
    QTabWidget *m_tabs = nullptr;
};

// The work without printing: Winding, Printing and Finishing.
class WorkerTab : public ProductionTabs
{
    Q_OBJECT
public:
    static constexpr auto route = "winding";
    explicit WorkerTab(QWidget *parent = nullptr);
};

// The work with printing: Winding and Finishing.
class WithPrinting : public ProductionTabs
{
    Q_OBJECT
public:
    static constexpr auto route = "printwith";
    explicit WithPrinting(QWidget *parent = nullptr);
};

// The worker-entry chooser: an empty page under a dialog asking which kind of work is recorded.
class WorkerEntry : public QWidget
{
    Q_OBJECT
public:
    static constexpr auto route = "worker_entry";
    static inline const QString withPrinting = QStringLiteral("With Printing");
    static inline const QString withoutPrinting = QStringLiteral("Without Printing");
    static inline const QString others = QStringLiteral("Others");

    explicit WorkerEntry(QWidget *parent = nullptr);
    QDialog *chooser() const { return m_chooser; }

private:
    void showChooser();
    QPointer<QDialog> m_chooser;
};
