// Printing that fails must say so: silence would read as a printed contract.
// A program of its own, because the office has to start without any print
// server to reach.
#include "office_fixture.h"

#include "data/sample_template.h"
#include "documents/working_copy.h"

#include <QDir>

using namespace Qt::StringLiterals;
using namespace OfficeFixture;

class TestGenerationPrintFailure : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void printFailureIsReported();
    void cleanupTestCase();

private:
    SharedOffice m_shared;
};

void TestGenerationPrintFailure::initTestCase()
{
    // Read by the office when it starts; nothing answers on that socket.
    qputenv("CUPS_SERVER", QDir::temp().filePath(u"seprana-no-print-server.sock"_s).toLocal8Bit());
    OFFICE_SUITE_START(m_shared);
}

void TestGenerationPrintFailure::printFailureIsReported()
{
    Generation g(m_shared.office());
    AdoQuery query(g.db.connection());
    query.setText(u"SELECT ID FROM Шаблоны WHERE Шаблон=:Шаблон"_s);
    query.paramByName(u"Шаблон"_s).setValue(SampleTemplate::name());
    query.open();
    const int id = g.contract(query.fieldByName(u"ID"_s).asInteger());

    const Outcome printed = g.generator.OpenContract(id, true);
    QVERIFY(!printed);
    QVERIFY2(printed.error().startsWith(u"Не удалось напечатать документ."_s), qPrintable(printed.error()));
    // The document is closed all the same.
    QVERIFY(!WorkingCopy::isHeld(g.generator.lastWorkingCopy()));

    // Export through the same path works: only printing failed.
    QVERIFY_DONE(g.generator.ExportContract(id, g.outPath(u"exported.txt"_s)));
    QVERIFY(readText(g.outPath(u"exported.txt"_s)).contains(u"ДОГОВОР № 17"_s));
    // Export and print: saved, and the failed print still reported.
    const Outcome both = g.generator.ExportContract(id, g.outPath(u"both.txt"_s), true);
    QVERIFY(!both);
    QVERIFY2(both.error().startsWith(u"Не удалось напечатать документ."_s), qPrintable(both.error()));
    QVERIFY(QFileInfo::exists(g.outPath(u"both.txt"_s)));
}

void TestGenerationPrintFailure::cleanupTestCase()
{
    QVERIFY2(m_shared.end().isEmpty(), "the office outlived its OfficeProcess");
    qunsetenv("CUPS_SERVER");
}

OFFICE_TEST_GUILESS_MAIN(TestGenerationPrintFailure)
#include "tst_generation_print_failure.moc"
