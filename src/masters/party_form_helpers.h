#pragma once

#include <QList>
#include <utility>

#include "platform/data_server.h"
#include "kit/text_formatters.h"

#include <QJsonArray>
#include <QString>
#include <QStringList>

struct HttpReply;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

void capitalizeAsTyped(QPlainTextEdit *edit);

// A labelled field of the party forms: the label above, the input, the red message below (hidden while empty).
struct LabelledField
{
    QWidget *cell = nullptr;
    QLabel *message = nullptr;
};
LabelledField labelledField(const QString &label, QWidget *input);
// A mobile number input with "+91" in front; the value is only the digits.
QWidget *withMobilePrefix(QLineEdit *input);
void showMessage(QLabel *message, const QString &text);
// Shows every field's message under its field at once; true when none failed.
bool showMessages(const QList<std::pair<QLabel *, QString>> &results);

// The console lines of a party edit's update: "Data updated successfully", or the refusal's body or the
// connection's error after "Error updating data: ".
void logUpdateReply(const HttpReply &reply);

// The codes of a register's records in its order.
QStringList codesOf(const QJsonArray &records, const QString &codeKey);
