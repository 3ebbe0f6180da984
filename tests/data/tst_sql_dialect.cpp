// The dialect layer and the server schema made from schema.sql: pure text,
// no server needed.
#include "data/database_builder.h"
#include "data/database_error.h"
#include "data/database_url.h"
#include "data/pg_schema.h"
#include "data/server_failure.h"
#include "data/sql_dialect.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Each `_data` slot fills a table of named rows, and QTest then runs the slot of the same name
// once per row; the slots with no `_data` partner run once.
class TestSqlDialect : public QObject
{
    Q_OBJECT

private slots:
    void serverAddress_data();
    void serverAddress();
    void statement_data();
    void statement();
    void returnsInsertedId();
    void scriptStatements();
    void translate_data();
    void translate();
    void untranslatable_data();
    void untranslatable();
    void wholeSchemaTranslates();
    void refusedConnections_data();
    void refusedConnections();
};

void TestSqlDialect::serverAddress_data()
{
    // Only rows marked valid have their host, port, database and user read; rows that fail to
    // parse fill these columns with empty strings and zero, which are never compared.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("user");

    QTest::newRow("full") << u"postgresql://buh@db.office:6543/seprana"_s << true << u"db.office"_s << 6543
                          << u"seprana"_s << u"buh"_s;
    // With no port in the text, parse supplies 5432.
    QTest::newRow("default port") << u"postgresql://buh@db/seprana"_s << true << u"db"_s << 5432 << u"seprana"_s
                                  << u"buh"_s;
    // Both scheme spellings are accepted, in any letter case.
    QTest::newRow("short scheme") << u"postgres://u@h:1/d"_s << true << u"h"_s << 1 << u"d"_s << u"u"_s;
    QTest::newRow("capital scheme") << u"PostgreSQL://u@h/d"_s << true << u"h"_s << 5432 << u"d"_s << u"u"_s;
    QTest::newRow("no user") << u"postgresql://h/d"_s << true << u"h"_s << 5432 << u"d"_s << QString();
    // A password in the address makes the whole text invalid; it is not parsed with the password
    // dropped.
    QTest::newRow("password refused") << u"postgresql://u:secret@h/d"_s << false << QString() << 0 << QString()
                                      << QString();
    QTest::newRow("no database") << u"postgresql://u@h:5432/"_s << false << QString() << 0 << QString() << QString();
    QTest::newRow("no host") << u"postgresql:///d"_s << false << QString() << 0 << QString() << QString();
    // 99999 is above the largest TCP port, 65535, so parse yields no value.
    QTest::newRow("bad port") << u"postgresql://u@h:99999/d"_s << false << QString() << 0 << QString() << QString();
    // A local file path and an empty string are not server addresses either.
    QTest::newRow("file path") << u"/home/buh/QV.DBQ"_s << false << QString() << 0 << QString() << QString();
    QTest::newRow("empty") << QString() << false << QString() << 0 << QString() << QString();
}

void TestSqlDialect::serverAddress()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    const std::optional<ServerAddress> address = ServerAddress::parse(text);
    QCOMPARE(address.has_value(), valid);
    // Invalid rows stop here because `address` holds no value to dereference.
    if (!valid)
        return;
    QTEST(address->host, "host");
    QTEST(address->port, "port");
    QTEST(address->database, "database");
    QTEST(address->user, "user");
    // Written back, it reads the same.
    const std::optional<ServerAddress> again = ServerAddress::parse(address->url());
    QVERIFY(again);
    QCOMPARE(again->url(), address->url());
    QVERIFY(!address->url().contains(u"secret"_s));
}

