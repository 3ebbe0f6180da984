// The database on a PostgreSQL server: made from the schema by init-db,
// filled from a file by migrate, and read by the same statements as the
// file. Needs a server (SEPRANA_TEST_DB_URL, see server_test_database.h);
// without one only the refused connection is checked.
#include "common/app_settings.h"
#include "data/ado_connection.h"
#include "data/ado_query.h"
#include "data/database_builder.h"
#include "data/database_error.h"
#include "data/database_migration.h"
#include "data/pg_schema.h"
#include "data/raw_statement.h"
#include "data/sql_dialect.h"
#include "support/cli_fixture.h"
#include "support/server_test_database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

QString connectionName()
{
    return u"server-test-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// An empty server database of the test's own, dropped at the end.
class EmptyServerDatabase
{
public:
    EmptyServerDatabase() : m_url(ServerTestDatabase::create()) {}
    ~EmptyServerDatabase()
    {
        try {
            ServerTestDatabase::drop(m_url);
        } catch (...) {
        }
    }
    QString url() const { return m_url; }

private:
    QString m_url;
};

int insert(AdoConnection &connection, const QString &sql, const QList<QPair<QString, QVariant>> &values)
{
    AdoQuery query(connection);
    query.setText(sql);
    for (const auto &[name, value] : values) {
        if (value.typeId() == QMetaType::QByteArray)
            query.paramByName(name).setBytes(value.toByteArray());
        else if (value.typeId() == QMetaType::Bool)
            query.paramByName(name).setValue(value.toBool());
        else if (value.typeId() == QMetaType::Int)
            query.paramByName(name).setValue(value.toInt());
        else if (value.typeId() == QMetaType::Double)
            query.paramByName(name).setValue(value.toDouble());
        else if (value.typeId() == QMetaType::QDateTime)
            query.paramByName(name).setValue(value.toDateTime());
        else
            query.paramByName(name).setValue(value.toString());
    }
    query.execSql();
    return int(query.lastInsertId());
}

void execute(AdoConnection &connection, const QString &sql)
{
    AdoQuery query(connection);
    query.setText(sql);
    query.execSql();
}

// Every byte value, zeros and a long run: a template kept byte for byte.
QByteArray awkwardBytes(int seed)
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    bytes.append(QByteArray(70000, '\0'));
    bytes.append("\\x00'\"$$\\\\", 10);
    for (int i = 0; i < 5000; ++i)
        bytes.append(char((i * 131 + seed) & 0xff));
    return bytes;
}

