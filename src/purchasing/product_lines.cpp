/*
 * Keeps the product rows of a purchasing entry: it builds the table, takes products into rows and
 * looks their units up. A picked suggestion goes through choose and a typed code or name through
 * take; both write the row first and then start lookUpUnit, which fills the unit when the answer
 * comes. Row icons end in pressAction, which adds, empties or removes rows and announces it
 * through linesChanged. Look-ups and questions are coroutines, so rows may have changed by the
 * time they resume and are checked again before anything is written.
 */
#include "purchasing/product_lines.h"

#include "platform/console.h"
#include "platform/data_server.h"
#include "platform/dialogs.h"
#include "platform/icons.h"
#include "platform/json_body.h"
#include "records/record_requests.h"
#include "platform/screen_task.h"
#include "kit/text_formatters.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

QList<LineColumn> productLineColumns(const ProductLines::Options &options)
{
    // Captures the path and the filter by value, because the table calls this long after the
    // options reference has gone.
    const auto suggest = [path = options.suggestionPath, offered = options.offered](int, QString typed) {
        return ProductLines::fetchSuggestions(typed, path, offered);
    };
    QList<LineColumn> columns{
        LineColumn::suggestedAsync(QStringLiteral("Product Code"), ProductLines::codeKey, options.codeWidth, suggest,
                                   formatters(UpperCaseTextFormatter())),
        LineColumn::suggestedAsync(QStringLiteral("Product Name"), ProductLines::nameKey, options.nameWidth, suggest,
                                   formatters(UpperCaseTextFormatter())),
        LineColumn::shown(QStringLiteral("Unit"), ProductLines::unitKey, options.unitWidth),
    };
    // A code or name typed without picking a suggestion stays in its cell and is looked up as typed.
    columns[0].keepsTyped = true;
    columns[1].keepsTyped = true;
    // The entry's cells start at column 3 and the action column comes after them, so columns are
    // found by key with columnOf, not by fixed number.
    columns << options.cells;
    columns << LineColumn::actionColumn(QStringLiteral("Action"),
                                        {CellAction{Icons::remove, LineTable::removeAction, Qt::red, true, {}},
                                         CellAction{Icons::add, LineTable::addAction, QColor(0x2e, 0x7d, 0x32), true, {}}},
                                        options.actionWidth);
    return columns;
}

} // namespace

ProductLines::ProductLines(Options options, QWidget *screen)
    : QObject(screen)
    , m_options(std::move(options))
    , m_screen(screen)
{
    m_table = new LineTable(productLineColumns(m_options), this);
    // The declared actions are remove, then add, and rows before the last get just the first. With
    // three rows, rows 0 and 1 show remove and row 2 shows both.
    m_table->setActionsOf([this](int line, const QList<CellAction> &declared) {
        return line == m_table->rowCount() - 1 ? declared : declared.mid(0, 1);
    });
    m_table->appendLine(m_table->emptyLine());
    connect(m_table, &LineTable::suggestionChosen, this,
            [this](int line, int, const QString &suggestion) { choose(line, suggestion); });
    // Edits of the entry's own cells are ignored here; the entry listens to the same signal for
    // those.
    connect(m_table, &LineTable::cellEdited, this, [this](int line, int column, const QString &typed) {
        if (column == m_table->columnOf(codeKey) || column == m_table->columnOf(nameKey))
            take(line, column, typed);
    });
    connect(m_table, &LineTable::actionPressed, this,
            [this](int line, const QString &action) { pressAction(line, action); });
}

// Does nothing for a row out of range, a key the table lacks or a text the cell already holds, so
// callers may pass a row that has since gone.
void ProductLines::setText(int line, const QString &key, const QString &text)
{
    const int column = m_table->columnOf(key);
    if (line < 0 || line >= m_table->rowCount() || column < 0)
        return;
    LineTable::Line changed = m_table->lines().at(line);
    if (changed.at(column) == text)
        return;
    changed[column] = text;
    m_table->setLine(line, changed);
}

void ProductLines::appendEmptyLine()
{
    m_table->appendLine(m_table->emptyLine());
    Q_EMIT linesChanged();
}

// Leaves out the row itself, so picking its own product again is not counted as a repeat, and
// skips rows without a code. A code held by two other rows appears twice.
QStringList ProductLines::otherCodes(int line) const
{
    QStringList codes;
    for (int other = 0; other < m_table->rowCount(); ++other) {
        if (other != line && !text(other, codeKey).isEmpty())
            codes << text(other, codeKey);
    }
    return codes;
}

