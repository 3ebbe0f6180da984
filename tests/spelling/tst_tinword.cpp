// Spelling amounts: words, forms, kopecks, limits and when the text is
// spelled again.
#include "spelling/builtin_word_list.h"
#include "spelling/spelling_error.h"
#include "spelling/tinword.h"
#include "spelling_test_files.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <memory>

// QTest runs each private slot as a test function in declaration order; a slot whose name ends in
// _data fills a table first, and its partner then runs once per row, reading the columns by name
// with QFETCH.
class TestTInWord : public QObject
{
    Q_OBJECT

private slots:
    void createdState();
    void builtInListIsSpelledRight();
    void builtInListSpellsAsRubleLng_data();
    void builtInListSpellsAsRubleLng();
    void masculine_data();
    void masculine();
    void feminine_data();
    void feminine();
    void kopecks_data();
    void kopecks();
    void fractionRoundingUpCarries_data();
    void fractionRoundingUpCarries();
    void largestAmount();
    void asterisksAboveLargest_data();
    void asterisksAboveLargest();
    void negativeValueSaysMinus_data();
    void negativeValueSaysMinus();
    void notANumberIsRefused();
    void emptyCopSwitchesKopecksOff_data();
    void emptyCopSwitchesKopecksOff();
    void comma_data();
    void comma();
    void separator();
    void maleWritesCurrencyMale();
    void recalculation_data();
    void recalculation();
    void sameValueAfterSetDefListKeepsText();
    void getInWord();
    void targetLabel();
    void targetAnyObjectWithCaption();
    void destroyedTargetIsForgotten();
    void currencyName();
    void wordItem_data();
    void wordItem();
};

namespace {

// Builds a fresh speller for each call, so no earlier row's value, gender or list carries over,
// and returns what Text() holds after the value is set.
QString spell(double value, bool male)
{
    TInWord speller;
    // Setting a target spells even the starting value 0.
    CaptionHolder target;
    // The masculine row for 0 depends on this target: a fresh speller starts at 0 with an empty
    // Text(), so setValue(0) alone would match the starting value.
    speller.setTarget(&target);
    // The gender is set before the value, and both changes respell while a target is attached; the
    // last call fixes the text that is returned.
    speller.setMale(male);
    speller.setValue(value);
    return speller.Text();
}

} // namespace

// Pins the state a speller has before any call, which several other tests rely on, such as the
// empty Text() and the ',' comma.
void TestTInWord::createdState()
{
    TInWord speller;
    QCOMPARE(speller.Text(), QString());
    QCOMPARE(speller.Value(), 0.0);
    QCOMPARE(speller.Male(), true);
    QCOMPARE(speller.Comma(), QStringLiteral(","));
    QCOMPARE(speller.Separator(), QLatin1Char(';'));
    QCOMPARE(speller.Target(), nullptr);
    QCOMPARE(speller.FileName(), QString());
    // A new speller spells from the built-in word list, without loading any file.
    QCOMPARE(speller.InWordList(), builtInWordList());

    QObject owner;
    // The constructor's argument becomes the QObject parent, so owner deletes the speller when
    // owner goes out of scope.
    auto *owned = new TInWord(&owner);
    QCOMPARE(owned->parent(), &owner);
}

void TestTInWord::builtInListIsSpelledRight()
{
    // Each entry is Key=items joined by ';'. One holds twelve items: one to nine, then the
    // feminine forms at items 10 and 11, then zero at item 12. Thousands, millions, billions,
    // Currency and Cop each list three noun forms.
    const QStringList expected = {
        QStringLiteral("One=один;два;три;четыре;пять;шесть;семь;восемь;девять;одна;две;ноль"),
        QStringLiteral("Ten=десять;одиннадцать;двенадцать;тринадцать;четырнадцать;пятнадцать;шестнадцать;семнадцать;восемнадцать;девятнадцать"),
        QStringLiteral("Twen=двадцать;тридцать;сорок;пятьдесят;шестьдесят;семьдесят;восемьдесят;девяносто"),
        QStringLiteral("Hndr=сто;двести;триста;четыреста;пятьсот;шестьсот;семьсот;восемьсот;девятьсот"),
        QStringLiteral("Thou=тысяча;тысячи;тысяч"),
        QStringLiteral("Mill=миллион;миллиона;миллионов"),
        QStringLiteral("Bill=миллиард;миллиарда;миллиардов"),
        QStringLiteral("Currency=рубль;рубля;рублей"),
        QStringLiteral("CurrencyMale=1"),
        QStringLiteral("Cop=копейка;копейки;копеек"),
        QStringLiteral("Comma=,"),
        QStringLiteral("Month1=Января;Февраля;Марта;Апреля;Мая;Июня;Июля;Августа;Сентября;Октября;Ноября;Декабря"),
        QStringLiteral("Month2=Январь;Февраль;Март;Апрель;Май;Июнь;Июль;Август;Сентябрь;Октябрь;Ноябрь;Декабрь"),
        QStringLiteral("DayOfWeek=воскресенье;понедельник;вторник;среда;четверг;пятница;суббота"),
    };
    // QStringList comparison is ordered, so this also fixes entry positions: CurrencyMale=1 must
    // stay at index 8 for maleWritesCurrencyMale.
    QCOMPARE(builtInWordList(), expected);
}

