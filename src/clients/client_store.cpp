#include "clients/client_store.h"

#include "clients/category_store.h"
#include "clients/client_messages.h"

#include "common/edit_conflict.h"
#include "data/ado_connection.h"
#include "data/ado_query.h"
#include "data/database_error.h"
#include "requisites/party_requisites.h"

namespace {

void bindRecord(AdoQuery &query, const ClientRecord &record, int groupId)
{
    bindClient(query, record);
    query.paramByName(QStringLiteral("Группа_ID")).setValue(groupId);
}

} // namespace

QString ClientStore::cleanName(const QString &typed)
{
    return typed.trimmed();
}

ClientStore::ClientStore(AdoConnection &connection)
    : m_connection(connection)
{
}

QStringList ClientStore::activeNames() const
{
    return selectColumn(m_connection, QStringLiteral("SELECT Организация FROM Клиенты where Активно=True"));
}

std::optional<ClientRecord> ClientStore::byName(const QString &name) const
{
    AdoQuery query(m_connection);
    query.setText(QStringLiteral("SELECT * FROM Клиенты WHERE Организация=:Организация  and Активно=True ORDER BY ID"));
    query.paramByName(QStringLiteral("Организация")).setValue(name);
    query.open();
    if (query.eof())
        return std::nullopt;
    return clientFromRow(query);
}

std::optional<ClientRecord> ClientStore::byId(int id) const
{
    return readClientRecord(m_connection, id);
}

bool ClientStore::activeNameTaken(const QString &name) const
{
    AdoQuery query(m_connection);
    query.setText(QStringLiteral("select Организация from Клиенты where Организация=:Организация and Активно=True"));
    query.paramByName(QStringLiteral("Организация")).setValue(name);
    query.open();
    return !query.eof();
}

Expected<int> ClientStore::groupIdOf(const ClientRecord &record, const QString &groupName) const
{
    if (record.organization.isEmpty() || groupName.isEmpty())
        return Failure{ClientMessages::incomplete()};
    // A category deleted while the card was open is no category at all.
    const std::optional<int> groupId = CategoryStore(m_connection).idOf(groupName);
    if (!groupId)
        return Failure{ClientMessages::incomplete()};
    return *groupId;
}

Expected<int> ClientStore::create(ClientRecord record, const QString &groupName)
{
    record.organization = cleanName(record.organization);
    if (record.organization.isEmpty() || groupName.isEmpty())
        return Failure{ClientMessages::incomplete()};
    if (record.fullName.isEmpty())
        record.fullName = record.organization;
    if (activeNameTaken(record.organization))
        return Failure{ClientMessages::duplicateClient(), ErrorKind::Duplicate};
    const Expected<int> groupId = groupIdOf(record, groupName);
    if (!groupId)
        return Failure{groupId.error()};

    AdoQuery query(m_connection);
    query.add(QStringLiteral("INSERT INTO Клиенты (Организация, ПолноеНаим, Группа_ID, КлтТел, КлтФакс, EMAIL, Контакты,"));
    query.add(QStringLiteral("ИННКПП, ОГРН, ОКАТО, ОКПО, Адрес, ФактАдрес, ПочтАдрес, РС, Банк, КС, БИК, ВЛице, НаОсновании, Подпись,"));
    query.add(QStringLiteral("ДатаЕГРИП, СвидСерия, СвидНомер, СвидДата, ДоверенностьНомер, ДоверенностьДата, ПолПодписанта)"));
    query.add(QStringLiteral("VALUES (:Организация, :ПолноеНаим, :Группа_ID, :КлтТел, :КлтФакс, :EMAIL, :Контакты,"));
    query.add(QStringLiteral(":ИННКПП, :ОГРН, :ОКАТО, :ОКПО, :Адрес, :ФактАдрес, :ПочтАдрес, :РС, :Банк, :КС, :БИК, :ВЛице, :НаОсновании, :Подпись,"));
    query.add(QStringLiteral(":ДатаЕГРИП, :СвидСерия, :СвидНомер, :СвидДата, :ДоверенностьНомер, :ДоверенностьДата, :ПолПодписанта)"));
    bindRecord(query, record, *groupId);
    query.execSql();
    return int(query.lastInsertId());
}

Outcome ClientStore::unchangedSince(const ClientRecord &opened) const
{
    const QString what = QStringLiteral("клиента «%1»").arg(opened.organization);
    AdoQuery active(m_connection);
    active.setText(QStringLiteral("SELECT Активно FROM Клиенты WHERE ID=:ID"));
    active.paramByName(QStringLiteral("ID")).setValue(opened.id);
    active.open();
    const std::optional<ClientRecord> stored = readClientRecord(m_connection, opened.id);
    // "Удалить" only switches a client off.
    if (!stored || !active.fieldByName(QStringLiteral("Активно")).asBoolean())
        return EditConflict::deletedFailure(what);
    ChangedFields changes;
    changes.compare(QStringLiteral("Клиент"), opened.organization, stored->organization);
    changes.compare(QStringLiteral("Категория"), opened.groupId, stored->groupId);
    compareParties(changes, opened, *stored);
    changes.compare(QStringLiteral("Контакты"), opened.contacts, stored->contacts);
    if (!changes.isEmpty())
        return changes.failure(what);
    return {};
}

