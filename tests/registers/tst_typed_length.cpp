// The bound on typing into a card's field: it holds what a person types
// or pastes, never what the program loads.
#include "registers/typed_length.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;

// Each slot drives a real QLineEdit with CardFields::limitTyping installed and checks both the
// resulting text and the pasteCut signals the validator sends; cutNotices checks the wording of
// the notice on its own.
class TestTypedLength : public QObject
{
    Q_OBJECT

private slots:
    void loadedTextIsKeptWhole();
    void typingStopsAtTheBound();
    void pasteGoesInAsFarAsItFits_data();
    void pasteGoesInAsFarAsItFits();
    void clipboardPasteIsCut();
    void undoOfAnEditIsNotCut();
    void noticeIsToldAfterTheEdit();
    void cutNotices_data();
    void cutNotices();
};

namespace {

// Members are built in declaration order, so edit must stay declared before validator, whose
// initializer takes &edit, and validator before cuts, which connects to it; reordering the fields
// would hand limitTyping or QSignalSpy an object not yet built.
struct Field
{
    explicit Field(int maxLength)
        : validator(CardFields::limitTyping(&edit, maxLength))
        , cuts(validator, &TypedLengthValidator::pasteCut)
    {
        // Shown and focused so the simulated key presses reach the edit as a person's would.
        edit.show();
        edit.setFocus();
    }

    QLineEdit edit;
    TypedLengthValidator *validator;
    // Records each pasteCut emission; as the checks below read it, argument 0 is how many
    // characters went in and argument 1 how many were offered.
    QSignalSpy cuts;
};

} // namespace

void TestTypedLength::loadedTextIsKeptWhole()
{
    Field f(10);
    // 32767 is QLineEdit's default maxLength, so the bound of 10 lives only in the validator, and
    // setText is never trimmed by the widget.
    QCOMPARE(f.edit.maxLength(), 32767); // the field itself cuts nothing
    // The 40-character name, four times the bound, goes in whole and still counts as acceptable
    // input.
    f.edit.setText(u"Общество с ограниченной ответственностью"_s);
    QCOMPARE(f.edit.text(), u"Общество с ограниченной ответственностью"_s);
    QVERIFY(f.edit.hasAcceptableInput());
    // Shortened by hand, still longer than the bound: accepted.
    f.edit.end(false);
    // Backspace at the end leaves 39 characters: an edit that shortens the text is let through
    // even while the text stays above 10.
    QTest::keyClick(&f.edit, Qt::Key_Backspace);
    QCOMPARE(f.edit.text().size(), 39);
    f.edit.setText(f.edit.text() + u"!"_s); // the program may lengthen it too
    QCOMPARE(f.edit.text().size(), 40);
    // None of these changes was a paste that lost text, so no cut is reported.
    QCOMPARE(f.cuts.count(), 0);
}

void TestTypedLength::typingStopsAtTheBound()
{
    Field f(5);
    // Seven letters against a bound of 5: the first five go in, and f and g are refused one at a
    // time.
    QTest::keyClicks(&f.edit, u"abcdefg"_s);
    QCOMPARE(f.edit.text(), u"abcde"_s);
    // Typed in the middle of a full field: refused as well.
    f.edit.setCursorPosition(2);
    QTest::keyClicks(&f.edit, u"x"_s);
    QCOMPARE(f.edit.text(), u"abcde"_s);
    // Over a selection a letter replaces a letter.
    f.edit.setSelection(1, 1);
    QTest::keyClicks(&f.edit, u"B"_s);
    QCOMPARE(f.edit.text(), u"aBcde"_s);
    QCOMPARE(f.cuts.count(), 0); // letter by letter: nothing to tell
}

void TestTypedLength::pasteGoesInAsFarAsItFits_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("selectionStart"); // -1: the caret at cursor
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("kept"); // -1: nothing told
    QTest::addColumn<int>("offered");
    // Worked through "at the end": four characters leave room for 6 of the 10 pasted, the caret
    // ends after them at 10, and pasteCut reports 6 of 10; "fits" loses nothing, so with kept -1
    // it expects no signal.
    QTest::newRow("fits") << u"ab"_s << -1 << 0 << 2 << u"cde"_s << u"abcde"_s << 5 << -1 << 0;
    QTest::newRow("into an empty field") << QString() << -1 << 0 << 0 << u"0123456789AB"_s << u"0123456789"_s
                                         << 10 << 10 << 12;
    QTest::newRow("at the end") << u"abcd"_s << -1 << 0 << 4 << u"0123456789"_s << u"abcd012345"_s << 10 << 6 << 10;
    QTest::newRow("in the middle") << u"abcd"_s << -1 << 0 << 2 << u"0123456789"_s << u"ab012345cd"_s << 8 << 6 << 10;
    // The selection of 4 counts as freed room: 6 - 4 = 2 characters stay, so 8 of the 10 fit and
    // the caret lands at 1 + 8 = 9.
    QTest::newRow("over a selection") << u"abcdef"_s << 1 << 4 << 0 << u"0123456789"_s << u"a01234567f"_s << 9 << 8
                                      << 10;
    // Pasted text that repeats the selected letters is still inserted and counted as a fresh 8; it
    // is not matched against what it replaces.
    QTest::newRow("over a selection it begins like") << u"abcdef"_s << 1 << 4 << 0 << u"bcdXXXXXXX"_s
                                                     << u"abcdXXXXXf"_s << 9 << 8 << 10;
    QTest::newRow("a full field") << u"0123456789"_s << -1 << 0 << 10 << u"abc"_s << u"0123456789"_s << 10 << 0 << 3;
    // A loaded text already over the bound takes nothing more: 0 of 2 are kept, and the text and
    // caret stay unchanged.
    QTest::newRow("a long loaded text") << u"0123456789AB"_s << -1 << 0 << 3 << u"xy"_s << u"0123456789AB"_s << 3
                                        << 0 << 2;
    // The emoji is two UTF-16 units, so the offered count is 3; the one free unit would split it,
    // and nothing after it goes in either, so 0 is kept.
    QTest::newRow("no half a character") << u"abcdefghi"_s << -1 << 0 << 9 << u"😀z"_s << u"abcdefghi"_s << 9 << 0
                                         << 3;
}