// The same rows are spelled twice, from the built-in list and from the shipped Ruble.lng, so the
// two stay word for word alike.
void TestTInWord::builtInListSpellsAsRubleLng_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    // The rouble is masculine, thousands feminine, millions masculine; the
    // kopecks are digits with their word in the form the number asks for.
    QTest::newRow("1") << 1.0 << QStringLiteral("один рубль, 00 копеек");
    // The currency takes item 1 after a number ending in 1, item 2 after 2 to 4, and item 3
    // otherwise: 2 → рубля, while 5 and 0 take рублей.
    QTest::newRow("2") << 2.0 << QStringLiteral("два рубля, 00 копеек");
    QTest::newRow("21") << 21.0 << QStringLiteral("двадцать один рубль, 00 копеек");
    QTest::newRow("22") << 22.0 << QStringLiteral("двадцать два рубля, 00 копеек");
    // Thousands use the feminine items: 1001 → одна тысяча (item 10), then один for the masculine
    // rouble.
    QTest::newRow("1001") << 1001.0 << QStringLiteral("одна тысяча один рубль, 00 копеек");
    QTest::newRow("2002") << 2002.0 << QStringLiteral("две тысячи два рубля, 00 копеек");
    QTest::newRow("1 000 001") << 1000001.0 << QStringLiteral("один миллион один рубль, 00 копеек");
    QTest::newRow("2 002 002") << 2002002.0 << QStringLiteral("два миллиона две тысячи два рубля, 00 копеек");
    // A zero whole part is spelled with item 12 of One and takes the third noun form. Kopecks are
    // two digits, never words, but their noun still follows the number: 01 → копейка.
    QTest::newRow("0.01") << 0.01 << QStringLiteral("ноль рублей, 01 копейка");
    QTest::newRow("0.02") << 0.02 << QStringLiteral("ноль рублей, 02 копейки");
    QTest::newRow("0.21") << 0.21 << QStringLiteral("ноль рублей, 21 копейка");
    QTest::newRow("21.21") << 21.21 << QStringLiteral("двадцать один рубль, 21 копейка");
}

void TestTInWord::builtInListSpellsAsRubleLng()
{
    QFETCH(double, value);
    QFETCH(QString, text);

    TInWord builtIn;
    builtIn.setValue(value);
    QCOMPARE(builtIn.Text(), text);

    TInWord fromFile;
    // SEPRANA_SOURCE_DIR must expand to a string literal, because it is joined to the path by
    // literal concatenation.
    fromFile.LoadFromFile(QStringLiteral(SEPRANA_SOURCE_DIR "/resources/program/Ruble.lng"));
    fromFile.setValue(value);
    QCOMPARE(fromFile.Text(), text);
    // The file must also leave the same gender as the built-in list, or masculine and feminine
    // amounts would spell differently.
    QCOMPARE(builtIn.Male(), fromFile.Male());
}

void TestTInWord::masculine_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    // All values are passed as double, so integer literals such as 2000000000 arrive as exact
    // doubles.
    const auto row = [](const char *name, double value, const QString &text) {
        QTest::newRow(name) << value << text;
    };
    row("0", 0, QStringLiteral("ноль рублей, 00 копеек"));
    row("1", 1, QStringLiteral("один рубль, 00 копеек"));
    row("2", 2, QStringLiteral("два рубля, 00 копеек"));
    row("3", 3, QStringLiteral("три рубля, 00 копеек"));
    row("4", 4, QStringLiteral("четыре рубля, 00 копеек"));
    row("5", 5, QStringLiteral("пять рублей, 00 копеек"));
    row("10", 10, QStringLiteral("десять рублей, 00 копеек"));
    // Eleven to nineteen come from the Ten list and take the third noun form, although 11 ends in
    // 1: one hundred eleven gives рублей, not рубль.
    row("11", 11, QStringLiteral("одиннадцать рублей, 00 копеек"));
    row("12", 12, QStringLiteral("двенадцать рублей, 00 копеек"));
    row("14", 14, QStringLiteral("четырнадцать рублей, 00 копеек"));
    row("19", 19, QStringLiteral("девятнадцать рублей, 00 копеек"));
    row("20", 20, QStringLiteral("двадцать рублей, 00 копеек"));
    // Only the last two digits choose the form: 21 ends in 1 outside the teens, so it takes рубль
    // again.
    row("21", 21, QStringLiteral("двадцать один рубль, 00 копеек"));
    row("22", 22, QStringLiteral("двадцать два рубля, 00 копеек"));
    row("50", 50, QStringLiteral("пятьдесят рублей, 00 копеек"));
    row("60", 60, QStringLiteral("шестьдесят рублей, 00 копеек"));
    row("70", 70, QStringLiteral("семьдесят рублей, 00 копеек"));
    row("80", 80, QStringLiteral("восемьдесят рублей, 00 копеек"));
    row("99", 99, QStringLiteral("девяносто девять рублей, 00 копеек"));
    row("100", 100, QStringLiteral("сто рублей, 00 копеек"));
    // Hundreds come from Hndr, then the rest of the group: 111 → сто + одиннадцать.
    row("111", 111, QStringLiteral("сто одиннадцать рублей, 00 копеек"));
    row("200", 200, QStringLiteral("двести рублей, 00 копеек"));
    row("342", 342, QStringLiteral("триста сорок два рубля, 00 копеек"));
    row("400", 400, QStringLiteral("четыреста рублей, 00 копеек"));
    row("500", 500, QStringLiteral("пятьсот рублей, 00 копеек"));
    row("600", 600, QStringLiteral("шестьсот рублей, 00 копеек"));
    row("700", 700, QStringLiteral("семьсот рублей, 00 копеек"));
    row("800", 800, QStringLiteral("восемьсот рублей, 00 копеек"));
    row("900", 900, QStringLiteral("девятьсот рублей, 00 копеек"));
    row("1000", 1000, QStringLiteral("одна тысяча рублей, 00 копеек"));
    row("1001", 1001, QStringLiteral("одна тысяча один рубль, 00 копеек"));
    row("2000", 2000, QStringLiteral("две тысячи рублей, 00 копеек"));
    row("4000", 4000, QStringLiteral("четыре тысячи рублей, 00 копеек"));
    row("5000", 5000, QStringLiteral("пять тысяч рублей, 00 копеек"));
    row("11000", 11000, QStringLiteral("одиннадцать тысяч рублей, 00 копеек"));
    // 21000: the thousands group 21 ends in 1, so it takes the feminine одна and the first form
    // тысяча.
    row("21000", 21000, QStringLiteral("двадцать одна тысяча рублей, 00 копеек"));
    row("22000", 22000, QStringLiteral("двадцать две тысячи рублей, 00 копеек"));
    row("1000000", 1000000, QStringLiteral("один миллион рублей, 00 копеек"));
    row("2000000", 2000000, QStringLiteral("два миллиона рублей, 00 копеек"));
    row("5000000", 5000000, QStringLiteral("пять миллионов рублей, 00 копеек"));
    row("1000000000", 1000000000, QStringLiteral("один миллиард рублей, 00 копеек"));
    row("2000000000", 2000000000, QStringLiteral("два миллиарда рублей, 00 копеек"));
    // Thirteen billion exceeds the range of a 32-bit int, which is why it is written as a double
    // literal.
    row("13000000000", 13000000000.0, QStringLiteral("тринадцать миллиардов рублей, 00 копеек"));
    // An empty millions group is skipped entirely: 1 000 001 000 has no words for its millions.
    row("1000001000", 1000001000, QStringLiteral("один миллиард одна тысяча рублей, 00 копеек"));
    // Every group is spelled and its noun chosen on its own: 1 → миллион, 234 → тысячи (ends in
    // 4), and 567 ends in 7 → рублей.
    row("1234567.89", 1234567.89,
        QStringLiteral("один миллион двести тридцать четыре тысячи пятьсот шестьдесят семь рублей, 89 копеек"));
    // Kopecks keep two digits even when the second is zero: 0.50 prints 50, not 5.
    row("100.50", 100.50, QStringLiteral("сто рублей, 50 копеек"));
}

