#include "documents/firm_record.h"

#include "data/ado_connection.h"
#include "data/ado_query.h"

const QList<FirmColumn> &firmTextColumns()
{
    static const QList<FirmColumn> columns = [] {
        QList<FirmColumn> all;
        for (const PartyColumn &requisite : partyColumns())
            all.append({requisite.field, requisite.column(PartyTable::Firms)});
        all.append({&FirmRecord::name, QStringLiteral("Firm")});
        all.append({&FirmRecord::accountantSignature, QStringLiteral("BuhMark")});
        all.append({&FirmRecord::city, QStringLiteral("City")});
        return all;
    }();
    return columns;
}

void bindFirm(AdoQuery &query, const FirmRecord &firm)
{
    for (const FirmColumn &column : firmTextColumns())
        query.paramByName(column.column).setValue(firm.*column.field);
    query.paramByName(QStringLiteral("WithoutNDS")).setValue(firm.withoutVat);
    AdoParameter &rate = query.paramByName(QStringLiteral("СтавкаНДС"));
    if (firm.ownVatRate)
        rate.setValue(*firm.ownVatRate);
    else
        rate.setNull();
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
    for (const FirmColumn &column : firmTextColumns())
        firm.*column.field = query.fieldByName(column.column).asString();
    firm.withoutVat = query.fieldByName(QStringLiteral("WithoutNDS")).asBoolean();
    if (!query.fieldByName(QStringLiteral("СтавкаНДС")).isNull())
        firm.ownVatRate = query.fieldByName(QStringLiteral("СтавкаНДС")).asInteger();
    return firm;
}
