#include "data/database_migration.h"

#include "data/ado_connection.h"
#include "data/database_builder.h"
#include "data/database_error.h"
#include "data/jet_compat.h"
#include "data/pg_schema.h"
#include "data/stored_date.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include <optional>

namespace DatabaseMigration {

namespace {

struct ServerColumn
{
    QString name;
    QString type; // information_schema's data_type
};

QString uniqueName(const char *role)
{
    return QLatin1String(role) + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QStringList fileTables(AdoConnection &source)
{
    QSqlQuery query(source.database());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                   "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid")))
        throw source.failure(query.lastError());
    QStringList names;
    while (query.next())
        names.append(query.value(0).toString());
    return names;
}

QStringList fileColumns(AdoConnection &source, const QString &table)
{
    QSqlQuery query(source.database());
    query.setForwardOnly(true);
    QString quoted = table;
    quoted.replace(u'"', QStringLiteral("\"\""));
    if (!query.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(quoted)))
        throw source.failure(query.lastError());
    QStringList names;
    while (query.next())
        names.append(query.value(1).toString());
    return names;
}

// The server's columns of each table, by the name folded as the server
// folds an unquoted name (Latin letters to lower case).
QHash<QString, QHash<QString, ServerColumn>> serverColumns(AdoConnection &target)
{
    QSqlQuery query(target.database());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT table_name, column_name, data_type FROM information_schema.columns "
                                   "WHERE table_schema = current_schema()")))
        throw target.failure(query.lastError());
    QHash<QString, QHash<QString, ServerColumn>> columns;
    while (query.next()) {
        const QString column = query.value(1).toString();
        columns[query.value(0).toString()].insert(column.toCaseFolded(),
                                                  ServerColumn{column, query.value(2).toString()});
    }
    return columns;
}

QString serverTableName(const QHash<QString, QHash<QString, ServerColumn>> &columns, const QString &table)
{
    for (auto it = columns.begin(); it != columns.end(); ++it) {
        if (it.key().toCaseFolded() == table.toCaseFolded())
            return it.key();
    }
    return {};
}

