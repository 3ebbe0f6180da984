// Filling in one pass, worked out without the office: the final text of
// every placeholder, the search pattern, and when one pass gives what the
// replace-alls in plan order give.
#include "documents/one_pass_fill.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;
using OnePassFill::Step;

namespace {

using Steps = QVector<Step>;

// One pass over a whole text, line by line, decided the way the generator
// decides it: by the lines' "$" stretches.
struct Outcome
{
    bool onePass = false;
    QString text;
};

Outcome fillText(const QString &text, const Steps &steps)
{
    if (!OnePassFill::fits(steps))
        return {false, OnePassFill::inOrder(text, steps)};
    const QRegularExpression codes(OnePassFill::pattern(steps));
    const QRegularExpression span(OnePassFill::spanPattern());
    QStringList spans;
    for (auto it = span.globalMatch(text); it.hasNext();)
        spans.append(it.next().captured());
    const QHash<QString, QString> finals = OnePassFill::finalTexts(steps);
    if (!OnePassFill::sameAsInOrder(spans, steps, finals, codes))
        return {false, OnePassFill::inOrder(text, steps)};
    return {true, OnePassFill::inOnePass(text, finals, codes)};
}

} // namespace

class TestOnePassFill : public QObject
{
    Q_OBJECT

private slots:
    void plainCodes_data();
    void plainCodes();
    void valuesWithControlCharacters();
    void laterPlaceholdersAreFilledEarlierOnesNot();
    void ownCodeStaysAsWritten();
    void chainsFollowThePlan();
    void repeatedCodeTakesItsFirstValue();
    void emptyCodesAreSkipped();
    void patternIsLiteral();
    void oddTextFallsBackToTheReplaceAlls_data();
    void oddTextFallsBackToTheReplaceAlls();
    void onePassAlwaysEqualsTheReplaceAlls();
};

void TestOnePassFill::plainCodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("plain");
    QTest::newRow("$НОМЕР$") << u"$НОМЕР$"_s << true;
    QTest::newRow("$КЛИЕНТ_EMAIL$") << u"$КЛИЕНТ_EMAIL$"_s << true;
    QTest::newRow("$П'$ (quote)") << u"$П'$"_s << true;
    QTest::newRow("$срок оплаты$ (blank)") << u"$срок оплаты$"_s << true;
    QTest::newRow("$a.b*(c)$") << u"$a.b*(c)$"_s << true;
    QTest::newRow("СРОК (no dollars)") << u"СРОК"_s << false;
    QTest::newRow("$СРОК (one dollar)") << u"$СРОК"_s << false;
    QTest::newRow("$$") << u"$$"_s << false;
    QTest::newRow("$") << u"$"_s << false;
    QTest::newRow("$А$Б$ (dollar inside)") << u"$А$Б$"_s << false;
    QTest::newRow("line break inside") << u"$А\nБ$"_s << false;
    QTest::newRow("paragraph separator inside") << (u"$А"_s + QChar(0x2029) + u"Б$"_s) << false;
}

void TestOnePassFill::plainCodes()
{
    QFETCH(QString, code);
    QTEST(OnePassFill::isPlainCode(code), "plain");
    QTEST(OnePassFill::fits({{code, u"x"_s}}), "plain");
}

void TestOnePassFill::valuesWithControlCharacters()
{
    QVERIFY(OnePassFill::fits({{u"$А$"_s, u"a\tb\r\nc\nd\re"_s}}));
    QVERIFY(!OnePassFill::fits({{u"$А$"_s, u"a\u0001b"_s}}));
    QVERIFY(!OnePassFill::fits({{u"$А$"_s, u"a\u000Bb"_s}}));
}

