#include "employees/employee_search_field.h"

#include "platform/icons.h"
#include "platform/type_ahead_field.h"
#include "kit/text_formatters.h"

TypeAheadField *employeeSearchField()
{
    const QString label = QStringLiteral("Employee Name or ID");
    auto *search = new TypeAheadField(label);
    search->setAccessibleName(label);
    search->setPlaceholderText(label);
    search->setFixedWidth(320);
    search->setFillOnChoose(false);
    search->addAction(Icons::icon(Icons::search), QLineEdit::TrailingPosition);
    attachFormatters(search, FirstLetterFormatter());
    return search;
}
