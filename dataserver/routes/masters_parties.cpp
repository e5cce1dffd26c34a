#include "core/route_registry.h"
#include "core/storage.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString customerTable = QStringLiteral("customer");
const QString supplierTable = QStringLiteral("supplier");

// The request with its wrapped record replaced, for handlers that adjust a record before the declared insert.
struct RewrittenRequest
{
    HttpRequest request;
    RequestContext context;

    RewrittenRequest(const RequestContext &original, const QString &wrapper, const QJsonObject &record)
        : request(original.request)
        , context{request, original.params, original.storage, original.registry}
    {
        request.body = QJsonDocument(QJsonObject{{wrapper, record}}).toJson(QJsonDocument::Compact);
    }
};

// The wrapped record of a well-formed body; anything else is left for the declared insert to refuse.
bool wrappedRecord(const HttpRequest &request, const QString &wrapper, QJsonObject &record)
{
    const QJsonDocument document = QJsonDocument::fromJson(request.body);
    if (!document.isObject() || document.object().size() != 1 || !document.object().value(wrapper).isObject())
        return false;
    record = document.object().value(wrapper).toObject();
    return true;
}

bool codeTaken(RequestContext &context, const QString &tableName, const QString &codeColumn, const QString &code)
{
    const Table *table = context.registry.findTable(tableName);
    return !context.storage.select(*table, {Condition{codeColumn, code}}).isEmpty();
}

// The entry screens derive the next code from the last record; a second screen open at the same time would
// derive the same one, so a code already in the register is refused instead of stored twice.
void refuseTakenCode(RequestContext &context, const QString &tableName, const QString &codeColumn,
                     const QJsonObject &record)
{
    const QString code = record.value(codeColumn).toString();
    if (!code.isEmpty() && codeTaken(context, tableName, codeColumn, code))
        throw RequestError{409, QStringLiteral("%1 %2 already exists").arg(codeColumn, code)};
}

HttpResponse insertCustomerFromEntry(RequestContext &context)
{
    const QString wrapper = QStringLiteral("dataToInsert");
    QJsonObject record;
    if (!wrappedRecord(context.request, wrapper, record))
        return runOperation(Operation::insert(customerTable, wrapper), context);

    // Every reader looks for the GSTIN under `gstin`; only the entry screen names it `custGSTIN`.
    const QString entryKey = QStringLiteral("custGSTIN");
    const QString storedKey = QStringLiteral("gstin");
    if (record.contains(entryKey)) {
        if (!record.contains(storedKey))
            record.insert(storedKey, record.value(entryKey));
        record.remove(entryKey);
    }
    refuseTakenCode(context, customerTable, QStringLiteral("custCode"), record);
    RewrittenRequest rewritten(context, wrapper, record);
    return runOperation(Operation::insert(customerTable, wrapper), rewritten.context);
}

// The sales order screens add a customer met for the first time under the code they derived: one already in the
// register is refused as the customer entry refuses it.
HttpResponse insertCustomerFromOrder(RequestContext &context)
{
    const QString wrapper = QStringLiteral("dataToInsertcustomer");
    QJsonObject record;
    if (wrappedRecord(context.request, wrapper, record))
        refuseTakenCode(context, customerTable, QStringLiteral("custCode"), record);
    return runOperation(Operation::insert(customerTable, wrapper), context);
}

HttpResponse insertSupplierFromEntry(RequestContext &context)
{
    const QString wrapper = QStringLiteral("dataToInsert");
    QJsonObject record;
    if (wrappedRecord(context.request, wrapper, record))
        refuseTakenCode(context, supplierTable, QStringLiteral("supCode"), record);
    return runOperation(Operation::insert(supplierTable, wrapper), context);
}

} // namespace

void declareMastersPartiesRoutes(RouteRegistry &registry)
{
    // Texts that some reader needs present as text (the sales invoice entry reads pincode and gstin) read back
    // as "" when no writer gave them.
    registry.table(customerTable, {
                                      text(QStringLiteral("custCode"), QString()),
                                      text(QStringLiteral("custName"), QString()),
                                      text(QStringLiteral("custAddress"), QString()),
                                      integer(QStringLiteral("custMobile")),
                                      text(QStringLiteral("gstin"), QString()),
                                      text(QStringLiteral("custPaytype")),
                                      text(QStringLiteral("pincode"), QString()),
                                      dateTime(QStringLiteral("date")),
                                      text(QStringLiteral("modifyDate")),
                                  },
                   {{QStringLiteral("custCode")}});
    registry.path("POST", QStringLiteral("Customer"), Operation::custom(insertCustomerFromEntry));
    registry.path("POST", QStringLiteral("customer_entry"), Operation::custom(insertCustomerFromOrder));
    registry.path("PUT", QStringLiteral("custupdate_update/{id}"),
                  Operation::updateById(customerTable).notFoundWhenMissing());
    for (const char *listPath : {"getcustall", "getcustomers/", "custdetail/", "fetch_customer_details/",
                                 "customerdetails/"})
        registry.path("GET", QString::fromLatin1(listPath), Operation::list(customerTable));

    registry.table(supplierTable, {
                                      text(QStringLiteral("supCode"), QString()),
                                      text(QStringLiteral("supName"), QString()),
                                      text(QStringLiteral("supAddress"), QString()),
                                      text(QStringLiteral("pincode"), QString()),
                                      integer(QStringLiteral("supMobile")),
                                      text(QStringLiteral("supGSTIN")),
                                      text(QStringLiteral("supPaytype")),
                                      dateTime(QStringLiteral("date")),
                                      text(QStringLiteral("modifyDate")),
                                  },
                   {{QStringLiteral("supCode")}});
    registry.path("POST", QStringLiteral("Suplier"), Operation::custom(insertSupplierFromEntry));
    registry.path("POST", QStringLiteral("supplier_data"),
                  Operation::insert(supplierTable, QStringLiteral("dataToInsertSup")));
    registry.path("PUT", QStringLiteral("supplier_update/{id}"),
                  Operation::updateById(supplierTable).notFoundWhenMissing());
    for (const char *listPath : {"getall", "getsupplier", "fetch_supplier/"})
        registry.path("GET", QString::fromLatin1(listPath), Operation::list(supplierTable));
}
