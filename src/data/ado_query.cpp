/*
 * Wraps Qt SQL queries in a field-and-parameter interface: an AdoQuery collects lines of text and
 * named parameters, turns the named marks into positional ones, and then either copies a whole
 * result into memory (open) or runs a change and records the inserted id (execSql). AdoField
 * converts one copied value to text, numbers, booleans, dates or bytes, with NULL reading as empty
 * or zero. AdoParameter holds a value to bind and turns dates into text in the storage format.
 * Rows are read by moving m_current over m_rows with next(), and fieldByName finds a column
 * through m_fieldNames for the current row.
 */
#include "data/ado_query.h"

#include "data/ado_connection.h"
#include "data/database_error.h"
#include "data/jet_compat.h"
#include "data/named_parameters.h"
#include "data/sql_dialect.h"
#include "data/stored_date.h"

#include <QFile>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// The one text format that parameters are written in and that server date-times are read back in,
// so both directions agree.
QString storageFormat()
{
    return QString::fromLatin1(JetCompat::kDateTimeFormat);
}

// Qt's own placeholder parser knows only Latin names, and our parameters
// are mostly Cyrillic: every ":name" becomes "?", and the names come back
// in order, so the values are bound by position.
QString toPositional(const QString &text, QStringList &names)
{
    // names gets one entry each time the lambda is called, so its order matches the order of the
    // '?' marks in the rewritten text.
    return NamedParameters::replace(text, [&names](const QString &name) -> QString {
        names.append(name);
        return QStringLiteral("?");
    });
}

} // namespace

// ---- AdoField --------------------------------------------------------------

QString AdoField::asString() const
{
    // NULL is tested first so every conversion below sees a real value; a NULL field reads as the
    // empty text.
    if (m_value.isNull())
        return {};
    // Byte arrays are decoded as UTF-8 rather than left to QVariant's own conversion.
    if (m_value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(m_value.toByteArray());
    if (m_value.typeId() == QMetaType::Double) {
        // 15 significant digits in 'g' form: 0.1 reads as "0.1" without binary rounding digits,
        // and 2.0 reads as "2".
        return QString::number(m_value.toDouble(), 'g', 15);
    }
    // A server hands dates over as dates: read as the file keeps them.
    if (m_value.typeId() == QMetaType::QDateTime)
        return m_value.toDateTime().toString(storageFormat());
    // A date alone reads as yyyy-MM-dd.
    if (m_value.typeId() == QMetaType::QDate)
        return m_value.toDate().toString(Qt::ISODate);
    // A server's true or false reads as "1" or "0", the same text a file's stored 1 or 0 gives.
    if (m_value.typeId() == QMetaType::Bool)
        return m_value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return m_value.toString();
}

int AdoField::asInteger() const
{
    if (m_value.isNull())
        return 0;
    bool ok = false;
    const int number = m_value.toInt(&ok);
    if (ok)
        return number;
    return int(m_value.toDouble());
}

qint64 AdoField::asLargeInt() const
{
    return m_value.isNull() ? 0 : m_value.toLongLong();
}

bool AdoField::asBoolean() const
{
    if (m_value.isNull())
        return false;
    // Text is true when it is "true" in any case or a nonzero whole number: " TRUE " gives true,
    // while "0", "yes" and "2.5" give false.
    if (m_value.typeId() == QMetaType::QString) {
        const QString text = m_value.toString().trimmed();
        return text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0
               || (text.toLongLong() != 0);
    }
    return m_value.toLongLong() != 0;
}

double AdoField::asFloat() const
{
    return m_value.isNull() ? 0.0 : m_value.toDouble();
}

QDateTime AdoField::asDateTime() const
{
    if (m_value.isNull())
        return {};
    if (m_value.typeId() == QMetaType::QDateTime)
        return m_value.toDateTime();
    // Any other value, such as text from a file, is parsed by StoredDate::moment.
    return StoredDate::moment(m_value.toString());
}

QByteArray AdoField::asBytes() const
{
    if (m_value.isNull())
        return {};
    if (m_value.typeId() == QMetaType::QByteArray)
        return m_value.toByteArray();
    // Values that are not bytes give their text encoded as UTF-8.
    return m_value.toString().toUtf8();
}

void AdoField::saveToFile(const QString &path) const
{
    // Truncate replaces any existing file; a NULL value leaves an empty file.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw FileError(QStringLiteral("Не удается записать файл \"%1\": %2").arg(path, file.errorString()));
    const QByteArray bytes = asBytes();
    // A short write is treated as a failure, just as an error is.
    if (file.write(bytes) != bytes.size())
        throw FileError(QStringLiteral("Не удается записать файл \"%1\": %2").arg(path, file.errorString()));
    if (!file.flush())
        throw FileError(QStringLiteral("Не удается записать файл \"%1\": %2").arg(path, file.errorString()));
}

// ---- AdoParameter ----------------------------------------------------------

void AdoParameter::setValue(const QDateTime &moment)
{
    // An invalid moment becomes NULL rather than an empty text, so it binds as a NULL.
    m_value = moment.isValid() ? QVariant(moment.toString(storageFormat())) : QVariant();
}

void AdoParameter::setValue(const QDate &day)
{
    // A day is stored as its local midnight through the QDateTime overload.
    setValue(day.isValid() ? day.startOfDay() : QDateTime());
}

void AdoParameter::loadFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Не удается открыть файл \"%1\": %2").arg(path, file.errorString()));
    // The contents stay a QByteArray, so asString and asBytes treat them as bytes.
    m_value = file.readAll();
}

