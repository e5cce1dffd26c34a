#include "kit/line_table.h"

#include "platform/console.h"
#include "platform/column_fit.h"
#include "platform/dialogs.h"
#include "platform/icons.h"
#include "platform/row_action_delegate.h"
#include "platform/type_ahead_field.h"

#include <QApplication>
#include <QHeaderView>
#include <QScopedValueRollback>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QScrollBar>
#include <QTimer>

#include <memory>

namespace {
const QColor greyedText(0x75, 0x75, 0x75);

// The cell after (step 1) or before (step -1) `from` that takes typing, in the order the table draws its cells; an
// invalid index past the last or before the first. Tab goes so: a cell only shown (a unit, an amount, the actions)
// opens no editor, and what is typed there would be lost.
QModelIndex nextTypedCell(const LineTableView *view, const QModelIndex &from, int step)
{
    const QHeaderView *down = view->verticalHeader();
    const QHeaderView *across = view->horizontalHeader();
    const int rows = down->count();
    const int columns = across->count();
    for (int place = down->visualIndex(from.row()) * columns + across->visualIndex(from.column()) + step;
         place >= 0 && place < rows * columns; place += step) {
        const int row = down->logicalIndex(place / columns);
        const int column = across->logicalIndex(place % columns);
        if (view->isRowHidden(row) || view->isColumnHidden(column))
            continue;
        const QModelIndex cell = view->lines()->index(row, column);
        if (view->lines()->flags(cell) & Qt::ItemIsEditable)
            return cell;
    }
    return {};
}
} // namespace

LineColumn LineColumn::shown(const QString &heading, const QString &key, int width, Qt::Alignment alignment)
{
    LineColumn column;
    column.heading = heading;
    column.key = key;
    column.width = width;
    column.alignment = alignment;
    return column;
}

LineColumn LineColumn::edited(const QString &heading, const QString &key, int width, Formatters formatters,
                              Qt::InputMethodHints hints)
{
    LineColumn column = shown(heading, key, width);
    column.kind = LineCellKind::Edited;
    column.formatters = std::move(formatters);
    column.hints = hints;
    return column;
}

LineColumn LineColumn::suggested(const QString &heading, const QString &key, int width, SuggestionSource source,
                                 Formatters formatters)
{
    LineColumn column = shown(heading, key, width);
    column.kind = LineCellKind::Suggested;
    column.suggestions = std::move(source);
    column.formatters = std::move(formatters);
    return column;
}

LineColumn LineColumn::suggestedAsync(const QString &heading, const QString &key, int width,
                                      AsyncSuggestionSource source, Formatters formatters)
{
    LineColumn column = suggested(heading, key, width, {}, std::move(formatters));
    column.asyncSuggestions = std::move(source);
    return column;
}

LineColumn LineColumn::computed(const QString &heading, const QString &key, int width, Qt::Alignment alignment)
{
    LineColumn column = shown(heading, key, width, alignment);
    column.kind = LineCellKind::Computed;
    return column;
}

LineColumn LineColumn::actionColumn(const QString &heading, QList<CellAction> actions, int width)
{
    LineColumn column = shown(heading, QString(), width);
    column.kind = LineCellKind::Actions;
    column.actions = std::move(actions);
    return column;
}

LineColumn LineColumn::removeAndAddColumn(const QString &heading, int width)
{
    return actionColumn(heading,
                        {CellAction{Icons::remove, LineTable::removeAction, Qt::red, true, {}},
                         CellAction{Icons::add, LineTable::addAction, QColor(Qt::darkGreen), true, {}}},
                        width);
}

LineTable::LineTable(QList<LineColumn> columns, QObject *parent)
    : TableSource(parent)
    , m_columns(std::move(columns))
{
}

void LineTable::setAddOfferedOn(std::function<bool(int line)> offersAdd)
{
    setActionsOf([offersAdd](int line, const QList<CellAction> &declared) {
        QList<CellAction> offered;
        for (const CellAction &action : declared) {
            if (action.name != addAction || offersAdd(line))
                offered << action;
        }
        return offered;
    });
}

int LineTable::columnOf(const QString &key) const
{
    if (key.isEmpty())
        return -1;
    for (int column = 0; column < int(m_columns.size()); ++column) {
        if (m_columns.at(column).key == key)
            return column;
    }
    return -1;
}

