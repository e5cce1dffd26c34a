#pragma once

#include "platform/table_source.h"
#include "kit/entry_form.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QPersistentModelIndex>
#include <QTableView>

#include <functional>

class QKeyEvent;

// What a cell of a line does.
enum class LineCellKind {
    Shown,     // a text the line was loaded or chosen with
    Edited,    // typed in place: every key goes to the model (the screen's rules may refuse it)
    Suggested, // typed in place with a list of suggestions under it; only a chosen suggestion is taken, unless
               // the column keeps what is typed too
    Computed,  // written by the line's arithmetic, never typed
    Actions,   // the line's actions (icons drawn by RowActionDelegate)
};

// One column of a line table: its heading, the key of its cell in a line's record, its width (0: there but not
// seen) and what the cell does. An edited cell takes its formatters and input hints; a suggested cell asks its
// source for the suggestions of the typed text on its line (as soon as the cell opens when it shows them on focus,
// and every key going to the screen as an edit when it keeps what is typed); an action column offers its actions on
// every line the table allows them on.
struct LineColumn
{
    using SuggestionSource = std::function<QStringList(int line, const QString &typed)>;
    // Suggestions the data server answers: an answer that comes after a newer question is dropped. The line is -1
    // when it went meanwhile.
    using AsyncSuggestionSource = std::function<QCoro::Task<QStringList>(int line, QString typed)>;

    QString heading;
    QString key;
    int width = 120;
    LineCellKind kind = LineCellKind::Shown;
    Formatters formatters{};
    Qt::InputMethodHints hints = Qt::ImhNone;
    SuggestionSource suggestions{};
    AsyncSuggestionSource asyncSuggestions{};
    QList<CellAction> actions{};
    Qt::Alignment alignment = Qt::AlignCenter;
    bool showsSuggestionsOnFocus = false;
    bool keepsTyped = false;

    static LineColumn shown(const QString &heading, const QString &key, int width,
                            Qt::Alignment alignment = Qt::AlignCenter);
    static LineColumn edited(const QString &heading, const QString &key, int width, Formatters formatters,
                             Qt::InputMethodHints hints = Qt::ImhNone);
    static LineColumn suggested(const QString &heading, const QString &key, int width, SuggestionSource source,
                                Formatters formatters = {});
    static LineColumn suggestedAsync(const QString &heading, const QString &key, int width,
                                     AsyncSuggestionSource source, Formatters formatters = {});
    static LineColumn computed(const QString &heading, const QString &key, int width,
                               Qt::Alignment alignment = Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    static LineColumn actionColumn(const QString &heading, QList<CellAction> actions, int width = 140);
    // The Action column of lines removed and added from their own icons: a red remove icon, a green add icon.
    static LineColumn removeAndAddColumn(const QString &heading, int width);
};

// The lines of an entry as a model: each line is one text per column, in column order. The screen owns the
// arithmetic and the rules; the table hands every edit, choice and action press to it and shows what it writes
// back. A read-only table (the lines an entry only shows) edits nothing and offers no action; a greyed one draws
// its texts grey.
class LineTable : public TableSource
{
    Q_OBJECT
public:
    using Line = QStringList;
    static inline const QString removeAction = QStringLiteral("Remove");
    static inline const QString deleteAction = QStringLiteral("Delete");
    static inline const QString addAction = QStringLiteral("Add");
    static constexpr int typedRole = Qt::UserRole + 40;

    explicit LineTable(QList<LineColumn> columns, QObject *parent = nullptr);

    const QList<LineColumn> &columns() const { return m_columns; }
    // The column of a key; -1 for none.
    int columnOf(const QString &key) const;
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    void setGreyed(bool greyed) { m_greyed = greyed; }
    bool isReadOnly() const { return m_readOnly; }
    // Which of the action column's actions a line offers (all of them unless told).
    void setActionsOf(std::function<QList<CellAction>(int line, const QList<CellAction> &declared)> actionsOf)
    {
        m_actionsOf = std::move(actionsOf);
    }
    // Every declared action on every line, but the add icon only on the lines `offersAdd` names.
    void setAddOfferedOn(std::function<bool(int line)> offersAdd);

    const QList<Line> &lines() const { return m_lines; }
    QString text(int line, int column) const;
    QString text(int line, const QString &key) const { return text(line, columnOf(key)); }
    void setLines(QList<Line> lines);
    void setLine(int index, const Line &line);
    void appendLine(const Line &line);
    void removeLineAt(int index);
    void clear() { setLines({}); }
    // A line with every cell empty.
    Line emptyLine() const { return Line(m_columns.size()); }