QString quotedName(const QString &name)
{
    QString inner = name;
    inner.replace(u'"', QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

// A value of the file as the server column takes it.
QVariant converted(const QVariant &value, const ServerColumn &column, const QString &table, const QVariant &id)
{
    if (value.isNull())
        return QVariant(QMetaType(QMetaType::QString));
    const QString &type = column.type;
    if (type == QLatin1String("boolean")) {
        if (value.typeId() == QMetaType::QString) {
            const QString text = value.toString().trimmed();
            return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text.toLongLong() != 0;
        }
        return value.toLongLong() != 0;
    }
    if (type.startsWith(QLatin1String("timestamp")) || type == QLatin1String("date")) {
        const QString text = value.toString();
        if (text.trimmed().isEmpty())
            return QVariant(QMetaType(QMetaType::QString));
        const QDateTime moment = StoredDate::moment(text);
        if (!moment.isValid())
            throw DatabaseError(QStringLiteral("В таблице %1 (ID %2) значение \"%3\" столбца %4 не является датой; "
                                               "база данных не перенесена.")
                                    .arg(table, id.toString(), text, column.name));
        return moment.toString(QString::fromLatin1(JetCompat::kDateTimeFormat));
    }
    if (type == QLatin1String("bytea")) {
        if (value.typeId() == QMetaType::QByteArray)
            return value.toByteArray();
        return value.toString().toUtf8();
    }
    if (type == QLatin1String("integer") || type == QLatin1String("bigint") || type == QLatin1String("smallint"))
        return value.toLongLong();
    if (type == QLatin1String("double precision") || type == QLatin1String("real") || type == QLatin1String("numeric"))
        return value.toDouble();
    return value.toString();
}

qint64 copyTable(AdoConnection &source, AdoConnection &target, const QString &table,
                 const QHash<QString, QHash<QString, ServerColumn>> &columns)
{
    const QString serverTable = serverTableName(columns, table);
    if (serverTable.isEmpty())
        throw DatabaseError(QStringLiteral("Таблицы %1 из файла нет в описании базы данных на сервере; "
                                           "база данных не перенесена.")
                                .arg(table));
    const QHash<QString, ServerColumn> &serverOf = columns[serverTable];
    const QStringList names = fileColumns(source, table);
    QList<ServerColumn> targets;
    QStringList quotedSource;
    QStringList quotedTarget;
    QStringList marks;
    int idColumn = -1;
    for (const QString &name : names) {
        const auto found = serverOf.constFind(name.toCaseFolded());
        if (found == serverOf.constEnd())
            throw DatabaseError(QStringLiteral("Столбца %1.%2 из файла нет в описании базы данных на сервере; "
                                               "база данных не перенесена.")
                                    .arg(table, name));
        if (name.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
            idColumn = int(targets.size());
        targets.append(*found);
        quotedSource.append(quotedName(name));
        quotedTarget.append(quotedName(found->name));
        marks.append(QStringLiteral("?"));
    }

    QSqlQuery read(source.database());
    read.setForwardOnly(true);
    if (!read.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(quotedSource.join(u','), quotedName(table))))
        throw source.failure(read.lastError());

    // Many rows to one statement: a million contracts are not a million
    // round trips to the server.
    constexpr int kBatchRows = 200;
    const QString rowMarks = u'(' + marks.join(u',') + u')';
    const auto insertFor = [&](int rowCount) {
        QStringList values;
        for (int i = 0; i < rowCount; ++i)
            values.append(rowMarks);
        QSqlQuery write(target.database());
        if (!write.prepare(QStringLiteral("INSERT INTO %1 (%2) OVERRIDING SYSTEM VALUE VALUES %3")
                               .arg(quotedName(serverTable), quotedTarget.join(u','), values.join(u','))))
            throw target.failure(write.lastError());
        return write;
    };
    std::optional<QSqlQuery> fullBatch;
    QVariantList pending;
    int pendingRows = 0;
    const auto flush = [&] {
        if (pendingRows == 0)
            return;
        QSqlQuery partial(target.database());
        QSqlQuery *write = nullptr;
        if (pendingRows == kBatchRows) {
            if (!fullBatch)
                fullBatch.emplace(insertFor(kBatchRows));
            write = &*fullBatch;
        } else {
            partial = insertFor(pendingRows);
            write = &partial;
        }
        for (int i = 0; i < pending.size(); ++i)
            write->bindValue(i, pending.at(i));
        if (!write->exec())
            throw target.failure(write->lastError());
        pending.clear();
        pendingRows = 0;
    };
    qint64 rows = 0;
    while (read.next()) {
        const QVariant id = idColumn >= 0 ? read.value(idColumn) : QVariant(rows + 1);
        for (int i = 0; i < targets.size(); ++i)
            pending.append(converted(read.value(i), targets.at(i), table, id));
        ++pendingRows;
        ++rows;
        if (pendingRows == kBatchRows)
            flush();
    }
    if (read.lastError().isValid())
        throw source.failure(read.lastError());
    flush();
    return rows;
}

// The largest ID each table's counter ever handed out in the file
// (SQLite keeps it for AUTOINCREMENT tables, deleted rows included).
QHash<QString, qint64> handedOut(AdoConnection &source)
{
    QHash<QString, qint64> used;
    QSqlQuery query(source.database());
    query.setForwardOnly(true);
    if (query.exec(QStringLiteral("SELECT name, seq FROM sqlite_sequence"))) {
        while (query.next())
            used.insert(query.value(0).toString(), query.value(1).toLongLong());
    }
    return used;
}

} // namespace

QList<TableCount> toServer(const QString &sourceFile, const QString &targetUrl)
{
    AdoConnection source(uniqueName("migrate-from-"));
    source.open(sourceFile);
    AdoConnection target(uniqueName("migrate-to-"));
    target.create(targetUrl);
    DatabaseBuilder::requireEmptyServer(target);

    QList<TableCount> counts;
    TransactionGuard transaction(target);
    DatabaseBuilder::applySchema(target);
    // The rows the schema itself puts in (the statuses) come again from
    // the file, with the file's IDs and names.
    const auto columns = serverColumns(target);
    for (const QString &table : fileTables(source)) {
        const QString serverTable = serverTableName(columns, table);
        if (!serverTable.isEmpty()) {
            QSqlQuery empty(target.database());
            if (!empty.exec(QStringLiteral("DELETE FROM %1").arg(quotedName(serverTable))))
                throw target.failure(empty.lastError());
        }
        counts.append({table, copyTable(source, target, table, columns)});
    }
    PgSchema::advanceIdentities(target, handedOut(source));
    transaction.commit();
    return counts;
}

} // namespace DatabaseMigration
