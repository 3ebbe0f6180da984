#include "data/sql_dialect.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace SqlDialects {

namespace {

// Tables of the schema keyed by a value of their own (the banks by БИК)
// rather than by a counter: their rows have no ID to order by or hand back.
bool keyedWithoutCounter(const QString &table)
{
    static const QSet<QString> keyed = [] {
        QSet<QString> found;
        QFile schema(QStringLiteral(":/schema.sql"));
        if (!schema.open(QIODevice::ReadOnly))
            return found;
        static const QRegularExpression createTable(QStringLiteral("CREATE TABLE (\\S+) \\((.*?)\\n\\)"),
                                                    QRegularExpression::DotMatchesEverythingOption);
        const QString script = QString::fromUtf8(schema.readAll());
        for (auto it = createTable.globalMatch(script); it.hasNext();) {
            const QRegularExpressionMatch table = it.next();
            if (!table.captured(2).contains(QLatin1String("AUTOINCREMENT")))
                found.insert(table.captured(1).toLower());
        }
        return found;
    }();
    return keyed.contains(table.toLower());
}


bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'"';
}

bool isKeywordAt(const QString &sql, qsizetype at, QLatin1StringView word)
{
    if (at + word.size() > sql.size())
        return false;
    if (QStringView(sql).mid(at, word.size()).compare(word, Qt::CaseInsensitive) != 0)
        return false;
    const bool startsWord = at == 0 || !isWordChar(sql.at(at - 1));
    const bool endsWord = at + word.size() == sql.size() || !isWordChar(sql.at(at + word.size()));
    return startsWord && endsWord;
}

// "x LIKE" becomes "x COLLATE "und-x-icu" ILIKE" outside quoted texts.
QString caseBlindLike(const QString &sql)
{
    static const QLatin1StringView like("LIKE");
    QString out;
    out.reserve(sql.size() + 32);
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            out.append(c);
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'') {
            quote = c;
            out.append(c);
            continue;
        }
        if ((c == u'L' || c == u'l') && isKeywordAt(sql, i, like)) {
            // Already ILIKE or NOT LIKE are left as their own words: only
            // the keyword itself changes.
            qsizetype end = out.size();
            while (end > 0 && out.at(end - 1).isSpace())
                --end;
            if (end >= 3 && isKeywordAt(out, end - 3, QLatin1StringView("NOT"))) {
                end -= 3;
                while (end > 0 && out.at(end - 1).isSpace())
                    --end;
            }
            out.insert(end, QStringLiteral(" COLLATE \"und-x-icu\""));
            out.append(QStringLiteral("ILIKE"));
            i += like.size() - 1;
            continue;
        }
        out.append(c);
    }
    return out;
}

// "SELECT columns FROM table [WHERE …]" with no order, grouping or
// aggregate: the file hands its rows over in the order they were written
// (by ID), and the lists the program fills from such a statement keep that
// order; a server gives no order unless asked.
QString inWrittenOrder(const QString &sql)
{
    static const QRegularExpression plainSelect(
        QStringLiteral("^\\s*SELECT\\s+(?!DISTINCT\\b)([^()]+?)\\s+FROM\\s+([\\w]+)(\\s+WHERE\\s.*)?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption
            | QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression ordered(QStringLiteral("\\b(ORDER|GROUP|LIMIT|OFFSET|FETCH|UNION|INTERSECT|EXCEPT|HAVING|INTO|FOR\\s+(NO\\s+KEY\\s+)?(UPDATE|SHARE|KEY))\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch select = plainSelect.match(sql);
    if (!select.hasMatch() || ordered.match(sql).hasMatch() || keyedWithoutCounter(select.captured(2)))
        return sql;
    QString out = sql.trimmed();
    if (out.endsWith(u';'))
        out.chop(1);
    return out + QStringLiteral(" ORDER BY ID");
}

bool isInsert(const QString &sql)
{
    return sql.trimmed().startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive);
}

// An insert into a table whose rows get an ID from its counter.
bool insertsCountedRow(const QString &sql)
{
    static const QRegularExpression into(QStringLiteral("^\\s*INSERT\\s+INTO\\s+(\\w+)"),
                                         QRegularExpression::CaseInsensitiveOption
                                             | QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch match = into.match(sql);
    return match.hasMatch() && !keyedWithoutCounter(match.captured(1));
}

} // namespace

QString statement(SqlDialect dialect, const QString &sql)
{
    if (dialect == SqlDialect::Sqlite)
        return sql;
    QString out = inWrittenOrder(caseBlindLike(sql));
    if (isInsert(out) && insertsCountedRow(out) && !out.contains(QLatin1String("RETURNING"), Qt::CaseInsensitive)) {
        QString trimmed = out.trimmed();
        if (trimmed.endsWith(u';'))
            trimmed.chop(1);
        out = trimmed + QStringLiteral(" RETURNING ID");
    }
    return out;
}

bool returnsInsertedId(SqlDialect dialect, const QString &sql)
{
    return dialect == SqlDialect::Postgres && isInsert(sql)
           && sql.trimmed().endsWith(QLatin1String("RETURNING ID"));
}

QStringList scriptStatements(const QString &script)
{
    static const QRegularExpression separator(QStringLiteral("\\n;\\s*(\\n|$)"));
    QStringList statements;
    for (const QString &raw : script.split(separator)) {
        QStringList lines;
        for (const QString &line : raw.split(u'\n')) {
            if (!line.trimmed().startsWith(QStringLiteral("--")))
                lines.append(line);
        }
        QString statement = lines.join(u'\n').trimmed();
        if (statement.endsWith(u';'))
            statement.chop(1);
        statement = statement.trimmed();
        if (!statement.isEmpty())
            statements.append(statement);
    }
    return statements;
}

} // namespace SqlDialects