void TestOnePassFill::laterPlaceholdersAreFilledEarlierOnesNot()
{
    // The firm's name comes after $ГОРОД$ and before $КЛИЕНТ_ПОДПИСЬ$.
    const Steps steps{{u"$ГОРОД$"_s, u"Москва"_s},
                      {u"$ПОСТАВЩИК$"_s, u"ООО из $ГОРОД$ для $КЛИЕНТ_ПОДПИСЬ$"_s},
                      {u"$КЛИЕНТ_ПОДПИСЬ$"_s, u"С.С. Сидоров"_s}};
    const QHash<QString, QString> finals = OnePassFill::finalTexts(steps);
    QCOMPARE(finals.value(u"$ПОСТАВЩИК$"_s), u"ООО из $ГОРОД$ для С.С. Сидоров"_s);
    QCOMPARE(finals.value(u"$ГОРОД$"_s), u"Москва"_s);
    const Outcome filled = fillText(u"[$ПОСТАВЩИК$] в $ГОРОД$"_s, steps);
    QVERIFY(filled.onePass);
    QCOMPARE(filled.text, u"[ООО из $ГОРОД$ для С.С. Сидоров] в Москва"_s);
}

void TestOnePassFill::ownCodeStaysAsWritten()
{
    const Steps steps{{u"$САМ$"_s, u"до $САМ$ после"_s}, {u"$ДРУГОЙ$"_s, u"д"_s}};
    QCOMPARE(OnePassFill::finalTexts(steps).value(u"$САМ$"_s), u"до $САМ$ после"_s);
    const Outcome filled = fillText(u"$САМ$ и $САМ$"_s, steps);
    QVERIFY(filled.onePass);
    QCOMPARE(filled.text, u"до $САМ$ после и до $САМ$ после"_s);
}

void TestOnePassFill::chainsFollowThePlan()
{
    // $А$ holds $Б$, whose value holds $В$: both are filled in $А$; $Б$'s
    // value is filled by $В$ too; $В$'s value holds $А$, which is earlier.
    const Steps steps{{u"$А$"_s, u"а($Б$)"_s}, {u"$Б$"_s, u"б($В$)"_s}, {u"$В$"_s, u"в($А$)"_s}};
    const QHash<QString, QString> finals = OnePassFill::finalTexts(steps);
    QCOMPARE(finals.value(u"$А$"_s), u"а(б(в($А$)))"_s);
    QCOMPARE(finals.value(u"$Б$"_s), u"б(в($А$))"_s);
    QCOMPARE(finals.value(u"$В$"_s), u"в($А$)"_s);
    const Outcome filled = fillText(u"$В$ $Б$ $А$"_s, steps);
    QVERIFY(filled.onePass);
    QCOMPARE(filled.text, OnePassFill::inOrder(u"$В$ $Б$ $А$"_s, steps));
}

void TestOnePassFill::repeatedCodeTakesItsFirstValue()
{
    // A variable with the code of a fixed placeholder: the fixed one takes
    // every copy in the document; the variable's value only fills what the
    // values in between brought in.
    const Steps steps{{u"$НОМЕР$"_s, u"17 ($ГОРОД$)"_s},
                      {u"$ГОРОД$"_s, u"$НОМЕР$"_s},
                      {u"$НОМЕР$"_s, u"второй"_s}};
    const QHash<QString, QString> finals = OnePassFill::finalTexts(steps);
    QCOMPARE(finals.value(u"$НОМЕР$"_s), u"17 (второй)"_s);
    QCOMPARE(finals.value(u"$ГОРОД$"_s), u"второй"_s);
    const Outcome filled = fillText(u"$НОМЕР$, $ГОРОД$"_s, steps);
    QVERIFY(filled.onePass);
    QCOMPARE(filled.text, u"17 (второй), второй"_s);
}

void TestOnePassFill::emptyCodesAreSkipped()
{
    const Steps steps{{QString(), u"x"_s}, {u"$А$"_s, u"а"_s}};
    QVERIFY(OnePassFill::fits(steps));
    QCOMPARE(OnePassFill::pattern(steps), u"\\$А\\$"_s);
    QVERIFY(!OnePassFill::finalTexts(steps).contains(QString()));
    QCOMPARE(fillText(u"$А$"_s, steps).text, u"а"_s);
}

void TestOnePassFill::patternIsLiteral()
{
    const Steps steps{{u"$a.b*(c)+[d]{2}|e^\\f?$"_s, u"1"_s}, {u"$П'$"_s, u"2"_s}, {u"$с пробелом$"_s, u"3"_s}};
    const QRegularExpression codes(OnePassFill::pattern(steps));
    QVERIFY2(codes.isValid(), qPrintable(codes.errorString()));
    QCOMPARE(OnePassFill::matches(u"$a.b*(c)+[d]{2}|e^\\f?$ $aXbbb(c)+dd|e^f$ $П'$ $с пробелом$"_s, codes),
             (QStringList{u"$a.b*(c)+[d]{2}|e^\\f?$"_s, u"$П'$"_s, u"$с пробелом$"_s}));
    QVERIFY(OnePassFill::matches(u"$П$ $с  пробелом$"_s, codes).isEmpty());
}

