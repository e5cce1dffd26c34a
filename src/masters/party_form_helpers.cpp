#include "masters/party_form_helpers.h"

#include "platform/console.h"

#include "platform/data_server.h"
#include "shell/theme.h"

#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

void capitalizeAsTyped(QPlainTextEdit *edit)
{
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit]() {
        const QString text = edit->toPlainText();
        const QString capital = capitalizeFirstLetter(text);
        if (capital == text)
            return;
        const QSignalBlocker blocker(edit);
        edit->setPlainText(capital);
        edit->moveCursor(QTextCursor::End);
        // The blocked change still has to reach the screen's own handlers.
        Q_EMIT edit->textChanged();
    });
}

LabelledField labelledField(const QString &label, QWidget *input)
{
    auto *cell = new QWidget;
    auto *column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto *caption = new QLabel(label);
    Theme::setBold(caption);
    column->addWidget(caption);
    column->addWidget(input);
    auto *message = new QLabel;
    Theme::styleError(message);
    message->setVisible(false);
    column->addWidget(message);
    return {cell, message};
}

QWidget *withMobilePrefix(QLineEdit *input)
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("+91")));
    row->addWidget(input, 1);
    return box;
}

void showMessage(QLabel *message, const QString &text)
{
    message->setText(text);
    message->setVisible(!text.isEmpty());
}

QStringList codesOf(const QJsonArray &records, const QString &codeKey)
{
    QStringList codes;
    for (const QJsonValue &record : records)
        codes << record.toObject().value(codeKey).toString();
    return codes;
}

bool showMessages(const QList<std::pair<QLabel *, QString>> &results)
{
    bool valid = true;
    for (const auto &[label, text] : results) {
        showMessage(label, text);
        valid = valid && text.isEmpty();
    }
    return valid;
}

void logUpdateReply(const HttpReply &reply)
{
    if (reply.ok())
        console(QStringLiteral("Data updated successfully"));
    else
        console(QStringLiteral("Error updating data: ")
                + (reply.status == 0 ? reply.error : QString::fromUtf8(reply.body)));
}
