#include "core/request_body.h"
#include "core/route_registry.h"
#include "core/storage.h"
#include "core/value_codec.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

// Tables and paths of the daily work status and the finished production: the saved day's work rows, the printed-cone
// stock per gsm with and without printing (with a dated row for each change of it), and the production entries of
// finished cones. The day's save also changes the paper reels of purchasing's raw material stock and the finished
// stock rows of the sales orders; those tables are declared there and read here by name.

namespace {

const QString dailyWorkTable = QStringLiteral("daily_work_status");
const QString coneStockTable = QStringLiteral("printed_cone_stock");
const QString coneMovementTable = QStringLiteral("winding_printing_production");
const QString productionTable = QStringLiteral("production_entry");
const QString rawMaterialTable = QStringLiteral("raw_material");
const QString finishedStockTable = QStringLiteral("finished_stock");
const QString machineTable = QStringLiteral("machine");
const QString productTable = QStringLiteral("product");
const QString itemTable = QStringLiteral("item");

const QString idKey = QStringLiteral("id");
const QString gsmKey = QStringLiteral("gsm");
const QString statusKey = QStringLiteral("status");
const QString numofconesKey = QStringLiteral("numofcones");
const QString itemGroupKey = QStringLiteral("itemGroup");
const QString itemNameKey = QStringLiteral("itemName");
const QString dateKey = QStringLiteral("date");
const QString prodNameKey = QStringLiteral("prodName");
const QString sNoKey = QStringLiteral("sNo");
const QString totalweightKey = QStringLiteral("totalweight");
const QString modifyDateKey = QStringLiteral("modifyDate");
const QString qtyKey = QStringLiteral("qty");
const QString totalconesKey = QStringLiteral("totalcones");

const QString withPrinting = QStringLiteral("with printing");
const QString withoutPrinting = QStringLiteral("without printing");

void refuseUnknownKeys(const QJsonObject &body, const QStringList &known)
{
    for (auto it = body.begin(); it != body.end(); ++it) {
        if (!known.contains(it.key()))
            throw RequestError{400, QStringLiteral("Unknown key \"%1\"").arg(it.key())};
    }
}

// One change of the printed-cone stock: `sign` 1 adds the cones to the stock of the gsm in the body's status (made at
// 0 when the gsm has none in it), -1 takes them from it. `keys` are the keys the path takes; `fixedStatus`, when
// given, is the only status it takes. Each change is kept as a dated row with the values sent, for the winding and
// printing production report.
Operation coneStockChange(int sign, QStringList keys, const QString &fixedStatus)
{
    Operation change = sign > 0 ? Operation::addTo(coneStockTable, {gsmKey, statusKey}, numofconesKey, numofconesKey)
                                : Operation::takeFrom(coneStockTable, {gsmKey, statusKey}, numofconesKey, numofconesKey);
    change.keyedByBody(std::move(keys))
        .requiringKeyTexts()
        .takingOnly(statusKey, {withPrinting, withoutPrinting},
                    QStringLiteral("\"status\" must be \"with printing\" or \"without printing\""));
    if (!fixedStatus.isEmpty())
        change.takingOnly(statusKey, {fixedStatus}, QStringLiteral("This path takes the status \"%1\"").arg(fixedStatus));
    return change.countingAsNumberOrDigits().makingRowWhenMissing().keepingDatedRowIn(
        coneMovementTable, {itemGroupKey, itemNameKey},
        {{QStringLiteral("movement"), sign > 0 ? QStringLiteral("added") : QStringLiteral("taken")}});
}

// {"numofcones": n}: the printed-cone stock of the body's gsm in one status, 0 when it has none.
Operation coneStockOf(const QString &status)
{
    return Operation::listBy(coneStockTable, {gsmKey})
        .readingKeysFromBody()
        .where({Filter{statusKey, Filter::Test::Equal, status}})
        .keeping({numofconesKey})
        .firstOnly()
        .answeringWhenNone(QJsonObject{{numofconesKey, 0}});
}

// A reel id sent as a number or as its digits.
qint64 reelIdOf(const QJsonObject &body)
{
    const QJsonValue value = body.value(idKey);
    if (value.isDouble() && value.toDouble() == double(value.toInteger()) && value.toInteger() > 0)
        return value.toInteger();
    if (value.isString()) {
        bool ok = false;
        const qint64 id = value.toString().toLongLong(&ok);
        if (ok && id > 0)
            return id;
    }
    throw RequestError{400, QStringLiteral("\"id\" must name a reel")};
}

// The reel row named by the body's id; when the body names the reel's product or serial number as well, they must
// be the reel's (a stale id must not change another reel).
QJsonObject reelNamed(RequestContext &c, const QJsonObject &body)
{
    const qint64 id = reelIdOf(body);
    const QJsonObject row = c.storage.row(c.table(rawMaterialTable), id);
    const QString sNo = row.value(sNoKey).toString();
    const bool sameProduct = !body.contains(prodNameKey) || sentBodyText(body, prodNameKey) == row.value(prodNameKey).toString();
    const bool sameSerial = !body.contains(sNoKey) || sentBodyText(body, sNoKey) == sNo;
    if (row.isEmpty() || sNo.isEmpty() || !sameProduct || !sameSerial)
        throw RequestError{404, QStringLiteral("No such reel in stock")};
    return row;
}

HttpResponse reelWeight(RequestContext &c)
{
    const QJsonObject body = requestObject(c.request);
    refuseUnknownKeys(body, {prodNameKey, idKey, sNoKey});
    const QJsonObject reel = reelNamed(c, body);
    return HttpResponse::json(QJsonObject{{totalweightKey, reel.value(totalweightKey)}});
}

// A reel's weight: a number of at least 0, whole or with decimals (a reel bought by weight, "150.5"), sent as a
// number or as its digits; kept as the shortest text that reads back the same ("90", "150.5").
QString reelWeightText(const QJsonObject &body)
{
    const QJsonValue value = body.value(totalweightKey);
    double weight = -1;
    if (value.isDouble()) {
        weight = value.toDouble();
    } else if (value.isString()) {
        static const QRegularExpression decimal(QStringLiteral("^\\d{1,12}(\\.\\d{1,6})?$"));
        if (decimal.match(value.toString()).hasMatch())
            weight = value.toString().toDouble();
    }
    if (!std::isfinite(weight) || weight < 0 || weight >= 1e12)
        throw RequestError{400, QStringLiteral("\"%1\" must be a weight of at least 0").arg(totalweightKey)};
    if (weight == double(qlonglong(weight)))
        return QString::number(qlonglong(weight));
    return QString::number(weight, 'g', QLocale::FloatingPointShortest);
}

// Sets the weight left on a reel after the day's work.
HttpResponse setReelWeight(RequestContext &c)
{
    const QJsonObject body = requestObject(c.request);
    refuseUnknownKeys(body, {prodNameKey, idKey, sNoKey, totalweightKey, modifyDateKey});
    const QJsonObject reel = reelNamed(c, body);
    const QString weight = reelWeightText(body);
    const Table &stock = c.table(rawMaterialTable);
    QVariantMap values{{totalweightKey, weight}};
    const QString modified = sentBodyText(body, modifyDateKey);
    values.insert(modifyDateKey, modified.isEmpty() ? ValueCodec::nowText() : modified);
    const qint64 id = reel.value(idKey).toInteger();
    c.storage.update(stock, values, {Condition{idKey, id}});
    return HttpResponse::json(c.storage.row(stock, id));
}

// Adds a finishing machine's packs and cones to the item's finished stock row, making the row (dated as sent) when
// the item has none.
Operation finishingOutput()
{
    return Operation::addTo(finishedStockTable, {itemGroupKey, itemNameKey}, qtyKey, qtyKey)
        .keyedByBody({qtyKey, totalconesKey, itemGroupKey, itemNameKey, dateKey})
        .requiringKeyTexts()
        .countingAsNumberOrDigits()
        .alsoMoving(totalconesKey, totalconesKey)
        .makingRowWhenMissing({{QStringLiteral("unit"), 0}}, dateKey);
}

// The reels of a product: its raw material rows that carry a serial number.
QList<Filter> reelsOnly()
{
    return {Filter{sNoKey, Filter::Test::TextIsNot, QString()}};
}

// Each gsm of the printed-cone stock once, in the order first stored (of one status only, when given).
Operation stockedGsm(const QString &status)
{
    Operation gsms = Operation::firstPerText(coneStockTable, gsmKey).keeping({gsmKey}).emptyUnlessText(gsmKey);
    if (!status.isEmpty())
        gsms.where({Filter{statusKey, Filter::Test::TextIs, status}});
    return gsms;
}

// The production entries of one department that name the shift and machine and whose week holds the day (compared
// by day): the persons who worked the machine that day. A correction covering the day comes first, so its
// substitutes are the ones taken.
Operation personsOfTheDay(QString entryTable)
{
    Period day{QStringLiteral("fromDate"), QStringLiteral("toDate"), Period::Bounds::Overlap,
               QStringLiteral("selectedDate"), QStringLiteral("selectedDate")};
    day.day = [](RequestContext &c, const QString &param) {
        const QString sent = c.param(param);
        if (!QDate::fromString(sent, QStringLiteral("yyyy-MM-dd")).isValid())
            throw RequestError{400, QStringLiteral("\"%1\" must be a day, yyyy-MM-dd").arg(param)};
        return sent;
    };
    return Operation::listWithin(std::move(entryTable), day, {QStringLiteral("shiftType"), QStringLiteral("machName")})
        .comparingKeysAsTexts()
        .orderedBy(QStringLiteral("AltEmp"), [](const QString &mark) { return mark == QLatin1String("Yes") ? 0 : 1; });
}

// A batch is booked once: a stored batch of the same machine, item group, item name and day (their texts, NULL as
// "", as the entry compares them) is the same batch, checked in the write's transaction so two desks booking it at
// once store it once.
bool batchBookedAlready(RequestContext &context, const QVariantMap &values)
{
    QList<Filter> same;
    for (const QString &column : {dateKey, QStringLiteral("machineName"), itemGroupKey, itemNameKey})
        same << Filter{column, Filter::Test::TextIs, values.value(column).toString()};
    return context.storage.exists(context.table(productionTable), same);
}

} // namespace

