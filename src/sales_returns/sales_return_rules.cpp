#include "sales_returns/sales_return_rules.h"

#include "platform/data_server.h"
#include "kit/line_arithmetic.h"
#include "kit/list_helpers.h"
#include "records/record_keys.h"

#include <QSet>

#include <algorithm>
#include <chrono>
#include <functional>

namespace SalesReturnRules {

namespace {
const QString returnsPath = QStringLiteral("sales_returns");
const QString returnWrapper = QStringLiteral("dataToInsertSalesReturn");
const QString bookingPath = QStringLiteral("damage/update/");
const QString newDamagePath = QStringLiteral("damage_entry");
const QString damageWrapper = QStringLiteral("dataToInsertdamage");
const QString markPath = QStringLiteral("update_sales_salInvNo_Field");

std::optional<qlonglong> wholeNumber(const QString &text)
{
    bool ok = false;
    const qlonglong number = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qlonglong>(number) : std::nullopt;
}
} // namespace

QString firstReturnNumber(const QDate &today)
{
    return CountedNumber::ofMonth(prefix, today).first();
}

std::optional<QString> lastReturnNumber(const QJsonArray &records)
{
    if (records.isEmpty())
        return std::nullopt;
    return jsonText(records.last().toObject().value(RecordKeys::salRetNo));
}

CountedNumber::Next nextReturnNumber(const std::optional<QString> &last, const QDate &today)
{
    return CountedNumber::ofMonth(prefix, today).nextAfter(last,
                                       QStringLiteral("return number"));
}

Line loadedLine(const QJsonObject &item)
{
    Line line(CellCount);
    line[ItemGroup] = jsonText(item.value(RecordKeys::itemGroup));
    line[ItemName] = jsonText(item.value(RecordKeys::itemName));
    line[Rate] = jsonText(item.value(RecordKeys::rate));
    line[Unit] = jsonText(item.value(RecordKeys::unit));
    line[Qty] = jsonText(item.value(RecordKeys::qty));
    line[Gst] = jsonText(item.value(RecordKeys::gst));
    line[InvoiceQty] = line.at(Qty);
    return withAmounts(std::move(line));
}

Line withAmounts(Line line)
{
    const LineArithmetic::LineFigures figures =
        LineArithmetic::lineFigures(line.at(Qty), line.at(Unit), line.at(Rate), line.at(Gst));
    line[Amount] = LineArithmetic::amountText(figures.amount);
    line[GstAmount] = LineArithmetic::amountText(figures.gstAmount);
    line[Total] = LineArithmetic::amountText(figures.total);
    return line;
}

QString grandTotal(const QList<Line> &lines)
{
    QStringList totals;
    for (const Line &line : lines)
        totals << line.at(Total);
    return LineArithmetic::amountText(LineArithmetic::sumOfTexts(totals));
}

QuantityEdit quantityEdited(Line line, const QString &typed)
{
    const std::optional<qlonglong> typedPacks = wholeNumber(typed);
    const std::optional<qlonglong> sold = wholeNumber(line.at(InvoiceQty));
    const bool refused = typedPacks && sold && *typedPacks > *sold;
    line[Qty] = refused ? line.at(InvoiceQty) : typed;
    return {withAmounts(std::move(line)), refused};
}

Line gstEdited(Line line, const QString &typed)
{
    line[Gst] = typed;
    return withAmounts(std::move(line));
}

QString gstProblem(const QString &gst)
{
    bool ok = false;
    gst.trimmed().toDouble(&ok);
    return ok ? QString() : QStringLiteral("Invalid double: \"%1\"").arg(gst);
}

std::optional<QJsonObject> customerRow(const QJsonArray &salesRows, const QString &invoiceText)
{
    if (invoiceText.isEmpty())
        return std::nullopt;
    for (const QJsonValue &value : salesRows) {
        const QJsonObject row = value.toObject();
        if (jsonText(row.value(RecordKeys::invoiceNo)).compare(invoiceText, Qt::CaseInsensitive) == 0)
            return row;
    }
    return std::nullopt;
}

QStringList invoiceSuggestions(const QJsonArray &nameRows, const QString &typed, const QStringList &chosen)
{
    const QString piece = typed.split(QLatin1Char(',')).last().trimmed().toLower();
    QStringList numbers;
    QSet<QString> seen;
    for (const QJsonValue &value : nameRows) {
        const QString number = jsonText(value.toObject().value(RecordKeys::invoiceNo));
        if (!number.toLower().startsWith(piece) || chosen.contains(number) || seen.contains(number))
            continue;
        seen.insert(number);
        numbers << number;
    }
    std::sort(numbers.begin(), numbers.end(), std::greater<QString>());
    return numbers;
}

QString saveRefusal(const SaveCheck &check)
{
    if (check.invoiceText.isEmpty())
        return QStringLiteral("* Enter a Invoice Number ");
    if (check.custCode.isEmpty())
        return QStringLiteral("* Enter a Valid Invoice Number ");
    for (const QJsonValue &value : check.returnedInvoices) {
        if (jsonText(value.toObject().value(RecordKeys::invoiceNo)).toLower() == check.invoiceText.toLower())
            return alreadyReturnedText;
    }
    if (check.grandTotal == QLatin1String("0.0") || check.grandTotal == QLatin1String("0.00") || check.lines.isEmpty())
        return QStringLiteral("* Enter a Sales return items ");
    // Each line against what its own invoice line sold; a quantity that is no whole number returns nothing.
    for (const Line &line : check.lines) {
        const std::optional<qlonglong> packs = wholeNumber(line.at(Qty));
        if (!packs || *packs < 0)
            return QStringLiteral("* Enter a whole Qty in every row");
        const std::optional<qlonglong> sold = wholeNumber(line.at(InvoiceQty));
        if (sold && *packs > *sold)
            return QStringLiteral("Return Qty is Greater than ordered Qty.");
    }
    return {};
}

Moment Moment::now()
{
    const qint64 micros = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
    return Moment{QDateTime::fromMSecsSinceEpoch(micros / 1000), int(micros % 1000)};
}

QString dateText(const Moment &opened)
{
    QString text = opened.at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (opened.microseconds > 0)
        text += QStringLiteral("%1").arg(opened.microseconds, 3, 10, QLatin1Char('0'));
    return text;
}

SalesReturnRow returnRow(const ReturnHeader &header, const QString &salRetNo, const Line &line)
{
    return SalesReturnRow{.date = header.date,
                          .invoiceNo = header.invoiceNo,
                          .salRetNo = salRetNo,
                          .custCode = header.custCode,
                          .itemGroup = line.at(ItemGroup),
                          .itemName = line.at(ItemName),
                          .gst = line.at(Gst),
                          .qty = line.at(Qty),
                          .rate = line.at(Rate),
                          .amt = line.at(Amount),
                          .amtGST = line.at(GstAmount),
                          .total = line.at(Total),
                          .saleInvNo = saleInvNoOfReturn,
                          .salesQty = QString(),
                          .totQty = QString(),
                          .grandtotal = header.grandTotal,
                          .pincode = header.pincode};
}

QList<MultiRowSave::Write> returnWrites(const ReturnHeader &header, const QString &salRetNo, const QList<Line> &lines,
                                        const HeldDamage &held)
{
    QList<MultiRowSave::Write> writes;
    for (int row = 0; row < lines.size(); ++row) {
        writes << MultiRowSave::rowInsert(returnsPath, returnRow(header, salRetNo, lines.at(row)).toBody(),
                                          returnWrapper, row,
                                          {QString(), QStringLiteral("Failed to insert data into the table")});
    }
    HeldDamage booked = held;
    for (int row = 0; row < lines.size(); ++row) {
        const Line &line = lines.at(row);
        const QString packs = QString::number(wholeNumber(line.at(Qty)).value_or(0));
        const bool known = std::any_of(booked.cbegin(), booked.cend(), [&](const DamageStockRow &stock) {
            return stock.sameItem(line.at(ItemGroup), line.at(ItemName));
        });
        if (known) {
            const QString path = bookingPath + DataServer::segment(line.at(ItemGroup)) + QLatin1Char('/')
                + DataServer::segment(line.at(ItemName));
            MultiRowSave::Write booking =
                MultiRowSave::rowPart(path, JsonBody().add(RecordKeys::qtyIncrement, packs).toJson(),
                                      DataServer::jsonPlain, row, bookingPart,
                                      {QStringLiteral("Production updated successfully"),
                                       QStringLiteral("Failed to update production. Status code: "), true});
            booking.verb = "PUT";
            writes << booking;
        } else {
            const DamageStockRow first{.itemGroup = line.at(ItemGroup), .itemName = line.at(ItemName), .qty = packs};
            MultiRowSave::Write insert =
                MultiRowSave::rowPart(newDamagePath, first.bookingBody().wrappedIn(damageWrapper).toJson(),
                                      DataServer::jsonUtf8, row, bookingPart,
                                      {QStringLiteral("Damage table data inserted successfully"),
                                       QStringLiteral("Failed to dd insert data")});
            insert.before << QStringLiteral("Checking for duplicates: itemGroup: ") + line.at(ItemGroup)
                                 + QStringLiteral(", itemName: ") + line.at(ItemName);
            writes << insert;
            booked << first;
        }
    }
    const QByteArray mark =
        JsonBody().add(RecordKeys::invoiceNo, header.invoiceNo).add(RecordKeys::saleInvNo, QString()).toJson();
    MultiRowSave::Write marking = MultiRowSave::rowPart(markPath, mark, DataServer::jsonUtf8,
                                                        MultiRowSave::wholeDocument, markPart,
                                                        {QStringLiteral("Field updated successfully"),
                                                         QStringLiteral("Failed to update field")});
    marking.answerLine = QStringLiteral("Response: ");
    writes << marking;
    return writes;
}

} // namespace SalesReturnRules
