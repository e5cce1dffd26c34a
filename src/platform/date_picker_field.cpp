#include "platform/date_picker_field.h"

#include "platform/popup_place.h"

#include "platform/field_width.h"
#include "platform/icons.h"
#include "platform/navigator.h"

#include <QAction>
#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QTextCharFormat>
#include <QVBoxLayout>

#include <algorithm>

DatePickerField::DatePickerField(const QString &label, QWidget *parent)
    : QLineEdit(parent)
{
    setAccessibleName(label);
    setPlaceholderText(label);
    setReadOnly(true);
    QAction *open = addAction(Icons::icon(Icons::calendar), QLineEdit::LeadingPosition);
    open->setText(QStringLiteral("Choose a day"));
    open->setToolTip(QStringLiteral("Choose a day"));
    connect(open, &QAction::triggered, this, &DatePickerField::openPicker);
    QAction *clear = addAction(style()->standardIcon(QStyle::SP_LineEditClearButton), QLineEdit::TrailingPosition);
    clear->setText(QStringLiteral("Clear"));
    clear->setToolTip(QStringLiteral("Clear"));
    connect(clear, &QAction::triggered, this, &DatePickerField::clearDate);
}

void DatePickerField::setCancelClears(bool clears)
{
    cancelClears_ = clears;
}

void DatePickerField::setTakesTyping(bool takes)
{
    takesTyping_ = takes;
    setReadOnly(!takes);
}

void DatePickerField::setRange(const QDate &first, const QDate &last)
{
    first_ = first;
    last_ = last;
}

QDate DatePickerField::firstDate() const
{
    return first_;
}

QDate DatePickerField::lastDate() const
{
    return last_;
}

void DatePickerField::setInitialDate(const QDate &date)
{
    initial_ = date;
}

QDate DatePickerField::initialDate() const
{
    return initial_;
}

void DatePickerField::setSelectableDayRule(DayRule rule)
{
    rule_ = std::move(rule);
}

void DatePickerField::setDisplayFormat(const QString &format)
{
    format_ = format;
    setText(date_.isValid() ? date_.toString(format_) : QString());
}

QString DatePickerField::displayFormat() const
{
    return format_;
}

bool DatePickerField::isSelectable(const QDate &date) const
{
    if (!date.isValid())
        return false;
    if (first_.isValid() && date < first_)
        return false;
    if (last_.isValid() && date > last_)
        return false;
    return !rule_ || rule_(date);
}

QSize DatePickerField::sizeHint() const
{
    int widest = FieldWidth::showing(this, placeholderText());
    for (const QDate &day : {QDate(2000, 12, 28), QDate(2088, 8, 8), date_})
        widest = std::max(widest, FieldWidth::showing(this, day.toString(format_)));
    return QSize(widest, QLineEdit::sizeHint().height());
}

QSize DatePickerField::minimumSizeHint() const
{
    return QSize(sizeHint().width(), QLineEdit::minimumSizeHint().height());
}

QDate DatePickerField::date() const
{
    return date_;
}

QDateTime DatePickerField::dateTime() const
{
    return date_.isValid() ? QDateTime(date_, QTime(0, 0)) : QDateTime();
}

bool DatePickerField::setDate(const QDate &date)
{
    if (!isSelectable(date))
        return false;
    const bool changed = date != date_;
    date_ = date;
    setText(date_.toString(format_));
    if (changed)
        Q_EMIT dateChanged(date_);
    return true;
}

void DatePickerField::clearDate()
{
    const bool changed = date_.isValid();
    date_ = QDate();
    QLineEdit::clear();
    if (changed)
        Q_EMIT dateChanged(date_);
}

