#include "firms/firm_store.h"

#include "firms/firm_messages.h"

#include "common/edit_conflict.h"
#include "data/ado_connection.h"
#include "data/ado_query.h"
#include "items/vat_rate_table.h"

FirmStore::FirmStore(AdoConnection &connection)
    : m_connection(connection)
{
}

QStringList FirmStore::activeNames() const
{
    return selectColumn(m_connection, QStringLiteral("SELECT Firm FROM Фирмы where Active=True order by Firm"));
}

int FirmStore::activeId(const QString &name) const
{
    AdoQuery query(m_connection);
    query.setText(QStringLiteral("select ID from Фирмы where Firm=:Firm and Active=True order by ID"));
    query.paramByName(QStringLiteral("Firm")).setValue(name);
    query.open();
    return query.fieldByName(QStringLiteral("ID")).asInteger();
}

FirmRecord FirmStore::load(int id) const
{
    return readFirmRecord(m_connection, id).value_or(FirmRecord{});
}

std::optional<FirmRecord> FirmStore::byId(int id) const
{
    return readFirmRecord(m_connection, id);
}

Outcome FirmStore::check(FirmRecord &firm, int exceptId) const
{
    // Blanks around a name would make two firms look alike in the lists,
    // and a name of blanks is no name.
    firm.name = firm.name.trimmed();
    if (firm.name.isEmpty())
        return Failure{FirmMessages::noName(), ErrorKind::Incomplete};
    if (firm.fullName.isEmpty())
        firm.fullName = firm.name;
    if (firm.ownVatRate && !VatRateTable::shipped().simplifiedPercents().contains(*firm.ownVatRate))
        return Failure{FirmMessages::unknownOwnVatRate(*firm.ownVatRate), ErrorKind::Incomplete};
    AdoQuery query(m_connection);
    query.setText(QStringLiteral("select Firm from Фирмы where Firm=:Firm and Active=True and ID<>:ID"));
    query.paramByName(QStringLiteral("Firm")).setValue(firm.name);
    query.paramByName(QStringLiteral("ID")).setValue(exceptId);
    query.open();
    if (!query.eof())
        return Failure{FirmMessages::duplicate(), ErrorKind::Duplicate};
    return {};
}

Expected<int> FirmStore::create(FirmRecord firm)
{
    if (const Outcome ok = check(firm, 0); !ok)
        return ok.failure();
    AdoQuery query(m_connection);
    query.add(QStringLiteral("insert into Фирмы (Firm, WithoutNDS, FirmFullName, Address, FaktAddress, PostAddress, ClientDirector, ClientBasis, DirMark,"));
    query.add(QStringLiteral("BuhMark, INNKPP, City, OGRN, OKATO, OKPO, Phone, Fax, EMAIL, BankAccount, BankName, CorAccount, BIK,"));
    query.add(QStringLiteral("СтавкаНДС, ДатаЕГРИП, СвидСерия, СвидНомер, СвидДата, ДоверенностьНомер, ДоверенностьДата, ПолПодписанта)"));
    query.add(QStringLiteral("values (:Firm, :WithoutNDS, :FirmFullName, :Address, :FaktAddress, :PostAddress, :ClientDirector, :ClientBasis, :DirMark,"));
    query.add(QStringLiteral(":BuhMark, :INNKPP, :City, :OGRN, :OKATO, :OKPO, :Phone, :Fax, :EMAIL, :BankAccount, :BankName, :CorAccount, :BIK,"));
    query.add(QStringLiteral(":СтавкаНДС, :ДатаЕГРИП, :СвидСерия, :СвидНомер, :СвидДата, :ДоверенностьНомер, :ДоверенностьДата, :ПолПодписанта)"));
    bindFirm(query, firm);
    query.execSql();
    return int(query.lastInsertId());
}