// ---- AdoQuery --------------------------------------------------------------

AdoQuery::AdoQuery(AdoConnection &connection)
    : m_connection(connection)
{
}

void AdoQuery::close()
{
    // Text, parameters and m_lastInsertId are kept; only the result and the cursor are dropped.
    m_rows.clear();
    m_fieldNames.clear();
    m_current = 0;
}

void AdoQuery::clear()
{
    close();
    m_lines.clear();
    m_params.clear();
    // m_paramOrder is cleared together with m_params so the two always hold the same names.
    m_paramOrder.clear();
}

void AdoQuery::add(const QString &line)
{
    m_lines.append(line);
}

void AdoQuery::setText(const QString &text)
{
    // Splitting on '\n' lets text() join the lines back to the same text.
    m_lines = text.split(u'\n');
}

AdoParameter &AdoQuery::paramByName(const QString &name)
{
    // A leading ':' is dropped, so ":ФИО" and "ФИО" reach one parameter; the first use appends the
    // name to m_paramOrder, and operator[] creates it with a NULL value.
    const QString key = name.startsWith(u':') ? name.mid(1) : name;
    if (!m_params.contains(key))
        m_paramOrder.append(key);
    return m_params[key];
}

QSqlQuery AdoQuery::prepared() const
{
    QSqlQuery query(m_connection.database());
    query.setForwardOnly(true);
    QStringList names;
    // SqlDialects::statement adapts the text to the connection's engine before the named marks
    // become '?'.
    const QString sql = toPositional(SqlDialects::statement(m_connection.dialect(), text()), names);
    if (!query.prepare(sql))
        throw m_connection.failure(query.lastError());
    // Values are bound in the order of the marks; a mark without a parameter throws before the
    // query runs.
    for (const QString &name : std::as_const(names)) {
        const auto found = m_params.constFind(name);
        if (found == m_params.constEnd())
            throw DatabaseError(QStringLiteral("Не задано значение параметра :%1.").arg(name));
        const QVariant value = found->value();
        // A NULL is bound as a NULL of string type rather than as an untyped QVariant.
        query.addBindValue(value.isNull() ? QVariant(QMetaType(QMetaType::QString)) : value);
    }
    return query;
}

