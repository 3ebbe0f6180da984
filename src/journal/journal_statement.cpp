#include "journal/journal_statement.h"

using namespace Qt::StringLiterals;

AdoParameter &JournalStatement::bind(const QString &name)
{
    const QString key = name.startsWith(u':') ? name.mid(1) : name;
    for (auto &param : m_params) {
        if (param.first == key)
            return param.second;
    }
    m_params.append({key, AdoParameter()});
    return m_params.last().second;
}

QVariant JournalStatement::value(const QString &name) const
{
    const QString key = name.startsWith(u':') ? name.mid(1) : name;
    for (const auto &param : m_params) {
        if (param.first == key)
            return param.second.value();
    }
    return {};
}

QStringList JournalStatement::parameterNames() const
{
    QStringList names;
    for (const auto &param : m_params)
        names.append(param.first);
    return names;
}

void JournalStatement::applyTo(AdoQuery &query) const
{
    query.clear();
    for (const QString &line : m_lines)
        query.add(line);
    for (const auto &param : m_params)
        query.paramByName(param.first) = param.second;
}

namespace JournalSql {

JournalStatement base()
{
    return JournalStatement({
        u"SELECT Контракты.ID, Firm, Шаблон, Организация, НомерДок, ДатаДок, СуммаДок"_s,
        u"FROM Контракты, Фирмы, Клиенты, Шаблоны"_s,
        u"WHERE Фирмы.ID=Фирма_ID and Клиенты.ID=Клиент_ID and Шаблоны.ID=Шаблон_ID"_s,
    });
}

void addFirm(JournalStatement &statement, const QString &firm)
{
    statement.add(u"and Фирма_ID=(select ID from Фирмы where Firm=:SelectedFirm and Active=True)"_s);
    statement.bind(u"SelectedFirm"_s).setValue(firm);
}

void addDocType(JournalStatement &statement, const QString &docType)
{
    statement.add(u"and Шаблон_ID=(select ID from Шаблоны where Шаблон=:SelectedDocType)"_s);
    statement.bind(u"SelectedDocType"_s).setValue(docType);
}

void addOrder(JournalStatement &statement, Qt::SortOrder order)
{
    statement.add(order == Qt::DescendingOrder ? u"order by Контракты.ID DESC"_s : u"order by Контракты.ID"_s);
}

QString totalCount()
{
    return u"SELECT count(*) as cnt FROM Контракты"_s;
}

} // namespace JournalSql
