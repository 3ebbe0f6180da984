// The module seprana_sqlite lets the engine's own tools read the database:
// loaded into a bare SQLite connection (as the sqlite3 shell loads it), the
// file checks whole and names compare as the program compares them.
#include "data/jet_compat.h"
#include "support/test_database.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

// Each test opens its own Bare connection on the file that initTestCase filled and then closed.
// initTestCase must therefore run first, and every check reaches the data through the path alone.
class TestSqliteExtension : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void withoutTheModuleTheFileCannotBeChecked();
    void integrityCheckPasses();
    void namesCompareAsInTheProgram_data();
    void namesCompareAsInTheProgram();
    void orderIsTheProgramsOrder();
    void likeAndDateValue_data();
    void likeAndDateValue();
    void sqliteShell();

private:
    // No suffix is given: sqlite3_load_extension, like the shell's .load, also tries the name with
    // the platform's shared-library suffix added.
    QString modulePath() const { return QStringLiteral(SEPRANA_PROGRAM_DIR "/seprana_sqlite"); }
    std::unique_ptr<TestDatabase> m_db;
};

namespace {

// A bare engine connection: nothing of the program's registered on it.
class Bare
{
public:
    // Without SQLITE_OPEN_CREATE, a missing file fails to open rather than becoming an empty
    // database. The handle is set even on failure and is closed in the destructor.
    explicit Bare(const QString &path)
    {
        m_rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~Bare() { sqlite3_close(m_db); }
    bool isOpen() const { return m_rc == SQLITE_OK; }

    // Loads the module as ".load" does; empty on success, else the reason.
    QString load(const QString &module)
    {
        // Extension loading is off by default on a new connection.
        sqlite3_enable_load_extension(m_db, 1);
        char *error = nullptr;
        // A null entry point lets SQLite derive the entry function's name from the file name, as
        // .load does when given one argument.
        const int rc = sqlite3_load_extension(m_db, module.toUtf8().constData(), nullptr, &error);
        // A failure without a message still gives "failed", since an empty result is what callers
        // take as success.
        const QString reason = rc == SQLITE_OK ? QString() : QString::fromUtf8(error ? error : "failed");
        sqlite3_free(error);
        return reason;
    }

    // The rows' first column; an "error: " line when the statement fails.
    QStringList column(const QString &sql)
    {
        sqlite3_stmt *stmt = nullptr;
        QStringList rows;
        // A failed prepare skips the loop and leaves rc other than SQLITE_DONE, so the error line
        // below is built. Otherwise the loop ends on SQLITE_DONE after the last row, or on an
        // error code.
        int rc = sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &stmt, nullptr);
        while (rc == SQLITE_OK || rc == SQLITE_ROW) {
            if ((rc = sqlite3_step(stmt)) != SQLITE_ROW)
                break;
            const auto *text = sqlite3_column_text(stmt, 0);
            // SQL NULL becomes the text "NULL" and integers become their decimal text. This is how
            // the data rows expect DateValue's empty result and a LIKE's 0 or 1.
            rows.append(text ? QString::fromUtf8(reinterpret_cast<const char *>(text)) : u"NULL"_s);
        }
        // Rows read before a failure are discarded, so a failing statement yields exactly one
        // line.
        if (rc != SQLITE_DONE)
            rows = QStringList{u"error: "_s + QString::fromUtf8(sqlite3_errmsg(m_db))};
        sqlite3_finalize(stmt);
        return rows;
    }

private:
    sqlite3 *m_db = nullptr;
    int m_rc = SQLITE_ERROR;
};

} // namespace

void TestSqliteExtension::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    // The names set Cyrillic case, ё against е, and Latin text against each other. The LIKE row
    // ordered by ID expects АЛЬФА before альфа-плюс, as they are inserted here.
    for (const QString &name : {u"Ромашка"_s, u"ёлочка"_s, u"Берёза"_s, u"АЛЬФА"_s, u"альфа-плюс"_s, u"Zeta"_s})
        m_db->addClient(name);
    m_db->addFirm(u"ООО Ёж"_s);
    // Closed, so each bare connection reads the file on its own.
    m_db->connection().close();
}

void TestSqliteExtension::withoutTheModuleTheFileCannotBeChecked()
{
    Bare bare(m_db->path());
    QVERIFY(bare.isOpen());
    const QStringList rows = bare.column(u"PRAGMA integrity_check"_s);
    QVERIFY2(rows.join(u'\n').contains(u"no such collation sequence: JETTEXT"_s), qPrintable(rows.join(u'\n')));
}

void TestSqliteExtension::integrityCheckPasses()
{
    Bare bare(m_db->path());
    const QString failure = bare.load(modulePath());
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(bare.column(u"PRAGMA integrity_check"_s), QStringList{u"ok"_s});
}

