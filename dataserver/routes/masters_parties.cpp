#include "core/route_registry.h"

namespace {

const QString customerTable = QStringLiteral("customer");
const QString supplierTable = QStringLiteral("supplier");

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
    // The entry screens derive the next code from the last record; a second screen open at the same time would
    // derive the same one, so a code already in the register is refused instead of stored twice. The sales order
    // screens add a customer met for the first time under the code they derived, refused the same way, except the
    // same customer (code and name) added at two desks at once, which is the row already there. Every
    // reader looks for the GSTIN under `gstin`; only the entry screen names it `custGSTIN`.
    registry.path("POST", QStringLiteral("Customer"),
                  Operation::insert(customerTable, QStringLiteral("dataToInsert"))
                      .storingAs(QStringLiteral("custGSTIN"), QStringLiteral("gstin"))
                      .refusingTaken(QStringLiteral("custCode")));
    registry.path("POST", QStringLiteral("customer_entry"),
                  Operation::insert(customerTable, QStringLiteral("dataToInsertcustomer"))
                      .answeringStoredWhenSame({QStringLiteral("custCode"), QStringLiteral("custName")})
                      .refusingTaken(QStringLiteral("custCode")));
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
    registry.path("POST", QStringLiteral("Suplier"),
                  Operation::insert(supplierTable, QStringLiteral("dataToInsert")).refusingTaken(QStringLiteral("supCode")));
    // Purchasing registers a supplier met for the first time under the code it derived: the same supplier (code
    // and name) registered again, at another desk at the same moment, is the row already there; a code another
    // supplier holds is refused, and the save takes the next one.
    registry.path("POST", QStringLiteral("supplier_data"),
                  Operation::insert(supplierTable, QStringLiteral("dataToInsertSup"))
                      .answeringStoredWhenSame({QStringLiteral("supCode"), QStringLiteral("supName")})
                      .refusingTaken(QStringLiteral("supCode")));
    registry.path("PUT", QStringLiteral("supplier_update/{id}"),
                  Operation::updateById(supplierTable).notFoundWhenMissing());
    for (const char *listPath : {"getall", "getsupplier", "fetch_supplier/"})
        registry.path("GET", QString::fromLatin1(listPath), Operation::list(supplierTable));
}