// Each row gives the input and its expected PostgreSQL form; `statement()` also checks that the
// Sqlite form is the input unchanged.
void TestSqlDialect::statement_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("server");

    // A plain select on one table with no ordering gets " ORDER BY ID" appended, so the server
    // returns rows in a fixed ID order.
    QTest::newRow("plain select in written order") << u"select ID from Фирмы where Firm=:Firm and Active=True"_s
                                                   << u"select ID from Фирмы where Firm=:Firm and Active=True ORDER BY ID"_s;
    QTest::newRow("names in written order") << u"SELECT Наименование FROM Группы"_s
                                            << u"SELECT Наименование FROM Группы ORDER BY ID"_s;
    // Rows that already order, aggregate, join two tables, lock with FOR UPDATE, limit or use
    // DISTINCT stay untouched; only the plain kind is ordered.
    QTest::newRow("ordered stays") << u"SELECT Firm FROM Фирмы where Active=True order by Firm"_s
                                   << u"SELECT Firm FROM Фирмы where Active=True order by Firm"_s;
    QTest::newRow("aggregate stays") << u"SELECT count(*) as cnt FROM Контракты"_s
                                     << u"SELECT count(*) as cnt FROM Контракты"_s;
    QTest::newRow("max stays") << u"select max(НомерДок) as m from Контракты where Шаблон_ID=:T"_s
                               << u"select max(НомерДок) as m from Контракты where Шаблон_ID=:T"_s;
    QTest::newRow("join stays") << u"SELECT Firm, Шаблон FROM Контракты, Фирмы WHERE Фирмы.ID=Фирма_ID"_s
                                << u"SELECT Firm, Шаблон FROM Контракты, Фирмы WHERE Фирмы.ID=Фирма_ID"_s;
    QTest::newRow("locking select stays") << u"SELECT ID FROM Контракты WHERE ID=:ID FOR UPDATE"_s
                                          << u"SELECT ID FROM Контракты WHERE ID=:ID FOR UPDATE"_s;
    QTest::newRow("limited select stays") << u"SELECT ID FROM Контракты LIMIT 1"_s << u"SELECT ID FROM Контракты LIMIT 1"_s;
    QTest::newRow("distinct stays") << u"SELECT DISTINCT Firm FROM Фирмы"_s << u"SELECT DISTINCT Firm FROM Фирмы"_s;
    // LIKE becomes ILIKE, with the "und-x-icu" collation on the left operand and the ESCAPE clause
    // kept. The input here is a WHERE fragment starting with AND, so the rewrite also works on
    // pieces of statements.
    QTest::newRow("filter like")
        << u"AND Клиент_ID IN (SELECT ID FROM Клиенты WHERE Организация LIKE :ClientText ESCAPE '\\')"_s
        << u"AND Клиент_ID IN (SELECT ID FROM Клиенты WHERE Организация COLLATE \"und-x-icu\" ILIKE :ClientText ESCAPE '\\')"_s;
    QTest::newRow("lower-case like") << u"where a.Name like 'x%'"_s
                                     << u"where a.Name COLLATE \"und-x-icu\" ILIKE 'x%'"_s;
    // Both rewrites apply to one statement: ILIKE with its collation, then ORDER BY ID at the end.
    QTest::newRow("like in a plain select")
        << u"SELECT ID FROM Клиенты WHERE Организация LIKE :p"_s
        << u"SELECT ID FROM Клиенты WHERE Организация COLLATE \"und-x-icu\" ILIKE :p ORDER BY ID"_s;
    // For NOT LIKE the collation goes before NOT, and NOT stays in front of ILIKE.
    QTest::newRow("not like") << u"where Name NOT LIKE :p"_s << u"where Name COLLATE \"und-x-icu\" NOT ILIKE :p"_s;
    // LIKE inside a quoted literal, or as part of a longer word such as LIKELY or UNLIKE, is left
    // alone. Only the whole keyword outside quotes is rewritten.
    QTest::newRow("like inside a quoted text stays") << u"select 'A LIKE B' from T order by 1"_s
                                                     << u"select 'A LIKE B' from T order by 1"_s;
    QTest::newRow("like inside a word stays") << u"select LIKELY, UNLIKE from T order by 1"_s
                                              << u"select LIKELY, UNLIKE from T order by 1"_s;
    // Inserts gain RETURNING ID. A trailing semicolon is removed first, so the clause does not
    // land after it. An insert that already has RETURNING keeps its own clause.
    QTest::newRow("insert returns its ID") << u"INSERT INTO Группы (Наименование) VALUES (:Наименование)"_s
                                           << u"INSERT INTO Группы (Наименование) VALUES (:Наименование) RETURNING ID"_s;
    QTest::newRow("insert with semicolon") << u"insert into T (a) values (1);"_s
                                           << u"insert into T (a) values (1) RETURNING ID"_s;
    QTest::newRow("insert already returning") << u"INSERT INTO T (a) VALUES (1) RETURNING a"_s
                                              << u"INSERT INTO T (a) VALUES (1) RETURNING a"_s;
    // Updates pass through unchanged.
    QTest::newRow("update") << u"UPDATE Фирмы SET MainFirm=False"_s << u"UPDATE Фирмы SET MainFirm=False"_s;
}