void ProductLines::choose(int line, const QString &suggestion)
{
    const std::optional<PurchasingRules::Product> product = PurchasingRules::productOfSuggestion(suggestion);
    if (!product || line < 0 || line >= m_table->rowCount())
        return;
    // The refusal is asked before anything is written, so a refused product reaches neither the
    // row, productTaken nor the unit look-up.
    const QString refusal = m_options.refusal ? m_options.refusal(*product, otherCodes(line)) : QString();
    if (!refusal.isEmpty()) {
        setText(line, codeKey, QString());
        if (m_options.refusalEmptiesName)
            setText(line, nameKey, QString());
        openAlert(m_screen, warningTitle, refusal);
        return;
    }
    // Code and name must be in the row before the look-up starts, since its answer is dropped
    // unless the row still holds both.
    setText(line, codeKey, product->code);
    setText(line, nameKey, product->name);
    Q_EMIT productTaken(line, *product);
    lookUpUnit(line, product->code, product->name);
}

// Typing skips the refusal and does not emit productTaken. The look-up uses both cells, so a code
// typed into an empty row is sent with an empty name.
void ProductLines::take(int line, int column, const QString &typed)
{
    if (line < 0 || line >= m_table->rowCount())
        return;
    setText(line, m_table->columns().at(column).key, typed);
    lookUpUnit(line, text(line, codeKey), text(line, nameKey));
}

// Takes code and name by value so that they outlive the wait and can be compared with the row
// afterwards. If the row went from A1 to B2 meanwhile, the answer for A1 is dropped and the one
// for B2 is written.
QCoro::Task<> ProductLines::lookUpUnit(int line, QString code, QString name)
{
    ++m_pendingLookUps;
    const std::optional<QString> unit = co_await whileOpen(this, fetchUnitInPO(code, name, m_options.unitPath));
    --m_pendingLookUps;
    // An answer for a product the row no longer holds (a later pick, a removed row) is dropped.
    if (!unit || line >= m_table->rowCount() || text(line, codeKey) != code || text(line, nameKey) != name)
        co_return;
    setText(line, unitKey, *unit);
    Q_EMIT unitFilled(line);
}

QCoro::Task<> ProductLines::pressAction(int line, QString action)
{
    if (action == LineTable::addAction) {
        // The first empty cell among the required keys stops the add with one warning, and no row
        // is appended.
        for (const QString &key : m_options.filledBeforeAdd) {
            if (text(line, key).isEmpty()) {
                openAlert(m_screen, warningTitle, emptyFieldsWarning);
                co_return;
            }
        }
        appendEmptyLine();
        co_return;
    }
    if (action != LineTable::removeAction)
        co_return;
    const bool remove = co_await whileOpen(this, LineQuestions::askRemoveRow(m_screen));
    // The row count is read again because rows may have been removed while the question was open.
    if (!remove || line >= m_table->rowCount())
        co_return;
    // The sole row is emptied, not removed, so the table keeps a last row to carry the add icon.
    if (m_table->rowCount() == 1)
        m_table->setLine(line, m_table->emptyLine());
    else
        m_table->removeLineAt(line);
    Q_EMIT linesChanged();
}

// Static and given its arguments by value, so a request depends on no ProductLines object. A
// failed request is logged and gives an empty list, just as when nothing matches.
QCoro::Task<QStringList> ProductLines::fetchSuggestions(QString pattern, QString path,
                                                       std::function<bool(const PurchasingRules::Product &)> offered)
{
    const QByteArray body = JsonBody().add(QStringLiteral("pattern"), pattern).toJson();
    const HttpReply reply = co_await Records::post(path, body, DataServer::jsonPlain);
    if (!reply.ok()) {
        console(QStringLiteral("Failed to fetch suggestions"));
        co_return QStringList();
    }
    QStringList suggestions;
    for (const QJsonValue &value : reply.object().value(QStringLiteral("suggestions")).toArray()) {
        const std::optional<PurchasingRules::Product> product = PurchasingRules::productOfSuggestion(value.toString());
        // A text that names no product is offered as it came; choosing it takes nothing.
        if (!offered || !product || offered(*product))
            suggestions << value.toString();
    }
    co_return suggestions;
}

// An empty unit text counts as an answer and is returned; a failed reply or a unit that is not
// text gives nullopt, on which lookUpUnit leaves the row alone.
QCoro::Task<std::optional<QString>> ProductLines::fetchUnitInPO(QString prodCode, QString prodName, QString path)
{
    const QByteArray body = JsonBody().add(codeKey, prodCode).add(nameKey, prodName).toJson();
    const HttpReply reply = co_await Records::post(path, body, DataServer::jsonPlain);
    const QJsonValue unit = reply.object().value(unitKey);
    if (!reply.ok() || !unit.isString()) {
        console(QStringLiteral("Failed to fetch unit from PO table"));
        co_return std::nullopt;
    }
    co_return unit.toString();
}
