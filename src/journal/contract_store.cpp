#include "journal/contract_store.h"

#include "data/ado_connection.h"
#include "data/ado_query.h"
#include "journal/journal_statement.h"

#include <QLocale>

using namespace Qt::StringLiterals;

ContractProperties ContractStore::properties(int contractId)
{
    ContractProperties result;
    result.id = contractId;
    // The author may have been removed; the creation time is still worth
    // showing then, so the user is joined from the side.
    m_query.clear();
    m_query.add(u"SELECT Создан, ФИО FROM Контракты LEFT JOIN Пользователи"_s);
    m_query.add(u"ON Пользователи.ID=Контракты.Автор_ID WHERE Контракты.ID=:ID"_s);
    m_query.paramByName(u"ID"_s).setValue(contractId);
    m_query.open();
    if (m_query.recordCount() > 0) {
        result.created = createdText(m_query.fieldByName(u"Создан"_s).asString());
        result.author = m_query.fieldByName(u"ФИО"_s).asString();
    }
    m_query.close();
    return result;
}

QString ContractStore::createdText(const QString &stored)
{
    const QDateTime moment = AdoField(stored).asDateTime();
    if (!moment.isValid())
        return stored;
    const QLocale locale = QLocale::system();
    return locale.toString(moment.date(), QLocale::ShortFormat) + u' '
           + moment.time().toString(u"HH:mm:ss"_s);
}

void ContractStore::deleteContract(int contractId)
{
    TransactionGuard transaction(m_query.connection());
    m_query.clear();
    m_query.add(u"DELETE FROM Контракты WHERE ID=:ID"_s);
    m_query.paramByName(u"ID"_s).setValue(contractId);
    m_query.execSql();
    m_query.clear();
    m_query.add(u"DELETE FROM Значения WHERE Контракт_ID=:ID"_s);
    m_query.paramByName(u"ID"_s).setValue(contractId);
    m_query.execSql();
    transaction.commit();
}

int ContractStore::totalCount()
{
    m_query.clear();
    m_query.add(JournalSql::totalCount());
    m_query.open();
    const int count = m_query.fieldByName(u"cnt"_s).asInteger();
    m_query.close();
    return count;
}
