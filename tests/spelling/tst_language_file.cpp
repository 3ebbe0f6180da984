// Language files: the three encodings, what a file sets, every failure with
// its message and the state it leaves, the file name and saving.
#include "spelling/builtin_word_list.h"
#include "spelling/language_file.h"
#include "spelling/spelling_error.h"
#include "spelling/tinword.h"
#include "spelling/windows1251.h"
#include "spelling_test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using Encoding = LanguageFile::Encoding;
// Lets Encoding serve as a QTest data column and as a QFETCH type.
Q_DECLARE_METATYPE(LanguageFile::Encoding)

class TestLanguageFile : public QObject
{
    Q_OBJECT

private slots:
    void encodings_data();
    void encodings();
    void saveKeepsTheEncodingRead_data();
    void saveKeepsTheEncodingRead();
    void builtInListSavesAsWindows1251();
    void lineBreaks_data();
    void lineBreaks();
    void loadReplacesTheWholeList();
    void currencyMaleYesWords_data();
    void currencyMaleYesWords();
    void loadDoesNotWriteTheList();
    void commaFromFile_data();
    void commaFromFile();
    void loadFailures_data();
    void loadFailures();
    void fileName();
    void fileNameMissing();
    void saveFailure();
    void windows1251Table();
    void windows1251Unrepresentable();
    void windows1251HighHalf();
    void windows1251UnknownCodec();
};

void TestLanguageFile::encodings_data()
{
    // The mark is the byte order mark each encoding writes first. Windows-1251 writes none, so its
    // mark is an empty array, which every array starts with.
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<QByteArray>("mark");
    QTest::newRow("UTF-8 with mark") << Encoding::Utf8 << QByteArray("\xEF\xBB\xBF");
    QTest::newRow("UTF-16 LE with mark") << Encoding::Utf16LE << QByteArray("\xFF\xFE");
    QTest::newRow("UTF-16 BE with mark") << Encoding::Utf16BE << QByteArray("\xFE\xFF");
    QTest::newRow("Windows-1251 without mark") << Encoding::Windows1251 << QByteArray();
}

void TestLanguageFile::encodings()
{
    QFETCH(Encoding, encoding);
    QFETCH(QByteArray, mark);
    LanguageFiles files;
    // Every changed line differs from the built-in one, so a wrong read shows up in the spelled
    // text. The changes are a feminine currency ("0"), other kopeck words, month names and "№" as
    // the comma.
    const QStringList lines = LanguageFiles::builtInWith(
        {QStringLiteral("Currency=гривна;гривны;гривен"), QStringLiteral("CurrencyMale=0"),
         QStringLiteral("Cop=копейка;копейки;копеек"),
         QStringLiteral("Month1=Января;Февраля;Марта;Апреля;Мая;Июня;Июля;Августа;Сентября;Октября;"
                        "Ноября;Декабря"),
         QStringLiteral("Comma=№")});
    const QByteArray bytes = LanguageFile::encode(lines, encoding);
    QVERIFY(bytes.startsWith(mark));
    // Windows-1251 has no mark, so this branch also makes sure no UTF-8 mark is written.
    if (encoding == Encoding::Windows1251) {
        QVERIFY(bytes.contains("\xE3\xF0\xE8\xE2\xED\xE0")); // гривна
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
    }

    TInWord speller;
    speller.LoadFromFile(files.writeBytes(QStringLiteral("file.lng"), bytes));
    // The list read back equals the list written, line for line and in the same order.
    QCOMPARE(speller.InWordList(), lines);
    QCOMPARE(speller.Comma(), QStringLiteral("№"));
    speller.setValue(2.21);
    // CurrencyMale=0 makes 2 feminine ("две"). The comma "№" follows the currency word directly,
    // then a space and the kopecks as two digits.
    QCOMPARE(speller.Text(), QStringLiteral("две гривны№ 21 копейка"));
    // With false, March's name comes from the Month1 line written above; it is that line's third
    // item.
    QCOMPARE(speller.GetMonth(QDate(2021, 3, 1), false), QStringLiteral("Марта"));
}

