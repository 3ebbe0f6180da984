/*
 * Runs one statement either on the SQLite engine under the connection or, for a server connection,
 * through ServerRows. Every method forwards to ServerRows when it exists. The constructor prepares
 * the text. bind() sets values by name and records which parameter positions were set. next()
 * checks on its first call that every parameter was set, then steps row by row. The column readers
 * take values straight from the current row. Engine errors become DatabaseError through
 * DatabaseFailure::fromEngine, with the connection's file path attached.
 */
#include "data/raw_statement.h"

#include "data/ado_connection.h"
#include "data/database_error.h"
#include "data/database_failure.h"
#include "data/server_rows.h"

#include <QSqlDriver>

#include <sqlite3.h>

namespace {

// Takes the sqlite3 handle out of the QtSql driver. A missing driver, a driver that is not SQLite,
// and a closed handle all throw the same error.
sqlite3 *engineOf(AdoConnection &connection)
{
    const QSqlDatabase db = connection.database();
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw DatabaseError(QStringLiteral("Нет соединения с базой данных."));
    sqlite3 *engine = *static_cast<sqlite3 *const *>(handle.data());
    if (!engine)
        throw DatabaseError(QStringLiteral("Нет соединения с базой данных."));
    return engine;
}

} // namespace

RawStatement::RawStatement(AdoConnection &connection, const QString &sql)
    : m_connection(connection)
{
    // A server connection never touches the engine: m_statement stays null and every method
    // forwards to m_server.
    if (connection.isServer()) {
        m_server = std::make_unique<ServerRows>(connection, sql);
        return;
    }
    sqlite3 *engine = engineOf(connection);
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(engine, text.constData(), int(text.size()), &m_statement, nullptr);
    if (rc != SQLITE_OK) {
        // The message is read before finalizing, while it still describes the failed prepare.
        const DatabaseError error = DatabaseFailure::fromEngine(
            rc, QString::fromUtf8(sqlite3_errmsg(engine)), connection.filePath());
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
        throw error;
    }
    // SQLite numbers parameters from 1, so slot 0 is never read. A text with ":a" and ":b" gets
    // three entries, all false, and a name used twice shares one index.
    m_bound.assign(std::size_t(sqlite3_bind_parameter_count(m_statement)) + 1, false);
}

RawStatement::~RawStatement()
{
    sqlite3_finalize(m_statement);
}

void RawStatement::fail(int code) const
{
    throw DatabaseFailure::fromEngine(code, QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_statement))),
                                      m_connection.filePath());
}

bool RawStatement::bind(const QString &name, const QVariant &value)
{
    if (m_server)
        return m_server->bind(name, value);
    // The lookup needs the colon, so "Шаблон" and ":Шаблон" both find ":Шаблон"; index 0 means the
    // text has no such parameter.
    const QByteArray key = (name.startsWith(u':') ? name : u':' + name).toUtf8();
    const int index = sqlite3_bind_parameter_index(m_statement, key.constData());
    if (index == 0)
        return false;
    int rc = SQLITE_OK;
    // As QtSql's SQLite driver binds: numbers as numbers, bytes as a blob,
    // anything else as its text.
    switch (value.isNull() ? QMetaType::UnknownType : value.typeId()) {
    case QMetaType::UnknownType:
        rc = sqlite3_bind_null(m_statement, index);
        break;
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
        rc = sqlite3_bind_int64(m_statement, index, value.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        rc = sqlite3_bind_double(m_statement, index, value.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        rc = sqlite3_bind_blob64(m_statement, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                 SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, because the local array is gone at the end
        // of this block.
        rc = sqlite3_bind_text64(m_statement, index, text.constData(), sqlite3_uint64(text.size()),
                                 SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
    }
    }
    if (rc != SQLITE_OK)
        fail(rc);
    // The slot is marked only after a successful bind, since fail() throws; next() then still
    // refuses a parameter whose bind failed.
    m_bound[std::size_t(index)] = true;
    return true;
}

bool RawStatement::next()
{
    if (m_server)
        return m_server->next();
    if (m_done)
        return false;
    // The check runs once, before the first step; without it an unset parameter would silently be
    // stepped as NULL.
    if (!m_started) {
        for (int index = 1; index < int(m_bound.size()); ++index) {
            if (m_bound[std::size_t(index)])
                continue;
            const char *name = sqlite3_bind_parameter_name(m_statement, index);
            throw DatabaseError(QStringLiteral("Не задано значение параметра %1.")
                                    .arg(name ? QString::fromUtf8(name) : QStringLiteral("?%1").arg(index)));
        }
        m_started = true;
    }
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    // Both the last row and an error end the statement, so later calls return false without
    // stepping again.
    m_done = true;
    if (rc != SQLITE_DONE)
        fail(rc);
    return false;
}

int RawStatement::columnCount() const
{
    if (m_server)
        return m_server->columnCount();
    return sqlite3_column_count(m_statement);
}

RawStatement::Type RawStatement::type(int column) const
{
    // The server's type is converted by its number, so its members must stand in the same order as
    // Type.
    if (m_server)
        return Type(int(m_server->type(column)));
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        return Type::Integer;
    case SQLITE_FLOAT:
        return Type::Real;
    case SQLITE_TEXT:
        return Type::Text;
    case SQLITE_BLOB:
        return Type::Blob;
    default:
        return Type::Null;
    }
}

qint64 RawStatement::integer(int column) const
{
    if (m_server)
        return m_server->integer(column);
    return sqlite3_column_int64(m_statement, column);
}

double RawStatement::real(int column) const
{
    if (m_server)
        return m_server->real(column);
    return sqlite3_column_double(m_statement, column);
}

QByteArrayView RawStatement::text(int column) const
{
    if (m_server)
        return m_server->text(column);
    // A NULL column gives an empty view. Otherwise the view points into SQLite's own buffer and
    // holds only until the statement moves on.
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    if (!data)
        return {};
    return QByteArrayView(data, sqlite3_column_bytes(m_statement, column));
}

QVariant RawStatement::value(int column) const
{
    if (m_server)
        return m_server->value(column);
    // A NULL value falls through to the null QVariant after the switch.
    switch (type(column)) {
    case Type::Integer:
        return QVariant(integer(column));
    case Type::Real:
        return QVariant(real(column));
    case Type::Text:
        return QVariant(QString::fromUtf8(text(column)));
    case Type::Blob: {
        const void *data = sqlite3_column_blob(m_statement, column);
        return QVariant(QByteArray(static_cast<const char *>(data), sqlite3_column_bytes(m_statement, column)));
    }
    case Type::Null:
        break;
    }
    return {};
}
