#include "journal/journal_reader.h"

#include "data/database_error.h"
#include "data/raw_statement.h"
#include "data/stored_date.h"
#include "journal/journal_format.h"
#include "journal/journal_statement.h"

#include <QHash>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// NULL reads as the empty text, as everywhere in the program.
QString textOf(const RawStatement &row, int column)
{
    switch (row.type(column)) {
    case RawStatement::Type::Text:
        return QString::fromUtf8(row.text(column));
    case RawStatement::Type::Null:
        return {};
    default:
        return row.value(column).toString();
    }
}

qint32 contractId(const RawStatement &row)
{
    const qint64 id = row.type(0) == RawStatement::Type::Integer ? row.integer(0) : row.value(0).toLongLong();
    // Cut to the program's width, such an ID would name another contract.
    if (id < std::numeric_limits<qint32>::min() || id > std::numeric_limits<qint32>::max())
        throw DatabaseError(u"Журнал не загружен: код контракта %1 больше, чем допускает программа (%2)."_s
                                .arg(id)
                                .arg(std::numeric_limits<qint32>::max()));
    return qint32(id);
}

qint32 numberOf(const RawStatement &row, int column)
{
    if (row.type(column) == RawStatement::Type::Integer)
        return qint32(row.integer(column));
    return qint32(row.value(column).toLongLong());
}

qint32 dayOf(const RawStatement &row, int column)
{
    switch (row.type(column)) {
    case RawStatement::Type::Null:
        return 0;
    case RawStatement::Type::Text: {
        const QDate day = StoredDate::dayOfUtf8(row.text(column));
        return day.isValid() ? qint32(day.toJulianDay()) : 0;
    }
    default:
        return JournalFormat::dayNumber(row.value(column).toString());
    }
}

double amountOf(const RawStatement &row, int column)
{
    switch (row.type(column)) {
    case RawStatement::Type::Real:
        return row.real(column);
    case RawStatement::Type::Integer:
        return double(row.integer(column));
    default:
        return row.value(column).toDouble();
    }
}

// The key a contract's Фирма_ID, Шаблон_ID or Клиент_ID joins on: an
// integer, or a real that equals one. Anything else joins no row.
bool joinKey(const RawStatement &row, int column, qint64 *key)
{
    switch (row.type(column)) {
    case RawStatement::Type::Integer:
        *key = row.integer(column);
        return true;
    case RawStatement::Type::Real: {
        const double value = row.real(column);
        if (!(value >= -9.2e18 && value <= 9.2e18) || std::floor(value) != value)
            return false;
        *key = qint64(value);
        return true;
    }
    default:
        return false;
    }
}

// The names of one small table (firms, templates, clients) by ID. A name
// goes into the rows' pool the first time a contract shows it, so the pool
// holds the names the journal shows, in the order it shows them first.
class IdNames
{
public:
    struct Entry
    {
        QString name;
        int position = -1;   // in the pool, once interned
        bool present = false;
    };

    IdNames(AdoConnection &connection, const QString &sql)
    {
        RawStatement query(connection, sql);
        std::vector<std::pair<qint64, QString>> read;
        qint64 largest = 0;
        bool dense = true;
        while (query.next()) {
            const qint64 id = query.integer(0);
            dense = dense && id >= 0;
            largest = std::max(largest, id);
            read.emplace_back(id, textOf(query, 1));
        }
        // IDs only grow, so they are mostly dense: a plain array then.
        m_isDense = dense && largest <= std::max<qint64>(4096, 4 * qint64(read.size()));
        if (m_isDense) {
            m_dense.resize(std::size_t(largest) + 1);
            for (auto &[id, name] : read)
                m_dense[std::size_t(id)] = Entry{std::move(name), -1, true};
        } else {
            for (auto &[id, name] : read)
                m_sparse.insert(id, Entry{std::move(name), -1, true});
        }
    }

    // The entry of key; nullptr when the table has no such row.
    Entry *find(qint64 key)
    {
        if (!m_isDense) {
            const auto found = m_sparse.find(key);
            return found == m_sparse.end() ? nullptr : &*found;
        }
        if (key < 0 || quint64(key) >= m_dense.size())
            return nullptr;
        Entry &entry = m_dense[std::size_t(key)];
        return entry.present ? &entry : nullptr;
    }

