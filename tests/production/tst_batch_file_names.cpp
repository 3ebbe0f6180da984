// The names of a batch's files: made of the template, number and client,
// safe for any file system, never one name twice.
#include "production/batch_file_names.h"
#include "production/batch_format.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestBatchFileNames : public QObject
{
    Q_OBJECT

private slots:
    void baseName_data();
    void baseName();
    void safe_data();
    void safe();
    void longNamesStayWithinTheFileSystem();
    void equalNamesGetCounters();
    void formats_data();
    void formats();
};

// The base name is the title, then " № " and the number, then the client, each trimmed and left
// out when empty; all three empty give an empty name.
void TestBatchFileNames::baseName_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("expected");
    QTest::newRow("all three") << u"Договор поставки"_s << u"17"_s << u"Сидоров"_s << u"Договор поставки № 17 Сидоров"_s;
    QTest::newRow("no number") << u"Договор"_s << QString() << u"Сидоров"_s << u"Договор Сидоров"_s;
    QTest::newRow("no client") << u"Договор"_s << u"5"_s << QString() << u"Договор № 5"_s;
    // Blanks are trimmed from each part before joining, so no double space appears at the joins.
    QTest::newRow("blanks around") << u"  Договор "_s << u" 5 "_s << u" ООО Ромашка "_s << u"Договор № 5 ООО Ромашка"_s;
    QTest::newRow("nothing") << QString() << QString() << QString() << QString();
}

void TestBatchFileNames::baseName()
{
    QFETCH(QString, title);
    QFETCH(QString, number);
    QFETCH(QString, client);
    QFETCH(QString, expected);
    QCOMPARE(BatchFileNames::baseName(title, number, client), expected);
}

// safe turns each separator, reserved or control character into "_", collapses blank runs, drops
// trailing dots and a leading dot, and gives "Документ" when nothing is left.
void TestBatchFileNames::safe_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << u"Договор № 17 Сидоров"_s << u"Договор № 17 Сидоров"_s;
    QTest::newRow("separators") << u"Договор 1/2 ООО \"Альфа\\Бета\""_s << u"Договор 1_2 ООО _Альфа_Бета_"_s;
    QTest::newRow("windows reserved") << u"a:b*c?d<e>f|g"_s << u"a_b_c_d_e_f_g"_s;
    // A tab or newline becomes "_", not a blank.
    QTest::newRow("control characters") << u"Договор\tс\nпереносом"_s << u"Договор_с_переносом"_s;
    QTest::newRow("blank runs") << u"Договор    №   5"_s << u"Договор № 5"_s;
    QTest::newRow("trailing dots") << u"ООО Ромашка..."_s << u"ООО Ромашка"_s;
    QTest::newRow("leading dot hides") << u".Договор"_s << u"Договор"_s;
    QTest::newRow("dots only") << u"..."_s << u"Документ"_s;
    QTest::newRow("empty") << QString() << u"Документ"_s;
}

void TestBatchFileNames::safe()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(BatchFileNames::safe(name), expected);
}

void TestBatchFileNames::longNamesStayWithinTheFileSystem()
{
    // Cyrillic takes two bytes a letter: 300 letters are 600 bytes.
    const QString name = BatchFileNames::safe(QString(300, QChar(u'Ж')));
    // The bound is in UTF-8 bytes, not characters: 300 letters of 2 bytes each must be cut to at
    // most 100.
    QVERIFY(name.toUtf8().size() <= 200);
    QVERIFY(!name.isEmpty());
    // A letter outside the basic plane is never cut in half.
    const QString emoji = BatchFileNames::safe(QString(150, u'Ж') + QString::fromUcs4(U"\U0001F600\U0001F600"));
    QVERIFY(!emoji.back().isHighSurrogate());

    QTemporaryDir dir;
    QSet<QString> taken;
    // An empty taken set and an empty folder: unique should return the cut name with ".docx",
    // which must still be creatable.
    const QString unique = BatchFileNames::unique(dir.path(), name, u"docx"_s, taken);
    QFile file(dir.filePath(unique));
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
}

// namesIn collects the folder's existing names. unique adds each name it returns to taken, so
// repeated calls count up from "(2)": the first call gives (2), the next (3).
void TestBatchFileNames::equalNamesGetCounters()
{
    QTemporaryDir dir;
    // A file there before the batch keeps its name.
    QFile existing(dir.filePath(u"Договор № 17 Сидоров.pdf"_s));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    QFile otherCase(dir.filePath(u"договор № 18 сидоров.PDF"_s));
    QVERIFY(otherCase.open(QIODevice::WriteOnly));
    otherCase.close();

    QSet<QString> taken = BatchFileNames::namesIn(dir.path());
    const QString base = u"Договор № 17 Сидоров"_s;
    QCOMPARE(BatchFileNames::unique(dir.path(), base, u"pdf"_s, taken), u"Договор № 17 Сидоров (2).pdf"_s);
    // The same base again gets 3, because the previous call put "(2)" into taken.
    QCOMPARE(BatchFileNames::unique(dir.path(), base, u"pdf"_s, taken), u"Договор № 17 Сидоров (3).pdf"_s);
    // Another extension is another name.
    QCOMPARE(BatchFileNames::unique(dir.path(), base, u"odt"_s, taken), u"Договор № 17 Сидоров.odt"_s);
    // Names differing only in case would be one file on a shared folder.
    QCOMPARE(BatchFileNames::unique(dir.path(), u"ДОГОВОР № 18 СИДОРОВ"_s, u"pdf"_s, taken),
             u"ДОГОВОР № 18 СИДОРОВ (2).pdf"_s);
}

// fromName ignores letter case and a leading dot; a name with no format gives an empty expected
// extension here.
void TestBatchFileNames::formats_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("extension");
    QTest::newRow("pdf") << u"pdf"_s << u"pdf"_s;
    QTest::newRow("upper case") << u"DOCX"_s << u"docx"_s;
    QTest::newRow("with dot") << u".odt"_s << u"odt"_s;
    QTest::newRow("doc is not offered") << u"doc"_s << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestBatchFileNames::formats()
{
    QFETCH(QString, name);
    QFETCH(QString, extension);
    const std::optional<BatchFormat> format = BatchFormats::fromName(name);
    // An empty extension in the data means fromName must give no format.
    QCOMPARE(format.has_value(), !extension.isEmpty());
    if (format)
        QCOMPARE(BatchFormats::extension(*format), extension);
}

QTEST_GUILESS_MAIN(TestBatchFileNames)
#include "tst_batch_file_names.moc"