void TestOnePassFill::oddTextFallsBackToTheReplaceAlls_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<QString>("expected");
    // Two placeholders sharing a "$": the earlier one in the plan wins.
    QTest::newRow("shared dollar") << u"$Б$А$"_s << Steps{{u"$А$"_s, u"а"_s}, {u"$Б$"_s, u"б"_s}} << u"$Ба"_s;
    // The text between two placeholders is a placeholder itself.
    QTest::newRow("placeholder between two")
        << u"$А$Б$В$"_s << Steps{{u"$Б$"_s, u"б"_s}, {u"$А$"_s, u"а"_s}, {u"$В$"_s, u"в"_s}} << u"$АбВ$"_s;
    // A value puts a "$" next to the document's text and makes a later
    // placeholder of it.
    QTest::newRow("value completes a placeholder")
        << u"$А$ГОРОД$"_s << Steps{{u"$А$"_s, u"$"_s}, {u"$ГОРОД$"_s, u"Москва"_s}} << u"Москва"_s;
    // A value that takes its neighbour's dollar away.
    QTest::newRow("value ends in half a placeholder")
        << u"$А$$КЛИЕНТ$"_s << Steps{{u"$А$"_s, u"$ГОРОД"_s}, {u"$ГОРОД$"_s, u"Москва"_s}, {u"$КЛИЕНТ$"_s, u"к"_s}}
        << u"МоскваКЛИЕНТ$"_s;
}

void TestOnePassFill::oddTextFallsBackToTheReplaceAlls()
{
    QFETCH(QString, text);
    QFETCH(Steps, steps);
    QFETCH(QString, expected);
    QCOMPARE(OnePassFill::inOrder(text, steps), expected);
    const Outcome filled = fillText(text, steps);
    QVERIFY(!filled.onePass);
    QCOMPARE(filled.text, expected);
}

void TestOnePassFill::onePassAlwaysEqualsTheReplaceAlls()
{
    // Random lines and values over a small alphabet full of dollars: where
    // the spans say one pass will do, it gives what the replace-alls give
    // on the whole text (the parts before the first and after the last "$"
    // of a line never matter).
    QRandomGenerator random(20240601);
    const QStringList names{u"А"_s, u"Б"_s, u"АБ"_s, u"В"_s, u" "_s};
    const QString alphabet = u"$$$АБВ x"_s;
    const auto randomText = [&](int maxLength) {
        QString text;
        const int length = int(random.bounded(maxLength + 1));
        for (int i = 0; i < length; ++i)
            text += alphabet.at(int(random.bounded(int(alphabet.size()))));
        return text;
    };
    int onePass = 0;
    for (int round = 0; round < 20000; ++round) {
        Steps steps;
        const int count = 1 + int(random.bounded(4));
        for (int i = 0; i < count; ++i)
            steps.append({u'$' + names.at(int(random.bounded(int(names.size())))) + u'$', randomText(5)});
        QString text;
        const int pieces = int(random.bounded(6));
        for (int i = 0; i < pieces; ++i)
            text += random.bounded(2) ? steps.at(int(random.bounded(count))).search : randomText(4);
        const Outcome filled = fillText(text, steps);
        onePass += filled.onePass ? 1 : 0;
        if (filled.text != OnePassFill::inOrder(text, steps)) {
            QString plan;
            for (const Step &step : steps)
                plan += step.search + u" → «"_s + step.value + u"» "_s;
            QFAIL(qPrintable(u"«"_s + text + u"» with "_s + plan + u": one pass gave «"_s + filled.text
                             + u"», the replace-alls «"_s + OnePassFill::inOrder(text, steps) + u'»'));
        }
    }
    // Most of them go in one pass, not only the trivial ones.
    QVERIFY2(onePass > 5000, qPrintable(QString::number(onePass)));
}

QTEST_GUILESS_MAIN(TestOnePassFill)
#include "tst_one_pass_fill.moc"