QString LineTable::text(int line, int column) const
{
    if (line < 0 || line >= m_lines.size() || column < 0 || column >= m_lines.at(line).size())
        return QString();
    return m_lines.at(line).at(column);
}

void LineTable::setLines(QList<Line> lines)
{
    beginResetModel();
    m_lines = std::move(lines);
    for (Line &line : m_lines)
        line.resize(m_columns.size());
    endResetModel();
    Q_EMIT changed();
}

void LineTable::setLine(int index, const Line &line)
{
    if (index < 0 || index >= m_lines.size())
        return;
    m_lines[index] = line;
    m_lines[index].resize(m_columns.size());
    // An open editor stays open: only the line's cells are redrawn.
    Q_EMIT dataChanged(this->index(index, 0), this->index(index, int(m_columns.size()) - 1));
    Q_EMIT changed();
}

void LineTable::appendLine(const Line &line)
{
    const int at = int(m_lines.size());
    beginInsertRows({}, at, at);
    m_lines.append(line);
    m_lines.last().resize(m_columns.size());
    endInsertRows();
    Q_EMIT changed();
}

void LineTable::removeLineAt(int index)
{
    if (index < 0 || index >= m_lines.size())
        return;
    beginRemoveRows({}, index, index);
    m_lines.removeAt(index);
    endRemoveRows();
    Q_EMIT changed();
}

QStringList LineTable::headings() const
{
    QStringList headings;
    for (const LineColumn &column : m_columns)
        headings << column.heading;
    return headings;
}

TableCell LineTable::cell(int row, int column) const
{
    const LineColumn &declared = m_columns.at(column);
    if (declared.kind == LineCellKind::Actions) {
        if (m_readOnly)
            return TableCell::ofText(QString());
        const QList<CellAction> actions = m_actionsOf ? m_actionsOf(row, declared.actions) : declared.actions;
        return actions.isEmpty() ? TableCell::ofText(QString()) : TableCell::ofActions(actions);
    }
    TableCell shown = TableCell::ofText(text(row, column), declared.alignment);
    if (m_greyed)
        shown.colour = greyedText;
    return shown;
}

QVariant LineTable::data(const QModelIndex &index, int role) const
{
    if (role == Qt::EditRole && index.isValid() && m_columns.at(index.column()).kind != LineCellKind::Actions)
        return text(index.row(), index.column());
    return TableSource::data(index, role);
}

Qt::ItemFlags LineTable::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = TableSource::flags(index);
    if (!index.isValid() || m_readOnly)
        return flags;
    const LineCellKind kind = m_columns.at(index.column()).kind;
    if (kind == LineCellKind::Edited || kind == LineCellKind::Suggested)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool LineTable::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if ((role != Qt::EditRole && role != typedRole) || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const QString typed = value.toString();
    const LineColumn &column = m_columns.at(index.column());
    if (role == typedRole) {
        if (column.kind != LineCellKind::Suggested || !column.keepsTyped)
            return false;
        if (typed != text(index.row(), index.column()))
            Q_EMIT cellEdited(index.row(), index.column(), typed);
        return true;
    }
    if (column.kind == LineCellKind::Suggested) {
        Q_EMIT suggestionChosen(index.row(), index.column(), typed);
        return true;
    }
    if (typed == text(index.row(), index.column()))
        return true;
    Q_EMIT cellEdited(index.row(), index.column(), typed);
    return true;
}

