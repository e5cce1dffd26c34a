#include "kit/shift_dated_head.h"

#include "kit/entry_page.h"
#include "platform/icons.h"

#include "platform/date_picker_field.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

ShiftDatedHead addShiftDatedHead(QVBoxLayout *outer, QHBoxLayout *title, const QString &idText, QLabel *errorLine)
{
    const QString shiftDateLabel = QStringLiteral("Shift Date");
    title->addStretch();
    auto *shiftDate = new DatePickerField(shiftDateLabel);
    shiftDate->setRange(QDate::currentDate(), QDate(2100, 1, 1));
    shiftDate->setDate(QDate::currentDate());
    title->addWidget(new QLabel(shiftDateLabel));
    title->addWidget(shiftDate);

    auto *idRow = new QHBoxLayout;
    auto *id = new QLabel(idText);
    QFont idFont = id->font();
    idFont.setPointSize(15);
    id->setFont(idFont);
    idRow->addWidget(id);
    idRow->addStretch();
    idRow->addWidget(errorLine);
    outer->addLayout(idRow);
    return {shiftDate, id};
}

ShiftDatedHead EntryPage::addShiftDatedTitle(QVBoxLayout *outer, const QString &title, const QString &idText)
{
    QHBoxLayout *row = addTitleRow(outer, EntryTitle{.text = title,
                                                     .icon = Icons::edit,
                                                     .pointSize = 25,
                                                     .refresh = false,
                                                     .back = false});
    return addShiftDatedHead(outer, row, idText, errorLine(Qt::AlignRight));
}
