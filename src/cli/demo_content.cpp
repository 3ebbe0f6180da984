#include "cli/demo_content.h"

#include "clients/category_store.h"
#include "clients/client_store.h"
#include "common/demo_marker.h"
#include "common/seprana_error.h"
#include "contracts/contract_book.h"
#include "items/item_text.h"
#include "contracts/contract_writer.h"
#include "data/ado_connection.h"
#include "data/ado_query.h"
#include "data/database_builder.h"
#include "data/sample_template.h"
#include "firms/firm_store.h"
#include "users/user_store.h"

#include <QDate>

namespace DemoContent {

namespace {

// Every code is made up and passes its check: the ИНН and ОГРН control
// digits, the accounts' keys against their БИК. The banks are invented too.
FirmRecord demoFirm()
{
    FirmRecord firm;
    firm.name = firmName();
    firm.fullName = QStringLiteral("Общество с ограниченной ответственностью «Вектор»");
    firm.legalAddress = QStringLiteral("125009, г. Москва, ул. Тверская, д. 7, оф. 12");
    firm.actualAddress = firm.legalAddress;
    firm.postalAddress = firm.legalAddress;
    firm.director = QStringLiteral("Генерального директора Соколова Андрея Викторовича");
    firm.basis = QStringLiteral("Устава");
    firm.signature = QStringLiteral("А. В. Соколов");
    firm.accountantSignature = QStringLiteral("Е. Н. Морозова");
    firm.innKpp = QStringLiteral("7709456124/770901001");
    firm.city = QStringLiteral("Москва");
    firm.ogrn = QStringLiteral("1127746453120");
    firm.okato = QStringLiteral("45286555000");
    firm.okpo = QStringLiteral("12345678");
    firm.phone = QStringLiteral("(495) 123-45-67");
    firm.fax = QStringLiteral("(495) 123-45-68");
    firm.email = QStringLiteral("office@vektor.example");
    firm.account = QStringLiteral("40702810800000004521");
    firm.bank = QStringLiteral("АО «Банк Образцовый» г. Москва");
    firm.corAccount = QStringLiteral("30101810300000000781");
    firm.bik = QStringLiteral("044525781");
    return firm;
}

ClientRecord client(const QString &name, const QString &fullName, const QString &innKpp, const QString &ogrn,
                    const QString &address, const QString &bankAccount, const QString &bank,
                    const QString &corAccount, const QString &bik, const QString &director, const QString &dirMark,
                    const QString &phone, const QString &email)
{
    ClientRecord record;
    record.organization = name;
    record.fullName = fullName;
    record.innKpp = innKpp;
    record.ogrn = ogrn;
    record.legalAddress = address;
    record.actualAddress = address;
    record.postalAddress = address;
    record.account = bankAccount;
    record.bank = bank;
    record.corAccount = corAccount;
    record.bik = bik;
    record.director = director;
    record.basis = QStringLiteral("Устава");
    record.signature = dirMark;
    record.phone = phone;
    record.email = email;
    return record;
}

QList<ClientRecord> demoClients()
{
    const QStringList names = clientNames();
    return {
        client(names.at(0), QStringLiteral("Общество с ограниченной ответственностью «Берёзка»"),
               QStringLiteral("5029148376/502901001"), QStringLiteral("1155029034764"),
               QStringLiteral("141008, Московская обл., г. Мытищи, ул. Мира, д. 3"),
               QStringLiteral("40702810300000001177"), QStringLiteral("ПАО «Подмосковный Расчётный Банк» г. Москва"),
               QStringLiteral("30101810000000000612"), QStringLiteral("044525612"),
               QStringLiteral("Директора Кузнецовой Марины Павловны"), QStringLiteral("М. П. Кузнецова"),
               QStringLiteral("(495) 765-43-21"), QStringLiteral("info@berezka.example")),
        client(names.at(1), QStringLiteral("Акционерное общество «Невский берег»"),
               QStringLiteral("7812036596/781201001"), QStringLiteral("1077812045926"),
               QStringLiteral("190000, г. Санкт-Петербург, наб. реки Мойки, д. 40"),
               QStringLiteral("40702810000000007310"), QStringLiteral("АО «Балтийский Учётный Банк» г. Санкт-Петербург"),
               QStringLiteral("30101810000000000917"), QStringLiteral("044030917"),
               QStringLiteral("Генерального директора Орлова Сергея Петровича"), QStringLiteral("С. П. Орлов"),
               QStringLiteral("(812) 312-00-45"), QStringLiteral("office@nevbereg.example")),
        client(names.at(2), QStringLiteral("Общество с ограниченной ответственностью «Каменный цветок»"),
               QStringLiteral("6625082142/662501001"), QStringLiteral("1166658023510"),
               QStringLiteral("623100, Свердловская обл., г. Первоуральск, ул. Ленина, д. 15"),
               QStringLiteral("40702810100000002846"), QStringLiteral("ПАО «Уральский Горный Банк» г. Екатеринбург"),
               QStringLiteral("30101810500000000438"), QStringLiteral("046577438"),
               QStringLiteral("Директора Данилова Ильи Степановича"), QStringLiteral("И. С. Данилов"),
               QStringLiteral("(3439) 22-33-44"), QStringLiteral("zakaz@kamcvetok.example")),
    };
}

template <typename T>
T take(Expected<T> result, const QString &what)
{
    if (!result)
        throw SepranaError(QStringLiteral("Не удается заполнить демонстрационную базу данных (%1).").arg(what),
                           result.error());
    return std::move(*result);
}

} // namespace

QString firmName()
{
    return QStringLiteral("Вектор");
}

QString categoryName()
{
    return QStringLiteral("Постоянные клиенты");
}

QStringList clientNames()
{
    return {QStringLiteral("Берёзка"), QStringLiteral("Невский берег"), QStringLiteral("Каменный цветок")};
}

void install(AdoConnection &connection)
{
    FirmStore firms(connection);
    take(firms.create(demoFirm()), firmName());
    // The journal and the wizard start on it.
    firms.setDefault(firmName());

    take(CategoryStore(connection).create(categoryName()), categoryName());
    ClientStore clients(connection);
    for (const ClientRecord &record : demoClients())
        take(clients.create(record, categoryName()), record.organization);

    const std::optional<UserRecord> author = UserStore(connection).byLogin(DatabaseBuilder::defaultAdminLogin());
    if (!author)
        throw SepranaError(QStringLiteral("Не удается заполнить демонстрационную базу данных: нет пользователя «%1».")
                               .arg(DatabaseBuilder::defaultAdminLogin()));
    const ContractBook book(connection);
    const std::optional<int> templateId = book.templateId(SampleTemplate::name());
    if (!templateId)
        throw SepranaError(QStringLiteral("Не удается заполнить демонстрационную базу данных: нет шаблона «%1».")
                               .arg(SampleTemplate::name()));
    const QVector<TemplateVariable> variables = book.variables(*templateId);

    struct Demo
    {
        int client;    // in clientNames()
        int daysAgo;
        double amount;
        // The item list (name;unit;quantity;price with VAT), whose total
        // is the amount; the lines take the firm's rate on their date.
        QStringList lines;
    };
    const Demo contracts[] = {
        {0, 24, 150000.0,
         {QStringLiteral("Разработка технического задания;усл;1;50 000,00"),
          QStringLiteral("Настройка программного обеспечения;ч;40;2 500,00")}},
        {1, 17, 48500.5,
         {QStringLiteral("Аудит информационной безопасности;усл;1;45 000,50"),
          QStringLiteral("Выезд специалиста;выезд;2;1 750,00")}},
        {2, 9, 320000.0,
         {QStringLiteral("Сопровождение системы;мес;12;25 000,00"),
          QStringLiteral("Обучение персонала;ч;8;2 500,00")}},
        {0, 2, 12750.0, {QStringLiteral("Консультация;ч;8,5;1 500,00")}}};
    int made = 0;
    for (const Demo &demo : contracts) {
        ContractDraft draft;
        draft.firm = firmName();
        draft.client = clientNames().at(demo.client);
        draft.templateTitle = SampleTemplate::name();
        draft.date = QDateTime(QDate::currentDate().addDays(-demo.daysAgo), QTime(10, 30));
        draft.amount = demo.amount;
        QVector<ItemLine> lines;
        for (const QString &line : demo.lines) {
            const Expected<ItemLine> parsed = ItemText::parseLine(line, u';', line);
            if (!parsed)
                throw SepranaError(parsed.error());
            lines.append(*parsed);
        }
        draft.items = lines;
        draft.amountFollowsItems = true;
        // The wizard's grid: each variable takes one of its allowed values in
        // turn, a free-text one a sentence of its own.
        draft.saveValues = !variables.isEmpty();
        for (const TemplateVariable &variable : variables) {
            const QStringList allowed = allowedValues(variable.valuesList);
            draft.values.append(VariableValue{
                variable.id, allowed.isEmpty() ? QStringLiteral("по согласованию сторон") : allowed.at(made % allowed.size())});
        }
        take(ContractWriter(connection).save(draft, author->id), draft.client);
        ++made;
    }

    // Last: what marks the database as a demonstration one.
    DatabaseBuilder::createTableIfMissing(connection, DemoMarker::table());
    AdoQuery note(connection);
    note.setText(DemoMarker::noteStatement());
    note.paramByName(QStringLiteral("note")).setValue(DemoMarker::note());
    note.execSql();
}

} // namespace DemoContent