void TestTInWord::masculine()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(spell(value, true), text);
}

// Only the group that ends the amount turns feminine; the groups for thousands, millions and
// billions keep their own gender.
void TestTInWord::feminine_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    // A feminine currency: one and two of it take items 10 and 11;
    // thousands are always feminine, millions never.
    QTest::newRow("1") << 1.0 << QStringLiteral("одна рубль, 00 копеек");
    QTest::newRow("2") << 2.0 << QStringLiteral("две рубля, 00 копеек");
    QTest::newRow("3") << 3.0 << QStringLiteral("три рубля, 00 копеек");
    QTest::newRow("12") << 12.0 << QStringLiteral("двенадцать рублей, 00 копеек");
    // The numeral turns feminine, but the noun form still follows the number: 21 still gives
    // рубль.
    QTest::newRow("21") << 21.0 << QStringLiteral("двадцать одна рубль, 00 копеек");
    QTest::newRow("1001") << 1001.0 << QStringLiteral("одна тысяча одна рубль, 00 копеек");
    QTest::newRow("2002002") << 2002002.0 << QStringLiteral("два миллиона две тысячи две рубля, 00 копеек");
    // Billions and millions keep один, thousands keep одна, and only the last group changes with
    // setMale(false).
    QTest::newRow("1001001001") << 1001001001.0
                                << QStringLiteral("один миллиард один миллион одна тысяча одна рубль, 00 копеек");
}

void TestTInWord::feminine()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    // No target is attached here. Every row is non-zero, so setValue differs from the starting 0
    // and the text is built.
    TInWord speller;
    speller.setMale(false);
    speller.setValue(value);
    QCOMPARE(speller.Text(), text);
}

// Kopeck rows cover each ending the noun form depends on, including the teens, which take копеек
// for every last digit.
void TestTInWord::kopecks_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    const auto row = [](const char *name, double value, const QString &text) {
        QTest::newRow(name) << value << text;
    };
    row("0.01", 0.01, QStringLiteral("ноль рублей, 01 копейка"));
    row("0.02", 0.02, QStringLiteral("ноль рублей, 02 копейки"));
    row("0.03", 0.03, QStringLiteral("ноль рублей, 03 копейки"));
    row("0.04", 0.04, QStringLiteral("ноль рублей, 04 копейки"));
    row("0.05", 0.05, QStringLiteral("ноль рублей, 05 копеек"));
    row("0.10", 0.10, QStringLiteral("ноль рублей, 10 копеек"));
    // 11 to 14 end in 1 to 4 but take the third form копеек, just as 11 roubles take рублей.
    row("0.11", 0.11, QStringLiteral("ноль рублей, 11 копеек"));
    row("0.12", 0.12, QStringLiteral("ноль рублей, 12 копеек"));
    row("0.13", 0.13, QStringLiteral("ноль рублей, 13 копеек"));
    row("0.14", 0.14, QStringLiteral("ноль рублей, 14 копеек"));
    row("0.15", 0.15, QStringLiteral("ноль рублей, 15 копеек"));
    row("0.16", 0.16, QStringLiteral("ноль рублей, 16 копеек"));
    row("0.17", 0.17, QStringLiteral("ноль рублей, 17 копеек"));
    row("0.18", 0.18, QStringLiteral("ноль рублей, 18 копеек"));
    row("0.19", 0.19, QStringLiteral("ноль рублей, 19 копеек"));
    row("0.20", 0.20, QStringLiteral("ноль рублей, 20 копеек"));
    row("0.21", 0.21, QStringLiteral("ноль рублей, 21 копейка"));
    row("0.22", 0.22, QStringLiteral("ноль рублей, 22 копейки"));
    row("0.24", 0.24, QStringLiteral("ноль рублей, 24 копейки"));
    row("0.25", 0.25, QStringLiteral("ноль рублей, 25 копеек"));
    row("0.29", 0.29, QStringLiteral("ноль рублей, 29 копеек"));
    row("0.31", 0.31, QStringLiteral("ноль рублей, 31 копейка"));
    row("0.57", 0.57, QStringLiteral("ноль рублей, 57 копеек"));
    row("0.99", 0.99, QStringLiteral("ноль рублей, 99 копеек"));
    row("5.01", 5.01, QStringLiteral("пять рублей, 01 копейка"));
    row("1.10", 1.10, QStringLiteral("один рубль, 10 копеек"));
    // Half a kopeck rounds to the even neighbour...
    row("0.125", 0.125, QStringLiteral("ноль рублей, 12 копеек"));
    row("0.375", 0.375, QStringLiteral("ноль рублей, 38 копеек"));
    // ...but the double nearest 0.005 is a hair above the half, which the
    // exact product shows: one kopeck (a double product would say 00).
    row("0.005", 0.005, QStringLiteral("ноль рублей, 01 копейка"));
    // 99.4 kopecks is below the half and rounds down, so nothing carries into the roubles.
    row("0.994", 0.994, QStringLiteral("ноль рублей, 99 копеек"));
}

