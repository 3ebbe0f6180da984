/*
 * Runs one statement on a separate libpq connection, opened from the AdoConnection's address, and
 * hands its rows back one at a time in single-row mode. The constructor connects and rewrites
 * :name parameters to $n, and bind stores a text value for each. The first next sends the query,
 * and each call replaces the current row with the next result. Column readers parse libpq's text
 * form of that row in place. The destructor cancels and drains an unfinished query before closing.
 */
#include "data/server_rows.h"

#include "data/ado_connection.h"
#include "data/database_error.h"
#include "data/named_parameters.h"
#include "data/server_failure.h"
#include "data/sql_dialect.h"

#include <QSqlDatabase>

#include <charconv>
#include <vector>

#include <libpq-fe.h>

namespace {

// Type OIDs of the built-in types (pg_type.dat); stable across versions.
constexpr Oid kBool = 16;
constexpr Oid kBytea = 17;
constexpr Oid kInt8 = 20;
constexpr Oid kInt2 = 21;
constexpr Oid kInt4 = 23;
constexpr Oid kFloat4 = 700;
constexpr Oid kFloat8 = 701;
constexpr Oid kNumeric = 1700;

// ":name" becomes "$n"; the same name keeps its number.
QString toNumbered(const QString &text, QStringList &names)
{
    // Example: "a = :x OR b = :y OR c = :x" becomes "a = $1 OR b = $2 OR c = $1", with names
    // holding x and y.
    return NamedParameters::replace(text, [&names](const QString &name) -> QString {
        qsizetype index = names.indexOf(name);
        if (index < 0) {
            names.append(name);
            index = names.size() - 1;
        }
        return u'$' + QString::number(index + 1);
    });
}

QByteArray conninfoValue(const QString &value)
{
    // Quotes the value and puts a backslash before each quote and backslash, so spaces or quotes
    // stay inside one value. For example, O'Neil becomes 'O\'Neil'.
    QByteArray out = "'";
    for (const char c : value.toUtf8()) {
        if (c == '\'' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "'";
}

} // namespace

struct ServerRows::Private
{
    AdoConnection *connection = nullptr;
    PGconn *server = nullptr;
    PGresult *row = nullptr;
    QByteArray sql;
    QStringList names;
    std::vector<QByteArray> values;
    std::vector<bool> bound;
    std::vector<bool> isNull;
    bool started = false;
    bool done = false;

    // Without a result, the connection's last message is used with an empty state, which leads to
    // the general sentence.
    [[noreturn]] void fail(const PGresult *result = nullptr) const
    {
        const char *state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
        const QString text = QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(server));
        throw ServerFailure::fromEngine(QString::fromLatin1(state ? state : ""), text, connection->filePath());
    }

    void clearRow()
    {
        if (row)
            PQclear(row);
        row = nullptr;
    }

    // Reads what is left, so the connection could be used again.
    void drain()
    {
        clearRow();
        // Results must be read until null before the connection takes another query.
        while (PGresult *rest = PQgetResult(server))
            PQclear(rest);
    }
};

ServerRows::ServerRows(AdoConnection &connection, const QString &sql)
    : d(std::make_unique<Private>())
{
    d->connection = &connection;
    const QSqlDatabase db = connection.database();
    const std::optional<ServerAddress> address = ServerAddress::parse(connection.filePath());
    if (!address)
        throw DatabaseError(QStringLiteral("Нет соединения с базой данных."));
    const QByteArray conninfo = "host=" + conninfoValue(address->host) + " port=" + QByteArray::number(address->port)
                                + " dbname=" + conninfoValue(address->database)
                                + (address->user.isEmpty() ? QByteArray() : " user=" + conninfoValue(address->user))
                                + " connect_timeout=10 application_name=seprana client_encoding=UTF8"
                                + " options='-c datestyle=ISO,DMY'";
    d->server = PQconnectdb(conninfo.constData());
    // The half-open connection is freed here because a throwing constructor never runs the
    // destructor.
    if (PQstatus(d->server) != CONNECTION_OK) {
        const QString text = QString::fromUtf8(PQerrorMessage(d->server));
        PQfinish(d->server);
        d->server = nullptr;
        throw ServerFailure::connecting(*address, text);
    }
    // The PostgreSQL rewrites come first, then the parameters are numbered. Each starts unbound
    // and null.
    d->sql = toNumbered(SqlDialects::statement(SqlDialect::Postgres, sql), d->names).toUtf8();
    d->values.resize(std::size_t(d->names.size()));
    d->bound.assign(std::size_t(d->names.size()), false);
    d->isNull.assign(std::size_t(d->names.size()), true);
}

ServerRows::~ServerRows()
{
    if (d->server) {
        if (d->started && !d->done) {
            // Stop the server sending the rest instead of reading it all.
            if (PGcancel *cancel = PQgetCancel(d->server)) {
                char error[256];
                PQcancel(cancel, error, int(sizeof error));
                PQfreeCancel(cancel);
            }
            d->drain();
        }
        d->clearRow();
        PQfinish(d->server);
    }
}

bool ServerRows::bind(const QString &name, const QVariant &value)
{
    // The name is accepted with or without its colon. A name the statement lacks gives false.
    const QString key = name.startsWith(u':') ? name.mid(1) : name;
    const qsizetype index = d->names.indexOf(key);
    if (index < 0)
        return false;
    const auto at = std::size_t(index);
    d->bound[at] = true;
    d->isNull[at] = value.isNull();
    if (value.isNull())
        d->values[at].clear();
    else if (value.typeId() == QMetaType::Bool)
        d->values[at] = value.toBool() ? "true" : "false";
    else if (value.typeId() == QMetaType::Double)
        d->values[at] = QByteArray::number(value.toDouble(), 'g', 17);
    else
        d->values[at] = value.toString().toUtf8();
    return true;
}

bool ServerRows::next()
{
    if (d->done)
        return false;
    if (!d->started) {
        for (std::size_t i = 0; i < d->bound.size(); ++i) {
            if (!d->bound[i])
                throw DatabaseError(QStringLiteral("Не задано значение параметра :%1.").arg(d->names.at(qsizetype(i))));
        }
        std::vector<const char *> params(d->values.size());
        for (std::size_t i = 0; i < d->values.size(); ++i)
            params[i] = d->isNull[i] ? nullptr : d->values[i].constData();
        // Parameters go as text with types left to the server. A null pointer sends SQL NULL.
        if (!PQsendQueryParams(d->server, d->sql.constData(), int(params.size()), nullptr, params.data(), nullptr,
                               nullptr, 0))
            d->fail();
        // Must follow the send before any result is read. Each row then arrives as its own
        // PGRES_SINGLE_TUPLE.
        if (!PQsetSingleRowMode(d->server))
            d->fail();
        d->started = true;
    }
    // Freeing the previous row means a view from text() lasts only until the next call.
    d->clearRow();
    PGresult *result = PQgetResult(d->server);
    if (!result) {
        d->done = true;
        return false;
    }
    switch (PQresultStatus(result)) {
    case PGRES_SINGLE_TUPLE:
        d->row = result;
        return true;
    // The final result ends the stream. drain reads up to the closing null so the connection is
    // idle.
    case PGRES_TUPLES_OK:
    case PGRES_COMMAND_OK:
        PQclear(result);
        d->drain();
        d->done = true;
        return false;
    default: {
        d->done = true;
        // fail throws, and catching here lets the result be freed and the connection drained
        // first.
        try {
            d->fail(result);
        } catch (...) {
            PQclear(result);
            d->drain();
            throw;
        }
    }
    }
}

int ServerRows::columnCount() const
{
    return d->row ? PQnfields(d->row) : 0;
}

ServerRows::Type ServerRows::type(int column) const
{
    // Each result holds one row, so the row index is 0.
    if (!d->row || column < 0 || column >= PQnfields(d->row) || PQgetisnull(d->row, 0, column))
        return Type::Null;
    switch (PQftype(d->row, column)) {
    // Bool counts as an integer: integer() reads its "t"/"f" as 1/0.
    case kBool:
    case kInt2:
    case kInt4:
    case kInt8:
        return Type::Integer;
    case kFloat4:
    case kFloat8:
    case kNumeric:
        return Type::Real;
    case kBytea:
        return Type::Blob;
    default:
        return Type::Text;
    }
}

qint64 ServerRows::integer(int column) const
{
    const QByteArrayView raw = text(column);
    if (raw.isEmpty())
        return 0;
    if (raw == "t")
        return 1;
    if (raw == "f")
        return 0;
    qint64 number = 0;
    // Text that does not parse fully as an integer is read as a real and truncated. For example,
    // "12.5" from a numeric gives 12.
    const auto [end, error] = std::from_chars(raw.data(), raw.data() + raw.size(), number);
    if (error == std::errc() && end == raw.data() + raw.size())
        return number;
    return qint64(real(column));
}

double ServerRows::real(int column) const
{
    const QByteArrayView raw = text(column);
    if (raw.isEmpty())
        return 0.0;
    double number = 0.0;
    const auto [end, error] = std::from_chars(raw.data(), raw.data() + raw.size(), number);
    return error == std::errc() ? number : 0.0;
}

QByteArrayView ServerRows::text(int column) const
{
    if (type(column) == Type::Null)
        return {};
    return QByteArrayView(PQgetvalue(d->row, 0, column), PQgetlength(d->row, 0, column));
}

QVariant ServerRows::value(int column) const
{
    switch (type(column)) {
    case Type::Integer:
        return QVariant(integer(column));
    case Type::Real:
        return QVariant(real(column));
    case Type::Text:
        return QVariant(QString::fromUtf8(text(column)));
    case Type::Blob: {
        // bytea arrives escaped. It is unescaped into a copy, and libpq's buffer is freed.
        size_t length = 0;
        unsigned char *bytes =
            PQunescapeBytea(reinterpret_cast<const unsigned char *>(PQgetvalue(d->row, 0, column)), &length);
        const QByteArray out(reinterpret_cast<const char *>(bytes), qsizetype(length));
        PQfreemem(bytes);
        return out;
    }
    case Type::Null:
        break;
    }
    return {};
}
