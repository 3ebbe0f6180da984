// The amount as a contract gets it, and the Ruble.lng installed beside the
// program.
#include "spelling/builtin_word_list.h"
#include "spelling/document_amount.h"
#include "spelling/spelling_error.h"
#include "spelling/tinword.h"
#include "spelling_test_files.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <cmath>
#include <limits>

// Checks the document form of an amount (DocumentAmountText), the full form (FullAmountText) and
// the installed Ruble.lng. The document form of a whole amount is only the number words; any other
// amount keeps the whole spelled text. Each test uses its own speller.
class TestDocumentAmount : public QObject
{
    Q_OBJECT

private slots:
    void installedRubleLng();
    void sourceRubleLngIsInstalled();
    void programLanguageFileIsBesideTheExecutable();
    void amountRule_data();
    void amountRule();
    void builtInListSpellsAsTheFile_data();
    void builtInListSpellsAsTheFile();
    void fullAmount_data();
    void fullAmount();
    void otherCurrencyIsNotCut();
    void zeroWordEmptyCutsToNothing();
    void failedSpellingSpellsZero();
    void fieldValues_data();
    void fieldValues();
    void targetGetsTheFullText();
    void missingLanguageFileRaises();

private:
    // Every test that reads the installed file builds this same path from the SEPRANA_PROGRAM_DIR
    // macro.
    static QString installedFile() { return QDir(QStringLiteral(SEPRANA_PROGRAM_DIR)).filePath(QStringLiteral("Ruble.lng")); }
};

void TestDocumentAmount::installedRubleLng()
{
    TInWord speller;
    speller.LoadFromFile(installedFile());
    // The roubles are masculine; the words are those of the built-in list.
    QVERIFY(speller.Male());
    QCOMPARE(speller.Comma(), QStringLiteral(","));
    QStringList expected = builtInWordList();
    QStringList words = speller.InWordList();
    QCOMPARE(words.size(), expected.size());
    for (qsizetype i = 0; i < words.size(); ++i) {
        // The CurrencyMale line is left out of the comparison. Only the words have to match the
        // built-in list; the Male() check above already shows that the file's gender line reads as
        // masculine.
        if (expected[i].startsWith(QLatin1String("CurrencyMale=")))
            continue;
        QCOMPARE(words[i], expected[i]);
    }
    // A new speller's value is zero. Text() spells zero roubles, then the file's comma, then the
    // kopecks as two digits.
    QCOMPARE(speller.Text(), QStringLiteral("ноль рублей, 00 копеек"));
    // 2562789.21 splits into 2 562 789 roubles and 21 kopecks; 21 takes the singular копейка.
    speller.setValue(2562789.21);
    QCOMPARE(speller.Text(), QStringLiteral("два миллиона пятьсот шестьдесят две тысячи семьсот восемьдесят "
                                            "девять рублей, 21 копейка"));
}

void TestDocumentAmount::sourceRubleLngIsInstalled()
{
    // Compares byte for byte, so an installed copy that was re-encoded or edited fails here.
    QFile source(QStringLiteral(SEPRANA_SOURCE_DIR "/resources/program/Ruble.lng"));
    QFile installed(installedFile());
    QVERIFY(source.open(QIODevice::ReadOnly));
    QVERIFY(installed.open(QIODevice::ReadOnly));
    QCOMPARE(installed.readAll(), source.readAll());
}

void TestDocumentAmount::programLanguageFileIsBesideTheExecutable()
{
    // The tests are built into the program's folder too.
    QCOMPARE(QFileInfo(ProgramLanguageFile()).canonicalFilePath(), QFileInfo(installedFile()).canonicalFilePath());
    // canonicalFilePath is empty for a file that does not exist, so two missing files would
    // compare equal above. This existence check is what proves the file is really there.
    QVERIFY(QFileInfo::exists(ProgramLanguageFile()));
}