void TestTInWord::kopecks()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(spell(value, true), text);
}

void TestTInWord::fractionRoundingUpCarries_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("1.999") << 1.999 << QStringLiteral("два рубля, 00 копеек");
    QTest::newRow("0.996") << 0.996 << QStringLiteral("один рубль, 00 копеек");
    // The carry can add a group: 999.999 becomes 1000 and is spelled with тысяча.
    QTest::newRow("999.999") << 999.999 << QStringLiteral("одна тысяча рублей, 00 копеек");
    // 999999.9999 carries through both the thousands and the units to exactly one million.
    QTest::newRow("999999.9999") << 999999.9999 << QStringLiteral("один миллион рублей, 00 копеек");
}

void TestTInWord::fractionRoundingUpCarries()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(spell(value, true), text);
}

// The largest accepted amount spells all four groups as 999, with 99 kopecks.
void TestTInWord::largestAmount()
{
    const QString text = spell(999999999999.99, true);
    QCOMPARE(text,
             QStringLiteral("девятьсот девяносто девять миллиардов девятьсот девяносто девять миллионов "
                            "девятьсот девяносто девять тысяч девятьсот девяносто девять рублей, 99 копеек"));
}

// Each row must give eighteen asterisks instead of words, both in Text() and on the target.
void TestTInWord::asterisksAboveLargest_data()
{
    QTest::addColumn<double>("value");
    const double largest = 999999999999.99;
    QTest::newRow("next double above 999999999999.99")
        << std::nextafter(largest, std::numeric_limits<double>::infinity());
    QTest::newRow("999999999999.995") << 999999999999.995;
    QTest::newRow("one trillion") << 1e12;
    QTest::newRow("1e300") << 1e300;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
    // Minus infinity also gives asterisks, not минус followed by words.
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity();
}

void TestTInWord::asterisksAboveLargest()
{
    QFETCH(double, value);
    TInWord speller;
    CaptionHolder label;
    // A target is attached so the test can show that the asterisks also reach the caption.
    speller.setTarget(&label);
    speller.setMale(true);
    speller.setValue(value);
    QCOMPARE(speller.Text(), QStringLiteral("******************"));
    QCOMPARE(label.text(), QStringLiteral("******************"));
}

void TestTInWord::negativeValueSaysMinus_data()
{
    // Each row may replace built-in entries through a loaded file; an empty list keeps the
    // built-in list with no file.
    QTest::addColumn<QStringList>("changes"); // lines put into the built-in list
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    const QStringList none;
    QTest::newRow("-5") << none << -5.0 << QStringLiteral("минус пять рублей, 00 копеек");
    QTest::newRow("-21") << none << -21.0 << QStringLiteral("минус двадцать один рубль, 00 копеек");
    QTest::newRow("-4000") << none << -4000.0 << QStringLiteral("минус четыре тысячи рублей, 00 копеек");
    // A negative amount keeps its sign when any kopeck is spelled: -0.01 shows one kopeck, so
    // минус stays.
    QTest::newRow("-0.01") << none << -0.01 << QStringLiteral("минус ноль рублей, 01 копейка");
    QTest::newRow("-1234567.89") << none << -1234567.89
                                 << QStringLiteral("минус один миллион двести тридцать четыре тысячи пятьсот "
                                                   "шестьдесят семь рублей, 89 копеек");
    // Negative values round by magnitude like positive ones: 1.999 carries to two, and the sign is
    // kept.
    QTest::newRow("-1.999 carries") << none << -1.999 << QStringLiteral("минус два рубля, 00 копеек");
    // What spells as zero has no sign to tell.
    QTest::newRow("-0.001 is zero") << none << -0.001 << QStringLiteral("ноль рублей, 00 копеек");
    QTest::newRow("-0") << none << -0.0 << QStringLiteral("ноль рублей, 00 копеек");
    // With Cop empty the fraction is cut, not rounded: -0.5 becomes 0, so no sign is shown and no
    // kopeck part is written.
    QTest::newRow("-0.5 without kopecks is zero")
        << QStringList{QStringLiteral("Cop=")} << -0.5 << QStringLiteral("ноль рублей");
    // -1.5 with kopecks off cuts to one rouble, which is not zero, so минус stays.
    QTest::newRow("-1.5 without kopecks") << QStringList{QStringLiteral("Cop=")} << -1.5
                                          << QStringLiteral("минус один рубль");
    // A language file may give its own word.
    QTest::newRow("Minus from the file") << QStringList{QStringLiteral("Minus= минус ;x")} << -2.0
                                         << QStringLiteral("минус два рубля, 00 копеек");
    // The whole first item is used, inner space included, in place of минус.
    QTest::newRow("other Minus word") << QStringList{QStringLiteral("Minus=отрицательная сумма")} << -2.0
                                      << QStringLiteral("отрицательная сумма два рубля, 00 копеек");
    // A Minus entry that is blank after trimming falls back to минус.
    QTest::newRow("blank Minus means минус") << QStringList{QStringLiteral("Minus= ")} << -2.0
                                             << QStringLiteral("минус два рубля, 00 копеек");
}