bool AdoQuery::run(QSqlQuery &query) const
{
    // A server cannot prepare every statement (CREATE, VACUUM…): one
    // without parameters runs as it is.
    if (m_connection.isServer()) {
        QStringList names;
        const QString sql = toPositional(SqlDialects::statement(m_connection.dialect(), text()), names);
        // The text is sent unprepared only when it has no ':name' mark; any statement with
        // parameters goes through prepared(), exactly as on a file.
        if (names.isEmpty()) {
            query = QSqlQuery(m_connection.database());
            query.setForwardOnly(true);
            return query.exec(sql);
        }
    }
    // prepared() throws when preparing fails or a parameter is missing; a failed exec comes back
    // as false, and the caller builds the error from query.lastError().
    query = prepared();
    return query.exec();
}

void AdoQuery::open()
{
    close();
    QSqlQuery query;
    // run leaves the failed query in query, so its lastError names the real cause.
    if (!run(query))
        throw m_connection.failure(query.lastError());
    const QSqlRecord record = query.record();
    // Column names come from the record before any row is fetched, so a result without rows still
    // has fieldNames.
    for (int i = 0; i < record.count(); ++i)
        m_fieldNames.append(record.fieldName(i));
    const int columns = record.count();
    // Each value is copied out as it comes, because a forward-only query cannot return to a row it
    // has passed.
    while (query.next()) {
        QVector<QVariant> row(columns);
        for (int i = 0; i < columns; ++i)
            row[i] = query.value(i);
        m_rows.append(std::move(row));
    }
    // next() returns false both at the end and on a fetch error; lastError tells the two apart.
    if (query.lastError().isValid())
        throw m_connection.failure(query.lastError());
    m_current = 0;
}

int AdoQuery::execSql()
{
    close();
    QSqlQuery query;
    if (!run(query))
        throw m_connection.failure(query.lastError());
    // When the dialect's statement hands back the new id itself, the id is the first column of the
    // first row, or 0 when no row comes.
    if (SqlDialects::returnsInsertedId(m_connection.dialect(), SqlDialects::statement(m_connection.dialect(), text()))) {
        m_lastInsertId = query.next() ? query.value(0).toLongLong() : 0;
        return query.numRowsAffected();
    }
    // Never asked of a server: QPSQL would run "SELECT lastval()", whose
    // failure aborts the transaction around it.
    m_lastInsertId = m_connection.isServer() ? 0 : query.lastInsertId().toLongLong();
    return query.numRowsAffected();
}

AdoField AdoQuery::fieldByName(const QString &name) const
{
    // Past the last row, or with no result at all, every field reads as NULL instead of throwing.
    if (m_current >= m_rows.size())
        return AdoField();
    // Jet found fields case-blind; so do we. A qualified name matches its
    // bare column too ("Контракты.ID" -> "ID").
    for (int i = 0; i < m_fieldNames.size(); ++i) {
        if (JetCompat::compareText(m_fieldNames.at(i), name) == 0)
            return AdoField(m_rows.at(m_current).at(i));
    }
    // section keeps the text after the last dot; a name without a dot stays as it is, so the
    // second pass finds nothing new and the error follows.
    const QString bare = name.section(u'.', -1);
    for (int i = 0; i < m_fieldNames.size(); ++i) {
        if (JetCompat::compareText(m_fieldNames.at(i), bare) == 0)
            return AdoField(m_rows.at(m_current).at(i));
    }
    throw DatabaseError(QStringLiteral("Поле \"%1\" не найдено.").arg(name));
}

QStringList selectColumn(AdoConnection &connection, const QString &sql)
{
    AdoQuery query(connection);
    query.setText(sql);
    query.open();
    QStringList values;
    values.reserve(query.recordCount());
    // A statement that returns no columns gives an empty list.
    if (query.fieldNames().isEmpty())
        return values;
    const QString column = query.fieldNames().first();
    // Each row's first column as text; a NULL gives an empty string.
    for (; !query.eof(); query.next())
        values.append(query.fieldByName(column).asString());
    return values;
}