void TestDocumentAmount::amountRule_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("text");
    const auto row = [](const char *name, double amount, const QString &text) {
        QTest::newRow(name) << amount << text;
    };
    // A whole amount loses the currency and kopeck words. For 100 the result is only "сто", where
    // the speller's full text would be "сто рублей, 00 копеек".
    row("0", 0, QStringLiteral("ноль"));
    row("1", 1, QStringLiteral("один"));
    row("2", 2, QStringLiteral("два"));
    row("21", 21, QStringLiteral("двадцать один"));
    row("100", 100, QStringLiteral("сто"));
    row("1500", 1500, QStringLiteral("одна тысяча пятьсот"));
    row("2000000", 2000000, QStringLiteral("два миллиона"));
    // A negative amount keeps its sign, whole or not.
    row("-100", -100, QStringLiteral("минус сто"));
    row("-4000", -4000, QStringLiteral("минус четыре тысячи"));
    row("-21", -21, QStringLiteral("минус двадцать один"));
    row("-100.50", -100.50, QStringLiteral("минус сто рублей, 50 копеек"));
    row("-0.01", -0.01, QStringLiteral("минус ноль рублей, 01 копейка"));
    // Negative zero counts as plain zero and gets no "минус".
    row("-0", -0.0, QStringLiteral("ноль"));
    row("100.50", 100.50, QStringLiteral("сто рублей, 50 копеек"));
    row("0.01", 0.01, QStringLiteral("ноль рублей, 01 копейка"));
    row("1234567.89", 1234567.89,
        QStringLiteral("один миллион двести тридцать четыре тысячи пятьсот шестьдесят семь рублей, 89 копеек"));
    // Not whole, though it spells without kopecks: nothing is cut.
    row("1.999", 1.999, QStringLiteral("два рубля, 00 копеек"));
    row("999999999999.99", 999999999999.99,
        QStringLiteral("девятьсот девяносто девять миллиардов девятьсот девяносто девять миллионов "
                       "девятьсот девяносто девять тысяч девятьсот девяносто девять рублей, 99 копеек"));
    row("999999999999", 999999999999.0,
        QStringLiteral("девятьсот девяносто девять миллиардов девятьсот девяносто девять миллионов "
                       "девятьсот девяносто девять тысяч девятьсот девяносто девять"));
    // 1e12 is beyond the largest amount shown above (999 999 999 999.99) and spells as asterisks.
    // Infinity gives the same asterisks.
    row("one trillion", 1e12, QStringLiteral("******************"));
    row("infinity", std::numeric_limits<double>::infinity(), QStringLiteral("******************"));
    // NaN gives zero, not asterisks; failedSpellingSpellsZero shows that the speller's value is
    // also reset.
    row("not a number", std::nan(""), QStringLiteral("ноль"));
}

void TestDocumentAmount::amountRule()
{
    QFETCH(double, amount);
    QFETCH(QString, text);
    // A fresh speller for each row, so no value from an earlier row carries over.
    TInWord speller;
    speller.LoadFromFile(installedFile());
    QCOMPARE(DocumentAmountText(speller, amount), text);
}

void TestDocumentAmount::builtInListSpellsAsTheFile_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("text");
    QTest::newRow("1") << 1.0 << QStringLiteral("один");
    QTest::newRow("2") << 2.0 << QStringLiteral("два");
    QTest::newRow("21") << 21.0 << QStringLiteral("двадцать один");
    QTest::newRow("22") << 22.0 << QStringLiteral("двадцать два");
    QTest::newRow("1001") << 1001.0 << QStringLiteral("одна тысяча один");
    QTest::newRow("2002") << 2002.0 << QStringLiteral("две тысячи два");
    QTest::newRow("1 000 001") << 1000001.0 << QStringLiteral("один миллион один");
    QTest::newRow("0.01") << 0.01 << QStringLiteral("ноль рублей, 01 копейка");
    QTest::newRow("0.02") << 0.02 << QStringLiteral("ноль рублей, 02 копейки");
    QTest::newRow("0.21") << 0.21 << QStringLiteral("ноль рублей, 21 копейка");
}

void TestDocumentAmount::builtInListSpellsAsTheFile()
{
    // A speller that never loaded Ruble.lng spells a document's amount as
    // one that did.
    QFETCH(double, amount);
    // A default-constructed speller works from its built-in list.
    TInWord builtIn;
    QTEST(DocumentAmountText(builtIn, amount), "text");
    TInWord fromFile;
    fromFile.LoadFromFile(installedFile());
    QTEST(DocumentAmountText(fromFile, amount), "text");
}

void TestDocumentAmount::fullAmount_data()
{
    // Amounts here are whole kopecks in a qint64, so 4850050 is 48 500 roubles and 50 kopecks.
    // FullAmountText keeps the currency words even for whole amounts, starts with a capital letter
    // and puts no comma before the kopecks.
    QTest::addColumn<qint64>("kopecks");
    QTest::addColumn<QString>("text");
    QTest::newRow("48 500,50") << qint64(4850050) << QStringLiteral("Сорок восемь тысяч пятьсот рублей 50 копеек");
    QTest::newRow("21,00") << qint64(2100) << QStringLiteral("Двадцать один рубль 00 копеек");
    QTest::newRow("0") << qint64(0) << QStringLiteral("Ноль рублей 00 копеек");
    QTest::newRow("-4 000,00") << qint64(-400000) << QStringLiteral("Минус четыре тысячи рублей 00 копеек");
    QTest::newRow("-0,01") << qint64(-1) << QStringLiteral("Минус ноль рублей 01 копейка");
    QTest::newRow("-1 001,21") << qint64(-100121) << QStringLiteral("Минус одна тысяча один рубль 21 копейка");
}