void TestTInWord::negativeValueSaysMinus()
{
    QFETCH(QStringList, changes);
    QFETCH(double, value);
    QFETCH(QString, text);
    LanguageFiles files;
    TInWord speller;
    CaptionHolder label;
    speller.setTarget(&label);
    if (!changes.isEmpty())
        speller.LoadFromFile(files.write(QStringLiteral("minus.lng"), LanguageFiles::builtInWith(changes)));
    speller.setValue(value);
    // Value() returns the number as set, so a negative amount stays negative there.
    QCOMPARE(speller.Value(), value);
    // −0 is kept as plain zero.
    QCOMPARE(std::signbit(speller.Value()), value < 0);
    QCOMPARE(speller.Text(), text);
    QCOMPARE(label.text(), text);
}

// A NaN is refused with SpellingError before anything changes: the value 7 and its text set just
// before stay as they were.
void TestTInWord::notANumberIsRefused()
{
    TInWord speller;
    speller.setMale(true);
    speller.setValue(7);
    QVERIFY_THROWS_EXCEPTION(SpellingError, speller.setValue(std::nan("")));
    QCOMPARE(speller.Value(), 7.0);
    QCOMPARE(speller.Text(), QStringLiteral("семь рублей, 00 копеек"));
    // GetInWord refuses NaN in the same way and also leaves Value() untouched, although it
    // normally stores its argument.
    QVERIFY_THROWS_EXCEPTION(SpellingError, speller.GetInWord(std::nan("")));
    QCOMPARE(speller.Value(), 7.0);
}

// An empty first Cop item turns kopecks off. It then writes neither the comma nor the kopeck part,
// even when later items are given or the first is only blanks and a tab.
void TestTInWord::emptyCopSwitchesKopecksOff_data()
{
    QTest::addColumn<QString>("cop");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("Cop= 100.50") << QStringLiteral("Cop=") << 100.50 << QStringLiteral("сто рублей");
    QTest::newRow("Cop=;копейки;копеек 100.50")
        << QStringLiteral("Cop=;копейки;копеек") << 100.50 << QStringLiteral("сто рублей");
    QTest::newRow("Cop=<blanks and tab>;x;y 21.21")
        << QStringLiteral("Cop=  \t ;x;y") << 21.21 << QStringLiteral("двадцать один рубль");
    // An empty cop column means no Cop line at all, which also turns kopecks off.
    QTest::newRow("no Cop line 0") << QString() << 0.0 << QStringLiteral("ноль рублей");
    // With the kopecks off, no rounding happens either: the fraction is cut.
    QTest::newRow("Cop= 1.999") << QStringLiteral("Cop=") << 1.999 << QStringLiteral("один рубль");
}

void TestTInWord::emptyCopSwitchesKopecksOff()
{
    QFETCH(QString, cop);
    QFETCH(double, value);
    QFETCH(QString, text);
    LanguageFiles files;
    // The built-in list is forced masculine, and every Cop line is taken out, so the row's own
    // line, if any, is the only one.
    QStringList lines = LanguageFiles::builtInWith({QStringLiteral("CurrencyMale=1")});
    // startsWith is case-sensitive here, so only lines that begin exactly with Cop= are removed.
    lines.removeIf([](const QString &line) { return line.startsWith(QLatin1String("Cop=")); });
    if (!cop.isEmpty())
        lines.append(cop);
    TInWord speller;
    speller.LoadFromFile(files.write(QStringLiteral("nocop.lng"), lines));
    speller.setValue(value);
    QCOMPARE(speller.Text(), text);
}

// The comma goes right after the currency word, followed by one space before the kopecks. An empty
// comma leaves just that space.
void TestTInWord::comma_data()
{
    QTest::addColumn<QString>("comma");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("text");
    QTest::newRow("и") << QStringLiteral("и") << QStringLiteral("и")
                       << QStringLiteral("сто рублейи 50 копеек");
    // Blanks around the comma are trimmed before it is stored, so "  и " stores и.
    QTest::newRow("<blank>и<blank>") << QStringLiteral("  и ") << QStringLiteral("и")
                                     << QStringLiteral("сто рублейи 50 копеек");
    QTest::newRow("empty") << QString() << QString() << QStringLiteral("сто рублей 50 копеек");
    // A no-break space at the start is not trimmed and stays in the stored comma and in the text.
    QTest::newRow("em dash") << QStringLiteral("\u00a0—") << QStringLiteral("\u00a0—")
                             << QStringLiteral("сто рублей\u00a0— 50 копеек");
    // An 8-bit text: what the code page lacks reads as '?'.
    QTest::newRow("emoji") << QStringLiteral("\U0001F600;") << QStringLiteral("?;")
                           << QStringLiteral("сто рублей?; 50 копеек");
    // A comma longer than 255 characters is cut to 255 both in Comma() and in the text: 300 x's
    // store 255.
    QTest::newRow("300 characters") << QString(300, QLatin1Char('x')) << QString(255, QLatin1Char('x'))
                                    << QStringLiteral("сто рублей") + QString(255, QLatin1Char('x'))
                                           + QStringLiteral(" 50 копеек");
}