void TestSqlDialect::statement()
{
    QFETCH(QString, sql);
    QFETCH(QString, server);
    QCOMPARE(SqlDialects::statement(SqlDialect::Sqlite, sql), sql);
    QCOMPARE(SqlDialects::statement(SqlDialect::Postgres, sql), server);
}

void TestSqlDialect::returnsInsertedId()
{
    const QString insert = u"INSERT INTO T (a) VALUES (1)"_s;
    // The Postgres form of an insert, which now ends in RETURNING ID, reports that it yields the
    // new ID. The Sqlite form of the same insert reports that it does not, and so does an update.
    QVERIFY(SqlDialects::returnsInsertedId(SqlDialect::Postgres, SqlDialects::statement(SqlDialect::Postgres, insert)));
    QVERIFY(!SqlDialects::returnsInsertedId(SqlDialect::Sqlite, SqlDialects::statement(SqlDialect::Sqlite, insert)));
    QVERIFY(!SqlDialects::returnsInsertedId(SqlDialect::Postgres, u"UPDATE T SET a=1"_s));
}

void TestSqlDialect::scriptStatements()
{
    // Statements in the script are separated by a ";" line and mixed with "--" comment lines.
    const QString script = u"-- a comment\nCREATE TABLE A (\n    ID INTEGER\n)\n;\n-- another\n"
                           "INSERT INTO A (ID) VALUES (1)\n;\nPRAGMA user_version = 3\n;"_s;
    // Three statements come out, with no comments, terminators or surrounding newlines. The inner
    // newlines and indentation of the multi-line CREATE TABLE are kept, and the final ";" adds no
    // empty entry.
    QCOMPARE(SqlDialects::scriptStatements(script),
             (QStringList{u"CREATE TABLE A (\n    ID INTEGER\n)"_s, u"INSERT INTO A (ID) VALUES (1)"_s,
                          u"PRAGMA user_version = 3"_s}));
}

void TestSqlDialect::translate_data()
{
    QTest::addColumn<QString>("sqlite");
    QTest::addColumn<QString>("server");

    // INTEGER PRIMARY KEY AUTOINCREMENT becomes an identity column. VARCHAR(255) loses its length
    // but keeps its COLLATE.
    QTest::newRow("counter") << u"CREATE TABLE Группы (\n    ID INTEGER PRIMARY KEY AUTOINCREMENT,\n"
                                "    Наименование VARCHAR(255) COLLATE JETTEXT\n)"_s
                             << u"CREATE TABLE Группы (\n    ID INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,\n"
                                "    Наименование VARCHAR COLLATE JETTEXT\n)"_s;
    // The length is dropped whatever the spacing inside the parentheses, and lower-case varchar
    // comes out as upper-case VARCHAR.
    QTest::newRow("text of any length") << u"CREATE TABLE Т (Firm VARCHAR( 50 ) COLLATE JETTEXT, Пароль varchar(255))"_s
                                        << u"CREATE TABLE Т (Firm VARCHAR COLLATE JETTEXT, Пароль VARCHAR)"_s;
    // BLOB maps to BYTEA.
    QTest::newRow("blob") << u"CREATE TABLE Т (Бланк BLOB)"_s << u"CREATE TABLE Т (Бланк BYTEA)"_s;
    QTest::newRow("double") << u"CREATE TABLE Т (СуммаДок DOUBLE)"_s << u"CREATE TABLE Т (СуммаДок DOUBLE PRECISION)"_s;
    // DOUBLE becomes DOUBLE PRECISION, but an existing DOUBLE PRECISION is not extended a second
    // time.
    QTest::newRow("double precision stays") << u"CREATE TABLE Т (С DOUBLE PRECISION)"_s
                                            << u"CREATE TABLE Т (С DOUBLE PRECISION)"_s;
    // The local-time datetime default becomes a whole-second local timestamp column with
    // LOCALTIMESTAMP(0) as its default.
    QTest::newRow("created now") << u"CREATE TABLE Т (Создан DATETIME DEFAULT (datetime('now', 'localtime')))"_s
                                 << u"CREATE TABLE Т (Создан TIMESTAMP(0) DEFAULT LOCALTIMESTAMP(0))"_s;
    // Booleans, plain and unique indexes, and starting rows need no change.
    QTest::newRow("booleans") << u"CREATE TABLE Т (Active BOOLEAN DEFAULT TRUE, MainFirm BOOLEAN DEFAULT FALSE)"_s
                              << u"CREATE TABLE Т (Active BOOLEAN DEFAULT TRUE, MainFirm BOOLEAN DEFAULT FALSE)"_s;
    QTest::newRow("index") << u"CREATE INDEX Контракты_Фирма ON Контракты (Фирма_ID)"_s
                           << u"CREATE INDEX Контракты_Фирма ON Контракты (Фирма_ID)"_s;
    QTest::newRow("unique index") << u"CREATE UNIQUE INDEX Банки_БИК ON Банки (БИК)"_s
                                  << u"CREATE UNIQUE INDEX Банки_БИК ON Банки (БИК)"_s;
    QTest::newRow("starting row") << u"INSERT INTO Статусы (ID, Название) VALUES (1, 'Администратор')"_s
                                  << u"INSERT INTO Статусы (ID, Название) VALUES (1, 'Администратор')"_s;
    // The schema version moves into a server function. For example, user_version 4 becomes a
    // function whose body is 'SELECT 4'.
    QTest::newRow("version") << u"PRAGMA user_version = 4"_s
                             << u"CREATE OR REPLACE FUNCTION seprana_schema_version() RETURNS integer "
                                "LANGUAGE sql IMMUTABLE AS 'SELECT 4'"_s;
}

