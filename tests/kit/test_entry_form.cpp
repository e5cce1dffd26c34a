/*
 * Drives the entry form in a real window: what its fields hold, how their checks report, what a
 * reset keeps, and where cells, messages and buttons stand. Most tests build a FormWindow over one
 * of two field lists, sampleFields for the kinds and checks or parcelForm for records matched by
 * key, then act through the form or, through the ui helpers, as a user would. Labels name the
 * fields throughout, while keys tie them to record members. Positions are read after posted events
 * have run, since a layout still pending would give old rectangles.
 */
#include "platform/date_picker_field.h"
#include "support/test_main.h"
#include "platform/type_ahead_field.h"
#include "kit/entry_form.h"
#include "kit/form_buttons.h"
#include "shell/theme.h"
#include "support/ui_helpers.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// These labels do double duty: they are the captions on screen and the names by which values,
// inputs, cells and messages are looked up. The same constant must therefore be used in a field
// and in its check.
const QString codeLabel = QStringLiteral("Code");
const QString nameLabel = QStringLiteral("Name");
const QString confirmLabel = QStringLiteral("Confirm Name");
const QString noteLabel = QStringLiteral("Note");
const QString kindLabel = QStringLiteral("Kind");
const QString sizeLabel = QStringLiteral("Size");
const QString dayLabel = QStringLiteral("Day");
const QString mobileLabel = QStringLiteral("Mobile");
const QString cityLabel = QStringLiteral("City");

// Mode 2 asks for a city; mode 1 does not.
constexpr FormMode withCity = 2;

// An empty string means that the check passed; any other text is the message to show. The checks
// below follow the same rule.
QString required(const FormValues &values, const QString &label)
{
    return values.value(label).isEmpty() ? QStringLiteral("* Enter ") + label : QString();
}

// A form with one field of every kind, a check that compares two fields and one that depends on the mode.
QList<EntryField> sampleFields()
{
    // Designated initialisers have to follow the order in which EntryField declares its members,
    // so a new member goes in at its declared place, not at the end of the braces. The nine fields
    // here also fix the line counts that fieldsWrapInsideTheWindow expects.
    return {
        {.label = codeLabel, .check = [](const FormValues &v, FormMode) { return required(v, codeLabel); },
         .readOnly = true, .keptOnReset = true},
        {.label = nameLabel,
         .formatters = formatters(UpperCaseTextFormatter()),
         .check = [](const FormValues &v, FormMode) { return required(v, nameLabel); }},
        {.label = confirmLabel,
         .check = [](const FormValues &v, FormMode) {
             // Two empty names are equal and pass, which is why an untouched form shows no message
             // under the confirming field.
             return v.value(confirmLabel) == v.value(nameLabel) ? QString() : QStringLiteral("* Names differ");
         }},
        {.label = noteLabel, .kind = FieldKind::MultiLine, .formatters = formatters(UpperCaseTextFormatter())},
        {.label = kindLabel,
         .kind = FieldKind::DropDown,
         .check = [](const FormValues &v, FormMode) { return required(v, kindLabel); },
         .choices = {"Paper", "Cloth"},
         .placeholder = kindLabel},
        {.label = sizeLabel, .kind = FieldKind::DropDown, .choices = {"Small", "Large"}, .caption = false},
        {.label = dayLabel, .kind = FieldKind::Date},
        {.label = mobileLabel,
         .kind = FieldKind::Mobile,
         .check = [](const FormValues &v, FormMode) {
             // Only the length is looked at, so an empty field fails too. That the value holds
             // digits comes from what the field lets a user type.
             return v.value(mobileLabel).size() == 10 ? QString() : QStringLiteral("* Ten digits");
         }},
        {.label = cityLabel,
         .kind = FieldKind::TypeAhead,
         .check = [](const FormValues &v, FormMode mode) {
             // The same value can pass or fail by mode: an empty city is fine in mode 1 and gets
             // "* Enter City" in mode 2.
             return mode == withCity ? required(v, cityLabel) : QString();
         },
         .keptOnReset = true},
    };
}

// A record the keyed form shows: every member its own key, and one the form has no field for.
struct Parcel
{
    // The tests fill a Parcel by position, so the order of these members matters: all are strings,
    // and swapping two would still compile.
    QString code;
    QString name;
    QString kind;
    QString note;
    QString weight;
};

