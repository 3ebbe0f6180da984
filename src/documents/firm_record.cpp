#include "documents/firm_record.h"

#include "data/ado_connection.h"
#include "data/ado_query.h"

const FirmColumn kFirmTextColumns[21] = {
    {&FirmRecord::Firm, u"Firm"},
    {&FirmRecord::FirmFullName, u"FirmFullName"},
    {&FirmRecord::Address, u"Address"},
    {&FirmRecord::FaktAddress, u"FaktAddress"},
    {&FirmRecord::PostAddress, u"PostAddress"},
    {&FirmRecord::ClientDirector, u"ClientDirector"},
    {&FirmRecord::ClientBasis, u"ClientBasis"},
    {&FirmRecord::DirMark, u"DirMark"},
    {&FirmRecord::BuhMark, u"BuhMark"},
    {&FirmRecord::INNKPP, u"INNKPP"},
    {&FirmRecord::City, u"City"},
    {&FirmRecord::OGRN, u"OGRN"},
    {&FirmRecord::OKATO, u"OKATO"},
    {&FirmRecord::OKPO, u"OKPO"},
    {&FirmRecord::Phone, u"Phone"},
    {&FirmRecord::Fax, u"Fax"},
    {&FirmRecord::EMAIL, u"EMAIL"},
    {&FirmRecord::BankAccount, u"BankAccount"},
    {&FirmRecord::BankName, u"BankName"},
    {&FirmRecord::CorAccount, u"CorAccount"},
    {&FirmRecord::BIK, u"BIK"},
};

PartyRequisites FirmRecord::requisites() const
{
    PartyRequisites party;
    party.fullName = FirmFullName;
    party.director = ClientDirector;
    party.basis = ClientBasis;
    party.signature = DirMark;
    party.legalAddress = Address;
    party.actualAddress = FaktAddress;
    party.postalAddress = PostAddress;
    const InnKpp codes = InnKpp::split(INNKPP);
    party.inn = codes.inn;
    party.kpp = codes.kpp;
    party.ogrn = OGRN;
    party.okato = OKATO;
    party.okpo = OKPO;
    party.phone = Phone;
    party.fax = Fax;
    party.email = EMAIL;
    party.account = BankAccount;
    party.bank = BankName;
    party.corAccount = CorAccount;
    party.bik = BIK;
    return party;
}

std::optional<FirmRecord> readFirmRecord(AdoConnection &connection, int id)
{
    AdoQuery query(connection);
    query.setText(QStringLiteral("select * from Фирмы where ID=:ID"));
    query.paramByName(QStringLiteral("ID")).setValue(id);
    query.open();
    if (query.eof())
        return std::nullopt;
    FirmRecord firm;
    firm.id = id;
    for (const FirmColumn &column : kFirmTextColumns)
        firm.*column.field = query.fieldByName(QString::fromUtf16(column.column)).asString();
    firm.WithoutNDS = query.fieldByName(QStringLiteral("WithoutNDS")).asBoolean();
    return firm;
}