void TestSqlDialect::translate()
{
    QFETCH(QString, sqlite);
    QTEST(PgSchema::translate(sqlite), "server");
}

// Each row is SQLite text that translate must refuse instead of passing on a statement the server
// would run differently.
void TestSqlDialect::untranslatable_data()
{
    QTest::addColumn<QString>("sqlite");
    QTest::newRow("other pragma") << u"PRAGMA foreign_keys = ON"_s;
    QTest::newRow("without rowid") << u"CREATE TABLE Т (a INTEGER PRIMARY KEY) WITHOUT ROWID"_s;
    QTest::newRow("trigger") << u"CREATE TRIGGER t AFTER INSERT ON Т BEGIN SELECT 1; END"_s;
    QTest::newRow("insert or ignore") << u"INSERT OR IGNORE INTO Т (a) VALUES (1)"_s;
    // Only the exact datetime('now', 'localtime') default is translated; date() and strftime()
    // defaults are refused.
    QTest::newRow("date function") << u"CREATE TABLE Т (Д DATE DEFAULT (date('now')))"_s;
    QTest::newRow("strftime") << u"CREATE TABLE Т (Д TEXT DEFAULT (strftime('%Y')))"_s;
    // AUTOINCREMENT is translated only on INTEGER PRIMARY KEY; on BIGINT it is refused.
    QTest::newRow("autoincrement elsewhere") << u"CREATE TABLE Т (ID BIGINT PRIMARY KEY AUTOINCREMENT)"_s;
}

void TestSqlDialect::untranslatable()
{
    QFETCH(QString, sqlite);
    // QFAIL is reached only if translate returns. A thrown exception of any type other than
    // DatabaseError is not caught here and fails the test.
    try {
        PgSchema::translate(sqlite);
        QFAIL("translated what the server would not run as meant");
    } catch (const DatabaseError &e) {
        // The error summary must name PostgreSQL, and its detail must carry the exact refused
        // statement.
        QVERIFY2(e.summary().contains(u"PostgreSQL"_s), qPrintable(e.message()));
        QCOMPARE(e.detail(), sqlite);
    }
}

