#pragma once

#include "data/ado_query.h"

#include <QList>
#include <QPair>
#include <QStringList>

// A statement's lines together with the values bound to its parameters, so
// a query built once (the filtered journal) can be run again later exactly
// as it was built.
class JournalStatement
{
public:
    JournalStatement() = default;
    explicit JournalStatement(QStringList lines) : m_lines(std::move(lines)) {}

    void add(const QString &line) { m_lines.append(line); }
    // The value of ":name"; set it like a query's parameter.
    AdoParameter &bind(const QString &name);

    QStringList lines() const { return m_lines; }
    QString text() const { return m_lines.join(u'\n'); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    QVariant value(const QString &name) const;
    // The names of the bound parameters, without the colon.
    QStringList parameterNames() const;

    // Replaces the query's text and parameters with this statement.
    void applyTo(AdoQuery &query) const;

private:
    QStringList m_lines;
    QList<QPair<QString, AdoParameter>> m_params;
};

// The journal's statements.
namespace JournalSql {

// The base journal query, three lines (the window's NoFilterData). The
// conditions added after it name the contract's own columns only (other
// tables through subqueries), so the journal can read the contracts alone.
JournalStatement base();

// The selector conditions, each added only when a name is chosen.
void addFirm(JournalStatement &statement, const QString &firm);
void addDocType(JournalStatement &statement, const QString &docType);
// By contract ID, the loaded order; descending reads the newest first.
void addOrder(JournalStatement &statement, Qt::SortOrder order = Qt::AscendingOrder);

QString totalCount();

} // namespace JournalSql