void TestLanguageFile::saveKeepsTheEncodingRead_data()
{
    // Reuses the encoding and mark rows.
    encodings_data();
}

void TestLanguageFile::saveKeepsTheEncodingRead()
{
    QFETCH(Encoding, encoding);
    QFETCH(QByteArray, mark);
    LanguageFiles files;
    const QStringList lines = LanguageFiles::dollars();
    const QByteArray bytes = LanguageFile::encode(lines, encoding);

    TInWord speller;
    speller.LoadFromFile(files.writeBytes(QStringLiteral("in.lng"), bytes));
    const QString copy = files.path(QStringLiteral("copy.lng"));
    // Saving a list that has not changed must reproduce the input bytes exactly, mark included.
    speller.SaveToFile(copy);
    QFile saved(copy);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), bytes);
    // Closed so that the next open reads the file written by the second save.
    saved.close();

    // A changed list goes out in the same encoding.
    speller.setMale(false);
    speller.SaveToFile(copy);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray changed = saved.readAll();
    QVERIFY(changed.startsWith(mark));
    // found starts as Windows-1251, so a decode that never sets it would fail the comparison for
    // every other encoding.
    Encoding found = Encoding::Windows1251;
    QStringList expected = lines;
    expected.replaceInStrings(QStringLiteral("CurrencyMale=Да"), QStringLiteral("CurrencyMale=0"));
    QCOMPARE(LanguageFile::decode(changed, &found), expected);
    QCOMPARE(found, encoding);
}

void TestLanguageFile::builtInListSavesAsWindows1251()
{
    LanguageFiles files;
    TInWord speller;
    const QString fileName = files.path(QStringLiteral("builtin.lng"));
    // This speller never read a file, so it has no encoding of its own, and its built-in list is
    // written as Windows-1251 with no mark.
    speller.SaveToFile(fileName);
    QFile saved(fileName);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    QVERIFY(bytes.startsWith("One=\xEE\xE4\xE8\xED;")); // один
    // Each line ends in a single LF, the last line included.
    const QString joined = builtInWordList().join(QLatin1Char('\n')) + QLatin1Char('\n');
    QCOMPARE(bytes, *Windows1251::encode(joined));

    TInWord reader;
    // A file with no mark is read as Windows-1251 and gives the built-in list back unchanged.
    reader.LoadFromFile(fileName);
    QCOMPARE(reader.InWordList(), builtInWordList());
}

void TestLanguageFile::lineBreaks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    // CR LF is one break, and LF or CR alone is also one break. A final break adds no empty line.
    // Blank lines between breaks are kept as empty strings.
    QTest::newRow("LF") << QStringLiteral("a=1\nb=2\n") << QStringList{QStringLiteral("a=1"), QStringLiteral("b=2")};
    QTest::newRow("CR LF") << QStringLiteral("a=1\r\nb=2\r\n") << QStringList{QStringLiteral("a=1"), QStringLiteral("b=2")};
    QTest::newRow("CR") << QStringLiteral("a=1\rb=2") << QStringList{QStringLiteral("a=1"), QStringLiteral("b=2")};
    QTest::newRow("mixed with empty lines")
        << QStringLiteral("a=1\r\n\rb=2\n\nc=3") << QStringList{QStringLiteral("a=1"), QStringLiteral(""), QStringLiteral("b=2"), QStringLiteral(""), QStringLiteral("c=3")};
    QTest::newRow("LF CR is two breaks") << QStringLiteral("a=1\n\rb=2") << QStringList{QStringLiteral("a=1"), QStringLiteral(""), QStringLiteral("b=2")};
    // Empty text gives no lines, not a single empty line.
    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("no final break") << QStringLiteral("a=1") << QStringList{QStringLiteral("a=1")};
}

void TestLanguageFile::lineBreaks()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(LanguageFile::splitLines(text), lines);
}