void TestSqlDialect::wholeSchemaTranslates()
{
    // Every statement of the program's own schema has its server form; the
    // collation and DateValue come first, every table of the file follows.
    const QStringList server = PgSchema::fromScript(DatabaseBuilder::schemaScript());
    // Unquoted names fold to lower case in PostgreSQL, so this "jettext" collation is the one the
    // columns name as JETTEXT.
    QVERIFY(server.first().startsWith(u"CREATE COLLATION jettext"_s));
    const QStringList file = SqlDialects::scriptStatements(DatabaseBuilder::schemaScript());
    // Translation is one to one: the server list has one entry per file statement plus exactly
    // `serverFunctions().size()` more. For example, 3 functions and 20 file statements give 23.
    QCOMPARE(server.size(), PgSchema::serverFunctions().size() + file.size());
    // No SQLite-only keyword or function call survives in any server statement.
    for (const QString &statement : server) {
        QVERIFY2(!statement.contains(u"AUTOINCREMENT"_s), qPrintable(statement));
        QVERIFY2(!statement.contains(u"PRAGMA"_s), qPrintable(statement));
        QVERIFY2(!statement.contains(u"datetime("_s), qPrintable(statement));
    }
    // Every counter of the file becomes an identity on the server (a table
    // keyed by its own value, as the banks' by БИК, has none).
    qsizetype tables = 0;
    for (const QString &statement : file)
        tables += statement.count(u"AUTOINCREMENT"_s);
    // A file with no counters would make the comparison below a trivial 0 = 0.
    QVERIFY(tables > 0);
    qsizetype identities = 0;
    for (const QString &statement : server)
        identities += statement.count(u"GENERATED BY DEFAULT AS IDENTITY"_s);
    // Equal counts mean each AUTOINCREMENT became one identity and no other statement gained one.
    QCOMPARE(identities, tables);
}

void TestSqlDialect::refusedConnections_data()
{
    // "libpq" is the raw text from the client library; "says" is the fragment the Russian summary
    // must contain for that failure.
    QTest::addColumn<QString>("libpq");
    QTest::addColumn<QString>("says");
    QTest::newRow("refused") << u"connection to server at \"db\" (10.0.0.5), port 5432 failed: Connection refused\n"
                                "\tIs the server running on that host and accepting TCP/IP connections?"_s
                             << u"сервер не принимает соединения"_s;
    QTest::newRow("unknown host") << u"could not translate host name \"db\" to address: Name or service not known"_s
                                  << u"имя сервера \"db\" не найдено"_s;
    QTest::newRow("no password") << u"connection to server at \"db\", port 5432 failed: fe_sendauth: no password supplied"_s
                                 << u"ни в PGPASSWORD, ни в файле ~/.pgpass"_s;
    QTest::newRow("wrong password")
        << u"connection to server failed: FATAL:  password authentication failed for user \"buh\""_s
        << u"сервер не принял пароль пользователя \"buh\""_s;
    QTest::newRow("no database") << u"FATAL:  database \"seprana\" does not exist"_s
                                 << u"на сервере нет базы данных \"seprana\""_s;
    QTest::newRow("no user") << u"FATAL:  role \"buh\" does not exist"_s << u"на сервере нет пользователя \"buh\""_s;
    QTest::newRow("hba") << u"FATAL:  no pg_hba.conf entry for host \"10.0.0.7\", user \"buh\""_s
                         << u"pg_hba.conf"_s;
    QTest::newRow("timeout") << u"timeout expired"_s << u"не ответил вовремя"_s;
    // Text that matches no known failure falls back to a general refusal reason.
    QTest::newRow("anything else") << u"something new"_s << u"сервер отказал в соединении"_s;
}

void TestSqlDialect::refusedConnections()
{
    QFETCH(QString, libpq);
    QFETCH(QString, says);
    // This address is written in the valid form, so dereferencing the parse result holds.
    const ServerAddress address = *ServerAddress::parse(u"postgresql://buh@db:5432/seprana"_s);
    const DatabaseError error = ServerFailure::connecting(address, libpq);
    // Which server, which user, why in Russian; libpq's words below.
    QVERIFY2(error.summary().startsWith(u"Не удается подключиться к серверу PostgreSQL db:5432/seprana "
                                        "(пользователь \"buh\"): "_s),
             qPrintable(error.summary()));
    QVERIFY2(error.summary().contains(says), qPrintable(error.summary()));
    // The detail is libpq's text with leading and trailing whitespace removed. Inner newlines and
    // tabs, as in the "refused" row, stay.
    QCOMPARE(error.detail(), libpq.trimmed());
}

// The test builds a main with no GUI. The moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TestSqlDialect)
#include "tst_sql_dialect.moc"
