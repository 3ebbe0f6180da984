#include "documents/contract_loader.h"

#include "data/ado_connection.h"
#include "data/ado_query.h"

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
    header.date = query.fieldByName(QStringLiteral("ДатаДок")).asDateTime();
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

PartyRequisites ContractLoader::readFirm(int firmId, QString *city) const
{
    AdoQuery query(m_connection);
    query.add(QStringLiteral("SELECT FirmFullName, ClientDirector, ClientBasis, DirMark, Address, FaktAddress,"));
    query.add(QStringLiteral("PostAddress, INNKPP, City, OGRN, OKATO, OKPO, Phone, Fax, EMAIL,"));
    query.add(QStringLiteral("BankAccount, BankName, CorAccount, BIK"));
    query.add(QStringLiteral("FROM Фирмы WHERE ID=:ID"));
    query.paramByName(QStringLiteral("ID")).setValue(firmId);
    query.open();

    const auto text = [&query](const char16_t *column) {
        return query.fieldByName(QString::fromUtf16(column)).asString();
    };
    PartyRequisites firm;
    firm.fullName = text(u"FirmFullName");
    firm.director = text(u"ClientDirector");
    firm.basis = text(u"ClientBasis");
    firm.signature = text(u"DirMark");
    firm.legalAddress = text(u"Address");
    firm.actualAddress = text(u"FaktAddress");
    firm.postalAddress = text(u"PostAddress");
    const InnKpp codes = InnKpp::split(text(u"INNKPP"));
    firm.inn = codes.inn;
    firm.kpp = codes.kpp;
    firm.ogrn = text(u"OGRN");
    firm.okato = text(u"OKATO");
    firm.okpo = text(u"OKPO");
    firm.phone = text(u"Phone");
    firm.fax = text(u"Fax");
    firm.email = text(u"EMAIL");
    firm.account = text(u"BankAccount");
    firm.bank = text(u"BankName");
    firm.corAccount = text(u"CorAccount");
    firm.bik = text(u"BIK");
    if (city)
        *city = text(u"City");
    return firm;
}

PartyRequisites ContractLoader::readClient(int clientId) const
{
    AdoQuery query(m_connection);
    query.add(QStringLiteral("SELECT ПолноеНаим, ВЛице, НаОсновании, Подпись, Адрес, ФактАдрес, ПочтАдрес,"));
    query.add(QStringLiteral("ИННКПП, ОГРН, ОКАТО, ОКПО, КлтТел, КлтФакс, EMAIL, РС, Банк, КС, БИК"));
    query.add(QStringLiteral("FROM Клиенты WHERE ID=:ID"));
    query.paramByName(QStringLiteral("ID")).setValue(clientId);
    query.open();

    const auto text = [&query](const char16_t *column) {
        return query.fieldByName(QString::fromUtf16(column)).asString();
    };
    PartyRequisites client;
    client.fullName = text(u"ПолноеНаим");
    client.director = text(u"ВЛице");
    client.basis = text(u"НаОсновании");
    client.signature = text(u"Подпись");
    client.legalAddress = text(u"Адрес");
    client.actualAddress = text(u"ФактАдрес");
    client.postalAddress = text(u"ПочтАдрес");
    const InnKpp codes = InnKpp::split(text(u"ИННКПП"));
    client.inn = codes.inn;
    client.kpp = codes.kpp;
    client.ogrn = text(u"ОГРН");
    client.okato = text(u"ОКАТО");
    client.okpo = text(u"ОКПО");
    client.phone = text(u"КлтТел");
    client.fax = text(u"КлтФакс");
    client.email = text(u"EMAIL");
    client.account = text(u"РС");
    client.bank = text(u"Банк");
    client.corAccount = text(u"КС");
    client.bik = text(u"БИК");
    return client;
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