    static int positionOf(Entry &entry, NamePool &pool)
    {
        if (entry.position < 0)
            entry.position = pool.intern(entry.name);
        return entry.position;
    }

private:
    bool m_isDense = true;
    std::vector<Entry> m_dense;   // by ID
    QHash<qint64, Entry> m_sparse;
};

const QString kContractsOnly = u"SELECT Контракты.ID, Фирма_ID, Шаблон_ID, Клиент_ID, НомерДок, ДатаДок, СуммаДок\n"
                               "FROM Контракты\n"
                               "WHERE Фирма_ID IS NOT NULL AND Шаблон_ID IS NOT NULL AND Клиент_ID IS NOT NULL"_s;

// The statement's conditions and order when it is the base journal query
// followed by them; nothing when it is something else.
std::optional<QStringList> conditionsAfterBase(const JournalStatement &statement)
{
    const QStringList base = JournalSql::base().lines();
    const QStringList lines = statement.lines();
    if (lines.size() < base.size() || lines.mid(0, base.size()) != base)
        return std::nullopt;
    return lines.mid(base.size());
}

void bindAll(RawStatement &query, const JournalStatement &statement)
{
    for (const QString &name : statement.parameterNames())
        query.bind(name, statement.value(name));
}

} // namespace

// Where the rows come from: the contracts alone with the names by ID, or
// the statement as written.
class JournalReader::Source
{
public:
    Source(AdoConnection &connection, const JournalStatement &statement)
    {
        if (const std::optional<QStringList> conditions = conditionsAfterBase(statement)) {
            m_firms = std::make_unique<IdNames>(connection, u"SELECT ID, Firm FROM Фирмы"_s);
            m_documents = std::make_unique<IdNames>(connection, u"SELECT ID, Шаблон FROM Шаблоны"_s);
            m_clients = std::make_unique<IdNames>(connection, u"SELECT ID, Организация FROM Клиенты"_s);
            m_query = std::make_unique<RawStatement>(
                connection, kContractsOnly + u'\n' + conditions->join(u'\n'));
        } else {
            m_query = std::make_unique<RawStatement>(connection, statement.text());
        }
        bindAll(*m_query, statement);
    }

    // Appends the next row that the journal shows; false at the end.
    bool readRow(JournalRows &rows)
    {
        RawStatement &row = *m_query;
        while (row.next()) {
            JournalRecord r;
            r.id = contractId(row);
            if (m_firms) {
                IdNames::Entry *firm = nullptr;
                IdNames::Entry *document = nullptr;
                IdNames::Entry *client = nullptr;
                qint64 key = 0;
                if (!joinKey(row, 1, &key) || !(firm = m_firms->find(key)) || !joinKey(row, 2, &key)
                    || !(document = m_documents->find(key)) || !joinKey(row, 3, &key)
                    || !(client = m_clients->find(key)))
                    continue;
                r.firm = IdNames::positionOf(*firm, rows.firms());
                r.document = IdNames::positionOf(*document, rows.documents());
                r.client = IdNames::positionOf(*client, rows.clients());
            } else {
                r.firm = rows.firms().intern(textOf(row, 1));
                r.document = rows.documents().intern(textOf(row, 2));
                r.client = rows.clients().intern(textOf(row, 3));
            }
            r.number = numberOf(row, 4);
            r.day = dayOf(row, 5);
            r.amount = amountOf(row, 6);
            rows.append(r);
            return true;
        }
        return false;
    }

private:
    std::unique_ptr<IdNames> m_firms;
    std::unique_ptr<IdNames> m_documents;
    std::unique_ptr<IdNames> m_clients;
    std::unique_ptr<RawStatement> m_query;
};

JournalReader::JournalReader(AdoConnection &connection, const JournalStatement &statement)
    : m_source(std::make_unique<Source>(connection, statement))
{
}

JournalReader::~JournalReader() = default;

bool JournalReader::read(int count)
{
    for (int i = 0; i < count && !m_atEnd; ++i)
        m_atEnd = !m_source->readRow(m_rows);
    return !m_atEnd;
}

void JournalReader::readAll()
{
    while (!m_atEnd)
        m_atEnd = !m_source->readRow(m_rows);
    // The statement is done with; let go of it and the names.
    m_source.reset();
}

JournalRows JournalReader::takeRows()
{
    JournalRows rows = std::move(m_rows);
    m_rows = JournalRows();
    return rows;
}