// A file database with rows in every table, gaps in the IDs, capitals,
// Cyrillic, NULLs and large objects.
void fillFixture(AdoConnection &file)
{
    const int group = insert(file, u"INSERT INTO Группы (Наименование) VALUES (:Наименование)"_s,
                             {{u"Наименование"_s, u"Оптовики"_s}});
    insert(file, u"INSERT INTO Группы (Наименование) VALUES (:Наименование)"_s, {{u"Наименование"_s, u"Розница"_s}});
    const int firm = insert(file, u"INSERT INTO Фирмы (Firm, FirmFullName, WithoutNDS, MainFirm) "
                                   "VALUES (:Firm, :FirmFullName, :WithoutNDS, :MainFirm)"_s,
                            {{u"Firm"_s, u"Ромашка"_s},
                             {u"FirmFullName"_s, u"ООО \"Ромашка\""_s},
                             {u"WithoutNDS"_s, true},
                             {u"MainFirm"_s, true}});
    const int gone = insert(file, u"INSERT INTO Фирмы (Firm) VALUES (:Firm)"_s, {{u"Firm"_s, u"Старая"_s}});
    execute(file, u"UPDATE Фирмы SET Active=False WHERE ID=%1"_s.arg(gone));
    const int client = insert(file, u"INSERT INTO Клиенты (Организация, Группа_ID, Контакты) "
                                     "VALUES (:Организация, :Группа_ID, :Контакты)"_s,
                              {{u"Организация"_s, u"ёлка плюс"_s},
                               {u"Группа_ID"_s, group},
                               {u"Контакты"_s, u"строка 1\r\nстрока 2"_s}});
    const int doc1 = insert(file, u"INSERT INTO Шаблоны (Шаблон, Бланк, Описание) VALUES (:Шаблон, :Бланк, :Описание)"_s,
                            {{u"Шаблон"_s, u"Договор поставки"_s},
                             {u"Бланк"_s, awkwardBytes(1)},
                             {u"Описание"_s, u"поставка.doc"_s}});
    const int doc2 = insert(file, u"INSERT INTO Шаблоны (Шаблон, Бланк, Описание) VALUES (:Шаблон, :Бланк, :Описание)"_s,
                            {{u"Шаблон"_s, u"Акт"_s}, {u"Бланк"_s, awkwardBytes(7)}, {u"Описание"_s, u"акт.doc"_s}});
    const int variable = insert(file, u"INSERT INTO Переменные (Шаблон_ID, VarName, VarCode, ValuesList) "
                                       "VALUES (:Шаблон_ID, :VarName, :VarCode, :ValuesList)"_s,
                                {{u"Шаблон_ID"_s, doc1},
                                 {u"VarName"_s, u"Срок"_s},
                                 {u"VarCode"_s, u"$СРОК$"_s},
                                 {u"ValuesList"_s, u"10 дней\r\n20 дней\r\n"_s}});
    for (int i = 1; i <= 12; ++i) {
        const int contract = insert(
            file, u"INSERT INTO Контракты (Фирма_ID, Клиент_ID, Шаблон_ID, НомерДок, ДатаДок, СуммаДок, Автор_ID) "
                   "VALUES (:Фирма_ID, :Клиент_ID, :Шаблон_ID, :НомерДок, :ДатаДок, :СуммаДок, :Автор_ID)"_s,
            {{u"Фирма_ID"_s, firm},
             {u"Клиент_ID"_s, client},
             {u"Шаблон_ID"_s, i % 2 ? doc1 : doc2},
             {u"НомерДок"_s, i},
             {u"ДатаДок"_s, QDateTime(QDate(2026, 1 + i % 12, 1 + i), QTime(9, i, 30))},
             {u"СуммаДок"_s, 1234.56 * i},
             {u"Автор_ID"_s, 1}});
        insert(file, u"INSERT INTO Значения (Контракт_ID, Переменная_ID, Значение) "
                      "VALUES (:Контракт_ID, :Переменная_ID, :Значение)"_s,
               {{u"Контракт_ID"_s, contract}, {u"Переменная_ID"_s, variable}, {u"Значение"_s, u"10 дней"_s}});
    }
    // Gaps: IDs are kept, not renumbered.
    execute(file, u"DELETE FROM Контракты WHERE ID IN (3, 7)"_s);
    execute(file, u"DELETE FROM Группы WHERE Наименование = 'Розница'"_s);
    // A contract whose amount and date were never written.
    insert(file, u"INSERT INTO Контракты (Фирма_ID, Клиент_ID, Шаблон_ID, НомерДок) VALUES (:F, :C, :T, :N)"_s,
           {{u"F"_s, firm}, {u"C"_s, client}, {u"T"_s, doc2}, {u"N"_s, 99}});
}

// A value as both engines agree on it.
QString normalised(const QVariant &value)
{
    if (value.isNull())
        return u"<null>"_s;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? u"1"_s : u"0"_s;
    case QMetaType::QDateTime:
        return value.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s);
    case QMetaType::QByteArray:
        return u"bytes:"_s + QString::fromLatin1(value.toByteArray().toHex());
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'g', 17);
    default:
        break;
    }
    const QString text = value.toString();
    bool isNumber = false;
    const double number = text.toDouble(&isNumber);
    if (isNumber && text.contains(u'.'))
        return QString::number(number, 'g', 17);
    return text;
}

// Every row of a table, each value normalised, by ID.
QStringList rowsOf(AdoConnection &connection, const QString &table, const QStringList &columns)
{
    QSqlQuery query(connection.database());
    query.setForwardOnly(true);
    // In the order of the key: the counter, or the first column of a table
    // keyed by its own value (the banks by БИК).
    const QString key = columns.contains(u"ID"_s, Qt::CaseInsensitive) ? u"ID"_s : columns.first();
    if (!query.exec(u"SELECT %1 FROM %2 ORDER BY %3"_s.arg(columns.join(u", "_s), table, key)))
        qFatal("%s", qPrintable(query.lastError().text()));
    QStringList rows;
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < columns.size(); ++i) {
            QString v = normalised(query.value(i));
            // SQLite keeps booleans as 0/1 and bytes of a BLOB as a byte array.
            values.append(v);
        }
        rows.append(values.join(u" | "_s));
    }
    return rows;
}

