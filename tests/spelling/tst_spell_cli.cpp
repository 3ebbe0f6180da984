// seprana-cli spell and date-words, run as the built program.
#include "spelling_test_files.h"
#include "support/cli_fixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// Qt Test runs each private slot as a test function, and a slot named X_data supplies the rows
// that X then reads by column name with QFETCH.
class TestSpellCli : public QObject
{
    Q_OBJECT

private slots:
    void spell_data();
    void spell();
    void builtInListSpellsAsRubleLng();
    void spellWithLanguageFile();
    void spellBadArguments_data();
    void spellBadArguments();
    void spellMissingLanguageFile();
    void dateWords();
    void dateWordsBadDate_data();
    void dateWordsBadDate();
};

namespace {

// Outcome of one run of the built program, filled in only by runCli.
struct Run
{
    // The -1 default never reaches a test, because runCli always replaces it with the program's
    // exit code.
    int code = -1;
    // Standard output as one entry per line, without the empty entry that a trailing newline would
    // leave.
    QStringList lines;
    QString err;
};

// The built program run with a home of its own; its output a line each.
Run runCli(const QStringList &args)
{
    // The directory is deleted when runCli returns, so no run can see files left behind by an
    // earlier run.
    QTemporaryDir home;
    const CliFixture::Result result = CliFixture::run(CliFixture::builtCli(), args, home.path());
    // Splitting "a\nb\n" gives ["a", "b", ""], and the check below drops the final empty piece.
    // Empty output splits into [""] and becomes an empty list, which is what the failure tests
    // compare against.
    Run run{result.exitCode, result.out.split(QLatin1Char('\n')), result.err};
    // last() is always valid here, because QString::split always returns at least one piece.
    if (run.lines.last().isEmpty())
        run.lines.removeLast();
    return run;
}

} // namespace

// Each row holds the arguments and the expected output lines, with one line per amount in the
// order the amounts are given.
void TestSpellCli::spell_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("lines");
    // 1 and 21 take "рубль" and 0 takes "рублей". Kopecks always print as two digits, even when
    // they are zero.
    QTest::newRow("built-in list: the rouble is masculine")
        << QStringList{QStringLiteral("spell"), QStringLiteral("21"), QStringLiteral("1"), QStringLiteral("0")}
        << QStringList{QStringLiteral("двадцать один рубль, 00 копеек"), QStringLiteral("один рубль, 00 копеек"),
                       QStringLiteral("ноль рублей, 00 копеек")};
    // Only the number word follows --female ("одна"). The currency word stays "рубль", exactly as
    // the built-in list gives it.
    QTest::newRow("--female")
        << QStringList{QStringLiteral("spell"), QStringLiteral("--female"), QStringLiteral("21")}
        << QStringList{QStringLiteral("двадцать одна рубль, 00 копеек")};
    QTest::newRow("--male")
        << QStringList{QStringLiteral("spell"), QStringLiteral("--male"), QStringLiteral("1"), QStringLiteral("2"),
                       QStringLiteral("5")}
        << QStringList{QStringLiteral("один рубль, 00 копеек"), QStringLiteral("два рубля, 00 копеек"),
                       QStringLiteral("пять рублей, 00 копеек")};
    // "1,5" shows that a comma works as the decimal separator and that one digit is tenths (50
    // kopecks). "1 000 000.01" shows that blanks between digit groups are accepted.
    QTest::newRow("negative, comma decimal, grouped digits")
        << QStringList{QStringLiteral("spell"), QStringLiteral("--male"), QStringLiteral("-5"),
                       QStringLiteral("1,5"), QStringLiteral("1 000 000.01")}
        << QStringList{QStringLiteral("минус пять рублей, 00 копеек"), QStringLiteral("один рубль, 50 копеек"),
                       QStringLiteral("один миллион рублей, 01 копейка")};
    // U+2212 counts as a minus sign just like "-". "-0,01" keeps "минус" in front of "ноль", while
    // "-0" prints no "минус" at all.
    QTest::newRow("negative amounts say минус")
        << QStringList{QStringLiteral("spell"), QStringLiteral("-4000"), QStringLiteral("-0,01"),
                       QStringLiteral("\u22124 000,5"), QStringLiteral("-0")}
        << QStringList{QStringLiteral("минус четыре тысячи рублей, 00 копеек"),
                       QStringLiteral("минус ноль рублей, 01 копейка"),
                       QStringLiteral("минус четыре тысячи рублей, 50 копеек"), QStringLiteral("ноль рублей, 00 копеек")};
    // With --document, a whole amount prints only its number words, with no currency and no
    // kopecks. An amount with a fraction keeps the full form.
    QTest::newRow("--document negative")
        << QStringList{QStringLiteral("spell"), QStringLiteral("--document"), QStringLiteral("-4000"),
                       QStringLiteral("-100.50")}
        << QStringList{QStringLiteral("минус четыре тысячи"), QStringLiteral("минус сто рублей, 50 копеек")};
    // An amount this large (10^12) is printed as a row of asterisks instead of words.
    QTest::newRow("asterisks") << QStringList{QStringLiteral("spell"), QStringLiteral("1000000000000")}
                               << QStringList{QStringLiteral("******************")};
    // "0" becomes just "ноль" and "21" becomes "двадцать один", because whole amounts drop the
    // currency under --document.
    QTest::newRow("--document with the installed Ruble.lng")
        << QStringList{QStringLiteral("spell"), QStringLiteral("--document"), QStringLiteral("100"),
                       QStringLiteral("100.50"), QStringLiteral("0"), QStringLiteral("21")}
        << QStringList{QStringLiteral("сто"), QStringLiteral("сто рублей, 50 копеек"), QStringLiteral("ноль"),
                       QStringLiteral("двадцать один")};
    // 2.02 has a fraction, so the full form is kept, and --female turns "два" into "две".
    QTest::newRow("--document --female")
        << QStringList{QStringLiteral("spell"), QStringLiteral("--document"), QStringLiteral("--female"),
                       QStringLiteral("2.02")}
        << QStringList{QStringLiteral("две рубля, 02 копейки")};
    // The amount follows the "--" marker.
    QTest::newRow("-- ends the options")
        << QStringList{QStringLiteral("spell"), QStringLiteral("--male"), QStringLiteral("--"), QStringLiteral("3")}
        << QStringList{QStringLiteral("три рубля, 00 копеек")};
}

