#pragma once

#include "kit/line_arithmetic.h"
#include "kit/list_helpers.h"
#include "kit/text_formatters.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class DatePickerField;
class QLabel;
class QLineEdit;
class QTableWidget;
class ViewStateBox;

// What the sales report hands from an invoice's line to the edit screen, as texts.
struct TaxInvoiceEditValues
{
    QString date;
    QString invoiceNo;
    QString custName;
    QString custCode;
    QString custAddress;
    QString transportNo;
    QString custMobile; // the stored number in digits
    QString pincode;
    QString gstin;

    static TaxInvoiceEditValues fromRow(const Row &row);
};

// The rules of the invoice edit, apart from the screen.
namespace TaxInvoiceEditRules {
// The edit recomputes every line at 18 %, whatever GST the line was saved with: this share of its amount.
inline const ExactAmount gstShare = *ExactAmount::read("0.18");

// The rate typed for an item is shared by the lines of that item: its group and name, run together.
QString itemKey(const Row &row);
// A cell's text: texts as stored, whole JSON numbers in digits, other numbers in their shortest form.
QString cellText(const QJsonValue &value);
// Every line again at the rate typed for its item (else its own rate): amt = totalCone × rate, amtGST = 18 % of
// amt, total = amt + amtGST, exact decimals with every place kept, written in their shortest form with a point
// ("250.0", 3 × 0.1 is "0.3" and its tax "0.054").
QList<Row> recomputed(const QList<Row> &rows, const QHash<QString, ExactAmount> &typedRates);
// The exact sum of the lines' "amt" (the value of goods) or "amtGST" (the tax); a malformed value counts 0.
ExactAmount valueOfGoods(const QList<Row> &rows);
ExactAmount taxAmount(const QList<Row> &rows);
// The sum of the lines' "qty" as whole numbers; one that is not a whole number counts 0.
qint64 totalQuantity(const QList<Row> &rows);
// The invoice's date "dd-MM-yyyy" as written in the stored text (no change of zone); none when it does not read.
std::optional<QString> formatDate(const QString &text);
// SAVE's message: the customer particulars must be there, and then a payment type must be chosen, which this
// screen cannot offer, so every SAVE ends at "* Select a Payment Type".
QString saveMessage(const QString &custName, const QString &custMobile, const QString &custAddress,
                    const QString &pincode);
} // namespace TaxInvoiceEditRules

// A transport number as typed: upper case, letters and digits only (others are dropped), at most 10 characters.
class TransportNumberFormatter : public TextInputFormatter
{
public:
    static constexpr int maxLength = 10;
    TextEditValue formatEditUpdate(const TextEditValue &oldValue, const TextEditValue &newValue) const override;
};

// One saved sales invoice open for correction: its number and date, the customer's particulars and its lines.
// A rate typed for a line's item recomputes every line at 18 % and the totals under the table follow. Nothing
// typed here is stored: SAVE only checks the customer particulars and says what is missing.
class TaxInvoiceEdit : public QWidget
{
    Q_OBJECT
public:
    static constexpr auto route = "entry_sales";
    static inline const QStringList headings{
        QStringLiteral("S.No"),     QStringLiteral("Item Group"), QStringLiteral("Item Name"),
        QStringLiteral("Quantity"), QStringLiteral("Total Cone"), QStringLiteral("Rate/Cone"),
        QStringLiteral("GST(%)"),   QStringLiteral("Amount"),     QStringLiteral("Amount GST"),
        QStringLiteral("Total")};
    static constexpr int RateColumn = 5;

    explicit TaxInvoiceEdit(TaxInvoiceEditValues values, QWidget *parent = nullptr);

    // Reads the invoice's lines; a failure shows in place of the table.
    QCoro::Task<> fetchUnitEntries();
    // Every line again at the typed rates (nothing while the lines have not come).
    void updateCalculations();
    ExactAmount calculateValueGoods() const;
    ExactAmount calculateTaxAmount() const;

    const TaxInvoiceEditValues &values() const { return m_values; }
    bool hasLoaded() const { return m_rows.has_value(); }
    const QList<Row> &rows() const;
    ViewStateBox *itemsBox() const { return m_itemsBox; }
    QTableWidget *itemsTable() const { return m_items; }
    // The rate field of a line.
    QLineEdit *rateField(int line) const;
    QString errorText() const;
    QString totalsText() const;

Q_SIGNALS:
    void loaded();

private:
    void createLayout();
    void showRows();
    void refreshCells();
    void rateChanged(int line, const QString &text);
    void save();
    void askReset();
    void resetEdits();

    TaxInvoiceEditValues m_values;
    std::optional<QList<Row>> m_rows;
    QList<Row> m_storedRows; // as the server sent them, for RESET
    QHash<QString, ExactAmount> m_typedRates;
    int m_loadGeneration = 0;

    DatePickerField *m_date = nullptr;
    QLineEdit *m_mobile = nullptr;
    QLineEdit *m_gstin = nullptr;
    QLineEdit *m_transport = nullptr;
    QHash<QString, QLineEdit *> m_fields;
    ViewStateBox *m_itemsBox = nullptr;
    QTableWidget *m_items = nullptr;
    QList<QLineEdit *> m_rateFields;
    QLabel *m_quantity = nullptr;
    QLabel *m_goods = nullptr;
    QLabel *m_tax = nullptr;
    QLabel *m_error = nullptr;
};
