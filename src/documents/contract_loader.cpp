#include "documents/contract_loader.h"

#include "items/item_store.h"

#include "documents/client_record.h"
#include "documents/firm_record.h"

#include "data/ado_connection.h"
#include "data/ado_query.h"
#include "data/database_error.h"
#include "data/stored_date.h"

#include <optional>

namespace {

// A paper is signed with its date: a contract whose date is missing or
// cannot be read gets no document rather than a blank where the date goes.
QDateTime contractDate(int contractId, const QString &stored)
{
    if (stored.trimmed().isEmpty())
        throw DatabaseError(QStringLiteral("У контракта с кодом %1 в базе данных нет даты, документ не сформирован.\n"
                                           "Укажите дату контракта и сформируйте документ снова.")
                                .arg(contractId));
    const QDateTime moment = StoredDate::moment(stored);
    if (!moment.isValid())
        throw DatabaseError(QStringLiteral("Дата контракта с кодом %1 записана в базе данных в виде, который "
                                           "программа не понимает: «%2». Документ не сформирован.\n"
                                           "Исправьте дату контракта.")
                                .arg(contractId)
                                .arg(stored));
    return moment;
}

// The contract's row with its template's; nothing when either is gone.
std::optional<ContractHeader> headerOf(AdoConnection &connection, int contractId)
{
    AdoQuery query(connection);
    query.add(QStringLiteral("SELECT Фирма_ID, Клиент_ID, Шаблон_ID, Шаблон, Бланк, Описание, НомерДок, ДатаДок, СуммаДок"));
    query.add(QStringLiteral("FROM Контракты, Шаблоны WHERE Контракты.ID=:ID"));
    query.add(QStringLiteral("and Шаблоны.ID=Шаблон_ID"));
    query.paramByName(QStringLiteral("ID")).setValue(contractId);
    query.open();
    if (query.recordCount() == 0)
        return std::nullopt;

    ContractHeader header;
    header.id = contractId;
    header.firmId = query.fieldByName(QStringLiteral("Фирма_ID")).asInteger();
    header.clientId = query.fieldByName(QStringLiteral("Клиент_ID")).asInteger();
    header.templateId = query.fieldByName(QStringLiteral("Шаблон_ID")).asInteger();
    header.templateName = query.fieldByName(QStringLiteral("Шаблон")).asString();
    header.blank = query.fieldByName(QStringLiteral("Бланк")).asBytes();
    header.fileName = query.fieldByName(QStringLiteral("Описание")).asString();
    const AdoField number = query.fieldByName(QStringLiteral("НомерДок"));
    if (!number.isNull())
        header.number = QString::number(number.asLargeInt());
    header.date = contractDate(contractId, query.fieldByName(QStringLiteral("ДатаДок")).asString());
    header.amount = query.fieldByName(QStringLiteral("СуммаДок")).asFloat();
    return header;
}

// Whether the row of Контракты is there at all (its template may not be).
bool contractExists(AdoConnection &connection, int contractId)
{
    AdoQuery query(connection);
    query.setText(QStringLiteral("SELECT ID FROM Контракты WHERE ID=:ID"));
    query.paramByName(QStringLiteral("ID")).setValue(contractId);
    query.open();
    return query.recordCount() > 0;
}

Expected<ContractHeader> readHeader(AdoConnection &connection, int contractId)
{
    if (std::optional<ContractHeader> header = headerOf(connection, contractId))
        return *std::move(header);
    // Without a row there is nothing to write; say so instead of failing on
    // a file name that would be the folder itself.
    if (contractExists(connection, contractId))
        return Failure{QStringLiteral("Документ не сформирован: шаблон, по которому составлен контракт "
                                      "с кодом %1, удален из базы данных.")
                           .arg(contractId),
                       ErrorKind::NotFound};
    return Failure{QStringLiteral("Документ не найден: в базе данных нет контракта с кодом %1.\n"
                                  "Возможно, его удалил другой пользователь. Обновите журнал.")
                       .arg(contractId),
                   ErrorKind::NotFound};
}

PartyRequisites firmRequisites(AdoConnection &connection, int firmId, QString *city)
{
    // The same reader as the firm card's LoadData.
    const FirmRecord firm = readFirmRecord(connection, firmId).value_or(FirmRecord{});
    if (city)
        *city = firm.city;
    return firm.requisites();
}

PartyRequisites clientRequisites(AdoConnection &connection, int clientId)
{
    // The same reader as the client card's LoadData.
    return readClientRecord(connection, clientId).value_or(ClientRecord{}).requisites();
}

QVector<TemplateVariable> variablesOf(AdoConnection &connection, int templateId, int contractId)
{
    AdoQuery variables(connection);
    variables.add(QStringLiteral("SELECT ID, VarName, VarCode, ValuesList FROM Переменные"));
    variables.add(QStringLiteral("where Шаблон_ID=:Шаблон_ID ORDER BY ID"));
    variables.paramByName(QStringLiteral("Шаблон_ID")).setValue(templateId);
    variables.open();

    QVector<TemplateVariable> result;
    result.reserve(variables.recordCount());
    AdoQuery value(connection);
    value.add(QStringLiteral("SELECT Значение FROM Значения WHERE Контракт_ID=:Контракт_ID"));
    value.add(QStringLiteral("and Переменная_ID=:Переменная_ID"));
    for (; !variables.eof(); variables.next()) {
        TemplateVariable variable;
        variable.id = variables.fieldByName(QStringLiteral("ID")).asInteger();
        variable.name = variables.fieldByName(QStringLiteral("VarName")).asString();
        variable.code = variables.fieldByName(QStringLiteral("VarCode")).asString();
        variable.valuesList = variables.fieldByName(QStringLiteral("ValuesList")).asString();
        value.close();
        value.paramByName(QStringLiteral("Контракт_ID")).setValue(contractId);
        value.paramByName(QStringLiteral("Переменная_ID")).setValue(variable.id);
        value.open();
        // No saved row reads as the empty text.
        variable.value = value.fieldByName(QStringLiteral("Значение")).asString();
        result.append(variable);
    }
    return result;
}

// What a read gives, or the failure of the database it ran into.
template<typename T, typename Read>
Expected<T> reported(Read &&read)
{
    try {
        return read();
    } catch (const SepranaError &error) {
        return error.failure();
    }
}

} // namespace

