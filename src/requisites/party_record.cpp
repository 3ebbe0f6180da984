/*
 * Keeps the single table of party requisites: each entry has its PartyRecord member, its name on
 * the cards, its column in the firms and clients tables, a typed-length limit and a check.
 * Functions walk that table to read a query row, bind query parameters, compare two records, and
 * look up a requisite or its caption by member. partyFromRow, bindParty and compareParties all
 * iterate partyColumns() in its order, so a row added there reaches all three. partyCaption keeps
 * its own list, which needs an entry for every member the table has.
 */
#include "requisites/party_record.h"

#include "requisites/party_requisites.h"

#include "common/edit_conflict.h"
#include "data/ado_query.h"

const QList<PartyColumn> &partyColumns()
{
    using C = RequisiteCheck;
    // Built once and shared. Up to signatory the firms and clients tables share column names; from
    // egripDate on, the clients table uses the Russian names.
    static const QList<PartyColumn> columns = {
        {&PartyRecord::fullName, u"FullName", u"FirmFullName", u"ПолноеНаим", 255, C::None},
        {&PartyRecord::legalAddress, u"Address", u"Address", u"Адрес", 255, C::None},
        {&PartyRecord::actualAddress, u"FaktAddress", u"FaktAddress", u"ФактАдрес", 255, C::None},
        {&PartyRecord::postalAddress, u"PostAddress", u"PostAddress", u"ПочтАдрес", 255, C::None},
        {&PartyRecord::director, u"ClientDirector", u"ClientDirector", u"ВЛице", 255, C::None},
        {&PartyRecord::basis, u"ClientBasis", u"ClientBasis", u"НаОсновании", 255, C::None},
        {&PartyRecord::signature, u"DirMark", u"DirMark", u"Подпись", 50, C::None},
        {&PartyRecord::innKpp, u"INNKPP", u"INNKPP", u"ИННКПП", 50, C::InnKpp},
        {&PartyRecord::ogrn, u"OGRN", u"OGRN", u"ОГРН", 255, C::Ogrn},
        {&PartyRecord::okato, u"OKATO", u"OKATO", u"ОКАТО", 255, C::None},
        {&PartyRecord::okpo, u"OKPO", u"OKPO", u"ОКПО", 255, C::None},
        {&PartyRecord::phone, u"Phone", u"Phone", u"КлтТел", 50, C::None},
        {&PartyRecord::fax, u"Fax", u"Fax", u"КлтФакс", 50, C::None},
        {&PartyRecord::email, u"EMAIL", u"EMAIL", u"EMAIL", 50, C::None},
        {&PartyRecord::account, u"BankAccount", u"BankAccount", u"РС", 255, C::SettlementAccount},
        {&PartyRecord::bank, u"BankName", u"BankName", u"Банк", 255, C::None},
        {&PartyRecord::corAccount, u"CorAccount", u"CorAccount", u"КС", 255, C::CorrespondentAccount},
        {&PartyRecord::bik, u"BIK", u"BIK", u"БИК", 255, C::Bik},
        {&PartyRecord::egripDate, u"EgripDate", u"ДатаЕГРИП", u"ДатаЕГРИП", 10, C::Date},
        {&PartyRecord::certificateSeries, u"CertificateSeries", u"СвидСерия", u"СвидСерия", 20, C::None},
        {&PartyRecord::certificateNumber, u"CertificateNumber", u"СвидНомер", u"СвидНомер", 50, C::None},
        {&PartyRecord::certificateDate, u"CertificateDate", u"СвидДата", u"СвидДата", 10, C::Date},
        {&PartyRecord::attorneyNumber, u"AttorneyNumber", u"ДоверенностьНомер", u"ДоверенностьНомер", 50, C::None},
        {&PartyRecord::attorneyDate, u"AttorneyDate", u"ДоверенностьДата", u"ДоверенностьДата", 10, C::Date},
        {&PartyRecord::signatoryGender, u"SignatoryGender", u"ПолПодписанта", u"ПолПодписанта", 1, C::None,
         RequisiteInput::Gender},
    };
    return columns;
}