QStringList fileColumns(AdoConnection &file, const QString &table)
{
    QSqlQuery query(file.database());
    query.exec(u"PRAGMA table_info(%1)"_s.arg(table));
    QStringList names;
    while (query.next())
        names.append(query.value(1).toString());
    return names;
}

qint64 count(AdoConnection &connection, const QString &table)
{
    AdoQuery query(connection);
    query.setText(u"SELECT count(*) AS cnt FROM "_s + table);
    query.open();
    return query.fieldByName(u"cnt"_s).asLargeInt();
}

} // namespace

class TestServerDatabase : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void refusedConnectionSaysWhy();
    void initDbFillsAnEmptyDatabase();
    void initDbRefusesAFilledOne();
    void migrationKeepsEveryRow();
    void migrationLeavesNothingOnFailure();
    void migrationRefusesAFilledTarget();
    void caseBlindNames_data();
    void caseBlindNames();
    void rawRowsStreamBesideOtherStatements();
    void severalStatementsInOneTransaction();
    void cliOnServer();

private:
    bool m_server = false;
};

void TestServerDatabase::init()
{
    m_server = !ServerTestDatabase::serverUrl().isEmpty();
    const QByteArray test = QTest::currentTestFunction();
    // Run on files this program has nothing to do; as tst_server_database_pg
    // it gets the test server, and a server that does not start fails the
    // run there.
    if (!m_server && test != "refusedConnectionSaysWhy")
        QSKIP("no PostgreSQL server for the tests (SEPRANA_TEST_DB_URL)");
}

void TestServerDatabase::refusedConnectionSaysWhy()
{
    // Port 1 on the loopback address: nobody listens there.
    AdoConnection connection(connectionName());
    try {
        connection.open(u"postgresql://buh@127.0.0.1:1/seprana"_s);
        QFAIL("connected to nothing");
    } catch (const DatabaseError &e) {
        QVERIFY2(e.summary().contains(u"127.0.0.1:1/seprana"_s), qPrintable(e.message()));
        QVERIFY2(e.summary().contains(u"не принимает соединения"_s), qPrintable(e.message()));
        QVERIFY2(e.summary().contains(u"buh"_s), qPrintable(e.message()));
    }
    QVERIFY(!connection.isConnected());

    try {
        connection.open(u"postgresql://buh:secret@127.0.0.1/seprana"_s);
        QFAIL("took a password from the address");
    } catch (const DatabaseError &e) {
        QVERIFY2(e.summary().contains(u"PGPASSWORD"_s), qPrintable(e.message()));
    }
}

void TestServerDatabase::initDbFillsAnEmptyDatabase()
{
    EmptyServerDatabase target;
    DatabaseBuilder::createSuppliedOnServer(target.url(), AppSettings::builtInDefaultPassword());

    AdoConnection connection(connectionName());
    connection.open(target.url());
    QVERIFY(connection.isServer());
    QCOMPARE(count(connection, u"Статусы"_s), 2);
    QCOMPARE(count(connection, u"Пользователи"_s), 1);
    QCOMPARE(count(connection, u"Шаблоны"_s), 1);

    // The defaults: a new firm is active and not the default firm, a new
    // contract gets its creation time from the server.
    const int firm = insert(connection, u"INSERT INTO Фирмы (Firm) VALUES (:Firm)"_s, {{u"Firm"_s, u"Новая"_s}});
    QVERIFY(firm > 0);
    AdoQuery query(connection);
    query.setText(u"SELECT Active, MainFirm FROM Фирмы WHERE ID=:ID"_s);
    query.paramByName(u"ID"_s).setValue(firm);
    query.open();
    QCOMPARE(query.fieldByName(u"Active"_s).asBoolean(), true);
    QCOMPARE(query.fieldByName(u"MainFirm"_s).asBoolean(), false);

    // The statuses were written with their IDs: the next one still gets a
    // new ID, never a taken one.
    const int status = insert(connection, u"INSERT INTO Статусы (Название) VALUES (:Название)"_s,
                              {{u"Название"_s, u"Гость"_s}});
    QCOMPARE(status, 3);

    const int contract = insert(connection, u"INSERT INTO Контракты (Фирма_ID, НомерДок) VALUES (:F, :N)"_s,
                                {{u"F"_s, firm}, {u"N"_s, 1}});
    query.clear();
    query.setText(u"SELECT Создан FROM Контракты WHERE ID=:ID"_s);
    query.paramByName(u"ID"_s).setValue(contract);
    query.open();
    const QDateTime created = QDateTime::fromString(query.fieldByName(u"Создан"_s).asString(), u"yyyy-MM-dd HH:mm:ss"_s);
    QVERIFY2(created.isValid(), qPrintable(query.fieldByName(u"Создан"_s).asString()));
    QVERIFY(qAbs(created.secsTo(QDateTime::currentDateTime())) < 120);
}