void TestLanguageFile::loadReplacesTheWholeList()
{
    LanguageFiles files;
    // Index 0 of the built-in list is its One line, as the loadFailures rows that replace it show.
    const QString one = builtInWordList().first();
    TInWord speller;
    // A line with no '=' is kept in the list as it was read.
    speller.LoadFromFile(files.write(QStringLiteral("one.lng"), {QStringLiteral("junk line"), one}));
    QCOMPARE(speller.InWordList(), (QStringList{QStringLiteral("junk line"), one}));
    // Nothing of the built-in list is left: no currency, no kopecks, no
    // months; the comma is empty since the file has none.
    QCOMPARE(speller.Comma(), QString());
    QCOMPARE(speller.Text(), QStringLiteral("ноль"));
    // No tens either: twenty-five is just "пять".
    speller.setValue(25.5);
    // The .5 adds nothing: with no Cop line and no comma, the kopeck part does not appear in the
    // text.
    QCOMPARE(speller.Text(), QStringLiteral("пять"));
    // Month and weekday names come back empty rather than raising an error.
    QCOMPARE(speller.GetMonth(QDate(2020, 1, 1), true), QString());
    QCOMPARE(speller.GetDayOfWeek(QDate(2020, 1, 1)), QString());
}

void TestLanguageFile::currencyMaleYesWords_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("male");
    // A value reads as masculine when it is one of the accepted words or a piece of one, such as
    // "es" inside "yes". Both alphabets and any letter case are accepted, surrounding blanks are
    // trimmed and anything after ';' is ignored. Two words run together, as in TRUEYES, do not
    // count.
    const auto row = [](const char *name, const QString &line, bool male) { QTest::newRow(name) << line << male; };
    row("1", QStringLiteral("CurrencyMale=1"), true);
    row("Да", QStringLiteral("CurrencyMale=Да"), true);
    row("да lower case", QStringLiteral("CurrencyMale=да"), true);
    row("Д", QStringLiteral("CurrencyMale=Д"), true);
    row("М Cyrillic", QStringLiteral("CurrencyMale=М"), true);
    row("m Latin", QStringLiteral("CurrencyMale=m"), true);
    row("Y", QStringLiteral("CurrencyMale=Y"), true);
    row("yes", QStringLiteral("CurrencyMale=yes"), true);
    row("True", QStringLiteral("CurrencyMale=True"), true);
    row("T", QStringLiteral("CurrencyMale=T"), true);
    row("blanks around ДА", QStringLiteral("CurrencyMale=  ДА\t;x"), true);
    row("ES is part of YES", QStringLiteral("CurrencyMale=es"), true);
    row("key case-blind", QStringLiteral("CURRENCYMALE=1"), true);
    row("0", QStringLiteral("CurrencyMale=0"), false);
    row("Нет", QStringLiteral("CurrencyMale=Нет"), false);
    row("N", QStringLiteral("CurrencyMale=N"), false);
    row("No", QStringLiteral("CurrencyMale=No"), false);
    row("False", QStringLiteral("CurrencyMale=False"), false);
    row("Ж", QStringLiteral("CurrencyMale=Ж"), false);
    row("YES,Y is not one word", QStringLiteral("CurrencyMale=TRUEYES"), false);
    // An empty, blank or missing value means not masculine.
    row("empty", QStringLiteral("CurrencyMale="), false);
    row("blank", QStringLiteral("CurrencyMale= "), false);
    row("missing", QString(), false);
}