// Pairs each key with a pointer to its member, so one list serves both directions: show reads the
// members through it and read writes them.
RecordFields<Parcel> parcelFields()
{
    return {{QStringLiteral("code"), &Parcel::code},
            {QStringLiteral("name"), &Parcel::name},
            {QStringLiteral("kind"), &Parcel::kind},
            {QStringLiteral("note"), &Parcel::note},
            {QStringLiteral("weight"), &Parcel::weight}};
}

// The fields of a parcel, each naming its key, and a city no record holds.
QList<EntryField> parcelForm()
{
    // The choices have to contain the kinds that the tests use, because a drop-down set to a text
    // outside its choices reads as empty.
    return {
        {.label = codeLabel, .key = QStringLiteral("code"), .readOnly = true},
        {.label = nameLabel, .key = QStringLiteral("name")},
        {.label = kindLabel, .key = QStringLiteral("kind"), .kind = FieldKind::DropDown,
         .choices = {"Paper", "Cloth"}, .placeholder = kindLabel},
        {.label = noteLabel, .key = QStringLiteral("note"), .kind = FieldKind::MultiLine},
        {.label = cityLabel},
    };
}

// The form alone in a window of the given size, as a screen would hold it.
struct FormWindow
{
    // The window is held by value and owns what is laid out in it, the form included, so the
    // pointer below is just a way to reach the form and ends with the window.
    QWidget window;
    EntryForm *form = nullptr;

    // Leaves the form shown and laid out, so a test may read positions straight away. Anything
    // that later changes the layout needs its own run of posted events.
    explicit FormWindow(QSize size, QList<EntryField> fields = sampleFields(), EntryFormOptions options = {})
    {
        auto *column = new QVBoxLayout(&window);
        form = new EntryForm(std::move(fields), std::move(options));
        column->addWidget(form);
        // The stretch takes the spare height, so the form keeps to the top and its rows are not
        // spread over the window.
        column->addStretch();
        window.resize(size);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
        // Delivers layout requests still queued after the window is shown; without this, cells
        // could still report earlier rectangles.
        QCoreApplication::sendPostedEvents();
    }
    // The rectangle of a widget in window coordinates.
    QRect placeOf(const QWidget *w) const { return QRect(w->mapTo(&window, QPoint(0, 0)), w->size()); }
    // Finds the label by the message the form reports for that field, searching the field's own
    // cell. Labels hidden explicitly are passed over, and null means that the message is not shown
    // there. The caller still has to check isVisible, which also depends on the parents.
    QLabel *messageLabel(const QString &label) const
    {
        for (QLabel *text : form->cell(label)->findChildren<QLabel *>()) {
            if (text->text() == form->message(label) && !text->isHidden())
                return text;
        }
        return nullptr;
    }
};
} // namespace