void TestServerDatabase::initDbRefusesAFilledOne()
{
    EmptyServerDatabase target;
    DatabaseBuilder::createSuppliedOnServer(target.url(), AppSettings::builtInDefaultPassword());
    {
        AdoConnection connection(connectionName());
        connection.open(target.url());
        insert(connection, u"INSERT INTO Группы (Наименование) VALUES (:Наименование)"_s, {{u"Наименование"_s, u"Своя"_s}});
    }
    try {
        DatabaseBuilder::createSuppliedOnServer(target.url(), AppSettings::builtInDefaultPassword());
        QFAIL("filled a database that was not empty");
    } catch (const DatabaseError &e) {
        QVERIFY2(e.summary().contains(u"не пуста"_s), qPrintable(e.message()));
    }
    AdoConnection connection(connectionName());
    connection.open(target.url());
    QCOMPARE(count(connection, u"Группы"_s), 1);
    QCOMPARE(count(connection, u"Пользователи"_s), 1);
}

void TestServerDatabase::migrationKeepsEveryRow()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"QV.DBQ"_s);
    DatabaseBuilder::createSupplied(path, AppSettings::builtInDefaultPassword());
    AdoConnection file(connectionName());
    file.open(path);
    fillFixture(file);

    EmptyServerDatabase target;
    const QList<DatabaseMigration::TableCount> counts = DatabaseMigration::toServer(path, target.url());
    AdoConnection server(connectionName());
    server.open(target.url());

    QStringList tables;
    for (const DatabaseMigration::TableCount &each : counts)
        tables.append(each.table);
    // Every table of the schema is copied.
    qsizetype schemaTables = 0;
    for (const QString &statement : SqlDialects::scriptStatements(DatabaseBuilder::schemaScript()))
        schemaTables += statement.startsWith(u"CREATE TABLE"_s) ? 1 : 0;
    QCOMPARE(tables.size(), schemaTables);
    for (const DatabaseMigration::TableCount &each : counts) {
        QCOMPARE(count(file, each.table), each.rows);
        const QStringList columns = fileColumns(file, each.table);
        QVERIFY(!columns.isEmpty());
        const QStringList fileRows = rowsOf(file, each.table, columns);
        const QStringList serverRows = rowsOf(server, each.table, columns);
        QCOMPARE(serverRows.size(), fileRows.size());
        for (int i = 0; i < fileRows.size(); ++i)
            QCOMPARE(serverRows.at(i), fileRows.at(i));
    }

    // The stored templates, byte for byte, read as generation reads them.
    AdoQuery blanks(server);
    blanks.setText(u"SELECT ID, Бланк FROM Шаблоны WHERE Шаблон=:Шаблон"_s);
    blanks.paramByName(u"Шаблон"_s).setValue(u"Договор поставки"_s);
    blanks.open();
    QCOMPARE(blanks.recordCount(), 1);
    QCOMPARE(blanks.fieldByName(u"Бланк"_s).asBytes(), awkwardBytes(1));

    // The counters run on past the copied IDs.
    AdoQuery largest(file);
    largest.setText(u"SELECT max(ID) AS m FROM Контракты"_s);
    largest.open();
    const int fileLargest = largest.fieldByName(u"m"_s).asInteger();
    const int next = insert(server, u"INSERT INTO Контракты (НомерДок) VALUES (:N)"_s, {{u"N"_s, 5}});
    QCOMPARE(next, fileLargest + 1);
    const int nextGroup = insert(server, u"INSERT INTO Группы (Наименование) VALUES (:Н)"_s, {{u"Н"_s, u"Ещё"_s}});
    QCOMPARE(nextGroup, 3); // 2 was deleted in the file, and stays unused
}