void TestLanguageFile::currencyMaleYesWords()
{
    QFETCH(QString, line);
    QFETCH(bool, male);
    LanguageFiles files;
    QStringList lines = builtInWordList();
    // Removes the built-in CurrencyMale line at index 8, so the row's line, if there is one,
    // decides the gender.
    lines.removeAt(8);
    if (!line.isEmpty())
        lines.append(line);
    TInWord speller;
    // Starting from the opposite value proves that loading sets Male() rather than leaving it as
    // it was.
    speller.setMale(!male);
    speller.LoadFromFile(files.write(QStringLiteral("male.lng"), lines));
    QCOMPARE(speller.Male(), male);
    speller.setValue(1);
    // Gender only picks the number word. Feminine gives "одна" next to the unchanged masculine
    // noun рубль.
    QCOMPARE(speller.Text(), male ? QStringLiteral("один рубль, 00 копеек") : QStringLiteral("одна рубль, 00 копеек"));
}

void TestLanguageFile::loadDoesNotWriteTheList()
{
    LanguageFiles files;
    const QStringList lines = LanguageFiles::builtInWith({QStringLiteral("CurrencyMale=Да")});
    TInWord speller;
    speller.LoadFromFile(files.write(QStringLiteral("da.lng"), lines));
    QVERIFY(speller.Male());
    // Reading "Да" as masculine must not rewrite that line into another spelling: the list comes
    // back exactly as written.
    QCOMPARE(speller.InWordList(), lines);
}

void TestLanguageFile::commaFromFile_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("comma");
    // The value is trimmed and cut at ';'. An empty or missing Comma line gives an empty comma.
    QTest::newRow("Comma=,") << QStringLiteral("Comma=,") << QStringLiteral(",");
    QTest::newRow("Comma= и ") << QStringLiteral("Comma= и ") << QStringLiteral("и");
    QTest::newRow("Comma=:;x") << QStringLiteral("Comma=:;x") << QStringLiteral(":");
    QTest::newRow("Comma=") << QStringLiteral("Comma=") << QString();
    QTest::newRow("no Comma line") << QString() << QString();
}

void TestLanguageFile::commaFromFile()
{
    QFETCH(QString, line);
    QFETCH(QString, comma);
    LanguageFiles files;
    QStringList lines = builtInWordList();
    // Index 10 is the built-in Comma line; it is dropped so the row alone decides the comma.
    lines.removeAt(10);
    if (!line.isEmpty())
        lines.append(line);
    TInWord speller;
    // A "#" comma set beforehand must not survive the load.
    speller.setComma(QStringLiteral("#"));
    speller.LoadFromFile(files.write(QStringLiteral("comma.lng"), lines));
    QCOMPARE(speller.Comma(), comma);
    // The comma comes right after the currency word. An empty comma gives "ноль рублей 00 копеек".
    QCOMPARE(speller.Text(), QStringLiteral("ноль рублей") + comma + QStringLiteral(" 00 копеек"));
}