void TestSqliteExtension::namesCompareAsInTheProgram_data()
{
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QStringList>("found");
    // ё matches Ё in either case, but "Береза" finds nothing beside "Берёза": ё and е stay
    // different letters.
    QTest::newRow("cyrillic upper") << u"РОМАШКА"_s << QStringList{u"Ромашка"_s};
    QTest::newRow("yo in any case") << u"ЁЛОЧКА"_s << QStringList{u"ёлочка"_s};
    QTest::newRow("e is not yo") << u"Береза"_s << QStringList{};
    QTest::newRow("latin") << u"zeta"_s << QStringList{u"Zeta"_s};
}

void TestSqliteExtension::namesCompareAsInTheProgram()
{
    QFETCH(QString, asked);
    QFETCH(QStringList, found);
    Bare bare(m_db->path());
    QVERIFY(bare.load(modulePath()).isEmpty());
    // The column's own collation, as an administrator's query would use it.
    QCOMPARE(bare.column(u"SELECT Организация FROM Клиенты WHERE Организация = '%1'"_s.arg(asked)), found);
}

void TestSqliteExtension::orderIsTheProgramsOrder()
{
    Bare bare(m_db->path());
    QVERIFY(bare.load(modulePath()).isEmpty());
    const QStringList ordered = bare.column(u"SELECT Организация FROM Клиенты ORDER BY Организация"_s);
    QCOMPARE(ordered.size(), 6);
    // The rows as ORDER BY returned them are sorted again with JetCompat::compareText. The two
    // lists agree only if the collation orders names as the program does. The Latin name sorts
    // before every Cyrillic one.
    QStringList expected = ordered;
    std::sort(expected.begin(), expected.end(),
              [](const QString &a, const QString &b) { return JetCompat::compareText(a, b) < 0; });
    QCOMPARE(ordered, expected);
    QCOMPARE(ordered.first(), u"Zeta"_s);
}

void TestSqliteExtension::likeAndDateValue_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("like ignores case")
        << u"SELECT Организация FROM Клиенты WHERE Организация LIKE 'альф%' ORDER BY ID"_s
        << QStringList{u"АЛЬФА"_s, u"альфа-плюс"_s};
    QTest::newRow("like one character") << u"SELECT Firm FROM Фирмы WHERE Firm LIKE 'ооо _ж'"_s
                                        << QStringList{u"ООО Ёж"_s};
    QTest::newRow("date in Russian form") << u"SELECT DateValue('05.03.2020')"_s << QStringList{u"2020-03-05"_s};
    QTest::newRow("stored date-time") << u"SELECT DateValue('2021-12-31 23:59:00')"_s
                                      << QStringList{u"2021-12-31"_s};
    // Ten runs over eighty letters: instant here, hours for a matcher that
    // tries every split.
    QTest::newRow("many runs, no match")
        << u"SELECT '%1' LIKE '%2%б'"_s.arg(u"а"_s.repeated(80), u"%А"_s.repeated(10)) << QStringList{u"0"_s};
    // Here the text ends in б and the pattern in %Б, so the last letter matches across case and
    // the result is 1.
    QTest::newRow("many runs, match") << u"SELECT '%1б' LIKE '%2%Б'"_s.arg(u"а"_s.repeated(80), u"%А"_s.repeated(10))
                                      << QStringList{u"1"_s};
    QTest::newRow("no date") << u"SELECT DateValue('завтра')"_s << QStringList{u"NULL"_s};
}

void TestSqliteExtension::likeAndDateValue()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, rows);
    Bare bare(m_db->path());
    QVERIFY(bare.load(modulePath()).isEmpty());
    QCOMPARE(bare.column(sql), rows);
}

void TestSqliteExtension::sqliteShell()
{
    const QString shell = QStandardPaths::findExecutable(u"sqlite3"_s);
    if (shell.isEmpty()) {
        if (qEnvironmentVariable("CI") == u"true"_s)
            QFAIL("the sqlite3 shell is not installed (scripts/install-deps.sh installs it)");
        QSKIP("the sqlite3 shell is not installed");
    }
    QProcess process;
    // Each argument after the database runs in order as a shell command. Lowercase 'ромашка'
    // counts the stored Ромашка only through the module's collation, so the expected output is
    // "ok" followed by 1.
    process.start(shell, {m_db->path(), u".load "_s + modulePath(), u"PRAGMA integrity_check"_s,
                          u"SELECT count(*) FROM Клиенты WHERE Организация = 'ромашка'"_s});
    QVERIFY(process.waitForFinished(60000));
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(err.isEmpty(), qPrintable(err));
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()), u"ok\n1\n"_s);
}

QTEST_GUILESS_MAIN(TestSqliteExtension)
#include "tst_sqlite_extension.moc"
