// Months, dates, weekdays, blank normalisation and the document's date.
#include "spelling/builtin_word_list.h"
#include "spelling/date_in_words.h"
#include "spelling/spelling_error.h"
#include "spelling/tinword.h"
#include "spelling_test_files.h"

#include <QTest>

// Covers TInWord's month, date and weekday text, its static NormalizeSpaces, and DateInWords.
class TestSpellingDates : public QObject
{
    Q_OBJECT

private slots:
    void months_data();
    void months();
    void monthFromDateTime();
    void date_data();
    void date();
    void dateWithLanguageFile();
    void dayOfWeek_data();
    void dayOfWeek();
    void normalizeSpaces_data();
    void normalizeSpaces();
    void dateInWords_data();
    void dateInWords();
    void invalidDate();
};

void TestSpellingDates::months_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("genitive");
    QTest::addColumn<QString>("nominative");
    // Both tables are indexed by month - 1.
    const char16_t *const genitive[] = {u"Января", u"Февраля", u"Марта", u"Апреля", u"Мая", u"Июня",
                                        u"Июля", u"Августа", u"Сентября", u"Октября", u"Ноября", u"Декабря"};
    const char16_t *const nominative[] = {u"Январь", u"Февраль", u"Март", u"Апрель", u"Май", u"Июнь",
                                          u"Июль", u"Август", u"Сентябрь", u"Октябрь", u"Ноябрь", u"Декабрь"};
    for (int month = 1; month <= 12; ++month) {
        QTest::addRow("%d", month) << month << QString::fromUtf16(genitive[month - 1])
                                   << QString::fromUtf16(nominative[month - 1]);
    }
}

void TestSpellingDates::months()
{
    QFETCH(int, month);
    QFETCH(QString, genitive);
    QFETCH(QString, nominative);
    // Day 28 exists in every month, so the date is valid for all twelve months of 2023.
    const TInWord speller;
    const QDate date(2023, month, 28);
    // false gives the genitive and true the nominative, both capitalised.
    QCOMPARE(speller.GetMonth(date, false), genitive);
    QCOMPARE(speller.GetMonth(date, true), nominative);
}

void TestSpellingDates::monthFromDateTime()
{
    const TInWord speller;
    // A time just before midnight still counts as 1 January. GetDate writes the month in lower
    // case, and GetDayOfWeek ends with a blank.
    const QDateTime lateEvening(QDate(2020, 1, 1), QTime(23, 59, 59));
    QCOMPARE(speller.GetMonth(lateEvening, true), QStringLiteral("Январь"));
    QCOMPARE(speller.GetMonth(lateEvening, false), QStringLiteral("Января"));
    QCOMPARE(speller.GetDate(lateEvening), QStringLiteral("1 января 2020"));
    QCOMPARE(speller.GetDayOfWeek(lateEvening), QStringLiteral("среда "));
}

void TestSpellingDates::date_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");
    QTest::newRow("2020-03-05") << QDate(2020, 3, 5) << QStringLiteral("5 марта 2020");
    QTest::newRow("2021-12-31") << QDate(2021, 12, 31) << QStringLiteral("31 декабря 2021");
    QTest::newRow("2000-02-29") << QDate(2000, 2, 29) << QStringLiteral("29 февраля 2000");
    QTest::newRow("1899-12-30") << QDate(1899, 12, 30) << QStringLiteral("30 декабря 1899");
    // Year 5 prints as four digits, "0005".
    QTest::newRow("0005-05-09") << QDate(5, 5, 9) << QStringLiteral("9 мая 0005");
    QTest::newRow("9999-08-01") << QDate(9999, 8, 1) << QStringLiteral("1 августа 9999");
}

void TestSpellingDates::date()
{
    QFETCH(QDate, date);
    QFETCH(QString, text);
    const TInWord speller;
    QCOMPARE(speller.GetDate(date), text);
}