const PartyColumn &partyColumn(QString PartyRecord::*field)
{
    // A linear search over about two dozen entries. A member missing from the table reaches
    // Q_UNREACHABLE, so callers must pass only members listed above; there is no error return.
    for (const PartyColumn &column : partyColumns()) {
        if (column.field == field)
            return column;
    }
    Q_UNREACHABLE();
}

QString PartyColumn::column(PartyTable table) const
{
    // Any table other than Firms takes the clients column.
    return QString::fromUtf16(table == PartyTable::Firms ? firmColumn : clientColumn);
}

PartyRecord partyFromRow(const AdoQuery &query, PartyTable table)
{
    PartyRecord party;
    // The query must have selected every column of the table named here, since each one is read by
    // name.
    for (const PartyColumn &column : partyColumns())
        party.*column.field = query.fieldByName(column.column(table)).asString();
    return party;
}

void bindParty(AdoQuery &query, const PartyRecord &party, PartyTable table)
{
    // The query must declare a parameter for each column of that table, named exactly as the
    // column.
    for (const PartyColumn &column : partyColumns())
        query.paramByName(column.column(table)).setValue(party.*column.field);
}

PartyRequisites PartyRecord::requisites() const
{
    PartyRequisites party;
    // PartyRequisites derives from PartyRecord, so this assignment copies every shared member.
    // Only inn and kpp are then set from innKpp, split by InnKpp::split().
    static_cast<PartyRecord &>(party) = *this;
    const InnKpp codes = InnKpp::split(innKpp);
    party.inn = codes.inn;
    party.kpp = codes.kpp;
    return party;
}

QString partyCaption(QString PartyRecord::*field)
{
    using R = PartyRecord;
    // This list is separate from partyColumns(), so a new requisite needs a caption here too, or
    // partyCaption() and compareParties() reach Q_UNREACHABLE.
    static const QList<std::pair<QString R::*, const char16_t *>> captions = {
        {&R::fullName, u"Полное наименование организации"},
        {&R::legalAddress, u"Юридический адрес"},
        {&R::actualAddress, u"Фактический адрес"},
        {&R::postalAddress, u"Почтовый адрес"},
        {&R::director, u"В лице"},
        {&R::basis, u"На основании"},
        {&R::signature, u"ФИО руководителя для подписи"},
        {&R::innKpp, u"ИНН/КПП"},
        {&R::ogrn, u"ОГРН"},
        {&R::okato, u"ОКАТО"},
        {&R::okpo, u"ОКПО"},
        {&R::phone, u"Телефон"},
        {&R::fax, u"Факс"},
        {&R::email, u"E-mail"},
        {&R::account, u"Р/с"},
        {&R::bank, u"Банк"},
        {&R::corAccount, u"К/с"},
        {&R::bik, u"БИК"},
        {&R::egripDate, u"Дата листа записи ЕГРИП"},
        {&R::certificateSeries, u"Серия свидетельства"},
        {&R::certificateNumber, u"Номер свидетельства"},
        {&R::certificateDate, u"Дата свидетельства"},
        {&R::attorneyNumber, u"Номер доверенности"},
        {&R::attorneyDate, u"Дата доверенности"},
        {&R::signatoryGender, u"Пол подписанта"},
    };
    for (const auto &[member, caption] : captions) {
        if (member == field)
            return QString::fromUtf16(caption);
    }
    Q_UNREACHABLE();
}

void compareParties(ChangedFields &changes, const PartyRecord &opened, const PartyRecord &stored)
{
    // Captions reach ChangedFields in table order. Each compare gets the caption with the opened
    // and the stored value.
    for (const PartyColumn &column : partyColumns())
        changes.compare(partyCaption(column.field), opened.*column.field, stored.*column.field);
}