void TestDocumentAmount::fullAmount()
{
    QFETCH(qint64, kopecks);
    // Runs once on the built-in list and once on the installed file; both must give the same text.
    for (const bool fromFile : {false, true}) {
        TInWord speller;
        if (fromFile)
            speller.LoadFromFile(installedFile());
        QTEST(FullAmountText(speller, kopecks), "text");
        // The text has no comma, yet the speller's comma is still "," afterwards, so
        // FullAmountText leaves that setting as it found it.
        QCOMPARE(speller.Comma(), QStringLiteral(","));
    }
}

void TestDocumentAmount::otherCurrencyIsNotCut()
{
    LanguageFiles files;
    TInWord speller;
    speller.LoadFromFile(files.write(QStringLiteral("dollars.lng"), LanguageFiles::dollars()));
    // With the dollar list, a whole 100 keeps its currency and cent words. The comma word "и"
    // comes straight after the currency word with no space between them, as the expected text
    // shows.
    QCOMPARE(DocumentAmountText(speller, 100), QStringLiteral("сто долларови 00 центов"));
}

void TestDocumentAmount::zeroWordEmptyCutsToNothing()
{
    // The text then starts with the currency word: everything goes.
    LanguageFiles files;
    TInWord speller;
    speller.LoadFromFile(files.write(QStringLiteral("nozero.lng"),
                                     LanguageFiles::builtInWith({QStringLiteral(
                                         "One=один;два;три;четыре;пять;шесть;семь;восемь;девять;одна;две;")})));
    QCOMPARE(speller.Text(), QStringLiteral("рублей, 00 копеек"));
    // A whole zero then gives an empty QString, not "ноль".
    QCOMPARE(DocumentAmountText(speller, 0), QString());
}

void TestDocumentAmount::failedSpellingSpellsZero()
{
    TInWord speller;
    speller.LoadFromFile(installedFile());
    // The first call shows the speller works normally before it is given NaN.
    QCOMPARE(DocumentAmountText(speller, 7), QStringLiteral("семь"));
    QCOMPARE(DocumentAmountText(speller, std::nan("")), QStringLiteral("ноль"));
    // After NaN the speller itself holds 0 and spells zero, so the failed spelling resets it
    // instead of leaving 7 in place.
    QCOMPARE(speller.Value(), 0.0);
    QCOMPARE(speller.Text(), QStringLiteral("ноль рублей, 00 копеек"));
}

void TestDocumentAmount::fieldValues_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    // A null QVariant, non-numeric text and empty text all spell as zero.
    QTest::newRow("null") << QVariant() << QStringLiteral("ноль");
    QTest::newRow("double 150") << QVariant(150.0) << QStringLiteral("сто пятьдесят");
    QTest::newRow("double 150.25") << QVariant(150.25) << QStringLiteral("сто пятьдесят рублей, 25 копеек");
    QTest::newRow("integer 3") << QVariant(3) << QStringLiteral("три");
    // Text is read with '.' as the decimal point, so "100.5" gives 100 roubles and 50 kopecks.
    QTest::newRow("text 100.5") << QVariant(QStringLiteral("100.5")) << QStringLiteral("сто рублей, 50 копеек");
    QTest::newRow("text abc") << QVariant(QStringLiteral("abc")) << QStringLiteral("ноль");
    QTest::newRow("empty text") << QVariant(QString()) << QStringLiteral("ноль");
}

void TestDocumentAmount::fieldValues()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    TInWord speller;
    speller.LoadFromFile(installedFile());
    // 42 is set first, so the rows that spell zero show that the field value replaced the old
    // amount rather than leaving it.
    speller.setValue(42);
    QCOMPARE(DocumentAmountText(speller, value), text);
}

void TestDocumentAmount::targetGetsTheFullText()
{
    TInWord speller;
    CaptionHolder textRes;
    // The target is attached before the file is loaded.
    speller.setTarget(&textRes);
    speller.LoadFromFile(installedFile());
    QCOMPARE(DocumentAmountText(speller, 300), QStringLiteral("триста"));
    // DocumentAmountText returns the shortened text, while the target's text property receives the
    // speller's full text.
    QCOMPARE(textRes.text(), QStringLiteral("триста рублей, 00 копеек"));
}

void TestDocumentAmount::missingLanguageFileRaises()
{
    // Generation loads the file itself and must stop when it cannot.
    LanguageFiles files;
    TInWord speller;
    // The path points into a fresh, empty temporary folder, so no such file exists.
    QVERIFY_THROWS_EXCEPTION(SpellingError, speller.LoadFromFile(files.path(QStringLiteral("Ruble.lng"))));
}

QTEST_MAIN(TestDocumentAmount)
#include "tst_document_amount.moc"