void TestSpellingDates::dateWithLanguageFile()
{
    LanguageFiles files;
    TInWord speller;
    // Blanks inside a month's item, a month's item missing, no months at all.
    speller.LoadFromFile(files.write(QStringLiteral("months.lng"),
                                     LanguageFiles::builtInWith({QStringLiteral(
                                         "Month1=  ЯНВАРЯ \t;Февраля  года;;Апреля")})));
    // The ';' items stand for the months in order. "  ЯНВАРЯ \t" is trimmed and lowered to
    // "января" in GetDate.
    QCOMPARE(speller.GetDate(QDate(2020, 1, 7)), QStringLiteral("7 января 2020"));
    // GetDate collapses the double blank inside the February item, while GetMonth below keeps it
    // as written.
    QCOMPARE(speller.GetDate(QDate(2020, 2, 7)), QStringLiteral("7 февраля года 2020"));
    // The empty third item leaves March without a word, so only the day and year remain.
    QCOMPARE(speller.GetDate(QDate(2020, 3, 7)), QStringLiteral("7 2020"));
    // The list stops at April, so May has no word either.
    QCOMPARE(speller.GetDate(QDate(2020, 5, 7)), QStringLiteral("7 2020"));
    QCOMPARE(speller.GetMonth(QDate(2020, 2, 7), false), QStringLiteral("Февраля  года"));
    QCOMPARE(speller.GetMonth(QDate(2020, 3, 7), false), QString());
}

void TestSpellingDates::dayOfWeek_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("day");
    QTest::newRow("2020-01-01") << QDate(2020, 1, 1) << QStringLiteral("среда ");
    QTest::newRow("2024-06-02") << QDate(2024, 6, 2) << QStringLiteral("воскресенье ");
    QTest::newRow("2024-06-03") << QDate(2024, 6, 3) << QStringLiteral("понедельник ");
    QTest::newRow("2024-06-04") << QDate(2024, 6, 4) << QStringLiteral("вторник ");
    QTest::newRow("2024-06-05") << QDate(2024, 6, 5) << QStringLiteral("среда ");
    QTest::newRow("2024-06-06") << QDate(2024, 6, 6) << QStringLiteral("четверг ");
    QTest::newRow("2024-06-07") << QDate(2024, 6, 7) << QStringLiteral("пятница ");
    QTest::newRow("2024-06-08") << QDate(2024, 6, 8) << QStringLiteral("суббота ");
    // Sunday; the existing note below covers the day before it.
    QTest::newRow("1899-12-31") << QDate(1899, 12, 31) << QStringLiteral("воскресенье ");
    // Dates before the last day of 1899 get their real weekday too.
    QTest::newRow("1899-12-30") << QDate(1899, 12, 30) << QStringLiteral("суббота ");
    QTest::newRow("1812-09-07") << QDate(1812, 9, 7) << QStringLiteral("понедельник ");
    QTest::newRow("1700-01-01") << QDate(1700, 1, 1) << QStringLiteral("пятница ");
}

void TestSpellingDates::dayOfWeek()
{
    QFETCH(QDate, date);
    QFETCH(QString, day);
    const TInWord speller;
    QCOMPARE(speller.GetDayOfWeek(date), day);
}

