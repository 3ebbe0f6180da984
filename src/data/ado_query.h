#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <QVariant>
#include <QVector>

class QSqlQuery;

class AdoConnection;

// One value of the current row. NULL, or no row at all, reads as the empty
// text, 0 or false; callers rely on that.
class AdoField
{
public:
    explicit AdoField(QVariant value = {}) : m_value(std::move(value)) {}

    bool isNull() const { return m_value.isNull(); }
    QVariant value() const { return m_value; }
    QString asString() const;
    int asInteger() const;
    qint64 asLargeInt() const;
    bool asBoolean() const;
    double asFloat() const;
    // A text is read as every stored date is (stored_date.h).
    QDateTime asDateTime() const;
    QByteArray asBytes() const;
    // Writes the value's bytes to a file, replacing it; throws FileError.
    void saveToFile(const QString &path) const;

private:
    QVariant m_value;
};

// A named parameter (":name" in the text). Date-times are stored as local
// text; booleans as booleans (SQLite keeps them as 1/0 itself).
class AdoParameter
{
public:
    void setValue(const QString &text) { m_value = text; }
    void setValue(const char16_t *text) { m_value = QString::fromUtf16(text); }
    void setValue(int number) { m_value = number; }
    void setValue(qint64 number) { m_value = number; }
    void setValue(double number) { m_value = number; }
    void setValue(bool flag) { m_value = flag; }
    void setValue(const QDateTime &moment);
    void setValue(const QDate &day);
    void setBytes(const QByteArray &bytes) { m_value = bytes; }
    void setNull() { m_value = QVariant(); }
    // Loads a large object from a file; throws FileError.
    void loadFromFile(const QString &path);

    QVariant value() const { return m_value; }

private:
    QVariant m_value;
};

// A statement on the shared connection, kept as lines of text plus named
// parameters. Reading: set the text, open(), then recordCount() rows through
// next() and fieldByName(). Writing: set the text and parameters, execSql().
// Every failure throws DatabaseError with the engine's message.
//
// open() buffers the whole result; readers of very many rows step a
// RawStatement (raw_statement.h) instead.
class AdoQuery
{
public:
    explicit AdoQuery(AdoConnection &connection);

    AdoConnection &connection() const { return m_connection; }

    void close();                       // drops the result, keeps the text
    void clear();                       // drops text, parameters and result
    void add(const QString &line);      // appends one line to the text
    void setText(const QString &text);  // replaces the whole text
    QString text() const { return m_lines.join(u'\n'); }
    QStringList lines() const { return m_lines; }

    AdoParameter &paramByName(const QString &name);
    QStringList parameterNames() const { return m_paramOrder; }

    void open();
    int execSql();                      // returns the number of rows changed
    qint64 lastInsertId() const { return m_lastInsertId; }

    int recordCount() const { return int(m_rows.size()); }
    bool eof() const { return m_current >= m_rows.size(); }
    void first() { m_current = 0; }
    void next() { if (m_current < m_rows.size()) ++m_current; }
    int currentRow() const { return int(m_current); }
    AdoField fieldByName(const QString &name) const;
    QStringList fieldNames() const { return m_fieldNames; }

private:
    QSqlQuery prepared() const;
    bool run(QSqlQuery &query) const;

    AdoConnection &m_connection;
    QStringList m_lines;
    QHash<QString, AdoParameter> m_params;
    QStringList m_paramOrder;
    QStringList m_fieldNames;
    QVector<QVector<QVariant>> m_rows;
    qsizetype m_current = 0;
    qint64 m_lastInsertId = 0;
};

// The text of the first column of every row the statement returns, in the
// order they come: the names a register lists.
QStringList selectColumn(AdoConnection &connection, const QString &sql);

