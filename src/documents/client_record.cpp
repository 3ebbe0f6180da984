#include "documents/client_record.h"

#include "data/ado_connection.h"
#include "data/ado_query.h"

const QList<ClientColumn> &clientColumns()
{
    static const QList<ClientColumn> columns = {
        {&ClientRecord::organization, u"Организация"},
        {&ClientRecord::fullName, u"ПолноеНаим"},
        {&ClientRecord::phone, u"КлтТел"},
        {&ClientRecord::fax, u"КлтФакс"},
        {&ClientRecord::email, u"EMAIL"},
        {&ClientRecord::contacts, u"Контакты"},
        {&ClientRecord::innKpp, u"ИННКПП"},
        {&ClientRecord::ogrn, u"ОГРН"},
        {&ClientRecord::okato, u"ОКАТО"},
        {&ClientRecord::okpo, u"ОКПО"},
        {&ClientRecord::address, u"Адрес"},
        {&ClientRecord::faktAddress, u"ФактАдрес"},
        {&ClientRecord::postAddress, u"ПочтАдрес"},
        {&ClientRecord::bankAccount, u"РС"},
        {&ClientRecord::bankName, u"Банк"},
        {&ClientRecord::corAccount, u"КС"},
        {&ClientRecord::bik, u"БИК"},
        {&ClientRecord::director, u"ВЛице"},
        {&ClientRecord::basis, u"НаОсновании"},
        {&ClientRecord::dirMark, u"Подпись"},
    };
    return columns;
}

ClientRecord clientFromRow(const AdoQuery &query)
{
    ClientRecord record;
    record.id = query.fieldByName(QStringLiteral("ID")).asInteger();
    record.groupId = query.fieldByName(QStringLiteral("Группа_ID")).asInteger();
    for (const ClientColumn &column : clientColumns())
        record.*column.field = query.fieldByName(QString::fromUtf16(column.column)).asString();
    return record;
}

std::optional<ClientRecord> readClientRecord(AdoConnection &connection, int id)
{
    AdoQuery query(connection);
    query.setText(QStringLiteral("SELECT * FROM Клиенты WHERE ID=:ID"));
    query.paramByName(QStringLiteral("ID")).setValue(id);
    query.open();
    if (query.eof())
        return std::nullopt;
    return clientFromRow(query);
}

PartyRequisites ClientRecord::requisites() const
{
    PartyRequisites party;
    party.fullName = fullName;
    party.director = director;
    party.basis = basis;
    party.signature = dirMark;
    party.legalAddress = address;
    party.actualAddress = faktAddress;
    party.postalAddress = postAddress;
    const InnKpp codes = InnKpp::split(innKpp);
    party.inn = codes.inn;
    party.kpp = codes.kpp;
    party.ogrn = ogrn;
    party.okato = okato;
    party.okpo = okpo;
    party.phone = phone;
    party.fax = fax;
    party.email = email;
    party.account = bankAccount;
    party.bank = bankName;
    party.corAccount = corAccount;
    party.bik = bik;
    return party;
}