Outcome FirmStore::unchangedSince(int id, const FirmRecord &opened) const
{
    const QString what = QStringLiteral("фирму «%1»").arg(opened.name);
    AdoQuery active(m_connection);
    active.setText(QStringLiteral("SELECT Active FROM Фирмы WHERE ID=:ID"));
    active.paramByName(QStringLiteral("ID")).setValue(id);
    active.open();
    const std::optional<FirmRecord> stored = readFirmRecord(m_connection, id);
    // "Удалить" only switches a firm off.
    if (!stored || !active.fieldByName(QStringLiteral("Active")).asBoolean())
        return EditConflict::deletedFailure(what);
    ChangedFields changes;
    changes.compare(QStringLiteral("Наименование организации"), opened.name, stored->name);
    changes.compare(QStringLiteral("Без НДС"), opened.withoutVat, stored->withoutVat);
    changes.compare(QStringLiteral("Ставка НДС"), opened.ownVatRate.value_or(-1), stored->ownVatRate.value_or(-1));
    compareParties(changes, opened, *stored);
    changes.compare(QStringLiteral("ФИО бухгалтера для подписи"), opened.accountantSignature,
                    stored->accountantSignature);
    changes.compare(QStringLiteral("Город"), opened.city, stored->city);
    if (!changes.isEmpty())
        return changes.failure(what);
    return {};
}

Outcome FirmStore::update(int id, FirmRecord firm, const std::optional<FirmRecord> &opened)
{
    // The comparison, the name check and the write under one write lock.
    TransactionGuard transaction(m_connection, TransactionGuard::Write);
    if (opened) {
        if (Outcome unchanged = unchangedSince(id, *opened); !unchanged)
            return unchanged;
    }
    if (const Outcome ok = check(firm, id); !ok)
        return ok;
    AdoQuery query(m_connection);
    query.add(QStringLiteral("update Фирмы set Firm=:Firm, WithoutNDS=:WithoutNDS, FirmFullName=:FirmFullName, Address=:Address,"));
    query.add(QStringLiteral("FaktAddress=:FaktAddress, PostAddress=:PostAddress, ClientDirector=:ClientDirector, ClientBasis=:ClientBasis,"));
    query.add(QStringLiteral("DirMark=:DirMark, BuhMark=:BuhMark, INNKPP=:INNKPP, City=:City, OGRN=:OGRN, OKATO=:OKATO, OKPO=:OKPO,"));
    query.add(QStringLiteral("Phone=:Phone, Fax=:Fax, EMAIL=:EMAIL, BankAccount=:BankAccount, BankName=:BankName, CorAccount=:CorAccount,"));
    query.add(QStringLiteral("BIK=:BIK, СтавкаНДС=:СтавкаНДС, ДатаЕГРИП=:ДатаЕГРИП, СвидСерия=:СвидСерия, СвидНомер=:СвидНомер, СвидДата=:СвидДата,"));
    query.add(QStringLiteral("ДоверенностьНомер=:ДоверенностьНомер, ДоверенностьДата=:ДоверенностьДата, ПолПодписанта=:ПолПодписанта where ID=:ID"));
    bindFirm(query, firm);
    query.paramByName(QStringLiteral("ID")).setValue(id);
    // A card that found no firm when it opened has nothing to compare;
    // the row that is not there is said all the same.
    if (query.execSql() == 0)
        return EditConflict::deletedFailure(QStringLiteral("фирму «%1»").arg(firm.name));
    transaction.commit();
    return {};
}

void FirmStore::deactivate(const QString &name)
{
    AdoQuery query(m_connection);
    query.setText(QStringLiteral("update Фирмы set Active=False WHERE Firm=:Firm"));
    query.paramByName(QStringLiteral("Firm")).setValue(name);
    query.execSql();
}

void FirmStore::setDefault(const QString &name)
{
    clearDefault();
    if (name.isEmpty())
        return;
    AdoQuery query(m_connection);
    query.setText(QStringLiteral("UPDATE Фирмы SET MainFirm=True WHERE Firm=:Firm"));
    query.paramByName(QStringLiteral("Firm")).setValue(name);
    query.execSql();
}

void FirmStore::clearDefault()
{
    AdoQuery query(m_connection);
    query.setText(QStringLiteral("UPDATE Фирмы SET MainFirm=False"));
    query.execSql();
}
