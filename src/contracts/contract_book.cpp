#include "contracts/contract_book.h"

#include "data/ado_connection.h"
#include "data/ado_query.h"
#include "data/database_error.h"
#include "data/stored_date.h"
#include "documents/contract_loader.h"
#include "items/item_store.h"
#include "templates/variable_store.h"

#include <algorithm>
#include <cmath>
#include <limits>

QStringList ContractBook::activeClients() const
{
    return selectColumn(m_connection,
                        QStringLiteral("SELECT Организация FROM Клиенты where Активно=True order by Организация"));
}

std::optional<StoredContract> ContractBook::read(int contractId) const
{
    // Outer joins: a contract whose firm, client or template row is gone
    // still opens, with that list left unselected.
    AdoQuery query(m_connection);
    query.add(QStringLiteral("SELECT Firm, Организация, Шаблон, НомерДок, ДатаДок, СуммаДок"));
    query.add(QStringLiteral("FROM Контракты LEFT JOIN Фирмы ON Фирмы.ID=Фирма_ID"));
    query.add(QStringLiteral("LEFT JOIN Клиенты ON Клиенты.ID=Клиент_ID LEFT JOIN Шаблоны ON Шаблоны.ID=Шаблон_ID"));
    query.add(QStringLiteral("WHERE Контракты.ID=:ID"));
    query.paramByName(QStringLiteral("ID")).setValue(contractId);
    query.open();
    if (query.recordCount() == 0)
        return std::nullopt;

    StoredContract draft;
    draft.id = contractId;
    draft.firm = query.fieldByName(QStringLiteral("Firm")).asString();
    draft.client = query.fieldByName(QStringLiteral("Организация")).asString();
    draft.templateTitle = query.fieldByName(QStringLiteral("Шаблон")).asString();
    const QVariant number = query.fieldByName(QStringLiteral("НомерДок")).value();
    draft.numberText = number.toString();
    bool whole = false;
    const qint64 numberValue = draft.numberText.toLongLong(&whole);
    if (whole && numberValue >= std::numeric_limits<int>::min() && numberValue <= std::numeric_limits<int>::max())
        draft.number = int(numberValue);
    draft.dateText = query.fieldByName(QStringLiteral("ДатаДок")).asString();
    draft.date = StoredDate::moment(draft.dateText);
    const QVariant amount = query.fieldByName(QStringLiteral("СуммаДок")).value();
    if (!amount.isNull()) {
        bool numeric = false;
        const double amountValue = amount.toString().toDouble(&numeric);
        if (numeric && std::isfinite(amountValue))
            draft.storedAmount = amountValue;
        else
            draft.amountText = amount.toString();
        draft.amount = draft.storedAmount.value_or(0.0);
    } else {
        draft.storedAmount = 0.0;
    }
    draft.storedItems = ItemStore(m_connection).read(contractId);

    AdoQuery values(m_connection);
    values.setText(QStringLiteral("SELECT Переменная_ID, Значение FROM Значения WHERE Контракт_ID=:ID ORDER BY ID"));
    values.paramByName(QStringLiteral("ID")).setValue(contractId);
    values.open();
    for (; !values.eof(); values.next()) {
        draft.savedValues.insert(values.fieldByName(QStringLiteral("Переменная_ID")).asInteger(),
                                 values.fieldByName(QStringLiteral("Значение")).asString());
    }
    return draft;
}

QStringList ContractBook::knownItemNames() const
{
    return ItemStore(m_connection).knownNames();
}

ItemRules ContractBook::itemRules(const QString &templateTitle, const QString &firm, const QDate &date) const
{
    ItemStore store(m_connection);
    PriceMode mode = PriceMode::IncludingVat;
    if (const std::optional<int> id = templateId(templateTitle))
        mode = store.priceMode(*id);
    AdoQuery query(m_connection);
    query.setText(QStringLiteral("SELECT ID FROM Фирмы WHERE Firm=:Firm and Active=True ORDER BY ID"));
    query.paramByName(QStringLiteral("Firm")).setValue(firm);
    query.open();
    TaxRegime regime;
    if (!query.eof())
        regime = store.firmTaxRegime(query.fieldByName(QStringLiteral("ID")).asInteger());
    return ItemRules::of(mode, regime, date);
}

std::optional<int> ContractBook::templateId(const QString &title) const
{
    AdoQuery query(m_connection);
    query.setText(QStringLiteral("SELECT ID FROM Шаблоны where Шаблон=:Шаблон ORDER BY ID"));
    query.paramByName(QStringLiteral("Шаблон")).setValue(title);
    query.open();
    if (query.eof())
        return std::nullopt;
    return query.fieldByName(QStringLiteral("ID")).asInteger();
}

int ContractBook::proposedNumber(int templateId) const
{
    AdoQuery query(m_connection);
    query.setText(QStringLiteral("SELECT max(НомерДок) as НомерДок FROM Контракты where Шаблон_ID=:Шаблон_ID"));
    query.paramByName(QStringLiteral("Шаблон_ID")).setValue(templateId);
    query.open();
    const AdoField largest = query.fieldByName(QStringLiteral("НомерДок"));
    if (largest.isNull())
        return ContractNumber::Min;
    // Past the largest number there is none: the largest is proposed
    // again, and the wizard says it is taken.
    return int(std::clamp<qint64>(largest.asLargeInt() + 1, ContractNumber::Min, ContractNumber::Max));
}

bool ContractBook::numberTaken(int templateId, qint64 number, int exceptContractId) const
{
    AdoQuery query(m_connection);
    query.add(QStringLiteral("SELECT count(*) AS N FROM Контракты"));
    query.add(QStringLiteral("WHERE Шаблон_ID=:Шаблон_ID AND НомерДок=:НомерДок AND ID<>:ID"));
    query.paramByName(QStringLiteral("Шаблон_ID")).setValue(templateId);
    query.paramByName(QStringLiteral("НомерДок")).setValue(number);
    query.paramByName(QStringLiteral("ID")).setValue(exceptContractId);
    query.open();
    return query.fieldByName(QStringLiteral("N")).asInteger() > 0;
}

QVector<TemplateVariable> ContractBook::variables(int templateId, int contractId) const
{
    // Generation reads the same rows the same way: one reader of a
    // template's variables with a contract's values.
    Expected<QVector<TemplateVariable>> read = ContractLoader(m_connection).readVariables(templateId, contractId);
    if (!read)
        throw DatabaseError(read.error());
    return *std::move(read);
}

QStringList allowedValues(const QString &valuesList)
{
    return VariableStore::splitValues(valuesList);
}
