#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

// The console lines of one register's insert: what it writes on success and on a refusal.
struct InsertTexts
{
    QString wrapper = QStringLiteral("dataToInsert");
    QString inserted = QStringLiteral("Data inserted successfully");
    QString refused = QStringLiteral("Failed to insert data");
};

struct InsertOutcome
{
    int status = 0;  // 0: the connection failed
    QString failure; // empty when stored; otherwise "Error: " and the refusal or the connection's error
    bool stored() const { return failure.isEmpty(); }
};

// POSTs {wrapper: record} to the path and writes the register's console lines.
QCoro::Task<InsertOutcome> insertRecord(QString path, QJsonObject record, InsertTexts texts = {});
