#include "attendance/shift_screen_parts.h"

#include "attendance/shift_rules.h"
#include "platform/console.h"
#include "platform/date_picker_field.h"
#include "platform/dialogs.h"
#include "platform/snack_bar.h"
#include "platform/type_ahead_field.h"
#include "kit/text_formatters.h"

#include <QDate>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace ShiftScreenParts {

QLabel *todayLabel(const QString &text)
{
    auto *today = new QLabel(text);
    QFont font = today->font();
    font.setPointSize(13);
    font.setBold(true);
    today->setFont(font);
    return today;
}

void bindEmployeeChoice(QWidget *screen, TypeAheadField *name, QLineEdit *code,
                        std::function<QStringList(const QString &typed)> offers,
                        std::function<QString(const QString &name)> codeOfName, std::function<void()> changed)
{
    name->setSuggestions(std::move(offers));
    name->setFillOnChoose(false);
    QObject::connect(name, &QLineEdit::textEdited, screen, [name, code, codeOfName, changed](const QString &typed) {
        const QString capitalised = capitalizeFirstLetter(typed);
        if (capitalised != typed) {
            name->setText(capitalised);
            name->setCursorPosition(int(capitalised.size()));
        }
        code->setText(codeOfName(capitalised));
        changed();
    });
    QObject::connect(name, &TypeAheadField::suggestionChosen, screen, [name, code, changed](const QString &offer) {
        name->hideSuggestions();
        const ShiftRules::EmployeeChoice choice = ShiftRules::choiceOfSuggestion(offer);
        name->setText(choice.name);
        code->setText(choice.code);
        changed();
    });
}

void tellSaveOutcome(QWidget *screen, const ShiftSaving::Outcome &outcome, const QString &storedText,
                     std::function<void(bool stored)> next)
{
    if (outcome.result == ShiftSaving::Result::Failed) {
        console(QStringLiteral("Error inserting data: ") + outcome.failure);
        showSnackBar(screen, QStringLiteral("Failed to save data. Please try again."));
        return;
    }
    const bool stored = outcome.result == ShiftSaving::Result::Stored;
    const QStringList ok{QStringLiteral("OK")};
    Alert *alert = openAlert(screen, QStringLiteral("Shift"), stored ? storedText : ShiftRules::duplicateText, ok,
                             false);
    QObject::connect(alert, &Alert::finishedWith, screen, [next, stored](const QString &answer) {
        if (answer == QLatin1String("OK"))
            next(stored);
    });
}

} // namespace ShiftScreenParts