LineCellDelegate::LineCellDelegate(const LineTable *table, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_table(table)
{
}

QWidget *LineCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const LineColumn &column = m_table->columns().at(index.column());
    auto *self = const_cast<LineCellDelegate *>(this);
    const QPersistentModelIndex edited(index);
    if (column.kind == LineCellKind::Suggested) {
        auto *field = new TypeAheadField(column.heading, parent);
        field->setAccessibleName(column.heading);
        field->setShowOnFocus(column.showsSuggestionsOnFocus);
        if (!column.formatters.empty())
            attachFormatters(field, column.formatters);
        if (column.keepsTyped) {
            connect(field, &QLineEdit::textEdited, self, [edited](const QString &typed) {
                if (edited.isValid())
                    const_cast<QAbstractItemModel *>(edited.model())->setData(edited, typed, LineTable::typedRole);
            });
        }
        if (const LineColumn::AsyncSuggestionSource asked = column.asyncSuggestions) {
            // The task is the source's own: nothing of this editor is held while the answer is on its way.
            field->setAsyncSuggestions([asked, edited](QString typed) {
                return asked(edited.isValid() ? edited.row() : -1, std::move(typed));
            });
        } else {
            const LineColumn::SuggestionSource source = column.suggestions;
            field->setSuggestions([source, edited](const QString &typed) {
                return source && edited.isValid() ? source(edited.row(), typed) : QStringList();
            });
        }
        connect(field, &TypeAheadField::suggestionChosen, self, [self, field, edited](const QString &text) {
            if (!edited.isValid() || text == TypeAheadField::NoItemsFound)
                return;
            const int line = edited.row();
            const int cell = edited.column();
            auto *model = const_cast<QAbstractItemModel *>(edited.model());
            model->setData(edited, text, Qt::EditRole);
            // The choice is the cell's: Tab's way on to the next cell, whose editor opens. A screen that set its
            // lines anew on the choice closed this editor already; the view finds the cell again by its place.
            if (auto *view = qobject_cast<LineTableView *>(self->parent()))
                view->moveOnAfterChoice(field, edited.isValid(), line, cell);
            else
                Q_EMIT self->closeEditor(field, QAbstractItemDelegate::EditNextItem);
        });
        return field;
    }
    auto *editor = new QLineEdit(parent);
    editor->setAlignment(Qt::AlignCenter);
    editor->setAccessibleName(column.heading);
    editor->setInputMethodHints(column.hints);
    attachFormatters(editor, column.formatters);
    connect(editor, &QLineEdit::textEdited, self, [self, editor, edited]() {
        Q_EMIT self->commitData(editor);
        // The rules may have refused the text (a quantity above the ordered one): show what the cell holds.
        if (edited.isValid()) {
            const QString held = edited.data(Qt::EditRole).toString();
            if (held != editor->text())
                editor->setText(held);
        }
    });
    return editor;
}

void LineCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    const QString held = index.data(Qt::EditRole).toString();
    // A type-ahead field keeps what the user types until a suggestion is chosen.
    if (qobject_cast<TypeAheadField *>(editor) && !line->text().isEmpty())
        return;
    if (line && line->text() != held)
        line->setText(held);
}

void LineCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    // A suggested cell takes only a chosen suggestion, which its field wrote already.
    if (qobject_cast<TypeAheadField *>(editor))
        return;
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        model->setData(index, line->text(), Qt::EditRole);
}

bool LineCellDelegate::eventFilter(QObject *editor, QEvent *event)
{
    // The window losing the keyboard (a dialog over it, another window chosen, or the activation of a dialog
    // closed already reaching the window late) leaves the cell open: the typing goes on there once the window is
    // active again, which gives the focus back to the editor. The item view would close the cell and drop the
    // typing and the open suggestions.
    if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent *>(event)->reason() == Qt::ActiveWindowFocusReason)
        return false;
    // While its suggestions are open, Enter, Escape and the arrows are the field's: Enter chooses, Escape closes
    // the list and leaves the cell open.
    if (event->type() == QEvent::KeyPress) {
        auto *field = qobject_cast<TypeAheadField *>(editor);
        const auto *pressed = static_cast<QKeyEvent *>(event);
        const int key = pressed->key();
        if (auto *view = qobject_cast<LineTableView *>(parent()); view && view->tabTakenByChoice(pressed))
            return true;
        if (field && field->isPopupVisible() &&
            (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape))
            return false;
    }
    return QStyledItemDelegate::eventFilter(editor, event);
}