void TestLanguageFile::loadFailures_data()
{
    QTest::addColumn<QString>("name");      // empty: no file is written
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");   // the whole message, or its start when it ends in "…"

    // Every content failure gives this one message, and "TInWord" after a line break ends each
    // message.
    const QString notLanguage = QStringLiteral("Это не файл поддержки языка!\nTInWord");
    const auto utf8 = [](const QStringList &lines) { return LanguageFile::encode(lines, Encoding::Utf8); };
    // The One line needs at least nine items: eight fail, while nine with an empty last item load.
    QStringList eightItems = builtInWordList();
    eightItems[0] = QStringLiteral("One=один;два;три;четыре;пять;шесть;семь;восемь");
    QStringList emptyNinth = builtInWordList();
    emptyNinth[0] = QStringLiteral("One=один;два;три;четыре;пять;шесть;семь;восемь;");

    QTest::newRow("missing file") << QString() << QByteArray()
                                  << QStringLiteral("Не удаётся открыть файл \"%1\": …");
    QTest::newRow("folder") << QStringLiteral("<folder>") << QByteArray()
                            << QStringLiteral("Не удаётся открыть файл \"%1\": …");
    QTest::newRow("empty file") << QStringLiteral("empty.lng") << QByteArray() << notLanguage;
    QTest::newRow("text that is no word list")
        << QStringLiteral("readme.txt") << QByteArray("Hello,\nworld\n") << notLanguage;
    QTest::newRow("One with eight items") << QStringLiteral("eight.lng") << utf8(eightItems) << notLanguage;
    // mid(1) drops the One line.
    QTest::newRow("One missing") << QStringLiteral("noone.lng") << utf8(builtInWordList().mid(1)) << notLanguage;
    QTest::newRow("One with ',' separators")
        << QStringLiteral("commas.lng") << QByteArray("One=1,2,3,4,5,6,7,8,9,10,11,0\n") << notLanguage;
    QTest::newRow("invalid UTF-8 after the mark")
        << QStringLiteral("bad8.lng") << QByteArray("\xEF\xBB\xBFOne=\xD0\xBE\xC0\xC0;\xFF\n")
        << QStringLiteral("Файл \"%1\": Текст не соответствует кодировке UTF-8, указанной меткой порядка байтов\nTInWord");
    QTest::newRow("UTF-16 cut in a character")
        << QStringLiteral("bad16.lng") << QByteArray("\xFF\xFEO\x00n\x00" "e", 7)
        << QStringLiteral("Файл \"%1\": Текст не соответствует кодировке UTF-16, указанной меткой порядка байтов\nTInWord");
    QTest::newRow("UTF-16 lone surrogate")
        << QStringLiteral("surrogate.lng") << QByteArray("\xFE\xFF\x00O\xD8\x00\x00n", 8)
        << QStringLiteral("Файл \"%1\": Текст не соответствует кодировке UTF-16, указанной меткой порядка байтов\nTInWord");
    // A nine-item One is enough, even with an empty ninth item.
    QTest::newRow("empty ninth item passes") << QStringLiteral("ninth.lng") << utf8(emptyNinth) << QString();
}

void TestLanguageFile::loadFailures()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    LanguageFiles files;
    QString fileName;
    // An empty name means no file is written at the path.
    if (name.isEmpty()) {
        fileName = files.path(QStringLiteral("missing.lng"));
    } else if (name == QLatin1String("<folder>")) {
        fileName = files.path(QStringLiteral("folder.lng"));
        // A folder at the file's path makes opening it fail.
        QVERIFY(QDir().mkdir(fileName));
    } else {
        fileName = files.writeBytes(name, bytes);
    }

    // A speller with everything away from the defaults and a dollar list.
    TInWord speller;
    CaptionHolder label;
    speller.setTarget(&label);
    speller.LoadFromFile(files.write(QStringLiteral("dollars.lng"), LanguageFiles::dollars()));
    // Set after loading, so the comma differs from both the file's "и" and the built-in ",".
    speller.setComma(QStringLiteral("/"));
    speller.setValue(3.5);
    const QString text = speller.Text();
    QCOMPARE(text, QStringLiteral("три доллара/ 50 центов"));
    QVERIFY(speller.Male());

    if (message.isEmpty()) {
        // A row that expects success ends here; no state is checked afterwards.
        speller.LoadFromFile(fileName);
        return;
    }
    try {
        speller.LoadFromFile(fileName);
        QFAIL("LoadFromFile did not fail");
    } catch (const SpellingError &e) {
        // Messages that name the file get its full path in place of %1.
        const QString expected = message.contains(QLatin1String("%1")) ? message.arg(fileName) : message;
        // 0x2026 is the ellipsis that marks a message to be compared by its start only.
        if (expected.endsWith(QChar(0x2026))) {
            QVERIFY2(e.message().startsWith(expected.chopped(1)), qPrintable(e.message()));
            QVERIFY2(e.message().endsWith(QLatin1String("\nTInWord")), qPrintable(e.message()));
            // The message must be longer than the prefix plus the eight-character "\nTInWord"
            // ending, so some reason text lies between them.
            QVERIFY(e.message().size() > expected.size() + 8);
        } else {
            QCOMPARE(e.message(), expected);
        }
        // what() carries the same message encoded as UTF-8.
        QCOMPARE(QString::fromUtf8(e.what()), e.message());
    }
    // After a failed load the word list returns to the built-in one and FileName() is empty.
    // Male(), the comma, the value and the spelled text, on the speller and on the label, stay as
    // they were.
    QCOMPARE(speller.InWordList(), builtInWordList());
    QVERIFY(speller.Male());
    QCOMPARE(speller.Comma(), QStringLiteral("/"));
    QCOMPARE(speller.Value(), 3.5);
    QCOMPARE(speller.Text(), text);
    QCOMPARE(label.text(), text);
    QCOMPARE(speller.FileName(), QString());
}