// Comparing stderr first means a failing run reports the program's own message, not just a
// mismatched list of lines.
void TestSpellCli::spell()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, lines);
    const Run run = runCli(args);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.code, 0);
    QCOMPARE(run.lines, lines);
}

// The same amounts run once with the built-in list and once with --lng pointing at Ruble.lng, and
// both runs must give the same lines. The amounts cover 1, 2, 21 and 22, the feminine "одна
// тысяча", millions, kopeck forms and a negative amount.
void TestSpellCli::builtInListSpellsAsRubleLng()
{
    const QStringList amounts = {QStringLiteral("1"),         QStringLiteral("2"),    QStringLiteral("21"),
                                 QStringLiteral("22"),        QStringLiteral("1001"), QStringLiteral("2002"),
                                 QStringLiteral("1 000 001"), QStringLiteral("0.01"), QStringLiteral("0.02"),
                                 QStringLiteral("0.21"),      QStringLiteral("-21")};
    const QStringList expected = {QStringLiteral("один рубль, 00 копеек"),
                                  QStringLiteral("два рубля, 00 копеек"),
                                  QStringLiteral("двадцать один рубль, 00 копеек"),
                                  QStringLiteral("двадцать два рубля, 00 копеек"),
                                  QStringLiteral("одна тысяча один рубль, 00 копеек"),
                                  QStringLiteral("две тысячи два рубля, 00 копеек"),
                                  QStringLiteral("один миллион один рубль, 00 копеек"),
                                  QStringLiteral("ноль рублей, 01 копейка"),
                                  QStringLiteral("ноль рублей, 02 копейки"),
                                  QStringLiteral("ноль рублей, 21 копейка"),
                                  QStringLiteral("минус двадцать один рубль, 00 копеек")};
    const QString rubleLng = QDir(QStringLiteral(SEPRANA_PROGRAM_DIR)).filePath(QStringLiteral("Ruble.lng"));
    // On the first pass the options are empty, so the built-in list is used.
    for (const QStringList &options : {QStringList(), QStringList{QStringLiteral("--lng"), rubleLng}}) {
        const Run run = runCli(QStringList{QStringLiteral("spell")} + options + amounts);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.code, 0);
        QCOMPARE(run.lines, expected);
    }
}

// The file is written in Windows-1251, so Cyrillic output that matches shows the program decodes
// that encoding. With this file the output has no comma between the main amount and the cents.
void TestSpellCli::spellWithLanguageFile()
{
    LanguageFiles files;
    const QString dollars = files.write(QStringLiteral("dollars.lng"), LanguageFiles::dollars(),
                                        LanguageFile::Encoding::Windows1251);
    Run run = runCli({QStringLiteral("spell"), QStringLiteral("--lng"), dollars, QStringLiteral("1.01")});
    QCOMPARE(run.code, 0);
    QCOMPARE(run.lines, QStringList{QStringLiteral("один доллари 01 цент")});

    // The "--lng=FILE" form works as well as "--lng FILE", and --female may come after it.
    run = runCli({QStringLiteral("spell"), QStringLiteral("--lng=") + dollars, QStringLiteral("--female"),
                  QStringLiteral("1")});
    QCOMPARE(run.lines, QStringList{QStringLiteral("одна доллари 00 центов")});

    // Unlike the built-in rouble list, this file still prints the currency and cents under
    // --document for a whole amount.
    run = runCli({QStringLiteral("spell"), QStringLiteral("--document"), QStringLiteral("--lng"), dollars,
                  QStringLiteral("7")});
    QCOMPARE(run.code, 0);
    QCOMPARE(run.lines, QStringList{QStringLiteral("семь долларови 00 центов")});
}