void TestServerDatabase::migrationLeavesNothingOnFailure()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"QV.DBQ"_s);
    DatabaseBuilder::createSupplied(path, AppSettings::builtInDefaultPassword());
    {
        AdoConnection file(connectionName());
        file.open(path);
        fillFixture(file);
        // A date no engine can read, in a table copied late: the tables
        // before it have been copied when it fails.
        execute(file, u"UPDATE Контракты SET ДатаДок='тридцатое февраля' WHERE ID=(SELECT max(ID) FROM Контракты)"_s);
    }
    EmptyServerDatabase target;
    try {
        DatabaseMigration::toServer(path, target.url());
        QFAIL("migrated a date that is no date");
    } catch (const DatabaseError &e) {
        QVERIFY2(e.summary().contains(u"тридцатое февраля"_s), qPrintable(e.message()));
        QVERIFY2(e.summary().contains(u"не перенесена"_s), qPrintable(e.message()));
    }
    AdoConnection server(connectionName());
    server.create(target.url());
    QCOMPARE(PgSchema::tables(server), QStringList());
    QSqlQuery functions(server.database());
    QVERIFY(functions.exec(u"SELECT count(*) FROM pg_proc WHERE proname IN ('datevalue', 'seprana_schema_version')"_s));
    QVERIFY(functions.next());
    QCOMPARE(functions.value(0).toInt(), 0);
}

void TestServerDatabase::migrationRefusesAFilledTarget()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"QV.DBQ"_s);
    DatabaseBuilder::createSupplied(path, AppSettings::builtInDefaultPassword());
    EmptyServerDatabase target;
    DatabaseBuilder::createSuppliedOnServer(target.url(), AppSettings::builtInDefaultPassword());
    {
        AdoConnection server(connectionName());
        server.open(target.url());
        insert(server, u"INSERT INTO Группы (Наименование) VALUES (:Н)"_s, {{u"Н"_s, u"На сервере"_s}});
    }
    QVERIFY_THROWS_EXCEPTION(DatabaseError, DatabaseMigration::toServer(path, target.url()));
    AdoConnection server(connectionName());
    server.open(target.url());
    QCOMPARE(count(server, u"Группы"_s), 1);
}

void TestServerDatabase::caseBlindNames_data()
{
    QTest::addColumn<bool>("onServer");
    QTest::newRow("file") << false;
    QTest::newRow("server") << true;
}