void TestTInWord::comma()
{
    QFETCH(QString, comma);
    QFETCH(QString, stored);
    QFETCH(QString, text);
    TInWord speller;
    speller.setMale(true);
    // The value is set first, so the following setComma must respell by itself, with no target,
    // for Text() to show the new comma.
    speller.setValue(100.5);
    speller.setComma(comma);
    QCOMPARE(speller.Comma(), stored);
    QCOMPARE(speller.Text(), text);
}

void TestTInWord::separator()
{
    LanguageFiles files;
    // Every ';' in the dollars lines becomes '|', so the file only splits correctly once the
    // separator is '|' too.
    QStringList lines = LanguageFiles::dollars();
    for (QString &line : lines)
        line.replace(QLatin1Char(';'), QLatin1Char('|'));

    TInWord speller;
    speller.setMale(true);
    speller.setValue(22.03);
    const QString rubles = speller.Text();
    QCOMPARE(rubles, QStringLiteral("двадцать два рубля, 03 копейки"));

    // With '|' the built-in lines hold one item each: nothing but whole
    // values can be found, and the text says so at once.
    speller.setSeparator(QLatin1Char('|'));
    QCOMPARE(speller.Separator(), QLatin1Char('|'));
    // The built-in text changes as soon as the separator changes, without setting a new value.
    QVERIFY(speller.Text() != rubles);

    speller.LoadFromFile(files.write(QStringLiteral("bars.lng"), lines));
    // Loading respells at once with the current separator and the new list, so the '|' lines give
    // dollars and cents with the file's comma.
    QCOMPARE(speller.Text(), QStringLiteral("двадцать два доллараи 03 цента"));

    speller.setSeparator(QLatin1Char(';'));
    // Switching back to ';' leaves each '|' line as a single item, and the text changes again.
    QVERIFY(speller.Text() != QStringLiteral("двадцать два доллараи 03 цента"));
}

// setMale writes the gender into the word list itself, as CurrencyMale=1 or CurrencyMale=0.
void TestTInWord::maleWritesCurrencyMale()
{
    TInWord speller;
    speller.setMale(true);
    QCOMPARE(speller.InWordList().size(), 14);
    QCOMPARE(speller.InWordList().at(8), QStringLiteral("CurrencyMale=1"));
    speller.setMale(false);
    QCOMPARE(speller.InWordList().at(8), QStringLiteral("CurrencyMale=0"));

    // A list without the entry gets it at the end; the key is found
    // case-blind and written as CurrencyMale.
    LanguageFiles files;
    QStringList lines = builtInWordList();
    // Index 8 is CurrencyMale in the built-in list, so the file written next has no gender entry
    // and loads as not male.
    lines.removeAt(8);
    speller.LoadFromFile(files.write(QStringLiteral("nomale.lng"), lines));
    QVERIFY(!speller.Male());
    speller.setMale(true);
    // setMale appends the missing entry, which brings the 13 remaining lines back to 14.
    QCOMPARE(speller.InWordList().size(), 14);
    QCOMPARE(speller.InWordList().last(), QStringLiteral("CurrencyMale=1"));

    // The lowercase key with a non-numeric value loads as not male, which shows the key was found
    // regardless of case.
    lines.insert(3, QStringLiteral("currencymale=нет"));
    speller.LoadFromFile(files.write(QStringLiteral("lower.lng"), lines));
    QVERIFY(!speller.Male());
    speller.setMale(true);
    // The existing line is rewritten in place under the key CurrencyMale, with nothing appended:
    // the list stays at 14.
    QCOMPARE(speller.InWordList().at(3), QStringLiteral("CurrencyMale=1"));
    QCOMPARE(speller.InWordList().size(), 14);
}

void TestTInWord::recalculation_data()
{
    // Each row: what is done to a speller spelling 5 (masculine, comma ",")
    // whose target's caption was overwritten afterwards; whether the
    // caption is spelled again.
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("spelled");

    const auto row = [](const char *change, bool spelled) {
        QTest::newRow(change) << QString::fromLatin1(change) << spelled;
    };
    row("Value same", false);
    row("Value negative", true);
    row("Value minus zero after zero", false);
    row("Value other", true);
    row("Male same", false);
    row("Male other", true);
    row("Comma same", false);
    row("Comma same after trimming", false);
    row("Comma other", true);
    row("Separator same", false);
    row("Separator other", true);
    row("Target same", true);
    row("SetDefList", false);
    row("GetInWord same", false);
    row("GetInWord negative", true);
    row("GetInWord other", true);
    row("LoadFromFile", true);
    row("LoadFromFile failing", false);
    row("FileName same", false);
}

