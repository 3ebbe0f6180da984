#include "journal/contract_store.h"

#include "data/ado_connection.h"
#include "data/ado_query.h"
#include "data/stored_date.h"
#include "journal/journal_statement.h"

#include <QLocale>

using namespace Qt::StringLiterals;

ContractProperties ContractStore::properties(int contractId)
{
    ContractProperties result;
    result.id = contractId;
    // The author may have been removed; the creation time is still worth
    // showing then, so the user is joined from the side.
    AdoQuery query(m_connection);
    query.add(u"SELECT Создан, ФИО FROM Контракты LEFT JOIN Пользователи"_s);
    query.add(u"ON Пользователи.ID=Контракты.Автор_ID WHERE Контракты.ID=:ID"_s);
    query.paramByName(u"ID"_s).setValue(contractId);
    query.open();
    if (query.recordCount() > 0) {
        result.created = createdText(query.fieldByName(u"Создан"_s).asString());
        result.author = query.fieldByName(u"ФИО"_s).asString();
    }
    return result;
}

std::optional<ContractPlace> ContractStore::place(int contractId)
{
    // The firm selector lists the active firms only.
    AdoQuery query(m_connection);
    query.add(u"SELECT Firm, Active, Шаблон FROM Контракты"_s);
    query.add(u"LEFT JOIN Фирмы ON Фирмы.ID=Контракты.Фирма_ID LEFT JOIN Шаблоны ON Шаблоны.ID=Контракты.Шаблон_ID"_s);
    query.add(u"WHERE Контракты.ID=:ID"_s);
    query.paramByName(u"ID"_s).setValue(contractId);
    query.open();
    if (query.eof())
        return std::nullopt;
    ContractPlace place;
    if (query.fieldByName(u"Active"_s).asBoolean())
        place.firm = query.fieldByName(u"Firm"_s).asString();
    place.templateTitle = query.fieldByName(u"Шаблон"_s).asString();
    return place;
}

QString ContractStore::createdText(const QString &stored)
{
    const QDateTime moment = StoredDate::moment(stored);
    if (!moment.isValid())
        return stored;
    const QLocale locale = QLocale::system();
    return locale.toString(moment.date(), QLocale::ShortFormat) + u' '
           + moment.time().toString(u"HH:mm:ss"_s);
}

void ContractStore::deleteContract(int contractId)
{
    TransactionGuard transaction(m_connection);
    AdoQuery contract(m_connection);
    contract.add(u"DELETE FROM Контракты WHERE ID=:ID"_s);
    contract.paramByName(u"ID"_s).setValue(contractId);
    contract.execSql();
    AdoQuery values(m_connection);
    values.add(u"DELETE FROM Значения WHERE Контракт_ID=:ID"_s);
    values.paramByName(u"ID"_s).setValue(contractId);
    values.execSql();
    AdoQuery items(m_connection);
    items.add(u"DELETE FROM Позиции WHERE Контракт_ID=:ID"_s);
    items.paramByName(u"ID"_s).setValue(contractId);
    items.execSql();
    transaction.commit();
}

int ContractStore::totalCount()
{
    AdoQuery query(m_connection);
    query.add(JournalSql::totalCount());
    query.open();
    return query.fieldByName(u"cnt"_s).asInteger();
}
