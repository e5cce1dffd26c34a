#pragma once

#include "core/http_message.h"
#include "core/router.h"

#include <QString>
#include <QStringList>

#include <functional>

class Storage;
class RouteRegistry;

// What a custom handler gets: the request, the path and query parameters, the storage (inside the request's
// transaction) and the declared tables.
struct RequestContext
{
    const HttpRequest &request;
    const PathParams &params;
    Storage &storage;
    const RouteRegistry &registry;

    // The value of a path parameter, else of the query parameter of that name (empty when neither).
    QString param(const QString &name) const;
};

using CustomHandler = std::function<HttpResponse(RequestContext &)>;

// What a path does, declared as data. Keys name the rows an operation works on: "column" takes the value from the
// path parameter or query parameter of the same name, "column=param" from a parameter with another name.
struct Operation
{
    enum class Kind { Insert, List, Update, Remove, AddTo, Custom };

    Kind kind = Kind::Custom;
    QString table;
    QString wrapper;       // Insert: required wrapper key; Update: wrapper key when the body is not bare
    QStringList keys;      // filters
    QString column;        // AddTo: the quantity column
    QString amountKey;     // AddTo: the body key carrying the amount
    int sign = 1;          // AddTo: -1 takes away
    bool missIsNotFound = false;
    CustomHandler handler;

    // Insert the record found under `wrapperKey` of the body; answers the stored row.
    static Operation insert(QString table, QString wrapperKey);
    // All rows, in insertion order.
    static Operation list(QString table);
    // Rows whose key columns equal the parameters.
    static Operation listBy(QString table, QStringList keys);
    // Sets the columns the body sends on the row named by `{id}`, keeping the others.
    static Operation updateById(QString table);
    static Operation updateBy(QString table, QStringList keys);
    static Operation removeById(QString table);
    static Operation removeBy(QString table, QStringList keys);
    // Adds the body's `amountKey` to (or takes it from) `column` of the rows named by the keys.
    static Operation addTo(QString table, QStringList keys, QString column, QString amountKey);
    static Operation takeFrom(QString table, QStringList keys, QString column, QString amountKey);
    static Operation custom(CustomHandler handler);

    // Update: the record comes wrapped under `key` instead of bare.
    Operation &wrappedIn(QString key);
    // Update, remove, add: answer 404 when no row matched.
    Operation &notFoundWhenMissing();

    bool writes() const { return kind != Kind::List; }
};

// Runs a declared operation. Throws RequestError for a bad request.
HttpResponse runOperation(const Operation &operation, RequestContext &context);
