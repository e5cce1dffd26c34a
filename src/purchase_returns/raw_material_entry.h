#pragma once

#include "kit/entry_page.h"
#include "kit/multi_row_save.h"
#include "platform/screen_task.h"
#include "kit/report_records.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class DatePickerField;
class PaginatedDataTable;
class ProductLines;
class QLabel;
class QPushButton;
class QStackedWidget;
class RecordTableModel;
class TypeAheadField;

// The rules of the raw material issue, apart from the screen.
namespace RawMaterialIssueRules {
// A product offered for issue: none whose code or name starts with "GSM" (the reels go through the daily work).
bool offered(const QString &code, const QString &name);
// The warning for a product already on another row; "" when it is not.
QString duplicateRefusal(const QString &code, const QStringList &otherCodes);
// The alert's text for a quantity above the available one; "" when it is not above.
QString excessRefusal(const QString &typed, const QString &available);
// One issue row: code, name, unit and quantity as the table holds them.
struct IssueLine
{
    QString prodCode;
    QString prodName;
    QString unit;
    QString qty;
};
// The first failing check of SAVE; "" when all pass.
QString saveRefusal(const QList<IssueLine> &lines);
// Per row the stock decrease, then its issue row: an issue is recorded only once its stock was taken.
QList<MultiRowSave::Write> issueWrites(const QList<IssueLine> &lines, const QDateTime &issuedAt,
                                       const QDateTime &openedAt);
// The stock table's order and search: newest first, name or code holding the text.
ReportKeys stockKeys();
} // namespace RawMaterialIssueRules

// The raw material issue: products chosen from the stock with their unit and available quantity, the quantity
// issued of each; SAVE takes each quantity out of the stock and records the issue, row by row, as one resumable
// save. Beneath, the current stock with a search.
class Raw_material : public EntryPage
{
    Q_OBJECT
public:
    static constexpr auto route = "raw_material_entry";
    static inline const QString qtyKey = QStringLiteral("qty");

    explicit Raw_material(QWidget *parent = nullptr);

    ProductLines *issueLines() const { return m_lines; }
    DatePickerField *dateField() const { return m_date; }
    TypeAheadField *searchField() const { return m_search; }
    PaginatedDataTable *stockTable() const { return m_table; }
    const QList<Row> &shownStock() const { return m_shown; }
    QList<RawMaterialIssueRules::IssueLine> issueLinesRead() const;
    QDateTime issuedAt() const { return m_issuedAt; }
    bool isStored() const { return m_stored; }
    int pendingLookUps() const { return m_pendingLookUps; }

    // The available quantity of a product ("Raw_materil_Qty"), as text; nothing when the look-up fails.
    static QCoro::Task<std::optional<QString>> fetchqty(QString prodCode, QString prodName);

Q_SIGNALS:
    void saveFinished();

protected:
    QWidget *freshEntry() const override;
    MultiRowSave heldSave() const override { return m_issueSave; }

private:
    void createLayout();
    void connectHandlers();
    void filterData(const QString &text);
    QCoro::Task<> fillAvailable(int line);
    QCoro::Task<> checkQuantity(int line, QString typed);
    QCoro::Task<> saveIssue();

    QDateTime m_openedAt;
    QDateTime m_issuedAt;
    DatePickerField *m_date = nullptr;
    ProductLines *m_lines = nullptr;
    QPushButton *m_save = nullptr;
    TypeAheadField *m_search = nullptr;
    QStackedWidget *m_stockArea = nullptr;
    PaginatedDataTable *m_table = nullptr;
    RecordTableModel *m_model = nullptr;
    QList<Row> m_stock;
    QList<Row> m_shown;
    int m_pendingLookUps = 0;
    bool m_stored = false;
    MultiRowSave m_issueSave;
    TaskSlot m_saving{this};
};