void TestTInWord::recalculation()
{
    QFETCH(QString, change);
    QFETCH(bool, spelled);

    LanguageFiles files;
    // The good file is the built-in list forced masculine, so loading it again spells the same
    // words. The bad file has only a One line and is refused.
    const QString good = files.write(QStringLiteral("good.lng"),
                                     LanguageFiles::builtInWith({QStringLiteral("CurrencyMale=1")}));
    const QString bad = files.write(QStringLiteral("bad.lng"), {QStringLiteral("One=a;b")});

    TInWord speller;
    CaptionHolder target;
    // With a target attached, every respell shows up in the caption, which is what each row
    // checks.
    speller.setTarget(&target);
    speller.setMale(true);
    speller.setFileName(good);
    speller.setValue(5);
    QCOMPARE(target.text(), QStringLiteral("пять рублей, 00 копеек"));
    // The caption is overwritten so that any later spelling is visible as a change from sentinel.
    target.setText(QStringLiteral("sentinel"));

    if (change == QLatin1String("Value same"))
        speller.setValue(5);
    else if (change == QLatin1String("Value negative")) {
        speller.setValue(-5);
        QCOMPARE(speller.Text(), QStringLiteral("минус пять рублей, 00 копеек"));
    } else if (change == QLatin1String("Value minus zero after zero")) {
        // Going to 0 respells since 0 differs from 5; the sentinel is then reset so that only the
        // -0.0 step is measured, and it counts as the same value.
        speller.setValue(0);
        target.setText(QStringLiteral("sentinel"));
        speller.setValue(-0.0);
    }
    else if (change == QLatin1String("Value other"))
        speller.setValue(6);
    else if (change == QLatin1String("Male same"))
        speller.setMale(true);
    else if (change == QLatin1String("Male other"))
        speller.setMale(false);
    else if (change == QLatin1String("Comma same"))
        speller.setComma(QStringLiteral(","));
    else if (change == QLatin1String("Comma same after trimming"))
        speller.setComma(QStringLiteral(" ,\t"));
    else if (change == QLatin1String("Comma other"))
        speller.setComma(QStringLiteral(";"));
    else if (change == QLatin1String("Separator same"))
        speller.setSeparator(QLatin1Char(';'));
    else if (change == QLatin1String("Separator other"))
        speller.setSeparator(QLatin1Char('|'));
    else if (change == QLatin1String("Target same"))
        speller.setTarget(&target);
    else if (change == QLatin1String("SetDefList"))
        speller.SetDefList();
    else if (change == QLatin1String("GetInWord same"))
        QCOMPARE(speller.GetInWord(5), QStringLiteral("пять рублей, 00 копеек"));
    else if (change == QLatin1String("GetInWord negative"))
        QCOMPARE(speller.GetInWord(-5), QStringLiteral("минус пять рублей, 00 копеек"));
    else if (change == QLatin1String("GetInWord other"))
        QCOMPARE(speller.GetInWord(7), QStringLiteral("семь рублей, 00 копеек"));
    else if (change == QLatin1String("LoadFromFile"))
        speller.LoadFromFile(good);
    else if (change == QLatin1String("LoadFromFile failing"))
        QVERIFY_THROWS_EXCEPTION(SpellingError, speller.LoadFromFile(bad));
    else if (change == QLatin1String("FileName same"))
        speller.setFileName(good.toUpper());
    else
        QFAIL("unknown change");

    // The caption differs from the sentinel exactly when the change respelled. When it did, the
    // caption and Text() must agree.
    QCOMPARE(target.text() != QStringLiteral("sentinel"), spelled);
    if (spelled)
        QCOMPARE(target.text(), speller.Text());
}

// SetDefList swaps the word list back to the built-in one but does not respell, and setting the
// same value again does not either.
void TestTInWord::sameValueAfterSetDefListKeepsText()
{
    LanguageFiles files;
    TInWord speller;
    speller.LoadFromFile(files.write(QStringLiteral("dollars.lng"), LanguageFiles::dollars()));
    speller.setValue(5);
    QCOMPARE(speller.Text(), QStringLiteral("пять долларови 00 центов"));
    speller.SetDefList();
    QCOMPARE(speller.InWordList(), builtInWordList());
    speller.setValue(5);
    // The dollars text survives SetDefList and the same value; only a different value rebuilds it
    // from the built-in words.
    QCOMPARE(speller.Text(), QStringLiteral("пять долларови 00 центов"));
    speller.setValue(6);
    // The comma и, set by the dollars file, stays after SetDefList, so the rouble text uses it.
    QCOMPARE(speller.Text(), QStringLiteral("шесть рублейи 00 копеек"));
}

void TestTInWord::getInWord()
{
    TInWord speller;
    speller.setMale(true);
    // GetInWord returns the spelling and also stores the argument as the new Value(), negative
    // numbers included.
    QCOMPARE(speller.GetInWord(21), QStringLiteral("двадцать один рубль, 00 копеек"));
    QCOMPARE(speller.Value(), 21.0);
    QCOMPARE(speller.GetInWord(-3), QStringLiteral("минус три рубля, 00 копеек"));
    QCOMPARE(speller.Value(), -3.0);
}

void TestTInWord::targetLabel()
{
    TInWord speller;
    CaptionHolder label;
    label.setText(QStringLiteral("old"));
    speller.setTarget(&label);
    QCOMPARE(speller.Target(), &label);
    // Setting the target spells, even the starting value.
    QCOMPARE(speller.Text(), QStringLiteral("ноль рублей, 00 копеек"));
    QCOMPARE(label.text(), QStringLiteral("ноль рублей, 00 копеек"));
    speller.setValue(2);
    QCOMPARE(label.text(), QStringLiteral("два рубля, 00 копеек"));

    // A null target detaches the label: later values update Text() only, and the label keeps its
    // last caption.
    speller.setTarget(nullptr);
    speller.setValue(3);
    QCOMPARE(label.text(), QStringLiteral("два рубля, 00 копеек"));
    QCOMPARE(speller.Text(), QStringLiteral("три рубля, 00 копеек"));
}

void TestTInWord::targetAnyObjectWithCaption()
{
    TInWord speller;
    CaptionHolder holder;
    speller.setMale(true);
    speller.setValue(1);
    speller.setTarget(&holder);
    QCOMPARE(holder.text(), QStringLiteral("один рубль, 00 копеек"));
    // The value was set before any target, so the single write comes from setTarget itself.
    QCOMPARE(holder.writes, 1);
    speller.setValue(2);
    QCOMPARE(holder.text(), QStringLiteral("два рубля, 00 копеек"));
    // Each respell writes the caption once, so writes goes up by exactly one per change.
    QCOMPARE(holder.writes, 2);
}