void TestLanguageFile::fileName()
{
    LanguageFiles files;
    const QString dollars = files.write(QStringLiteral("dollars.lng"), LanguageFiles::dollars());
    const QString rubles = files.write(QStringLiteral("rubles.lng"),
                                       LanguageFiles::builtInWith({QStringLiteral("CurrencyMale=1")}));
    TInWord speller;
    // setFileName loads the named file at once.
    speller.setFileName(dollars);
    QCOMPARE(speller.FileName(), dollars);
    QCOMPARE(speller.InWordList(), LanguageFiles::dollars());
    QCOMPARE(speller.Text(), QStringLiteral("ноль долларови 00 центов"));

    // The same name in other letter case is no change: nothing is loaded.
    speller.SetDefList();
    // SetDefList just before means a reload would bring back the dollar list. It does not, and the
    // stored name keeps its original letter case.
    speller.setFileName(dollars.toUpper());
    QCOMPARE(speller.FileName(), dollars);
    QCOMPARE(speller.InWordList(), builtInWordList());

    speller.setFileName(rubles);
    QCOMPARE(speller.FileName(), rubles);
    QCOMPARE(speller.Text(), QStringLiteral("ноль рублей, 00 копеек"));

    // A bad file keeps its name, as the name was stored before loading.
    const QString bad = files.write(QStringLiteral("bad.lng"), {QStringLiteral("One=1;2")});
    QVERIFY_THROWS_EXCEPTION(SpellingError, speller.setFileName(bad));
    QCOMPARE(speller.FileName(), bad);
    // The failed load leaves the built-in list, as in loadFailures.
    QCOMPARE(speller.InWordList(), builtInWordList());
}

void TestLanguageFile::fileNameMissing()
{
    LanguageFiles files;
    const QString dollars = files.write(QStringLiteral("dollars.lng"), LanguageFiles::dollars());
    TInWord speller;
    speller.setFileName(dollars);
    const QString text = speller.Text();

    // Both names must be rejected with the not-found message.
    for (const QString &missing : {files.path(QStringLiteral("nowhere.lng")), files.path(QString())}) {
        try {
            speller.setFileName(missing);
            QFAIL("no error for a missing file");
        } catch (const SpellingError &e) {
            // This message differs from the open-failure message checked in loadFailures.
            QCOMPARE(e.message(), QStringLiteral("Файл %1 не найден!").arg(missing));
        }
        // Unlike a failed load, a missing file keeps the dollar list and its text, although the
        // stored name is still replaced.
        QCOMPARE(speller.FileName(), missing);
        QCOMPARE(speller.InWordList(), LanguageFiles::dollars());
        QCOMPARE(speller.Text(), text);
    }
}

void TestLanguageFile::saveFailure()
{
    LanguageFiles files;
    TInWord speller;
    // The folders on the way do not exist, so the file cannot be created.
    const QString fileName = files.path(QStringLiteral("no/such/folder/out.lng"));
    try {
        speller.SaveToFile(fileName);
        QFAIL("no error for an impossible file");
    } catch (const SpellingError &e) {
        // Here "TInWord" opens the message instead of closing it.
        QCOMPARE(e.message(), QStringLiteral("TInWord\nОшибка записи файла %1").arg(fileName));
    }
    // A failed save leaves the list unchanged.
    QCOMPARE(speller.InWordList(), builtInWordList());
}

