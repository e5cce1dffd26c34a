#pragma once

#include "kit/record_view.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class Alert;
class QTabWidget;

// The punches of one working day as a table under a tab of the attendance entry (in a bare frame), fetched each
// time the tab is made, with a button back to the dashboard.
class PunchTab : public RecordView
{
    Q_OBJECT
public:
    // The tab's view of the day, its headings, the lines its punches make, and its button's text.
    struct Description
    {
        QString path;
        QStringList headings;
        std::function<QList<QStringList>(const QJsonArray &punches)> lines;
        QString backText;
    };
    explicit PunchTab(const Description &description, QWidget *parent = nullptr);

    static RecordViewDescription describe(const Description &description);

    bool hasFetched() const { return hasLoaded(); }
    ViewStateBox *stateBox() const { return linesBox(); }
    QTableWidget *table() const { return linesTableOf(); }
};

// The first tab: each time it is made it converts the day's punches into attendance rows and stores them, one
// per employee and day, confirming "Save Successfully" once all are stored.
class Morning : public PunchTab
{
    Q_OBJECT
public:
    explicit Morning(QWidget *parent = nullptr);

    QCoro::Task<> customerDataToDatabase();
    bool conversionDone() const { return m_converted; }

private:
    void showSuccessDialog();
    bool m_dialogShowing = false;
    bool m_converted = false;
};

class NightShift : public PunchTab
{
    Q_OBJECT
public:
    explicit NightShift(QWidget *parent = nullptr);
};

class General : public PunchTab
{
    Q_OBJECT
public:
    explicit General(QWidget *parent = nullptr);
};

// The attendance entry: Morning, Night, General and, behind the attendance password, the attendance edit. A tab's
// content is made when the tab is shown and dropped when another is.
class Attendance : public QWidget
{
    Q_OBJECT
public:
    static constexpr auto route = "attendance_entry";

    explicit Attendance(QWidget *parent = nullptr);

    QCoro::Task<> _showPasswordDialog();
    QTabWidget *tabs() const { return m_tabs; }
    // The content of the tab on show.
    QWidget *currentContent() const;

private:
    void showTab(int index);

    QTabWidget *m_tabs = nullptr;
    QList<QWidget *> m_pages;
    QPointer<QWidget> m_content;
};