class TestEntryForm : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The type column holds class names as Qt's meta-object system knows them, because the test
    // asks the input with inherits.
    void eachKindIsFoundByItsLabel_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("caption");
        QTest::newRow("line") << nameLabel << "QLineEdit" << true;
        QTest::newRow("read-only line") << codeLabel << "QLineEdit" << true;
        QTest::newRow("multi-line") << noteLabel << "QPlainTextEdit" << true;
        QTest::newRow("drop-down") << kindLabel << "QComboBox" << true;
        QTest::newRow("drop-down without caption") << sizeLabel << "QComboBox" << false;
        QTest::newRow("date") << dayLabel << "DatePickerField" << true;
        QTest::newRow("mobile") << mobileLabel << "QLineEdit" << true;
        QTest::newRow("type-ahead") << cityLabel << "TypeAheadField" << true;
    }
    void eachKindIsFoundByItsLabel()
    {
        QFETCH(QString, label);
        QFETCH(QString, type);
        QFETCH(bool, caption);
        FormWindow w(QSize(1280, 800));
        // The input is looked up twice, once through the window as a user would find it and once
        // through the form. Both ways must end at the same widget.
        QWidget *input = ui::field(&w.window, label);
        QCOMPARE(input, w.form->input(label));
        QVERIFY(input->inherits(qPrintable(type)));
        QCOMPARE(input->accessibleName(), label);
        // The caption stands above its input, inside the field's cell.
        QLabel *shownCaption = nullptr;
        // A caption is a visible label in the cell whose text is exactly the field's label. The
        // size field is built without one, so the search must come back empty for it.
        for (QLabel *text : w.form->cell(label)->findChildren<QLabel *>()) {
            if (text->text() == label && text->isVisible())
                shownCaption = text;
        }
        QCOMPARE(shownCaption != nullptr, caption);
        if (shownCaption)
            QVERIFY(w.placeOf(shownCaption).bottom() <= w.placeOf(input).top());
    }

    // Each key a value of its own, so a field read or shown under another's key shows.
    void aRecordGoesThroughTheFieldsOfItsKeys()
    {
        FormWindow w(QSize(1280, 800), parcelForm());
        EntryForm *form = w.form;
        // A key is turned into its field's label, and a null string says that no field has it. The
        // empty key has to give null as well, or the city, which has no key, would be taken for
        // its field.
        QCOMPARE(form->labelOf(QStringLiteral("note")), noteLabel);
        QVERIFY(form->labelOf(QStringLiteral("weight")).isNull());
        QVERIFY(form->labelOf(QString()).isNull()); // the city names no key
        // Set before the record is shown, to prove that show leaves a field without a key as it
        // was.
        form->setValue(cityLabel, QStringLiteral("Salem"));
        const Parcel shown{"P-1", "CONE", "Cloth", "two\nlines", "12"};
        form->show(shown, parcelFields());
        QCOMPARE(form->value(codeLabel), QStringLiteral("P-1"));
        QCOMPARE(form->value(nameLabel), QStringLiteral("CONE"));
        QCOMPARE(form->value(kindLabel), QStringLiteral("Cloth"));
        QCOMPARE(form->value(noteLabel), QStringLiteral("two\nlines"));
        QCOMPARE(form->value(cityLabel), QStringLiteral("Salem"));

        // Changed after showing, so the name read back can come only from the input and not from
        // the record shown before.
        form->setValue(nameLabel, QStringLiteral("REEL"));
        // The base carries a weight of 9 while the record shown had 12. Getting 9 back proves that
        // members without a field come from the base passed in, not from something the form
        // remembered.
        const Parcel read = form->read(parcelFields(), Parcel{.weight = QStringLiteral("9")});
        QCOMPARE(read.code, QStringLiteral("P-1"));
        QCOMPARE(read.name, QStringLiteral("REEL"));
        QCOMPARE(read.kind, QStringLiteral("Cloth"));
        QCOMPARE(read.note, QStringLiteral("two\nlines"));
        QCOMPARE(read.weight, QStringLiteral("9")); // no field holds it: as the base had it
    }

    // Showing a record again leaves the fields that show their values already: their change handlers don't run.
    void showingARecordAgainChangesNothing()
    {
        FormWindow w(QSize(1280, 800), parcelForm());
        // Counts writes to the note through its change signal. The first show turns an empty note
        // into "NOTE" and must count 1; the second finds the same text and must leave the count
        // there.
        int noteChanges = 0;
        connect(w.form->inputAs<QPlainTextEdit>(noteLabel), &QPlainTextEdit::textChanged, this,
                [&noteChanges] { ++noteChanges; });
        const Parcel shown{"P-1", "CONE", "Cloth", "NOTE", ""};
        w.form->show(shown, parcelFields());
        QCOMPARE(noteChanges, 1);
        w.form->show(shown, parcelFields());
        QCOMPARE(noteChanges, 1);
    }

    void aRowFillsTheFieldsOfItsKeys_data()
    {
        QTest::addColumn<bool>("withRow");
        QTest::addColumn<QStringList>("expected"); // code, name, kind, note
        QTest::newRow("a row") << true << QStringList{"C-9", "7", "Paper", "old"};
        // Without a row, the fields asked for are emptied: the code loses "before". The note is
        // not among the keys asked for, so it keeps "old" in both rows.
        QTest::newRow("no row empties") << false << QStringList{"", "", "", "old"};
    }
    void aRowFillsTheFieldsOfItsKeys()
    {
        QFETCH(bool, withRow);
        QFETCH(QStringList, expected);
        FormWindow w(QSize(1280, 800), parcelForm());
        // Both fields start with a text of their own, so that being overwritten, emptied or left
        // alone can be told apart.
        w.form->setValue(noteLabel, QStringLiteral("old"));
        w.form->setValue(codeLabel, QStringLiteral("before"));
        // The name is given as a number to show that a cell of another type arrives in the field
        // as its text, "7".
        const Row row{{"code", "C-9"}, {"name", 7}, {"kind", "Paper"}, {"note", "new"}, {"city", "Erode"}};
        // The note is not asked for, the city names no field's key.
        w.form->showRow(withRow ? std::optional<Row>(row) : std::nullopt,
                        {QStringLiteral("code"), QStringLiteral("name"), QStringLiteral("kind"), QStringLiteral("city")});
        const QStringList shown{w.form->value(codeLabel), w.form->value(nameLabel), w.form->value(kindLabel),
                                w.form->value(noteLabel)};
        QCOMPARE(shown, expected);
        // The row has a city and its key is asked for, yet the city field names no key, so its
        // value must not be filled by way of its label.
        QCOMPARE(w.form->value(cityLabel), QString());
    }

    // Goes through each kind twice, first with values set by the program and then with typed ones,
    // because only typing passes through the formatters and the mobile field's limits.
    void valuesReadAndSetEveryKind()
    {
        FormWindow w(QSize(1280, 800));
        EntryForm *form = w.form;
        QCOMPARE(form->value(kindLabel), QString()); // the placeholder shows: nothing chosen
        QCOMPARE(form->value(sizeLabel), QStringLiteral("Small")); // no placeholder: the first choice
        const QList<std::pair<QString, QString>> given{{codeLabel, "K-7"}, {nameLabel, "ravi"},
                                                       {noteLabel, "two\nlines"}, {kindLabel, "Cloth"},
                                                       {dayLabel, "05-01-2024"}, {mobileLabel, "9876543210"},
                                                       {cityLabel, "Salem"}};
        for (const auto &[label, value] : given)
            form->setValue(label, value);
        // A value set by the program is taken as given: formatters shape only what the user types.
        for (const auto &[label, value] : given)
            QCOMPARE(form->value(label), value);
        QCOMPARE(form->values().value(nameLabel), QStringLiteral("ravi"));
        // An unknown label reads as an empty value, so a caller cannot tell a misspelt label from
        // an empty field by value alone.
        QCOMPARE(form->value(QStringLiteral("No such field")), QString());
        // The drop-down stood at "Cloth". A text that is not among its choices takes it back to
        // nothing chosen and does not leave the old choice standing.
        form->setValue(kindLabel, QStringLiteral("Leather"));
        QCOMPARE(form->value(kindLabel), QString());

        ui::fill(&w.window, nameLabel, QStringLiteral("ravi"));
        QCOMPARE(form->value(nameLabel), QStringLiteral("RAVI"));
        // The note still holds the two lines set above, so it is emptied first and the value read
        // afterwards is the typed text alone.
        form->setValue(noteLabel, QString());
        ui::type(&w.window, noteLabel, QStringLiteral("ab"));
        QCOMPARE(form->value(noteLabel), QStringLiteral("AB"));
        // The letter is dropped and the rest cut at ten digits: "98a7654321099" holds twelve
        // digits, of which 9876543210 remain.
        ui::fill(&w.window, mobileLabel, QStringLiteral("98a7654321099"));
        QCOMPARE(form->value(mobileLabel), QStringLiteral("9876543210"));
    }

    // The columns are lists by position. Values has five entries and messages six, because the
    // code is filled by the test itself and its message comes first.
    void checksRunAllAtOnceWithValuesAndMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("values"); // name, confirm, kind, mobile, city
        QTest::addColumn<QStringList>("messages"); // code, name, confirm, kind, mobile, city
        QTest::addColumn<bool>("passed");
        const QStringList none{"", "", "", "", "", ""};
        // The confirming field stays without a message because both names are empty and so equal,
        // and the city because mode 1 does not ask for it.
        QTest::newRow("untouched: every message at once")
            << 1 << QStringList{"", "", "", "", ""}
            << QStringList{"", "* Enter Name", "", "* Enter Kind", "* Ten digits", ""} << false;
        QTest::newRow("untouched, the mode that asks for a city")
            << int(withCity) << QStringList{"", "", "", "", ""}
            << QStringList{"", "* Enter Name", "", "* Enter Kind", "* Ten digits", "* Enter City"} << false;
        QTest::newRow("a check that compares two fields")
            << 1 << QStringList{"RAVI", "RAVA", "Paper", "9876543210", ""}
            << QStringList{"", "", "* Names differ", "", "", ""} << false;
        QTest::newRow("all pass") << 1 << QStringList{"RAVI", "RAVI", "Paper", "9876543210", ""} << none << true;
        QTest::newRow("all pass with a city")
            << int(withCity) << QStringList{"RAVI", "RAVI", "Cloth", "9876543210", "Salem"} << none << true;
    }
    // Fills the form, runs the checks once and compares all messages together, so a run that
    // stopped at the first failure would show up as missing messages.
    void checksRunAllAtOnceWithValuesAndMode()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, values);
        QFETCH(QStringList, messages);
        QFETCH(bool, passed);
        FormWindow w(QSize(1280, 800));
        EntryForm *form = w.form;
        form->setValue(codeLabel, QStringLiteral("K-1"));
        // The order has to match the values column, since the loop below pairs labels and values
        // by index.
        const QStringList inputs{nameLabel, confirmLabel, kindLabel, mobileLabel, cityLabel};
        for (int i = 0; i < inputs.size(); ++i)
            form->setValue(inputs[i], values[i]);
        // A message left from an earlier run goes once its field passes.
        form->showMessage(confirmLabel, QStringLiteral("* old"));
        // The mode is set before the run because it is handed to every check; the city's check
        // depends on it.
        form->setMode(mode);
        QCOMPARE(form->runChecks(), passed);

        const QStringList checked{codeLabel, nameLabel, confirmLabel, kindLabel, mobileLabel, cityLabel};
        QStringList shown;
        for (const QString &label : checked)
            shown << form->message(label);
        QCOMPARE(shown, messages);
        // New messages change the height of their cells, so the layout must settle before
        // positions are compared.
        QCoreApplication::sendPostedEvents();
        // Each message shows in red under its own input.
        for (const QString &label : checked) {
            if (form->message(label).isEmpty())
                continue;
            QLabel *message = w.messageLabel(label);
            QVERIFY2(message, qPrintable(label));
            QVERIFY2(message->isVisible(), qPrintable(label));
            QCOMPARE(message->palette().color(QPalette::WindowText), QColor(0xD3, 0x2F, 0x2F));
            const QRect input = w.placeOf(form->input(label));
            const QRect under = w.placeOf(message);
            // QRect's bottom is its last row of pixels, top + height - 1, so this allows a message
            // directly under its input but none that covers more than that last row.
            QVERIFY2(under.top() >= input.bottom(), qPrintable(label));
            // Asks only that the two overlap sideways, which leaves the message free to be
            // indented or to be wider than its input.
            QVERIFY2(under.left() < input.right() && under.right() > input.left(), qPrintable(label));
        }
    }

    // Fills the fields and makes checks fail first, so the test can tell values and messages that
    // reset clears from those it has to keep.
    void resetEmptiesAllButTheKeptFields()
    {
        FormWindow w(QSize(1280, 800));
        EntryForm *form = w.form;
        form->setMode(withCity);
        form->setValue(codeLabel, QStringLiteral("K-1"));
        form->setValue(nameLabel, QStringLiteral("RAVI"));
        form->setValue(noteLabel, QStringLiteral("note"));
        form->setValue(kindLabel, QStringLiteral("Cloth"));
        form->setValue(sizeLabel, QStringLiteral("Large"));
        QVERIFY(form->inputAs<DatePickerField>(dayLabel)->setDate(QDate::currentDate()));
        form->setValue(mobileLabel, QStringLiteral("98765"));
        // Fails on several fields: the confirming name is empty, the mobile has five digits and
        // mode 2 asks for a city. The last two leave one message that reset must clear and one
        // that it must keep.
        QVERIFY(!form->runChecks());
        QCOMPARE(form->message(cityLabel), QStringLiteral("* Enter City"));

        form->reset();
        QCOMPARE(form->value(nameLabel), QString());
        QCOMPARE(form->value(noteLabel), QString());
        QCOMPARE(form->value(kindLabel), QString());
        // A drop-down without a placeholder has no empty state, so its reset goes back to the
        // first choice.
        QCOMPARE(form->value(sizeLabel), QStringLiteral("Small"));
        QCOMPARE(form->value(dayLabel), QString());
        // The date is asked for as well as the text, so that a picker which blanked its display
        // but kept the date would be caught.
        QVERIFY(!form->inputAs<DatePickerField>(dayLabel)->date().isValid());
        QCOMPARE(form->value(mobileLabel), QString());
        QCOMPARE(form->message(mobileLabel), QString());
        // Fields kept on reset keep their value and their message.
        QCOMPARE(form->value(codeLabel), QStringLiteral("K-1"));
        QCOMPARE(form->message(cityLabel), QStringLiteral("* Enter City"));
    }

    // Covers three forms of the row: the standard one, the standard one with its main text changed
    // and no cancel button, and one made wholly of the form's own buttons.
    void buttonRows()
    {
        FormWindow standard(QSize(1280, 800));
        QCOMPARE(standard.form->mainButton()->text(), QStringLiteral("SUBMIT"));
        QCOMPARE(standard.form->resetButton()->text(), QStringLiteral("RESET"));
        QCOMPARE(standard.form->cancelButton()->text(), QStringLiteral("CANCEL"));
        QCOMPARE(ui::button(&standard.window, QStringLiteral("CANCEL")), standard.form->cancelButton());
        // The row stands under the fields.
        for (const QString &label : standard.form->labels())
            QVERIFY(standard.placeOf(standard.form->cell(label)).bottom() < standard.placeOf(standard.form->mainButton()).top());

        FormWindow saving(QSize(1280, 800), sampleFields(), {.mainText = QStringLiteral("SAVE"), .withCancel = false});
        QCOMPARE(saving.form->mainButton()->text(), QStringLiteral("SAVE"));
        // A button left out is a null pointer, both from its own getter and when looked up by
        // text, so code that uses cancelButton must allow for that.
        QVERIFY(!saving.form->cancelButton());
        QVERIFY(!saving.form->button(QStringLiteral("CANCEL")));

        // A list of own buttons takes the place of the standard row and does not add to it: RESET
        // is gone.
        FormWindow own(QSize(1280, 800), sampleFields(),
                       {.buttons = {{QStringLiteral("Submit"), Qt::darkGreen}, {QStringLiteral("View"), Qt::blue}}});
        QVERIFY(own.form->button(QStringLiteral("View")));
        QCOMPARE(ui::button(&own.window, QStringLiteral("Submit")), own.form->button(QStringLiteral("Submit")));
        QVERIFY(!own.form->button(QStringLiteral("RESET")));
    }

    // A blank place holds a field's room in its line: the field after it stands where a third field would, and the
    // form neither names nor reads it.
    void aBlankPlaceKeepsAFieldsRoom()
    {
        const QList<EntryField> fields{{.label = codeLabel}, {.kind = FieldKind::Blank}, {.label = nameLabel}};
        FormWindow w(QSize(1280, 800), fields, {.buttonRow = false, .fieldWidth = 200});
        const QRect code = w.placeOf(w.form->cell(codeLabel));
        const QRect name = w.placeOf(w.form->cell(nameLabel));
        QCOMPARE(name.top(), code.top());
        // With nothing between them, the two cells would be just a spacing apart. A gap of at
        // least 200, one field's width, shows that the blank still takes its place.
        QVERIFY2(name.left() >= code.right() + 200, qPrintable(QString::number(name.left() - code.right())));
        QCOMPARE(w.form->labels(), (QStringList{codeLabel, nameLabel}));
        // The blank has an empty label, yet looking up an empty label must find nothing.
        QVERIFY(!w.form->input(QString()));
    }

    // A drop-down in a cell narrower than its longest choice widens the cell: the choice and the arrow stay whole;
    // one without a caption stands level with the captioned field beside it.
    void aDropDownKeepsItsLongestChoiceAndItsLine()
    {
        const QString position = QStringLiteral("Employee Position");
        const QList<EntryField> fields{
            {.label = codeLabel},
            {.label = position, .kind = FieldKind::DropDown,
             .choices = {QStringLiteral("Machine Operator Assistant"), QStringLiteral("Helper")},
             .placeholder = position, .caption = false},
        };
        // At 120 pixels the cell is meant to be too narrow for the longest choice, so the box has
        // to push it wider.
        FormWindow w(QSize(1280, 800), fields, {.buttonRow = false, .fieldWidth = 120});
        auto *box = qobject_cast<QComboBox *>(w.form->input(position));
        QVERIFY(box);
        QVERIFY2(box->width() >= box->minimumWidth(),
                 qPrintable(QStringLiteral("%1 of %2").arg(box->width()).arg(box->minimumWidth())));
        // Its cell is as wide: the arrow is not drawn cut at the cell's edge.
        QVERIFY2(box->parentWidget()->rect().contains(box->geometry()),
                 qPrintable(QStringLiteral("%1 px in a cell of %2").arg(box->width()).arg(box->parentWidget()->width())));
        // The inputs are compared, not the cells: the captioned one stands lower in its cell, and
        // the box without a caption has to leave the same room above it.
        QCOMPARE(w.placeOf(box).top(), w.placeOf(w.form->input(codeLabel)).top());
    }

    // The row under an edit: UPDATE in green, BACK in red unless the edit gives its own colour.
    void updateRowColours()
    {
        const UpdateButtons standard = updateButtonRow();
        // A raised button's colour is its palette's button colour, which the theme's style fills it with.
        QCOMPARE(standard.back->palette().color(QPalette::Button), QColor(Theme::errorRed));
        QCOMPARE(standard.update->palette().color(QPalette::Button), QColor(Qt::darkGreen));
        const UpdateButtons blue = updateButtonRow(Qt::blue);
        QCOMPARE(blue.back->palette().color(QPalette::Button), QColor(Qt::blue));
        QCOMPARE(blue.back->text(), QStringLiteral("BACK"));
        // No window takes these rows over, so the test deletes them. The buttons go before the row
        // because a deleted child leaves its parent, so nothing is deleted twice even if the row
        // owns them.
        for (const UpdateButtons &row : {standard, blue}) {
            delete row.update;
            delete row.back;
            delete row.row;
        }
    }

    // The fields flow into as many lines as the width needs, and none lies outside the window.
    void fieldsWrapInsideTheWindow_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("fieldWidth");
        QTest::addColumn<int>("lines");
        QTest::newRow("1280 by 800") << QSize(1280, 800) << 280 << 3;
        QTest::newRow("1280 by 800, narrow fields") << QSize(1280, 800) << 200 << 2;
        // Three fields of 280 take 840 of the 860 pixels, and the room between and around them
        // leaves space for just two, so nine fields need five lines.
        QTest::newRow("860 wide: two a line") << QSize(860, 800) << 280 << 5;
        // One field a line needs far more height, so this window is 1400 high; otherwise the lower
        // cells would fall outside it.
        QTest::newRow("400 wide: one a line") << QSize(400, 1400) << 280 << 9;
    }
    void fieldsWrapInsideTheWindow()
    {
        QFETCH(QSize, window);
        QFETCH(int, fieldWidth);
        QFETCH(int, lines);
        FormWindow w(window, sampleFields(), {.fieldWidth = fieldWidth});
        // Cells in one line share the same top, so the number of different tops is the number of
        // lines.
        QSet<int> tops;
        for (const QString &label : w.form->labels()) {
            const QRect cell = w.placeOf(w.form->cell(label));
            QVERIFY2(w.window.rect().contains(cell), qPrintable(label));
            QVERIFY2(w.window.rect().contains(w.placeOf(w.form->input(label))), qPrintable(label));
            tops.insert(cell.top());
        }
        QCOMPARE(int(tops.size()), lines);
        for (QPushButton *button : w.window.findChildren<QPushButton *>())
            QVERIFY(w.window.rect().contains(w.placeOf(button)));

        // Messages make a line taller; the fields below move down and stay clear of them.
        w.form->runChecks();
        QCoreApplication::sendPostedEvents();
        // Collected after the checks have run, so that each pair of cells is compared with the
        // messages in place.
        const QList<QWidget *> cells = [&] {
            QList<QWidget *> all;
            for (const QString &label : w.form->labels())
                all << w.form->cell(label);
            return all;
        }();
        // Compares every cell with every other, which also catches an overlap between fields that
        // are not neighbours in the list.
        for (QWidget *a : cells) {
            for (QWidget *b : cells)
                QVERIFY(a == b || !w.placeOf(a).intersects(w.placeOf(b)));
        }
    }
};

CONEDESK_TEST_MAIN(TestEntryForm)
#include "test_entry_form.moc"
