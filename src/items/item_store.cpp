/*
 * Keeps a contract's item lines in the Позиции table and reads template and firm settings from
 * Шаблоны and Фирмы, each method running its own parameterised AdoQuery on the shared connection.
 * replace deletes through remove and then inserts line by line, so all of it belongs inside the
 * caller's transaction. read returns the lines with the sum and VAT as stored, without computing
 * them again.
 */
#include "items/item_store.h"

#include "data/ado_connection.h"
#include "data/ado_query.h"

using namespace Qt::StringLiterals;

QVector<ComputedItem> ItemStore::read(int contractId) const
{
    AdoQuery query(m_connection);
    query.add(u"SELECT НомерСтроки, Наименование, ЕдИзм, Количество, Цена, СтавкаНДС, Сумма, НДС"_s);
    // ID breaks ties between rows with the same line number, so the order is stable.
    query.add(u"FROM Позиции WHERE Контракт_ID=:Контракт_ID ORDER BY НомерСтроки, ID"_s);
    query.paramByName(u"Контракт_ID"_s).setValue(contractId);
    query.open();
    QVector<ComputedItem> items;
    while (!query.eof()) {
        ComputedItem item;
        item.line.name = query.fieldByName(u"Наименование"_s).asString();
        item.line.unit = query.fieldByName(u"ЕдИзм"_s).asString();
        item.line.quantity = Quantity::fromThousandths(query.fieldByName(u"Количество"_s).asLargeInt());
        item.line.price = Money::fromKopecks(query.fieldByName(u"Цена"_s).asLargeInt());
        // A code that fromStoredCode does not recognise reads as no VAT, and every line read back
        // has a rate set, so ItemRules::defaultRate is never applied to it again.
        const std::optional<VatRate> rate = VatRate::fromStoredCode(query.fieldByName(u"СтавкаНДС"_s).asInteger());
        item.line.rate = rate.value_or(VatRate::none());
        item.appliedRate = *item.line.rate;
        item.sum = Money::fromKopecks(query.fieldByName(u"Сумма"_s).asLargeInt());
        item.vat = Money::fromKopecks(query.fieldByName(u"НДС"_s).asLargeInt());
        items.append(item);
        query.next();
    }
    return items;
}

void ItemStore::replace(int contractId, const QVector<ComputedItem> &items)
{
    // Deleting first and then inserting means the stored line numbers run 1, 2, 3… in the order of
    // items, whatever the contract held before.
    remove(contractId);
    int number = 0;
    for (const ComputedItem &item : items) {
        AdoQuery insert(m_connection);
        insert.add(u"INSERT INTO Позиции (Контракт_ID, НомерСтроки, Наименование, ЕдИзм, Количество, Цена, "
                   "СтавкаНДС, Сумма, НДС)"_s);
        insert.add(u"VALUES (:Контракт_ID, :НомерСтроки, :Наименование, :ЕдИзм, :Количество, :Цена, "
                   ":СтавкаНДС, :Сумма, :НДС)"_s);
        insert.paramByName(u"Контракт_ID"_s).setValue(contractId);
        insert.paramByName(u"НомерСтроки"_s).setValue(++number);
        insert.paramByName(u"Наименование"_s).setValue(item.line.name);
        // A null unit is written as an empty string rather than NULL.
        insert.paramByName(u"ЕдИзм"_s).setValue(item.line.unit.isNull() ? u""_s : item.line.unit);
        insert.paramByName(u"Количество"_s).setValue(item.line.quantity.thousandths());
        insert.paramByName(u"Цена"_s).setValue(item.line.price.kopecks());
        // The rate that applied is what the document showed.
        insert.paramByName(u"СтавкаНДС"_s).setValue(item.appliedRate.storedCode());
        insert.paramByName(u"Сумма"_s).setValue(item.sum.kopecks());
        insert.paramByName(u"НДС"_s).setValue(item.vat.kopecks());
        insert.execSql();
    }
}

void ItemStore::remove(int contractId)
{
    AdoQuery removal(m_connection);
    removal.add(u"DELETE FROM Позиции WHERE Контракт_ID=:Контракт_ID"_s);
    removal.paramByName(u"Контракт_ID"_s).setValue(contractId);
    removal.execSql();
}

QStringList ItemStore::knownNames(int limit) const
{
    AdoQuery query(m_connection);
    query.add(u"SELECT DISTINCT Наименование FROM Позиции ORDER BY Наименование"_s);
    query.open();
    QStringList names;
    // limit counts the names kept, not the rows read: empty names are skipped and do not use it
    // up.
    while (!query.eof() && names.size() < limit) {
        const QString name = query.fieldByName(u"Наименование"_s).asString();
        if (!name.isEmpty())
            names.append(name);
        query.next();
    }
    return names;
}

PriceMode ItemStore::priceMode(int templateId) const
{
    AdoQuery query(m_connection);
    query.add(u"SELECT ЦеныСНДС FROM Шаблоны WHERE ID=:ID"_s);
    query.paramByName(u"ID"_s).setValue(templateId);
    query.open();
    // Both a missing template and a NULL column give IncludingVat; only a stored false gives
    // BeforeVat.
    if (query.eof() || query.fieldByName(u"ЦеныСНДС"_s).isNull())
        return PriceMode::IncludingVat;
    return query.fieldByName(u"ЦеныСНДС"_s).asBoolean() ? PriceMode::IncludingVat : PriceMode::BeforeVat;
}

void ItemStore::setPriceMode(int templateId, PriceMode mode)
{
    AdoQuery update(m_connection);
    update.add(u"UPDATE Шаблоны SET ЦеныСНДС=:ЦеныСНДС WHERE ID=:ID"_s);
    update.paramByName(u"ЦеныСНДС"_s).setValue(mode == PriceMode::IncludingVat);
    update.paramByName(u"ID"_s).setValue(templateId);
    update.execSql();
}

TaxRegime ItemStore::firmTaxRegime(int firmId) const
{
    AdoQuery query(m_connection);
    query.add(u"SELECT WithoutNDS, СтавкаНДС FROM Фирмы WHERE ID=:ID"_s);
    query.paramByName(u"ID"_s).setValue(firmId);
    query.open();
    TaxRegime regime;
    // An unknown firm gives a default-constructed TaxRegime; a NULL rate leaves ownPercent at its
    // default.
    if (query.eof())
        return regime;
    regime.exempt = query.fieldByName(u"WithoutNDS"_s).asBoolean();
    if (!query.fieldByName(u"СтавкаНДС"_s).isNull())
        regime.ownPercent = query.fieldByName(u"СтавкаНДС"_s).asInteger();
    return regime;
}
