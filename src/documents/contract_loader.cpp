#include "documents/contract_loader.h"

#include "documents/client_record.h"

#include "data/ado_connection.h"
#include "data/ado_query.h"
#include "data/database_error.h"
#include "data/stored_date.h"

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

} // namespace

std::optional<ContractHeader> ContractLoader::readContract(int contractId) const
{
    AdoQuery query(m_connection);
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

bool ContractLoader::contractExists(int contractId) const
{
    AdoQuery query(m_connection);
    query.setText(QStringLiteral("SELECT ID FROM Контракты WHERE ID=:ID"));
    query.paramByName(QStringLiteral("ID")).setValue(contractId);
    query.open();
    return query.recordCount() > 0;
}

namespace {

// Firms and clients keep the same requisites under different column names.
struct PartyColumn
{
    QString PartyRequisites::*field;
    const char16_t *firm;
    const char16_t *client;
};

constexpr PartyColumn kPartyColumns[] = {
    {&PartyRequisites::fullName, u"FirmFullName", u"ПолноеНаим"},
    {&PartyRequisites::director, u"ClientDirector", u"ВЛице"},
    {&PartyRequisites::basis, u"ClientBasis", u"НаОсновании"},
    {&PartyRequisites::signature, u"DirMark", u"Подпись"},
    {&PartyRequisites::legalAddress, u"Address", u"Адрес"},
    {&PartyRequisites::actualAddress, u"FaktAddress", u"ФактАдрес"},
    {&PartyRequisites::postalAddress, u"PostAddress", u"ПочтАдрес"},
    {&PartyRequisites::ogrn, u"OGRN", u"ОГРН"},
    {&PartyRequisites::okato, u"OKATO", u"ОКАТО"},
    {&PartyRequisites::okpo, u"OKPO", u"ОКПО"},
    {&PartyRequisites::phone, u"Phone", u"КлтТел"},
    {&PartyRequisites::fax, u"Fax", u"КлтФакс"},
    {&PartyRequisites::email, u"EMAIL", u"EMAIL"},
    {&PartyRequisites::account, u"BankAccount", u"РС"},
    {&PartyRequisites::bank, u"BankName", u"Банк"},
    {&PartyRequisites::corAccount, u"CorAccount", u"КС"},
    {&PartyRequisites::bik, u"BIK", u"БИК"},
};

// Reads one party by ID, whether it is still active or not; extraColumn
// (may be empty) is read into *extra.
PartyRequisites readParty(AdoConnection &connection, int id, bool isFirm, const QString &extraColumn,
                          QString *extra)
{
    QStringList columns;
    for (const PartyColumn &column : kPartyColumns)
        columns.append(QString::fromUtf16(isFirm ? column.firm : column.client));
    const QString codesColumn = isFirm ? QStringLiteral("INNKPP") : QStringLiteral("ИННКПП");
    columns.append(codesColumn);
    if (!extraColumn.isEmpty())
        columns.append(extraColumn);

    AdoQuery query(connection);
    query.add(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")));
    query.add(isFirm ? QStringLiteral("FROM Фирмы WHERE ID=:ID") : QStringLiteral("FROM Клиенты WHERE ID=:ID"));
    query.paramByName(QStringLiteral("ID")).setValue(id);
    query.open();

    PartyRequisites party;
    for (const PartyColumn &column : kPartyColumns)
        party.*column.field = query.fieldByName(QString::fromUtf16(isFirm ? column.firm : column.client)).asString();
    const InnKpp codes = InnKpp::split(query.fieldByName(codesColumn).asString());
    party.inn = codes.inn;
    party.kpp = codes.kpp;
    if (extra && !extraColumn.isEmpty())
        *extra = query.fieldByName(extraColumn).asString();
    return party;
}

} // namespace

PartyRequisites ContractLoader::readFirm(int firmId, QString *city) const
{
    return readParty(m_connection, firmId, true, QStringLiteral("City"), city);
}

PartyRequisites ContractLoader::readClient(int clientId) const
{
    // The same reader as the client card's LoadData.
    return readClientRecord(m_connection, clientId).value_or(ClientRecord{}).requisites();
}

QVector<TemplateVariable> ContractLoader::readVariables(int templateId, int contractId) const
{
    AdoQuery variables(m_connection);
    variables.add(QStringLiteral("SELECT ID, VarName, VarCode, ValuesList FROM Переменные"));
    variables.add(QStringLiteral("where Шаблон_ID=:Шаблон_ID ORDER BY ID"));
    variables.paramByName(QStringLiteral("Шаблон_ID")).setValue(templateId);
    variables.open();

    QVector<TemplateVariable> result;
    result.reserve(variables.recordCount());
    AdoQuery value(m_connection);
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

std::optional<ContractData> ContractLoader::load(int contractId) const
{
    const std::optional<ContractHeader> header = readContract(contractId);
    if (!header)
        return std::nullopt;
    ContractData data;
    data.header = *header;
    data.firm = readFirm(header->firmId, &data.city);
    data.client = readClient(header->clientId);
    data.variables = readVariables(header->templateId, contractId);
    return data;
}
