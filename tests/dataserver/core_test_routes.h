#pragma once

// A small set of tables and paths that exercises every generic operation of the data server core.

#include "core/route_registry.h"
#include "core/storage.h"

#include <QJsonObject>

inline void declareCoreTestRoutes(RouteRegistry &r)
{
    r.table(QStringLiteral("customer"),
            {text(QStringLiteral("custCode")), text(QStringLiteral("custName")), integer(QStringLiteral("custMobile")),
             text(QStringLiteral("custAddress"), QStringLiteral("")), real(QStringLiteral("custLimit")),
             dateTime(QStringLiteral("date"))});
    r.table(QStringLiteral("stock"), {text(QStringLiteral("itemName")), integer(QStringLiteral("qty")),
                                      real(QStringLiteral("weight"))});

    r.path("POST", QStringLiteral("Customer"), Operation::insert(QStringLiteral("customer"), QStringLiteral("dataToInsert")));
    r.path("GET", QStringLiteral("getCustomer"), Operation::list(QStringLiteral("customer")));
    r.path("GET", QStringLiteral("getitemGroup/"), Operation::list(QStringLiteral("stock")));
    r.path("GET", QStringLiteral("getitemGroup"),
           Operation::custom([](RequestContext &) { return HttpResponse::json(QJsonObject{{"route", "bare"}}); }));
    r.path("GET", QStringLiteral("getCustomerByCode/{custCode}"),
           Operation::listBy(QStringLiteral("customer"), {QStringLiteral("custCode")}));
    r.path("GET", QStringLiteral("customerBy"),
           Operation::listBy(QStringLiteral("customer"), {QStringLiteral("custName=name"), QStringLiteral("custMobile")}));
    r.path("PUT", QStringLiteral("updateCustomer/{id}"),
           Operation::updateById(QStringLiteral("customer")).notFoundWhenMissing());
    r.path("PUT", QStringLiteral("updateCustomerByCode/{custCode}"),
           Operation::updateBy(QStringLiteral("customer"), {QStringLiteral("custCode")}).wrappedIn(QStringLiteral("dataToUpdate")));
    r.path("DELETE", QStringLiteral("deleteCustomer/{id}"),
           Operation::removeById(QStringLiteral("customer")).notFoundWhenMissing());
    r.path("DELETE", QStringLiteral("deleteCustomerByCode/{custCode}"),
           Operation::removeBy(QStringLiteral("customer"), {QStringLiteral("custCode")}));
    r.path("POST", QStringLiteral("Stock"), Operation::insert(QStringLiteral("stock"), QStringLiteral("data")));
    r.path("GET", QStringLiteral("getStock"), Operation::list(QStringLiteral("stock")));
    r.path("PUT", QStringLiteral("addStock/{itemName}"),
           Operation::addTo(QStringLiteral("stock"), {QStringLiteral("itemName")}, QStringLiteral("qty"), QStringLiteral("qty"))
               .notFoundWhenMissing());
    r.path("PUT", QStringLiteral("takeStock/{itemName}"),
           Operation::takeFrom(QStringLiteral("stock"), {QStringLiteral("itemName")}, QStringLiteral("weight"),
                               QStringLiteral("weight")).notFoundWhenMissing());
    r.path("GET", QStringLiteral("getOrder/{orderNo}"), Operation::custom([](RequestContext &c) {
               return HttpResponse::json(QJsonObject{{"orderNo", c.param(QStringLiteral("orderNo"))}});
           }));
    r.path("GET", QStringLiteral("getOrder/pending"),
           Operation::custom([](RequestContext &) { return HttpResponse::json(QJsonObject{{"pending", true}}); }));
    r.table(QStringLiteral("booking"), {text(QStringLiteral("guest")), dateTime(QStringLiteral("fromDate")),
                                        dateTime(QStringLiteral("toDate"))});
    r.path("GET", QStringLiteral("bookingsFrom"),
           Operation::listWithin(QStringLiteral("booking"), Period{QStringLiteral("fromDate")}));
    r.path("GET", QStringLiteral("bookingsBetween"),
           Operation::listWithin(QStringLiteral("booking"),
                                 Period{QStringLiteral("fromDate"), {}, Period::Bounds::Exclusive}));
    r.path("GET", QStringLiteral("bookingsDuring"),
           Operation::listWithin(QStringLiteral("booking"), Period{QStringLiteral("fromDate"), QStringLiteral("toDate"),
                                                                   Period::Bounds::Overlap}));
    r.path("GET", QStringLiteral("bookingsOf/{guest}"),
           Operation::listWithin(QStringLiteral("booking"), Period{QStringLiteral("fromDate")}, {QStringLiteral("guest")}));

    r.path("GET", QStringLiteral("firstPerCode"),
           Operation::firstPerKey(QStringLiteral("customer"), QStringLiteral("custCode"))
               .keeping({QStringLiteral("custCode"), QStringLiteral("custName")}));
    r.path("GET", QStringLiteral("firstPerCodeNotArun"),
           Operation::firstPerKey(QStringLiteral("customer"), QStringLiteral("custCode"))
               .passing([](RequestContext &) -> RowTest {
                   return [](const QJsonObject &row) { return row.value(QStringLiteral("custName")) != QJsonValue("Arun"); };
               })
               .orderedBy([](const QJsonObject &row) { return -row.value(QStringLiteral("id")).toInteger(); }));
    r.path("GET", QStringLiteral("oneCustomer/{custCode}"),
           Operation::listBy(QStringLiteral("customer"), {QStringLiteral("custCode")}).firstOnly().notFoundWhenMissing());

    // Document rows: one number holds the rows of one customer.
    r.table(QStringLiteral("line"), {text(QStringLiteral("docNo")), text(QStringLiteral("code")), text(QStringLiteral("name"))});
    r.path("POST", QStringLiteral("line"),
           Operation::insert(QStringLiteral("line"), QStringLiteral("row"))
               .refusingTakenNumber(QStringLiteral("docNo"), QStringLiteral("code"), QStringLiteral("name")));
    r.path("POST", QStringLiteral("namedLine"),
           Operation::insert(QStringLiteral("line"), QStringLiteral("row"))
               .refusingTakenNumber(QStringLiteral("docNo"), QString(), QStringLiteral("name")));
    r.path("POST", QStringLiteral("uniqueLine"),
           Operation::insert(QStringLiteral("line"), QStringLiteral("row"))
               .refusingSame({QStringLiteral("code"), QStringLiteral("name")}, QStringLiteral("Line already exists"))
               .refusingTaken(QStringLiteral("docNo"))
               .storingAs(QStringLiteral("number"), QStringLiteral("docNo")));

    // Writes a row and then refuses: the row must not survive.
    r.path("POST", QStringLiteral("halfWrite"), Operation::custom([](RequestContext &c) -> HttpResponse {
               const Table *stock = c.registry.findTable(u"stock");
               c.storage.insert(*stock, {{QStringLiteral("itemName"), QStringLiteral("ghost")}});
               throw RequestError{409, QStringLiteral("Refused after writing")};
           }));
}