Outcome ClientStore::update(ClientRecord record, const QString &groupName, const std::optional<ClientRecord> &opened)
{
    record.organization = cleanName(record.organization);
    if (record.organization.isEmpty() || groupName.isEmpty())
        return Failure{ClientMessages::incomplete()};
    if (record.fullName.isEmpty())
        record.fullName = record.organization;
    // The comparison and the write under one write lock: nobody saves in
    // between.
    TransactionGuard transaction(m_connection, TransactionGuard::Write);
    if (opened) {
        if (Outcome unchanged = unchangedSince(*opened); !unchanged)
            return unchanged;
    }
    const Expected<int> groupId = groupIdOf(record, groupName);
    if (!groupId)
        return Failure{groupId.error()};

    AdoQuery query(m_connection);
    query.add(QStringLiteral("UPDATE Клиенты SET Организация=:Организация, ПолноеНаим=:ПолноеНаим, Группа_ID=:Группа_ID, КлтТел=:КлтТел, КлтФакс=:КлтФакс,"));
    query.add(QStringLiteral("EMAIL=:EMAIL, Контакты=:Контакты, ИННКПП=:ИННКПП, ОГРН=:ОГРН, ОКАТО=:ОКАТО, ОКПО=:ОКПО, Адрес=:Адрес, ФактАдрес=:ФактАдрес,"));
    query.add(QStringLiteral("ПочтАдрес=:ПочтАдрес, РС=:РС, Банк=:Банк, КС=:КС, БИК=:БИК, ВЛице=:ВЛице, НаОсновании=:НаОсновании, Подпись=:Подпись,"));
    query.add(QStringLiteral("ДатаЕГРИП=:ДатаЕГРИП, СвидСерия=:СвидСерия, СвидНомер=:СвидНомер, СвидДата=:СвидДата, ДоверенностьНомер=:ДоверенностьНомер,"));
    query.add(QStringLiteral("ДоверенностьДата=:ДоверенностьДата, ПолПодписанта=:ПолПодписанта"));
    query.add(QStringLiteral("WHERE ID=:ID"));
    bindRecord(query, record, *groupId);
    query.paramByName(QStringLiteral("ID")).setValue(record.id);
    if (query.execSql() == 0)
        throw DatabaseError(QStringLiteral("Клиент с кодом %1 не найден: возможно, его уже удалили.").arg(record.id));
    transaction.commit();
    return {};
}

int ClientStore::deactivate(const QString &name)
{
    AdoQuery query(m_connection);
    query.setText(QStringLiteral("update Клиенты set Активно=False WHERE Организация=:Организация and Активно=True"));
    query.paramByName(QStringLiteral("Организация")).setValue(name);
    return query.execSql();
}

namespace {

// The КПП part, empty when the code gives none.
QString kppOf(const InnKpp &code)
{
    return code.kpp == u"0" ? QString() : code.kpp.trimmed();
}

} // namespace

QList<ClientStore::ListEntry> ClientStore::listEntries(bool withDeactivated) const
{
    AdoQuery query(m_connection);
    query.setText(withDeactivated ? QStringLiteral("SELECT ID, Организация, ИННКПП, Активно FROM Клиенты")
                                  : QStringLiteral("SELECT ID, Организация, ИННКПП, Активно FROM Клиенты where Активно=True"));
    query.open();
    QList<ListEntry> entries;
    for (; !query.eof(); query.next()) {
        entries.append(ListEntry{query.fieldByName(QStringLiteral("ID")).asInteger(),
                                 query.fieldByName(QStringLiteral("Организация")).asString(),
                                 InnKpp::split(query.fieldByName(QStringLiteral("ИННКПП")).asString()).inn.trimmed(),
                                 query.fieldByName(QStringLiteral("Активно")).asBoolean()});
    }
    return entries;
}

QList<ClientStore::ListEntry> ClientStore::sameInn(const ClientRecord &record) const
{
    const InnKpp own = InnKpp::split(record.innKpp);
    const QString inn = own.inn.trimmed();
    if (inn.isEmpty())
        return {};
    const QString kpp = kppOf(own);
    // The ИНН opens the column's text; the exact comparison follows.
    AdoQuery query(m_connection);
    query.setText(QStringLiteral("SELECT ID, Организация, ИННКПП FROM Клиенты WHERE Активно=True and ID<>:ID "
                                 "and ИННКПП LIKE :ИННКПП ORDER BY ID"));
    query.paramByName(QStringLiteral("ID")).setValue(record.id);
    query.paramByName(QStringLiteral("ИННКПП")).setValue(inn + u'%');
    query.open();
    QList<ListEntry> found;
    for (; !query.eof(); query.next()) {
        const InnKpp other = InnKpp::split(query.fieldByName(QStringLiteral("ИННКПП")).asString());
        if (other.inn.trimmed() != inn)
            continue;
        const QString otherKpp = kppOf(other);
        if (!kpp.isEmpty() && !otherKpp.isEmpty() && kpp != otherKpp)
            continue;
        found.append(ListEntry{query.fieldByName(QStringLiteral("ID")).asInteger(),
                               query.fieldByName(QStringLiteral("Организация")).asString(), inn, true});
    }
    return found;
}

Outcome ClientStore::restore(int id)
{
    const std::optional<ClientRecord> client = byId(id);
    if (!client)
        return Failure{QStringLiteral("Клиент с кодом %1 не найден: возможно, его уже удалили.").arg(id),
                       ErrorKind::NotFound};
    if (activeNameTaken(client->organization))
        return Failure{ClientMessages::duplicateClient(), ErrorKind::Duplicate};
    AdoQuery query(m_connection);
    query.setText(QStringLiteral("update Клиенты set Активно=True WHERE ID=:ID"));
    query.paramByName(QStringLiteral("ID")).setValue(id);
    query.execSql();
    return {};
}