void DatePickerField::openPicker()
{
    if (!picker_)
        Q_EMIT pickerOpening();
    if (picker_) {
        picker_->raise();
        picker_->activateWindow();
        return;
    }
    auto *dialog = new QDialog(this);
    dialog->setWindowTitle(QStringLiteral("Select date"));
    auto *calendar = new QCalendarWidget(dialog);
    calendar->setAccessibleName(accessibleName());
    calendar->setGridVisible(false);
    if (first_.isValid())
        calendar->setMinimumDate(first_);
    if (last_.isValid())
        calendar->setMaximumDate(last_);
    const QDate opening = openingDate();
    if (opening.isValid())
        calendar->setSelectedDate(opening);
    lastAllowed_ = opening;
    beforeRefused_ = opening;
    auto *buttons = new QDialogButtonBox(dialog);
    QPushButton *cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setEnabled(opening.isValid());
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(calendar);
    layout->addWidget(buttons);

    picker_ = dialog;
    calendar_ = calendar;
    markRefusedDays();
    connect(calendar, &QCalendarWidget::currentPageChanged, this, &DatePickerField::markRefusedDays);
    connect(calendar, &QCalendarWidget::selectionChanged, this, [this, ok] {
        keepSelectionAllowed();
        ok->setEnabled(calendar_ && isSelectable(calendar_->selectedDate()));
    });
    // A click on a refused day leaves the selection where it was before the click.
    connect(calendar, &QCalendarWidget::clicked, this, [this](QDate day) {
        if (!isSelectable(day) && calendar_) {
            adjusting_ = true;
            calendar_->setSelectedDate(beforeRefused_);
            lastAllowed_ = beforeRefused_;
            adjusting_ = false;
        }
    });
    connect(calendar, &QCalendarWidget::activated, this, [this](QDate day) {
        if (isSelectable(day))
            takeCalendarChoice();
    });
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (cancelClears_)
            clearDate();
    });
    connect(ok, &QPushButton::clicked, this, &DatePickerField::takeCalendarChoice);
    connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
    // A closed picker is gone for the field at once, though Qt deletes it later: the next press opens a new one.
    connect(dialog, &QDialog::finished, this, [this, dialog]() {
        if (picker_ == dialog) {
            picker_ = nullptr;
            calendar_ = nullptr;
        }
    });
    if (Navigator *navigator = Navigator::of(this))
        navigator->trackDialog(dialog);
    // By its field, not over the middle of the page (where it would hide what the field belongs to).
    dialog->adjustSize();
    const QWidget *page = window();
    dialog->move(PopupPlace::byField(QRect(mapToGlobal(QPoint(0, 0)), size()), dialog->frameGeometry().size(),
                                     QRect(page->mapToGlobal(QPoint(0, 0)), page->size())));
    dialog->open();
}

QDialog *DatePickerField::picker() const
{
    return picker_;
}

QCalendarWidget *DatePickerField::calendar() const
{
    return calendar_;
}

void DatePickerField::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    openPicker();
}

void DatePickerField::keyPressEvent(QKeyEvent *event)
{
    const bool typed = takesTyping_ && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (typed && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F4:
        openPicker();
        return;
    case Qt::Key_Down:
        if (event->modifiers() & Qt::AltModifier) {
            openPicker();
            return;
        }
        break;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        clearDate();
        return;
    default:
        break;
    }
    QLineEdit::keyPressEvent(event);
}

QDate DatePickerField::openingDate() const
{
    QDate start = date_.isValid() ? date_ : (initial_.isValid() ? initial_ : QDate::currentDate());
    if (first_.isValid() && start < first_)
        start = first_;
    if (last_.isValid() && start > last_)
        start = last_;
    if (isSelectable(start))
        return start;
    const QDate later = nearestSelectable(start, 1);
    return later.isValid() ? later : nearestSelectable(start, -1);
}

QDate DatePickerField::nearestSelectable(const QDate &from, int step) const
{
    // Without a range, a rule that refuses everything must not search for ever: a year each way is plenty.
    const QDate bound = step > 0 ? (last_.isValid() ? last_ : from.addYears(1))
                                 : (first_.isValid() ? first_ : from.addYears(-1));
    for (QDate day = from.addDays(step); day.isValid() && (step > 0 ? day <= bound : day >= bound);
         day = day.addDays(step)) {
        if (isSelectable(day))
            return day;
    }
    return {};
}

void DatePickerField::markRefusedDays()
{
    if (!calendar_ || !rule_)
        return;
    // Only the weeks on show: a range of years would otherwise mean thousands of formats.
    const QDate monthStart(calendar_->yearShown(), calendar_->monthShown(), 1);
    QTextCharFormat refused;
    refused.setForeground(palette().color(QPalette::Disabled, QPalette::Text));
    refused.setFontStrikeOut(true);
    calendar_->setDateTextFormat(QDate(), QTextCharFormat());
    for (QDate day = monthStart.addDays(-7); day <= monthStart.addMonths(1).addDays(14); day = day.addDays(1)) {
        if (!rule_(day))
            calendar_->setDateTextFormat(day, refused);
    }
}

void DatePickerField::keepSelectionAllowed()
{
    if (adjusting_ || !calendar_)
        return;
    const QDate selected = calendar_->selectedDate();
    if (isSelectable(selected)) {
        lastAllowed_ = selected;
        beforeRefused_ = selected;
        return;
    }
    // Arrow keys step onto refused days: go on in the same direction to the next day that may be chosen.
    const int step = !lastAllowed_.isValid() || selected >= lastAllowed_ ? 1 : -1;
    QDate target = nearestSelectable(selected, step);
    if (!target.isValid())
        target = lastAllowed_;
    beforeRefused_ = lastAllowed_;
    adjusting_ = true;
    if (target.isValid())
        calendar_->setSelectedDate(target);
    adjusting_ = false;
    lastAllowed_ = target;
}

void DatePickerField::takeCalendarChoice()
{
    if (!calendar_ || !picker_)
        return;
    const QDate chosen = calendar_->selectedDate();
    if (!isSelectable(chosen))
        return;
    QDialog *dialog = picker_;
    setDate(chosen);
    dialog->accept();
}
