// The manual the program opens (F1), as the build made it: the office reads
// it back, and it holds every chapter a member of staff looks for, every
// standard placeholder with what it stands for (the program's own table),
// and its pictures.
#include "documents/standard_placeholders.h"
#include "support/office_fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestManual : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void holdsEveryChapter_data();
    void holdsEveryChapter();
    void holdsEveryStandardPlaceholder();
    void holdsItsPictures();
    void cleanupTestCase();

private:
    QTemporaryDir m_dir;
    QStringList m_lines; // the text of the manual, a line per paragraph or cell
    QString m_text;
    int m_pictures = 0;
};

void TestManual::initTestCase()
{
    const QString manual = QDir(QStringLiteral(SEPRANA_PROGRAM_DIR)).filePath(u"Инструкция.doc"_s);
    QVERIFY2(QFileInfo(manual).size() > 0, qPrintable(manual));
    // The office makes a web page of it, pictures as files beside it: the
    // text and the pictures of the document the user gets.
    const QString out = m_dir.filePath(u"out"_s);
    QVERIFY(QDir().mkpath(out));
    QVERIFY(QFile::copy(manual, m_dir.filePath(u"manual.doc"_s)));
    QProcess office;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"HOME"_s, m_dir.path());
    environment.remove(u"DISPLAY"_s);
    office.setProcessEnvironment(environment);
    office.start(u"soffice"_s, {u"-env:UserInstallation="_s + QUrl::fromLocalFile(m_dir.filePath(u"profile"_s)).toString(),
                                u"--headless"_s, u"--norestore"_s, u"--convert-to"_s, u"html"_s, u"--outdir"_s, out,
                                m_dir.filePath(u"manual.doc"_s)});
    OFFICE_REQUIRE(office.waitForStarted(10000), u"soffice does not start"_s);
    const bool finished = office.waitForFinished(180000);
    if (!finished) {
        office.kill();
        office.waitForFinished(5000);
    }
    QVERIFY2(OfficeFixture::killAndWait(OfficeFixture::officesUnder(m_dir.filePath(u"profile"_s))),
             "the office outlived the conversion");
    OFFICE_REQUIRE(finished && office.exitCode() == 0, QString::fromUtf8(office.readAllStandardError()));

    QFile page(QDir(out).filePath(u"manual.html"_s));
    QVERIFY2(page.open(QIODevice::ReadOnly), "the office wrote no page");
    QString html = QString::fromUtf8(page.readAll());
    html.remove(QRegularExpression(u"<head>.*</head>"_s, QRegularExpression::DotMatchesEverythingOption));
    m_pictures = int(QDir(out).entryList({u"*.png"_s, u"*.jpg"_s, u"*.gif"_s}, QDir::Files).size());
    // Each paragraph and cell a line of its own, as the reader sees it (the
    // office wraps the page's long lines).
    html.replace(QRegularExpression(u"\\s+"_s), u" "_s);
    html.replace(QRegularExpression(u"<[^>]*>"_s), u"\n"_s);
    html.replace(u"&lt;"_s, u"<"_s).replace(u"&gt;"_s, u">"_s).replace(u"&quot;"_s, u"\""_s);
    html.replace(u"&nbsp;"_s, u" "_s).replace(u"&amp;"_s, u"&"_s);
    for (const QString &line : html.split(u'\n')) {
        const QString trimmed = line.simplified();
        if (!trimmed.isEmpty())
            m_lines.append(trimmed);
    }
    m_text = m_lines.join(u' ');
}

void TestManual::holdsEveryChapter_data()
{
    QTest::addColumn<QString>("chapter");
    for (const char16_t *chapter : {u"Установка и первый запуск", u"Вход в программу", u"Журнал договоров",
                                    u"Выборки: фирма и документ", u"Фильтр", u"Мастер нового договора",
                                    u"Шаблоны и метки", u"Стандартные метки", u"Переменные шаблона",
                                    u"Клиенты и реквизиты из буфера обмена", u"Фирмы", u"Пользователи и статусы",
                                    u"База данных: расположение, сжатие, сервер", u"Работа с сервером PostgreSQL",
                                    u"Командная строка: seprana-cli", u"Если LibreOffice не запускается"}) {
        const QString title = QString::fromUtf16(chapter);
        QTest::newRow(title.toUtf8().constData()) << title;
    }
}

void TestManual::holdsEveryChapter()
{
    QFETCH(QString, chapter);
    // A chapter's title stands as a line of its own.
    QVERIFY2(m_lines.contains(chapter), qPrintable(chapter));
}

void TestManual::holdsEveryStandardPlaceholder()
{
    // Each placeholder in a row of the table, followed by what it stands
    // for, in the program's own order.
    qsizetype from = m_lines.indexOf(u"Что подставляется"_s);
    QVERIFY2(from > 0 && m_lines.at(from - 1) == u"Метка"_s, "the table of the standard placeholders is missing");
    for (const StandardPlaceholder &placeholder : StandardPlaceholders::all()) {
        const qsizetype at = m_lines.indexOf(placeholder.text, from);
        QVERIFY2(at >= 0, qPrintable(placeholder.text + u" is not in the table, or out of order"_s));
        QCOMPARE(m_lines.value(at + 1), placeholder.description);
        QCOMPARE(m_lines.value(at + 2), StandardPlaceholders::pageCaption(placeholder.page));
        from = at + 1;
    }
    const QString count = QString::number(StandardPlaceholders::all().size());
    QVERIFY2(m_text.contains(u"Эти "_s + count + u" меток"_s), "the count is the table's");
    QVERIFY2(!m_text.contains(u"standard placeholder"_s), "a marker of the source was left");
}

void TestManual::holdsItsPictures()
{
    // login, journal, wizard, contract, client.
    QVERIFY2(m_pictures >= 5, qPrintable(QString::number(m_pictures)));
}

void TestManual::cleanupTestCase()
{
    QVERIFY(OfficeFixture::killAndWait(OfficeFixture::officesUnder(m_dir.filePath(u"profile"_s))));
}

OFFICE_TEST_MAIN(TestManual)
#include "tst_manual.moc"
