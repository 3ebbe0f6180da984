// A contract made from start to end without a window: a demonstration
// database, the contract saved by contract new, its document filled by
// generate with the real office.
#include "support/cli_fixture.h"
#include "support/office_fixture.h"

#include "data/sample_template.h"
#include "documents/word/my_word.h"
#include "documents/word/office_process.h"

#include <QRegularExpression>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace CliFixture;

class TestContractGenerate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void contractFromStartToEnd();
    void cleanupTestCase();

private:
    OfficeFixture::OwnFolders m_folders;
    QTemporaryDir m_dir;
    QString m_program;
    QString m_home;
};

void TestContractGenerate::initTestCase()
{
    QVERIFY(m_folders.apply()); // the runs' offices keep their profiles there
    m_program = makeProgramFolder(m_dir);
    QVERIFY(!m_program.isEmpty());
    m_home = m_dir.filePath(u"home"_s);
    OfficeProcess office;
    MyWord probe(office);
    const bool started = probe.WordStart();
    OFFICE_REQUIRE(started, probe.lastError());
}

void TestContractGenerate::cleanupTestCase()
{
    const QList<qint64> left = OfficeFixture::officesUnder(m_folders.cacheHome());
    OfficeFixture::killAndWait(left);
    QVERIFY2(left.isEmpty(), "an office outlived its seprana-cli run");
}

void TestContractGenerate::contractFromStartToEnd()
{
    const QString cli = m_program + u"/seprana-cli"_s;
    const QString db = m_dir.filePath(u"QV.DBQ"_s);
    const Result created = run(cli, {u"init-db"_s, u"--demo"_s, db}, m_home);
    QVERIFY2(created.exitCode == 0, qPrintable(created.err));

    const QString term = SampleTemplate::variableValues().at(2);
    const Result made = run(cli,
                            {u"contract"_s, u"new"_s, u"--firm"_s, u"вектор"_s, u"--client"_s, u"Невский берег"_s,
                             u"--template"_s, SampleTemplate::name(), u"--author"_s, u"admin"_s, u"--date"_s,
                             u"2024-03-15"_s, u"--amount"_s, u"1234,50"_s, u"--var"_s,
                             SampleTemplate::variableCode() + u'=' + term, u"--db"_s, db},
                            m_home);
    QVERIFY2(made.exitCode == 0, qPrintable(made.err));
    const QRegularExpressionMatch printed =
        QRegularExpression(u"^contract ID=([0-9]+) number=([0-9]+)\n$"_s).match(made.out);
    QVERIFY2(printed.hasMatch(), qPrintable(made.out));
    // The demonstration contracts of the sample template come first.
    const QString number = printed.captured(2);
    QVERIFY(number.toInt() > 1);

    const QString out = m_dir.filePath(u"Договор.txt"_s);
    const Result generated =
        run(cli, {u"generate"_s, u"--contract"_s, printed.captured(1), u"--out"_s, out, u"--db"_s, db}, m_home);
    QVERIFY2(generated.exitCode == 0, qPrintable(generated.err));

    const QString text = OfficeFixture::readText(out);
    const QStringList expected{
        u"ДОГОВОР № "_s + number,
        u"15.03.2024"_s,
        u"Общество с ограниченной ответственностью «Вектор»"_s,
        u"7709456124"_s,
        u"Акционерное общество «Невский берег»"_s,
        u"7812036596"_s,
        u"781201001"_s,
        u"Одна тысяча двести тридцать четыре рубля 50 копеек"_s,
        term,
    };
    for (const QString &part : expected)
        QVERIFY2(text.contains(part), qPrintable(part + u"\n---\n"_s + text));
    // Every placeholder was filled.
    const QRegularExpressionMatch left = QRegularExpression(u"\\$[A-Za-zА-Яа-яЁё_]+\\$"_s).match(text);
    QVERIFY2(!left.hasMatch(), qPrintable(left.captured()));
}

OFFICE_TEST_GUILESS_MAIN(TestContractGenerate)
#include "tst_contract_generate.moc"