    int rowCount() const override { return int(m_lines.size()); }
    QStringList headings() const override;
    TableCell cell(int row, int column) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // An edit of the user: the text goes to the screen (cellEdited, or suggestionChosen for a suggested cell),
    // which writes the line back through its rules. What is typed into a suggested cell that keeps it comes as
    // `typedRole` and goes on as cellEdited.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

Q_SIGNALS:
    void cellEdited(int line, int column, const QString &text);
    void suggestionChosen(int line, int column, const QString &text);
    void actionPressed(int line, const QString &action);

private:
    QList<LineColumn> m_columns;
    QList<Line> m_lines;
    bool m_readOnly = false;
    bool m_greyed = false;
    std::function<QList<CellAction>(int, const QList<CellAction> &)> m_actionsOf;
};

// The editor of an edited or suggested cell: a line that takes what its column allows and hands every keystroke to
// the model at once, or a type-ahead field whose chosen suggestion is the cell's text. Choosing a suggestion (a
// click, or Down and Enter) moves the focus on to the next cell, as Tab does, even when the screen writes its lines
// back anew on the choice; a Tab pressed there before anything else is the clerk's own step on from the chosen cell,
// already taken, and moves nothing.
class LineCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit LineCellDelegate(const LineTable *table, QObject *parent = nullptr);
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *editor, QEvent *event) override;

private:
    const LineTable *m_table;
};

// A line table on screen: the headings and widths of its columns, the editors and the action icons. A press on an
// action reaches the model's actionPressed. The table is as tall as its lines, each as tall as an open editor. In a
// window narrower than its declared widths the columns give up room (TableColumnFitter), their headings and
// figures kept whole; only a window too narrow even for that scrolls the columns inside the table.
class LineTableView : public QTableView
{
    Q_OBJECT
public:
    explicit LineTableView(LineTable *lines, QWidget *parent = nullptr);
    LineTable *lines() const { return m_lines; }
    // The editor open on a cell, if any.
    QWidget *editorAt(int line, int column) const;
    // Opens the cell's editor with the focus in it, as a line just added takes the typing in its first cell: on the
    // next turn of the event loop, once the line is laid out (and the page being built is shown). A line gone by
    // then is left alone.
    void focusCell(int line, int column);
    // The step on after a suggestion was chosen in the cell (line, column): to the next cell, its editor open
    // with the focus, as Tab would. `editorKept` is false when the screen's write-back closed the cell's editor.
    void moveOnAfterChoice(QWidget *editor, bool editorKept, int line, int column);
    // Whether the key is a Tab that the step on after a choice took already (true once, then it is forgotten);
    // any other key forgets it.
    bool tabTakenByChoice(const QKeyEvent *key);

protected:
    // A new style or font refits the rows at once when the table is shown, else when it next shows: a page being
    // built is styled again each time a part of it is put into another, and each fitting polishes a probe field.
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // The table is as tall as its heading and lines as the view lays them out, which it does after the fitting
    // (the heading takes its own height there, whatever it was given before).
    void updateGeometries() override;
    // Tab from the last cell and Shift+Tab from the first go on to the parts of the page beside the table, rather
    // than round the table again; so do a chosen suggestion and a closed editor there.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fitRows();
    void fitHeight();
    LineTable *m_lines;
    QPersistentModelIndex m_landedByChoice; // the cell a choice moved on to, until a key is pressed there
    bool m_rowsStale = false; // restyled while hidden: refit when shown
    bool m_fittingHeight = false;
};

// The questions before a line goes. "Are you sure you want to remove this row?" with "Cancel" and "Remove" (the
// invoicing entries); "Are you sure you want to delete this row?" with "Delete" and "Cancel" (the order and
// quotation lines). True when the line may go and the screen is still there.
namespace LineQuestions {
QCoro::Task<bool> askRemoveRow(QPointer<QWidget> screen);
QCoro::Task<bool> askDeleteRow(QPointer<QWidget> screen);
// The remove question of a table that keeps one line: with fewer than two lines `keptNote` goes to the console
// and nothing is asked (false); else `askRemoveRow`.
QCoro::Task<bool> askRemoveKeepingOne(QPointer<QWidget> screen, int lineCount, QString keptNote);
} // namespace LineQuestions

// Letters and digits only (a vehicle number); other characters are dropped.
class LettersAndDigitsFormatter : public TextInputFormatter
{
public:
    TextEditValue formatEditUpdate(const TextEditValue &oldValue, const TextEditValue &newValue) const override;
};