void TestLanguageFile::windows1251Table()
{
    QByteArray all;
    // Every byte value from 0 to 255, and each one decodes to exactly one character.
    for (int byte = 0; byte < 256; ++byte)
        all.append(char(byte));
    const QString text = Windows1251::decode(all);
    QCOMPARE(text.size(), 256);
    QCOMPARE(text.at(0x41), QLatin1Char('A'));
    QCOMPARE(text.at(0x88), QChar(0x20AC)); // €
    QCOMPARE(text.at(0x98), QChar(0x0098)); // unassigned, kept as Windows does
    QCOMPARE(text.at(0xA8), QStringLiteral("Ё").at(0));
    QCOMPARE(text.at(0xB8), QStringLiteral("ё").at(0));
    QCOMPARE(text.at(0xB9), QStringLiteral("№").at(0));
    QCOMPARE(text.at(0xC0), QStringLiteral("А").at(0));
    QCOMPARE(text.at(0xFF), QStringLiteral("я").at(0));
    QCOMPARE(text.mid(0xC0), QStringLiteral("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя"));
    // Encoding the decoded text gives every byte back, 0x98 included, so the table round-trips.
    const auto back = Windows1251::encode(text);
    QVERIFY(back.has_value());
    QCOMPARE(*back, all);
}

void TestLanguageFile::windows1251Unrepresentable()
{
    // ä has no byte in the code page, so encode returns no value rather than a substitute.
    QVERIFY(!Windows1251::encode(QStringLiteral("ä")).has_value());
    // toCodePage puts one '?' for each character the code page lacks, even a character outside the
    // BMP that takes two UTF-16 units.
    QCOMPARE(Windows1251::toCodePage(QStringLiteral("aä\U0001F600б")), QStringLiteral("a??б"));
    // LanguageFile::encode raises an error for such text in Windows-1251 but writes it in UTF-8,
    // with the mark.
    QVERIFY_THROWS_EXCEPTION(SpellingError,
                             LanguageFile::encode({QStringLiteral("x=ä")}, Encoding::Windows1251));
    QCOMPARE(LanguageFile::encode({QStringLiteral("x=ä")}, Encoding::Utf8), QByteArray("\xEF\xBB\xBFx=\xC3\xA4\n"));
}

void TestLanguageFile::windows1251HighHalf()
{
    // Bytes 0x80..0xBF as Cyrillic Windows maps them; 0xC0..0xFF are А..я.
    static const char16_t windows[64] = {
        0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
        0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
        0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
        0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
        0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
        0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
        0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    };
    // Sixty-four units, one for each byte from 0x80 to 0xBF.
    const QString expected = QString::fromUtf16(windows, 64);
    QByteArray high;
    for (int byte = 0x80; byte < 0xC0; ++byte)
        high.append(char(byte));
    QCOMPARE(Windows1251::decode(high), expected);
    // value_or gives an empty array when encoding fails, and an empty array would not equal high.
    QCOMPARE(Windows1251::encode(expected).value_or(QByteArray()), high);
    // Text the code page holds comes back unchanged.
    QCOMPARE(Windows1251::toCodePage(expected), expected);
}

void TestLanguageFile::windows1251UnknownCodec()
{
    // A converter that does not know the name must not hand back garbage.
    QVERIFY_THROWS_EXCEPTION(SpellingError, Windows1251::decode(QByteArray("\xC0"), "no-such-code-page"));
    QVERIFY_THROWS_EXCEPTION(SpellingError, Windows1251::encode(u"А", "no-such-code-page"));
    // The throw is already checked above; this call only reads the message.
    try {
        Windows1251::decode(QByteArray("\xC0"), "no-such-code-page");
    } catch (const SpellingError &e) {
        QVERIFY2(e.message().contains(QLatin1String("no-such-code-page")), qPrintable(e.message()));
    }
}

QTEST_MAIN(TestLanguageFile)
#include "tst_language_file.moc"