void TestTInWord::destroyedTargetIsForgotten()
{
    TInWord speller;
    auto label = std::make_unique<CaptionHolder>();
    speller.setTarget(label.get());
    // The target is destroyed while still attached; Target() must then read null, and later
    // spelling must not touch it.
    label.reset();
    QCOMPARE(speller.Target(), nullptr);
    speller.setValue(4);
    QCOMPARE(speller.Text(), QStringLiteral("четыре рубля, 00 копеек"));
}

void TestTInWord::currencyName()
{
    TInWord speller;
    // CurrencyName is item 1 of Currency with the trailing space GetWordItem adds.
    QCOMPARE(speller.CurrencyName(), QStringLiteral("рубль "));
    LanguageFiles files;
    speller.LoadFromFile(files.write(QStringLiteral("dollars.lng"), LanguageFiles::dollars()));
    QCOMPARE(speller.CurrencyName(), QStringLiteral("доллар "));
    // A list holding only the One line has no Currency entry, so the name is empty.
    speller.LoadFromFile(files.write(QStringLiteral("one.lng"), {builtInWordList().first()}));
    QCOMPARE(speller.CurrencyName(), QString());
}

// GetWordItem takes a 1-based index and returns the item followed by one space, or an empty string
// when the key or the item is missing.
void TestTInWord::wordItem_data()
{
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("item");

    const QString longItem(300, QLatin1Char('x'));
    const auto row = [](const char *name, const QStringList &extra, const QString &key, int index,
                        const QString &item) { QTest::newRow(name) << extra << key << index << item; };
    const QStringList none;
    row("first item", none, QStringLiteral("One"), 1, QStringLiteral("один "));
    row("second item", none, QStringLiteral("One"), 2, QStringLiteral("два "));
    // The last valid index for One is 12; 13, 0 and -1 all give an empty string.
    row("last item", none, QStringLiteral("One"), 12, QStringLiteral("ноль "));
    row("beyond the last", none, QStringLiteral("One"), 13, QString());
    row("index 0", none, QStringLiteral("One"), 0, QString());
    row("index -1", none, QStringLiteral("One"), -1, QString());
    row("missing key", none, QStringLiteral("Quadr"), 1, QString());
    row("key case-blind", none, QStringLiteral("oNE"), 3, QStringLiteral("три "));
    // The leading blank stays part of the key, so " Pad" does not match Pad.
    row("key is not trimmed", {QStringLiteral(" Pad=a")}, QStringLiteral("Pad"), 1, QString());
    row("single item", {QStringLiteral("Solo=alone")}, QStringLiteral("Solo"), 1, QStringLiteral("alone "));
    // An empty value gives no item, while an empty item between separators gives just the added
    // space.
    row("empty value", {QStringLiteral("Void=")}, QStringLiteral("Void"), 1, QString());
    row("empty item", {QStringLiteral("Gap=a;;c")}, QStringLiteral("Gap"), 2, QStringLiteral(" "));
    row("item after empty", {QStringLiteral("Gap=a;;c")}, QStringLiteral("Gap"), 3, QStringLiteral("c "));
    // Blanks and control characters are trimmed from both ends of an item, but the space inside "b
    // c" stays.
    row("blanks and controls trimmed", {QStringLiteral("Trim=a;\t  b c \x01;d")}, QStringLiteral("Trim"), 2,
        QStringLiteral("b c "));
    // No-break spaces are not trimmed.
    row("no-break space kept", {QStringLiteral("Nb=\u00a0b\u00a0")}, QStringLiteral("Nb"), 1,
        QStringLiteral("\u00a0b\u00a0 "));
    // Only the first '=' ends the key; later ones belong to the value.
    row("value after first =", {QStringLiteral("Eq=a=b;c")}, QStringLiteral("Eq"), 1, QStringLiteral("a=b "));
    // Keys match regardless of case, and the first line with the key is used even when a later one
    // differs.
    row("first line of a key wins", {QStringLiteral("Dup=first"), QStringLiteral("dup=second")},
        QStringLiteral("DUP"), 1, QStringLiteral("first "));
    row("line without = ignored", {QStringLiteral("Bare"), QStringLiteral("Bare=x")}, QStringLiteral("Bare"), 1,
        QStringLiteral("x "));
    row("long first item whole", {QStringLiteral("Long=") + longItem + QStringLiteral(";b")},
        QStringLiteral("Long"), 1, longItem + QLatin1Char(' '));
    // Items after the first are read from a window of 255 characters: the second item of 300 x's
    // is cut to 255.
    row("long later item cut at 255", {QStringLiteral("Long=a;") + longItem + QStringLiteral(";b")},
        QStringLiteral("Long"), 2, QString(255, QLatin1Char('x')) + QLatin1Char(' '));
    row("item beyond the 255 window lost", {QStringLiteral("Long=a;") + longItem + QStringLiteral(";b")},
        QStringLiteral("Long"), 3, QString());
    // 253 x's, a ';' and b fill exactly the 255 characters after "a;", so b is still found as item
    // 3.
    row("item right at the 255 window",
        {QStringLiteral("Edge=a;") + QString(253, QLatin1Char('x')) + QStringLiteral(";b")},
        QStringLiteral("Edge"), 3, QStringLiteral("b "));
}

void TestTInWord::wordItem()
{
    QFETCH(QStringList, extra);
    QFETCH(QString, key);
    QFETCH(int, index);
    QFETCH(QString, item);
    TInWord speller;
    if (!extra.isEmpty()) {
        LanguageFiles files;
        // The extra lines come after the whole built-in list, so a key already in the built-in
        // list would keep its built-in line.
        speller.LoadFromFile(files.write(QStringLiteral("items.lng"), builtInWordList() + extra));
    }
    QCOMPARE(speller.GetWordItem(key, index), item);
}

QTEST_MAIN(TestTInWord)
#include "tst_tinword.moc"