void TestServerDatabase::caseBlindNames()
{
    QFETCH(bool, onServer);
    QTemporaryDir dir;
    std::optional<EmptyServerDatabase> serverDatabase;
    QString location;
    if (onServer) {
        serverDatabase.emplace();
        location = serverDatabase->url();
        DatabaseBuilder::createSuppliedOnServer(location, AppSettings::builtInDefaultPassword());
    } else {
        location = dir.filePath(u"QV.DBQ"_s);
        DatabaseBuilder::createSupplied(location, AppSettings::builtInDefaultPassword());
    }
    AdoConnection connection(connectionName());
    connection.open(location);
    const int firm = insert(connection, u"INSERT INTO Фирмы (Firm) VALUES (:Firm)"_s, {{u"Firm"_s, u"Ромашка"_s}});
    const int client = insert(connection, u"INSERT INTO Клиенты (Организация) VALUES (:О)"_s, {{u"О"_s, u"ёлка плюс"_s}});
    insert(connection, u"INSERT INTO Клиенты (Организация) VALUES (:О)"_s, {{u"О"_s, u"Берёза"_s}});
    const int contract = insert(
        connection, u"INSERT INTO Контракты (Фирма_ID, Клиент_ID, Шаблон_ID, НомерДок, ДатаДок) VALUES (:F, :C, 1, 1, :D)"_s,
        {{u"F"_s, firm}, {u"C"_s, client}, {u"D"_s, QDateTime(QDate(2026, 12, 14), QTime(15, 45))}});

    // A name given in capitals finds its row, as the registers look it up.
    AdoQuery query(connection);
    query.setText(u"select ID from Фирмы where Firm=:Firm and Active=True order by ID"_s);
    query.paramByName(u"Firm"_s).setValue(u"РОМАШКА"_s);
    query.open();
    QCOMPARE(query.recordCount(), 1);
    QCOMPARE(query.fieldByName(u"ID"_s).asInteger(), firm);

    // The filter's LIKE, in any letter case, Cyrillic ё included.
    query.clear();
    query.setText(u"SELECT ID FROM Клиенты WHERE Организация LIKE :ClientText ESCAPE '\\' ORDER BY ID"_s);
    query.paramByName(u"ClientText"_s).setValue(u"%ЁЛКА%"_s);
    query.open();
    QCOMPARE(query.recordCount(), 1);
    QCOMPARE(query.fieldByName(u"ID"_s).asInteger(), client);
    // An escaped % is a plain character.
    query.paramByName(u"ClientText"_s).setValue(u"%\\%%"_s);
    query.open();
    QCOMPARE(query.recordCount(), 0);

    // DateValue of the stored date-time, compared with days.
    query.clear();
    query.setText(u"SELECT Контракты.ID FROM Контракты WHERE DateValue(ДатаДок) BETWEEN :B AND :E"_s);
    // As the journal's filter binds them.
    query.paramByName(u"B"_s).setValue(QDate(2026, 12, 14).toString(Qt::ISODate));
    query.paramByName(u"E"_s).setValue(QDate(2026, 12, 14).toString(Qt::ISODate));
    query.open();
    QCOMPARE(query.recordCount(), 1);
    QCOMPARE(query.fieldByName(u"Контракты.ID"_s).asInteger(), contract);
    query.clear();
    query.setText(u"SELECT DateValue('14.12.2026') AS a, DateValue('2026-12-14') AS b, DateValue('14.12.26') AS c"_s);
    query.open();
    for (const QString &name : {u"a"_s, u"b"_s, u"c"_s})
        QCOMPARE(query.fieldByName(name).asDateTime().date(), QDate(2026, 12, 14));
    // The date-time reads back as the file keeps it.
    query.clear();
    query.setText(u"SELECT ДатаДок FROM Контракты WHERE ID=:ID"_s);
    query.paramByName(u"ID"_s).setValue(contract);
    query.open();
    QCOMPARE(query.fieldByName(u"ДатаДок"_s).asString(), u"2026-12-14 15:45:00"_s);
}

void TestServerDatabase::rawRowsStreamBesideOtherStatements()
{
    EmptyServerDatabase target;
    DatabaseBuilder::createSuppliedOnServer(target.url(), AppSettings::builtInDefaultPassword());
    AdoConnection connection(connectionName());
    connection.open(target.url());
    for (int i = 1; i <= 50; ++i)
        insert(connection, u"INSERT INTO Контракты (Фирма_ID, НомерДок, ДатаДок, СуммаДок) VALUES (1, :N, :D, :S)"_s,
               {{u"N"_s, i}, {u"D"_s, QDateTime(QDate(2026, 3, 1), QTime(8, 0))}, {u"S"_s, i + 0.25}});

    RawStatement rows(connection, u"SELECT ID, НомерДок, ДатаДок, СуммаДок, Шаблон_ID FROM Контракты "
                                   "WHERE НомерДок > :From AND Фирма_ID = :Firm ORDER BY ID"_s);
    QVERIFY(rows.bind(u"From"_s, 10));
    QVERIFY(rows.bind(u":Firm"_s, 1));
    QVERIFY(!rows.bind(u"Nothing"_s, 1));
    int seen = 0;
    while (rows.next()) {
        ++seen;
        QCOMPARE(rows.type(0), RawStatement::Type::Integer);
        QCOMPARE(rows.integer(1), qint64(10 + seen));
        QCOMPARE(QString::fromUtf8(rows.text(2)), u"2026-03-01 08:00:00"_s);
        QCOMPARE(rows.type(3), RawStatement::Type::Real);
        QCOMPARE(rows.real(3), 10 + seen + 0.25);
        QCOMPARE(rows.type(4), RawStatement::Type::Null);
        // The program's own connection stays free while the rows stream.
        if (seen == 5)
            QCOMPARE(count(connection, u"Контракты"_s), 50);
    }
    QCOMPARE(seen, 40);
    QVERIFY(!rows.next());

    // Stopped half way: the rest is not waited for.
    RawStatement partial(connection, u"SELECT ID FROM Контракты ORDER BY ID"_s);
    QVERIFY(partial.next());
    QCOMPARE(partial.integer(0), 1);
}