Expected<ContractHeader> ContractLoader::readContract(int contractId) const
{
    return reported<ContractHeader>([&] { return readHeader(m_connection, contractId); });
}

Expected<PartyRequisites> ContractLoader::readFirm(int firmId, QString *city) const
{
    return reported<PartyRequisites>([&] { return firmRequisites(m_connection, firmId, city); });
}

Expected<PartyRequisites> ContractLoader::readClient(int clientId) const
{
    return reported<PartyRequisites>([&] { return clientRequisites(m_connection, clientId); });
}

Expected<QVector<TemplateVariable>> ContractLoader::readVariables(int templateId, int contractId) const
{
    return reported<QVector<TemplateVariable>>([&] { return variablesOf(m_connection, templateId, contractId); });
}

Expected<QVector<ComputedItem>> ContractLoader::readItems(int contractId) const
{
    return reported<QVector<ComputedItem>>([&] { return ItemStore(m_connection).read(contractId); });
}

Expected<ContractData> ContractLoader::load(int contractId) const
{
    return reported<ContractData>([&]() -> Expected<ContractData> {
        const Expected<ContractHeader> header = readHeader(m_connection, contractId);
        if (!header)
            return header.failure();
        ContractData data;
        data.header = *header;
        data.firm = firmRequisites(m_connection, header->firmId, &data.city);
        data.client = clientRequisites(m_connection, header->clientId);
        data.variables = variablesOf(m_connection, header->templateId, contractId);
        data.firmTax = ItemStore(m_connection).firmTaxRegime(header->firmId);
        data.items = ItemStore(m_connection).read(contractId);
        data.totals = ItemCalculation::totals(data.items);
        return data;
    });
}