// Each problem text is expected right after the "spell: " prefix on stderr.
void TestSpellCli::spellBadArguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("problem");
    QTest::newRow("no amount") << QStringList{QStringLiteral("spell")} << QStringLiteral("no amount given");
    QTest::newRow("not a number") << QStringList{QStringLiteral("spell"), QStringLiteral("1"), QStringLiteral("abc")}
                                  << QStringLiteral("not an amount: abc");
    QTest::newRow("unknown option") << QStringList{QStringLiteral("spell"), QStringLiteral("--loud"), QStringLiteral("1")}
                                    << QStringLiteral("unknown option --loud");
    QTest::newRow("--lng without file") << QStringList{QStringLiteral("spell"), QStringLiteral("--lng")}
                                        << QStringLiteral("--lng needs a file name");
}

// A usage error gives exit code 2, nothing on stdout, the problem on the first line of stderr and
// the usage text after it. QVERIFY2 prints the actual stderr when the prefix does not match.
void TestSpellCli::spellBadArguments()
{
    QFETCH(QStringList, args);
    QFETCH(QString, problem);
    const Run run = runCli(args);
    QCOMPARE(run.code, 2);
    QCOMPARE(run.lines, QStringList());
    QVERIFY2(run.err.startsWith(QStringLiteral("spell: ") + problem + QLatin1Char('\n')), qPrintable(run.err));
    QVERIFY(run.err.contains(QLatin1String("usage: seprana-cli spell")));
}

// A language file that cannot be opened gives exit code 1, not the usage code 2. This holds both
// with and without --document.
void TestSpellCli::spellMissingLanguageFile()
{
    LanguageFiles files;
    // No file is written under this name here, so opening it has to fail.
    const QString missing = files.path(QStringLiteral("missing.lng"));
    for (const QStringList &args : {QStringList{QStringLiteral("spell"), QStringLiteral("--lng"), missing,
                                                QStringLiteral("1")},
                                    QStringList{QStringLiteral("spell"), QStringLiteral("--document"),
                                                QStringLiteral("--lng"), missing, QStringLiteral("1")}}) {
        const Run run = runCli(args);
        QCOMPARE(run.code, 1);
        QCOMPARE(run.lines, QStringList());
        // The message is in Russian and quotes the path, and the last line of stderr must be
        // "TInWord".
        QVERIFY2(run.err.startsWith(QStringLiteral("spell: Не удаётся открыть файл \"%1\"").arg(missing)),
                 qPrintable(run.err));
        QVERIFY(run.err.endsWith(QLatin1String("\nTInWord\n")));
    }
}

// One date gives five lines: the quoted-day form, the plain date, the genitive month, the
// nominative month, and the weekday with a trailing blank. 2020-03-05 is a Thursday.
void TestSpellCli::dateWords()
{
    const Run run = runCli({QStringLiteral("date-words"), QStringLiteral("2020-03-05")});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.code, 0);
    QCOMPARE(run.lines, (QStringList{QStringLiteral("«05» марта 2020 г."), QStringLiteral("5 марта 2020"),
                                     QStringLiteral("Марта"), QStringLiteral("Март"), QStringLiteral("четверг ")}));
}

// Every row must be rejected. The rows are: no date, a month of 13, 29 February in a year that is
// not a leap year, a dotted date instead of yyyy-mm-dd, and two dates.
void TestSpellCli::dateWordsBadDate_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no date") << QStringList{QStringLiteral("date-words")};
    QTest::newRow("month 13") << QStringList{QStringLiteral("date-words"), QStringLiteral("2020-13-01")};
    QTest::newRow("29 February 2021") << QStringList{QStringLiteral("date-words"), QStringLiteral("2021-02-29")};
    QTest::newRow("dotted date") << QStringList{QStringLiteral("date-words"), QStringLiteral("05.03.2020")};
    QTest::newRow("two dates") << QStringList{QStringLiteral("date-words"), QStringLiteral("2020-03-05"),
                                              QStringLiteral("2020-03-06")};
}

// Only the exit code, the empty stdout and the usage text are checked, not the wording of each
// problem.
void TestSpellCli::dateWordsBadDate()
{
    QFETCH(QStringList, args);
    const Run run = runCli(args);
    QCOMPARE(run.code, 2);
    QCOMPARE(run.lines, QStringList());
    QVERIFY(run.err.contains(QLatin1String("usage: seprana-cli date-words")));
}

QTEST_MAIN(TestSpellCli)
#include "tst_spell_cli.moc"