void declareDailyWorkRoutes(RouteRegistry &r)
{
    // One row per product row of a saved day's work, each carrying the day's header; every value as sent.
    const QStringList dailyWorkKeys{
        QStringLiteral("machineType"), QStringLiteral("shiftType"), QStringLiteral("person1"),
        QStringLiteral("person2"), QStringLiteral("person3"), QStringLiteral("op_code"),
        QStringLiteral("ass_code1"), QStringLiteral("ass_code2"), QStringLiteral("machineName"),
        QStringLiteral("productionQty"), QStringLiteral("extraproduction"), QStringLiteral("createDate"),
        QStringLiteral("fromDate"), QStringLiteral("toDate"), gsmKey, QStringLiteral("finish_reel"),
        QStringLiteral("finish_weight"), itemGroupKey, itemNameKey, QStringLiteral("num_of_production"),
        QStringLiteral("sNo_id"), QStringLiteral("id_sNo")};
    QList<Column> dailyWorkColumns;
    for (const QString &key : dailyWorkKeys)
        dailyWorkColumns.append(text(key));
    r.table(dailyWorkTable, dailyWorkColumns, {{QStringLiteral("createDate")}});

    // The printed-cone stock: one row per gsm and status, its cones a running count.
    r.table(coneStockTable, {text(gsmKey), text(statusKey), integer(numofconesKey, 0)}, {{gsmKey, statusKey}});
    // Every change of that stock, dated, with the values the change was sent with.
    r.table(coneMovementTable,
            {dateTime(dateKey), text(gsmKey), text(itemGroupKey), text(itemNameKey), text(numofconesKey),
             text(statusKey), text(QStringLiteral("movement")), text(QStringLiteral("fromDate")),
             text(QStringLiteral("toDate"))});

    // A batch of finished cones booked on a finishing machine; every value as sent ("date" is "dd-MM-yyyy").
    r.table(productionTable,
            {text(dateKey), text(QStringLiteral("machineName")), text(itemGroupKey), text(itemNameKey), text(qtyKey),
             text(QStringLiteral("num_of_cones")), text(QStringLiteral("damage")), text(QStringLiteral("createDate"))});

    // The day's work rows. A machine's shift of one day is saved once: a row of it that a page opened at another
    // moment ("fromDate") stored is refused.
    r.path("POST", QStringLiteral("daily_work_status_entry"),
           Operation::insert(dailyWorkTable, QStringLiteral("dataToInsertorditem"))
               .refusingOtherDocument({QStringLiteral("machineType"), QStringLiteral("shiftType"),
                                       QStringLiteral("machineName"), QStringLiteral("createDate")},
                                      QStringLiteral("fromDate"),
                                      QStringLiteral("An entry with the same date, machineType, shiftType, and "
                                                     "machineName already exists.")));
    r.path("GET", QStringLiteral("get_daily_work_status"), Operation::list(dailyWorkTable));
    r.path("GET", QStringLiteral("daily_work_status_view"),
           Operation::listBy(dailyWorkTable, {QStringLiteral("createDate"), QStringLiteral("shiftType"),
                                              QStringLiteral("machineName"), QStringLiteral("machineType")}));

    // The persons of a day's machine and shift, from the production entries of its department
    r.path("GET", QStringLiteral("daily_work_status_winding"), personsOfTheDay(QStringLiteral("winding_entry")));
    r.path("GET", QStringLiteral("daily_work_status_printing"),
           personsOfTheDay(QStringLiteral("printing_entry")));
    r.path("GET", QStringLiteral("daily_work_status_finishing"),
           personsOfTheDay(QStringLiteral("finishing_entry")));

    // What the day's entry looks up: machines of a type, products, reels and their weights, the stocked gsm
    r.path("GET", QStringLiteral("get_machinename_finishing"),
           Operation::listBy(machineTable, {QStringLiteral("machineType")}));
    r.path("GET", QStringLiteral("getprodname/"), Operation::list(productTable));
    r.path("GET", QStringLiteral("get_serialnum_gsm"),
           Operation::listBy(rawMaterialTable, {prodNameKey}).where(reelsOnly()).keeping({idKey, sNoKey}));
    r.path("POST", QStringLiteral("Raw_materil_weight"), Operation::custom(reelWeight));
    r.path("GET", QStringLiteral("getwindinggsm/"), stockedGsm(QString()));
    r.path("GET", QStringLiteral("getgsm_printing/"), stockedGsm(withPrinting));
    r.path("POST", QStringLiteral("fetch_with_printing"), coneStockOf(withPrinting));
    r.path("POST", QStringLiteral("fetch_without_printing"), coneStockOf(withoutPrinting));

    // The stock updates of a saved day (bare bodies)
    r.path("POST", QStringLiteral("updateRawMaterial_daily_work"), Operation::custom(setReelWeight));
    const QStringList windingKeys{gsmKey, itemGroupKey, itemNameKey, numofconesKey, statusKey, dateKey};
    const QStringList printingKeys{gsmKey, numofconesKey, statusKey, dateKey};
    r.path("POST", QStringLiteral("updateproductiondailywork"), coneStockChange(1, windingKeys, {}));
    r.path("POST", QStringLiteral("updateprinting_production"), coneStockChange(1, printingKeys, withPrinting));
    r.path("POST", QStringLiteral("updatewithoutprinting_production"), coneStockChange(-1, printingKeys, withoutPrinting));
    r.path("POST", QStringLiteral("updatewithprinting_production"), coneStockChange(-1, windingKeys, withPrinting));
    r.path("POST", QStringLiteral("update_finishing_dailywork"), finishingOutput());

    // The production entry of finished cones
    r.path("POST", QStringLiteral("production_entry"),
           Operation::insert(productionTable, QStringLiteral("dataToInsert"))
               .refusingTakenWhen(batchBookedAlready, QStringLiteral("This item already exists on this date.")));
    r.path("GET", QStringLiteral("production_entry_get_report"), Operation::list(productionTable));
    r.path("GET", QStringLiteral("get_item_names_by_itemGroup"),
           Operation::listBy(itemTable, {itemGroupKey}).keeping({itemGroupKey, itemNameKey}));
}