LineTableView::LineTableView(LineTable *lines, QWidget *parent)
    : QTableView(parent)
    , m_lines(lines)
{
    setModel(lines);
    auto *actions = new RowActionDelegate(this);
    auto *edits = new LineCellDelegate(lines, this);
    horizontalHeader()->setMinimumSectionSize(0);
    QList<int> widths;
    const QList<LineColumn> &columns = lines->columns();
    for (int column = 0; column < int(columns.size()); ++column) {
        const LineColumn &declared = columns.at(column);
        if (declared.kind == LineCellKind::Actions)
            setItemDelegateForColumn(column, actions);
        else if (declared.kind == LineCellKind::Edited || declared.kind == LineCellKind::Suggested)
            setItemDelegateForColumn(column, edits);
        setColumnHidden(column, declared.width == 0);
        widths << declared.width;
    }
    connect(actions, &RowActionDelegate::actionTriggered, lines,
            [lines](const QModelIndex &index, const QString &action) { Q_EMIT lines->actionPressed(index.row(), action); });
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    verticalHeader()->hide();
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The columns keep the widths they are declared with while the page has room, and give it up, text columns
    // last, in a narrower window; the table is never wider than its columns.
    TableColumnFitter::attach(this, widths, false);
    connect(lines, &TableSource::changed, this, &LineTableView::fitHeight);
    connect(lines, &QAbstractItemModel::modelReset, this, &LineTableView::fitHeight);
    // Lines set anew while the clerk types in a cell (a look-up answered, a choice written back) close every
    // editor: the cell with the typing opens again, at the same place, with the focus.
    auto typingBeforeReset = std::make_shared<std::pair<int, int>>(-1, -1);
    connect(lines, &QAbstractItemModel::modelAboutToBeReset, this, [this, typingBeforeReset] {
        QWidget *focus = QApplication::focusWidget();
        const QModelIndex current = currentIndex();
        *typingBeforeReset = current.isValid() && focus && viewport()->isAncestorOf(focus)
            ? std::make_pair(current.row(), current.column())
            : std::make_pair(-1, -1);
    });
    connect(lines, &QAbstractItemModel::modelReset, this, [this, typingBeforeReset] {
        const auto [row, column] = *typingBeforeReset;
        *typingBeforeReset = {-1, -1};
        const QModelIndex cell = m_lines->index(row, column);
        if (row < 0 || !cell.isValid() || !(m_lines->flags(cell) & Qt::ItemIsEditable))
            return;
        setFocus(Qt::OtherFocusReason);
        setCurrentIndex(cell);
        edit(cell);
    });
    fitRows();
}

void LineTableView::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    if (event->type() != QEvent::StyleChange && event->type() != QEvent::FontChange)
        return;
    if (isVisible())
        fitRows();
    else
        m_rowsStale = true;
}

void LineTableView::showEvent(QShowEvent *event)
{
    QTableView::showEvent(event);
    if (m_rowsStale)
        fitRows();
}

void LineTableView::updateGeometries()
{
    QTableView::updateGeometries();
    if (!m_fittingHeight)
        fitHeight();
}

QModelIndex LineTableView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || (action != MoveNext && action != MovePrevious))
        return QTableView::moveCursor(action, modifiers);
    return nextTypedCell(this, current, action == MoveNext ? 1 : -1);
}

void LineTableView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    const bool hadFocus = editor && editor->hasFocus();
    const QModelIndex before = currentIndex();
    QTableView::closeEditor(editor, hint);
    const bool onward = hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem;
    if (onward && hadFocus && currentIndex() == before)
        focusNextPrevChild(hint == QAbstractItemDelegate::EditNextItem);
}

void LineTableView::moveOnAfterChoice(QWidget *editor, bool editorKept, int line, int column)
{
    m_landedByChoice = QPersistentModelIndex();
    const QModelIndex chosen = m_lines->index(line, column);
    if (!chosen.isValid())
        return;
    // From the chosen cell itself, whichever cell was current before (a cell opened by a click is not made
    // current first).
    if (editorKept)
        Q_EMIT itemDelegateForColumn(column)->closeEditor(editor, QAbstractItemDelegate::NoHint);
    setFocus(Qt::OtherFocusReason);
    const QModelIndex next = nextTypedCell(this, chosen, 1);
    if (!next.isValid()) {
        setCurrentIndex(chosen);
        focusNextPrevChild(true);
        return;
    }
    setCurrentIndex(next);
    if (!editorAt(next.row(), next.column()))
        edit(next);
    if (hasFocus() || isAncestorOf(QApplication::focusWidget()))
        m_landedByChoice = QPersistentModelIndex(next);
}