// Blanks and control characters at the ends are trimmed, and any run of them becomes one blank. A
// blank is removed before ! , . ; ? but kept before : and ). U+00A0 and DEL are ordinary
// characters, not gaps.
void TestSpellingDates::normalizeSpaces_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    // Keeps each row to one call.
    const auto row = [](const char *name, const QString &in, const QString &out) {
        QTest::newRow(name) << in << out;
    };
    row("empty", QString(), QString());
    row("only blanks", QStringLiteral(" \t\r\n "), QString());
    row("already normal", QStringLiteral("5 марта 2020"), QStringLiteral("5 марта 2020"));
    row("ends trimmed", QStringLiteral("  a b\t\n"), QStringLiteral("a b"));
    row("runs become one blank", QStringLiteral("a  \t\r\n b"), QStringLiteral("a b"));
    // The literal is split so that "b" is not read as part of the hex escape \x1f.
    row("control characters are gaps", QStringLiteral("a\x01\x1f" "b"), QStringLiteral("a b"));
    row("no blank before !", QStringLiteral("a !"), QStringLiteral("a!"));
    row("no blank before ,", QStringLiteral("a , b"), QStringLiteral("a, b"));
    row("no blank before .", QStringLiteral("a   ."), QStringLiteral("a."));
    row("no blank before ;", QStringLiteral("a ; b"), QStringLiteral("a; b"));
    row("no blank before ?", QStringLiteral("a\t?"), QStringLiteral("a?"));
    row("blank kept before :", QStringLiteral("a : b"), QStringLiteral("a : b"));
    row("blank kept before )", QStringLiteral("(a )"), QStringLiteral("(a )"));
    row("punctuation without gap", QStringLiteral("a,b"), QStringLiteral("a,b"));
    row("no-break space is a character", QStringLiteral("a\u00a0 b"), QStringLiteral("a\u00a0 b"));
    // The blank before DEL stays, because DEL is not a gap.
    row("DEL is a character", QStringLiteral("a \x7f"), QStringLiteral("a \x7f"));
    // The leading blank is trimmed even when the text starts with punctuation.
    row("leading punctuation", QStringLiteral(" , a"), QStringLiteral(", a"));
}

void TestSpellingDates::normalizeSpaces()
{
    QFETCH(QString, input);
    QFETCH(QString, output);
    QCOMPARE(TInWord::NormalizeSpaces(input), output);
}

// The day is padded to two digits inside «», the month is genitive and lower case, and the year
// has four digits followed by " г.". The rows use the 15th of each month of 2021, plus a few extra
// dates.
void TestSpellingDates::dateInWords_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");
    const char16_t *const months[] = {u"января", u"февраля", u"марта", u"апреля", u"мая", u"июня",
                                      u"июля", u"августа", u"сентября", u"октября", u"ноября", u"декабря"};
    for (int month = 1; month <= 12; ++month) {
        const QDate date(2021, month, 15);
        // Each row is named by its ISO date, for example "2021-01-15".
        QTest::addRow("%s", qPrintable(date.toString(Qt::ISODate)))
            << date << QStringLiteral("«15» ") + QString::fromUtf16(months[month - 1]) + QStringLiteral(" 2021 г.");
    }
    QTest::newRow("2020-03-05") << QDate(2020, 3, 5) << QStringLiteral("«05» марта 2020 г.");
    QTest::newRow("1999-12-31") << QDate(1999, 12, 31) << QStringLiteral("«31» декабря 1999 г.");
    // Year 987 prints as "0987".
    QTest::newRow("0987-01-01") << QDate(987, 1, 1) << QStringLiteral("«01» января 0987 г.");
}

void TestSpellingDates::dateInWords()
{
    QFETCH(QDate, date);
    QFETCH(QString, text);
    QCOMPARE(DateInWords(date), text);
}

void TestSpellingDates::invalidDate()
{
    // QDate() is invalid, and so is QDate(2021, 2, 29) because that day does not exist. Each call
    // given such a date must throw SpellingError.
    const TInWord speller;
    QVERIFY_THROWS_EXCEPTION(SpellingError, speller.GetMonth(QDate(), true));
    QVERIFY_THROWS_EXCEPTION(SpellingError, speller.GetDate(QDate(2021, 2, 29)));
    QVERIFY_THROWS_EXCEPTION(SpellingError, speller.GetDayOfWeek(QDateTime()));
    QVERIFY_THROWS_EXCEPTION(SpellingError, DateInWords(QDate()));
}

QTEST_MAIN(TestSpellingDates)
#include "tst_spelling_dates.moc"