void TestTypedLength::pasteGoesInAsFarAsItFits()
{
    QFETCH(QString, before);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(int, cursor);
    QFETCH(QString, pasted);
    QFETCH(QString, after);
    QFETCH(int, caret);
    QFETCH(int, kept);
    QFETCH(int, offered);
    Field f(10);
    f.edit.setText(before);
    if (selectionStart >= 0)
        f.edit.setSelection(selectionStart, selectionLength);
    else
        f.edit.setCursorPosition(cursor);
    f.edit.insert(pasted); // what a paste does with the clipboard's text
    QCOMPARE(f.edit.text(), after);
    QCOMPARE(f.edit.cursorPosition(), caret);
    // A negative kept marks a row where no pasteCut may be sent; otherwise exactly one is expected
    // for the single insert.
    if (kept < 0) {
        QCOMPARE(f.cuts.count(), 0);
    } else {
        QCOMPARE(f.cuts.count(), 1);
        QCOMPARE(f.cuts.first().at(0).toInt(), kept);
        QCOMPARE(f.cuts.first().at(1).toInt(), offered);
    }
}

void TestTypedLength::clipboardPasteIsCut()
{
    Field f(8);
    QGuiApplication::clipboard()->setText(u"ООО «Ромашка и партнёры»"_s);
    // The round trip is checked first, because a platform without a working clipboard would make
    // the paste below test nothing.
    if (QGuiApplication::clipboard()->text() != u"ООО «Ромашка и партнёры»"_s)
        QSKIP("this platform keeps no clipboard");
    QTest::keyClick(&f.edit, Qt::Key_V, Qt::ControlModifier);
    // Eight of the 24 characters survive; the guillemet and each Cyrillic letter are one unit
    // each.
    QCOMPARE(f.edit.text(), u"ООО «Ром"_s);
    QCOMPARE(f.cuts.count(), 1);
}

void TestTypedLength::undoOfAnEditIsNotCut()
{
    Field f(10);
    f.edit.setText(u"0123456789ABCDEF"_s); // loaded longer than the bound
    f.edit.setSelection(2, 8);
    // Deleting the 8 selected characters brings the field to 8, under the bound.
    QTest::keyClick(&f.edit, Qt::Key_Delete);
    QCOMPARE(f.edit.text(), u"01ABCDEF"_s);
    f.edit.undo(); // brings the loaded text back, whole
    QCOMPARE(f.edit.text(), u"0123456789ABCDEF"_s);
    // Undo restores all 16 characters with no cut and no notice.
    QCOMPARE(f.cuts.count(), 0);
}

void TestTypedLength::noticeIsToldAfterTheEdit()
{
    QLineEdit edit;
    QStringList told;
    QString textWhenTold;
    // The third argument receives the ready notice text; the lambda also records the field's text
    // at that moment.
    CardFields::limitTyping(&edit, 4, [&](const QString &notice) {
        told.append(notice);
        textWhenTold = edit.text();
    });
    edit.insert(u"abcdef"_s);
    QVERIFY(told.isEmpty()); // never in the middle of the field's own work
    // QTRY_COMPARE runs the event loop until the callback arrives, so the notice is delivered
    // afterwards rather than from inside insert.
    QTRY_COMPARE(told.size(), 1);
    QCOMPARE(told.first(), CardFields::cutNotice(4, 4, 6));
    // By the time the notice is told, the field already holds the four characters that were kept.
    QCOMPARE(textWhenTold, u"abcd"_s);
}

void TestTypedLength::cutNotices_data()
{
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<int>("kept");
    QTest::addColumn<int>("offered");
    QTest::addColumn<QString>("notice");
    // The noun after the bound follows Russian number agreement (50 takes знаков, 21 takes знака),
    // and when nothing was kept a different sentence replaces the "kept of offered" one.
    QTest::newRow("fifty of seventy-three")
        << 50 << 50 << 73 << u"Текст вставлен не полностью: поле вмещает не более 50 знаков, вставлено 50 из 73."_s;
    QTest::newRow("one of twenty-two")
        << 21 << 1 << 22 << u"Текст вставлен не полностью: поле вмещает не более 21 знака, вставлено 1 из 22."_s;
    QTest::newRow("nothing") << 255 << 0 << 3 << u"Текст не вставлен: поле вмещает не более 255 знаков и уже заполнено."_s;
}

void TestTypedLength::cutNotices()
{
    QFETCH(int, maxLength);
    QFETCH(int, kept);
    QFETCH(int, offered);
    QFETCH(QString, notice);
    QCOMPARE(CardFields::cutNotice(maxLength, kept, offered), notice);
}

QTEST_MAIN(TestTypedLength)
#include "tst_typed_length.moc"