bool LineTableView::tabTakenByChoice(const QKeyEvent *key)
{
    if (!m_landedByChoice.isValid())
        return false;
    // The Tab that would step on from the chosen cell, pressed once the choice has stepped already, lands where it
    // is. A cell the choice filled (a product's name from its code) is passed over by the Tab as by any other.
    const QModelIndex landed(m_landedByChoice);
    const bool taken = key->key() == Qt::Key_Tab && !(key->modifiers() & ~Qt::KeypadModifier) &&
                       currentIndex() == landed && m_lines->data(landed, Qt::DisplayRole).toString().isEmpty();
    m_landedByChoice = QPersistentModelIndex();
    return taken;
}

void LineTableView::keyPressEvent(QKeyEvent *event)
{
    if (tabTakenByChoice(event)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void LineTableView::fitRows()
{
    // A row holds an open editor whole: a field as tall as the style draws one, with the wider border of the
    // field that has the focus.
    m_rowsStale = false;
    QLineEdit probe;
    probe.ensurePolished();
    constexpr int focusBorder = 2;
    verticalHeader()->setDefaultSectionSize(std::max(verticalHeader()->minimumSectionSize(),
                                                     probe.minimumSizeHint().height() + focusBorder + (showGrid() ? 1 : 0)));
    horizontalHeader()->setFixedHeight(std::max(44, horizontalHeader()->sizeHint().height()));
    fitHeight();
}

QWidget *LineTableView::editorAt(int line, int column) const
{
    const QRect cell = visualRect(m_lines->index(line, column));
    for (QWidget *child : viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisible() && child->geometry().intersects(cell) && child->accessibleName() ==
                                                                         m_lines->columns().at(column).heading)
            return child;
    }
    return nullptr;
}

void LineTableView::focusCell(int line, int column)
{
    const QPersistentModelIndex cell(m_lines->index(line, column));
    const auto open = [this, cell]() {
        if (!cell.isValid() || !isVisible())
            return;
        scrollTo(cell);
        setCurrentIndex(cell);
        if (QWidget *editor = editorAt(cell.row(), cell.column()))
            editor->setFocus(Qt::OtherFocusReason);
        else
            edit(cell);
    };
    // The line just added is laid out on the next turn of the event loop: its editor opens there.
    QTimer::singleShot(0, this, open);
}

void LineTableView::fitHeight()
{
    const QScopedValueRollback fitting(m_fittingHeight, true);
    int height = horizontalHeader()->height() + 2 * frameWidth();
    if (horizontalScrollBar()->maximum() > 0)
        height += horizontalScrollBar()->sizeHint().height();
    for (int row = 0; row < m_lines->rowCount(); ++row)
        height += rowHeight(row) > 0 ? rowHeight(row) : verticalHeader()->defaultSectionSize();
    setFixedHeight(std::max(height, horizontalHeader()->height() + 2 * frameWidth() + 4));
}

namespace LineQuestions {

QCoro::Task<bool> askRemoveRow(QPointer<QWidget> screen)
{
    const QStringList buttons{QStringLiteral("Cancel"), QStringLiteral("Remove")};
    const QString answer = co_await showAlert(screen, QStringLiteral("Confirmation"),
                                              QStringLiteral("Are you sure you want to remove this row?"), buttons);
    co_return screen && answer == QStringLiteral("Remove");
}

QCoro::Task<bool> askRemoveKeepingOne(QPointer<QWidget> screen, int lineCount, QString keptNote)
{
    if (lineCount < 2) {
        console(keptNote);
        co_return false;
    }
    co_return co_await askRemoveRow(screen);
}

QCoro::Task<bool> askDeleteRow(QPointer<QWidget> screen)
{
    const QStringList buttons{QStringLiteral("Delete"), QStringLiteral("Cancel")};
    const QString answer = co_await showAlert(screen, QStringLiteral("Confirmation"),
                                              QStringLiteral("Are you sure you want to delete this row?"), buttons);
    co_return screen && answer == QStringLiteral("Delete");
}

} // namespace LineQuestions

TextEditValue LettersAndDigitsFormatter::formatEditUpdate(const TextEditValue &, const TextEditValue &newValue) const
{
    QString kept;
    for (const QChar c : newValue.text) {
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
            (c >= QLatin1Char('A') && c <= QLatin1Char('Z')))
            kept += c;
    }
    if (kept == newValue.text)
        return newValue;
    return TextEditValue::caretAtEnd(kept);
}