void TestServerDatabase::severalStatementsInOneTransaction()
{
    // An UPDATE or DELETE after another in one transaction: nothing the
    // layer runs on its own (such as asking for a last insert ID) may
    // break the transaction between them.
    EmptyServerDatabase target;
    DatabaseBuilder::createSuppliedOnServer(target.url(), AppSettings::builtInDefaultPassword());
    AdoConnection connection(connectionName());
    connection.open(target.url());
    const int group = insert(connection, u"INSERT INTO Группы (Наименование) VALUES (:Н)"_s, {{u"Н"_s, u"Старая"_s}});
    {
        TransactionGuard transaction(connection, TransactionGuard::Write);
        AdoQuery query(connection);
        query.setText(u"UPDATE Группы SET Наименование=:Н WHERE ID=:ID"_s);
        query.paramByName(u"Н"_s).setValue(u"Новая"_s);
        query.paramByName(u"ID"_s).setValue(group);
        QCOMPARE(query.execSql(), 1);
        query.clear();
        query.setText(u"DELETE FROM Шаблоны WHERE ID=:ID"_s);
        query.paramByName(u"ID"_s).setValue(1);
        QCOMPARE(query.execSql(), 1);
        QCOMPARE(insert(connection, u"INSERT INTO Группы (Наименование) VALUES (:Н)"_s, {{u"Н"_s, u"Третья"_s}}),
                 group + 1);
        transaction.commit();
    }
    QCOMPARE(count(connection, u"Шаблоны"_s), 0);
    QCOMPARE(count(connection, u"Группы"_s), 2);
}

void TestServerDatabase::cliOnServer()
{
    QTemporaryDir home;
    const QString program = CliFixture::makeProgramFolder(home);
    QVERIFY(!program.isEmpty());
    const QString cli = program + u"/seprana-cli"_s;
    EmptyServerDatabase target;

    CliFixture::Result result = CliFixture::run(cli, {u"init-db"_s, target.url()}, home.path());
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    result = CliFixture::run(cli, {u"init-db"_s, target.url()}, home.path());
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(u"не пуста"_s), qPrintable(result.err));

    result = CliFixture::run(cli, {u"check"_s, target.url()}, home.path());
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QCOMPARE(result.out, u"ok\n"_s);
    result = CliFixture::run(cli, {u"compact"_s, u"--db"_s, target.url()}, home.path());
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QVERIFY(result.out.contains(u"VACUUM ANALYZE"_s));

    // migrate: the counts per table, and a second run into the now filled
    // database refused.
    const QString file = home.filePath(u"QV.DBQ"_s);
    DatabaseBuilder::createSupplied(file, AppSettings::builtInDefaultPassword());
    EmptyServerDatabase second;
    result = CliFixture::run(cli, {u"migrate"_s, u"--from"_s, file, u"--to"_s, second.url()}, home.path());
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QVERIFY2(result.out.contains(u"Статусы: 2\n"_s), qPrintable(result.out));
    QVERIFY2(result.out.contains(u"Пользователи: 1\n"_s), qPrintable(result.out));
    result = CliFixture::run(cli, {u"migrate"_s, u"--from"_s, file, u"--to"_s, second.url()}, home.path());
    QCOMPARE(result.exitCode, 1);
    result = CliFixture::run(cli, {u"migrate"_s, u"--from"_s, file, u"--to"_s, file}, home.path());
    QCOMPARE(result.exitCode, 2);

    // A server nobody runs: said in Russian, on stderr, non-zero.
    result = CliFixture::run(cli, {u"check"_s, u"postgresql://seprana@127.0.0.1:1/nothing"_s}, home.path());
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(u"Не удается подключиться к серверу PostgreSQL 127.0.0.1:1/nothing"_s),
             qPrintable(result.err));
}

QTEST_GUILESS_MAIN(TestServerDatabase)
#include "tst_server_database.moc"
