#pragma once

#include <QDate>
#include <QDateTime>
#include <QLineEdit>
#include <QPointer>
#include <functional>

class QCalendarWidget;
class QDialog;
class QPushButton;

// A read-only field that shows a day and opens a calendar to choose it. Only days from the first to the last date
// that the selectable-day rule (if any) accepts can be chosen; the calendar refuses the others.
class DatePickerField : public QLineEdit
{
    Q_OBJECT
public:
    using DayRule = std::function<bool(const QDate &)>;

    static inline const QString DefaultFormat = QStringLiteral("dd-MM-yyyy");

    explicit DatePickerField(const QString &label, QWidget *parent = nullptr);

    void setRange(const QDate &first, const QDate &last);
    QDate firstDate() const;
    QDate lastDate() const;
    // The day the calendar opens on when no day is chosen yet (today when not set).
    void setInitialDate(const QDate &date);
    QDate initialDate() const;
    void setSelectableDayRule(DayRule rule);
    void setDisplayFormat(const QString &format);
    QString displayFormat() const;

    bool isSelectable(const QDate &date) const;

    // Wide enough for any day in the display format, and for the placeholder, beside the two icons.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QDate date() const;
    // The chosen day at midnight, local time; invalid when none is chosen.
    QDateTime dateTime() const;
    // Chooses the day as the calendar would; a day it refuses is not taken and false comes back.
    bool setDate(const QDate &date);
    void clearDate();

    // Opens the calendar without blocking; it chooses on "OK" or a double click, and "Cancel" leaves the day
    // (or unsets it, for a field that asks for that).
    void openPicker();
    // "Cancel" in the calendar unsets the day and empties the field.
    void setCancelClears(bool clears);
    // The field also takes typing: what is typed changes only the text shown, never the day chosen (a chosen day
    // writes its text again). Return, Enter, F4 and Alt+Down still open the calendar.
    void setTakesTyping(bool takes);
    bool takesTyping() const { return takesTyping_; }
    QDialog *picker() const;
    QCalendarWidget *calendar() const;

Q_SIGNALS:
    // A day was chosen (or cleared: then the date is invalid).
    void dateChanged(const QDate &date);
    // A tap or a key is opening the calendar: what the screen works out first runs before it shows.
    void pickerOpening();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QDate openingDate() const;
    QDate nearestSelectable(const QDate &from, int step) const;
    void markRefusedDays();
    void keepSelectionAllowed();
    void takeCalendarChoice();

    QDate first_;
    QDate last_;
    QDate initial_;
    QDate date_;
    DayRule rule_;
    QString format_ = DefaultFormat;
    QPointer<QDialog> picker_;
    QPointer<QCalendarWidget> calendar_;
    QDate lastAllowed_;
    QDate beforeRefused_;
    bool adjusting_ = false;
    bool cancelClears_ = false;
    bool takesTyping_ = false;
};
