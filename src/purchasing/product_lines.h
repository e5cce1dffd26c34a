#pragma once

#include "purchasing/purchasing_rules.h"
#include "kit/line_table.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

// The product rows of the purchasing entries (the purchase order's items, the purchase's items and reels): a
// product code and a name chosen from the data server's product suggestions ("<code> - <name>"), the unit looked
// up for them, the entry's own cells after these, and a remove icon on every row with an add icon on the last.
// The entry keeps its arithmetic: it hears `cellEdited` of the table for its own cells and `productTaken` when a
// row got its product.
class ProductLines : public QObject
{
    Q_OBJECT
public:
    static inline const QString codeKey = QStringLiteral("prodCode");
    static inline const QString nameKey = QStringLiteral("prodName");
    static inline const QString unitKey = QStringLiteral("unit");
    static inline const QString warningTitle = QStringLiteral("Warning");
    static inline const QString emptyFieldsWarning = QStringLiteral(" Fields cannot be empty!");

    struct Options
    {
        int codeWidth = 110;
        int nameWidth = 200;
        int unitWidth = 80;
        QList<LineColumn> cells{};      // after code, name and unit; an action column is added last
        QStringList filledBeforeAdd{};  // the keys a row needs before the add icon gives a new one
        int actionWidth = 150;
        // Why a picked product is refused for a row ("" takes it): its warning is shown and the row's code and
        // name are emptied. It gets the codes of the other rows.
        std::function<QString(const PurchasingRules::Product &, const QStringList &otherCodes)> refusal{};
        // false: a refused product empties the row's code alone, its name staying as it was.
        bool refusalEmptiesName = true;
        // Where the suggestions and the unit are looked up (another list of products answers them the same way),
        // and which suggestions are offered (none: every one).
        QString suggestionPath = QStringLiteral("fetchSuggestions");
        QString unitPath = QStringLiteral("fetchUnitInPO");
        std::function<bool(const PurchasingRules::Product &)> offered{};
    };

    ProductLines(Options options, QWidget *screen);

    LineTable *table() const { return m_table; }
    int count() const { return m_table->rowCount(); }
    QString text(int line, const QString &key) const { return m_table->text(line, key); }
    // Writes one cell of a row (the entry's arithmetic).
    void setText(int line, const QString &key, const QString &text);
    void appendEmptyLine();
    // The requests still on their way (a unit look-up), for tests.
    int pendingLookUps() const { return m_pendingLookUps; }

    // The product suggestions of the data server for a typed text ("fetchSuggestions"); none when it fails.
    static QCoro::Task<QStringList> fetchSuggestions(QString pattern, QString path = QStringLiteral("fetchSuggestions"),
                                                     std::function<bool(const PurchasingRules::Product &)> offered = {});
    // The unit of a product ("fetchUnitInPO"); nothing when the look-up fails.
    static QCoro::Task<std::optional<QString>> fetchUnitInPO(QString prodCode, QString prodName,
                                                             QString path = QStringLiteral("fetchUnitInPO"));

Q_SIGNALS:
    // A row's product was chosen and taken; its unit follows when the look-up answers.
    void productTaken(int line, const PurchasingRules::Product &product);
    void unitFilled(int line);
    // Rows were added, emptied or removed.
    void linesChanged();

private:
    void choose(int line, const QString &suggestion);
    // A code or name typed into its cell: kept as typed, and the unit of the row's code and name looked up.
    void take(int line, int column, const QString &typed);
    QCoro::Task<> lookUpUnit(int line, QString code, QString name);
    QCoro::Task<> pressAction(int line, QString action);
    QStringList otherCodes(int line) const;

    Options m_options;
    QPointer<QWidget> m_screen;
    LineTable *m_table = nullptr;
    int m_pendingLookUps = 0;
};
