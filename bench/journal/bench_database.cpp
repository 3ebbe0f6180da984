/*
 * Fills a newly created supplied database with a made-up journal: users, groups, firms, templates,
 * clients and then the requested number of contracts, all in one transaction. build creates the
 * file, opens a connection and hands it to fill, which works on the connection's QSqlDatabase with
 * prepared statements through the small exec, run and prepare helpers; each of them turns a driver
 * failure into a DatabaseError. The constant lists are the pools that the random picks draw names
 * from. The generator is seeded from the contract count, so a given count always makes the same
 * sequence of picks, while the dates follow the current day.
 */
#include "bench_database.h"

#include "common/app_settings.h"
#include "data/ado_connection.h"
#include "data/database_builder.h"
#include "data/database_error.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <cmath>
#include <random>

using namespace Qt::StringLiterals;

namespace BenchDatabase {

namespace {

// Runs a query that is already prepared and bound. A failure throws out of the insert loops, so
// the commit at the end of fill is never reached.
void exec(QSqlQuery &query)
{
    if (!query.exec())
        throw DatabaseError(query.lastError().text());
}

void run(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql))
        throw DatabaseError(query.lastError().text());
}

// Prepares once so that each insert loop only binds values and executes per row.
QSqlQuery prepare(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.prepare(sql))
        throw DatabaseError(query.lastError().text());
    return query;
}

const QStringList kForms = {u"ООО"_s, u"АО"_s, u"ЗАО"_s, u"ПАО"_s, u"ИП"_s, u"НКО"_s};
const QStringList kFirstWords = {u"Северный"_s, u"Южный"_s, u"Восточный"_s, u"Западный"_s, u"Центральный"_s,
                                 u"Сибирский"_s, u"Уральский"_s, u"Волжский"_s, u"Невский"_s, u"Столичный"_s,
                                 u"Первый"_s, u"Новый"_s, u"Объединённый"_s, u"Торговый"_s, u"Промышленный"_s,
                                 u"Строительный"_s, u"Транспортный"_s, u"Медицинский"_s, u"Аграрный"_s,
                                 u"Технический"_s};
const QStringList kSecondWords = {u"Альянс"_s, u"Холдинг"_s, u"Дом"_s, u"Проект"_s, u"Ресурс"_s, u"Стандарт"_s,
                                  u"Партнёр"_s, u"Комбинат"_s, u"Завод"_s, u"Союз"_s, u"Капитал"_s,
                                  u"Поставщик"_s, u"Сервис"_s, u"Трест"_s, u"Терминал"_s, u"Маркет"_s,
                                  u"Монтаж"_s, u"Логистик"_s, u"Системы"_s, u"Технологии"_s};
const QStringList kTemplates = {
    u"Договор поставки"_s, u"Договор оказания услуг"_s, u"Договор подряда"_s, u"Договор аренды помещения"_s,
    u"Договор аренды оборудования"_s, u"Договор купли-продажи"_s, u"Договор комиссии"_s,
    u"Договор хранения"_s, u"Договор перевозки груза"_s, u"Договор займа"_s, u"Агентский договор"_s,
    u"Лицензионный договор"_s, u"Договор на техническое обслуживание"_s, u"Дополнительное соглашение"_s,
    u"Соглашение о расторжении"_s, u"Акт выполненных работ"_s, u"Акт приёма-передачи"_s,
    u"Акт сверки взаимных расчётов"_s, u"Счёт на оплату"_s, u"Счёт-фактура"_s, u"Товарная накладная"_s,
    u"Спецификация к договору"_s, u"Протокол разногласий"_s, u"Протокол согласования цены"_s,
    u"Доверенность на получение груза"_s, u"Гарантийное письмо"_s, u"Претензия"_s,
    u"Коммерческое предложение"_s, u"Заявка на перевозку"_s, u"Техническое задание"_s,
    u"Договор на разработку программы"_s, u"Договор на обучение персонала"_s, u"Договор страхования"_s,
    u"Договор на рекламные услуги"_s, u"Договор на охрану объекта"_s, u"Договор на уборку помещений"_s};
const QStringList kFirms = {u"Сепрана-Центр"_s, u"Сепрана-Север"_s, u"ТД Вектор"_s, u"Стройинвест"_s,
                            u"Логос Консалтинг"_s, u"Мегаполис-Сервис"_s};
const QStringList kAuthors = {u"Иванова Анна Сергеевна"_s, u"Петров Игорь Викторович"_s,
                              u"Сидорова Елена Павловна"_s, u"Кузнецов Дмитрий Олегович"_s,
                              u"Смирнова Ольга Николаевна"_s, u"Попов Андрей Юрьевич"_s,
                              u"Васильева Мария Игоревна"_s, u"Новиков Сергей Петрович"_s,
                              u"Фёдорова Татьяна Алексеевна"_s, u"Морозов Павел Ильич"_s,
                              u"Волкова Наталья Романовна"_s, u"Алексеев Константин Львович"_s};
const QStringList kGroups = {u"Оптовые покупатели"_s, u"Розница"_s, u"Поставщики"_s, u"Подрядчики"_s,
                             u"Госзаказчики"_s, u"Арендаторы"_s, u"Партнёры"_s, u"Прочие"_s};

} // namespace

namespace {
// Declared ahead so that build, the namespace's public entry, can call it.
void fill(AdoConnection &connection, int contracts);
} // namespace

// The path must not exist yet. The file is given the supplied schema with the built-in default
// password before any row is added.
void build(const QString &path, int contracts)
{
    DatabaseBuilder::createSupplied(path, AppSettings::builtInDefaultPassword());
    AdoConnection connection(u"bench-build"_s);
    connection.open(path);
    fill(connection, contracts);
    connection.close();
}

namespace {

void fill(AdoConnection &connection, int contracts)
{
    const QSqlDatabase db = connection.database();
    run(db, u"PRAGMA synchronous = OFF"_s);
    run(db, u"PRAGMA journal_mode = MEMORY"_s);

    // For example, 100,000 contracts gives the seed 20340310.
    std::mt19937 random(20240310u + unsigned(contracts));
    // Uniform over 0 to count-1; count must be at least 1.
    auto pick = [&random](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };

    connection.beginTransaction();

    // Id 1 is kept among the authors next to the users inserted below, so contracts may also name
    // it.
    QList<int> authorIds{1};
    {
        QSqlQuery insert = prepare(db, u"INSERT INTO Пользователи (ФИО, Логин, Пароль, Статус_ID) VALUES (?, ?, ?, ?)"_s);
        for (int i = 0; i < kAuthors.size(); ++i) {
            insert.addBindValue(kAuthors.at(i));
            insert.addBindValue(QString(u"user"_s + QString::number(i + 1)));
            insert.addBindValue(u"-"_s);
            // The first two users get status 1 and the rest get status 2.
            insert.addBindValue(i < 2 ? 1 : 2);
            exec(insert);
            authorIds.append(insert.lastInsertId().toInt());
        }
    }
    QList<int> groupIds;
    {
        QSqlQuery insert = prepare(db, u"INSERT INTO Группы (Наименование) VALUES (?)"_s);
        for (const QString &name : kGroups) {
            insert.addBindValue(name);
            exec(insert);
            groupIds.append(insert.lastInsertId().toInt());
        }
    }
    QList<int> firmIds;
    {
        QSqlQuery insert = prepare(db, u"INSERT INTO Фирмы (Firm, FirmFullName, City, INNKPP, MainFirm, Active) "
                                        "VALUES (?, ?, ?, ?, ?, ?)"_s);
        for (int i = 0; i < kFirms.size(); ++i) {
            insert.addBindValue(kFirms.at(i));
            insert.addBindValue(QString(u"Общество с ограниченной ответственностью «"_s + kFirms.at(i) + u'»'));
            insert.addBindValue(u"Москва"_s);
            // For example, i = 2 gives 7710015838/7701001.
            insert.addBindValue(u"77%1/7701001"_s.arg(10000000 + i * 7919));
            insert.addBindValue(i == 0 ? 1 : 0);   // the default firm
            insert.addBindValue(1);
            exec(insert);
            firmIds.append(insert.lastInsertId().toInt());
        }
    }
    QList<int> templateIds;
    {
        QSqlQuery insert = prepare(db, u"INSERT INTO Шаблоны (Шаблон, Бланк, Описание) VALUES (?, ?, ?)"_s);
        for (int i = 0; i < kTemplates.size(); ++i) {
            insert.addBindValue(kTemplates.at(i));
            // A fixed placeholder body; the journal only reads the template's name.
            insert.addBindValue(QByteArray("template body"));
            insert.addBindValue(u"шаблон%1.doc"_s.arg(i + 1));
            exec(insert);
            templateIds.append(insert.lastInsertId().toInt());
        }
    }
    // About one client for every fifty contracts, at least a few thousand.
    const int clientCount = std::max(2000, contracts / 50);
    // With 100,000 contracts this gives 2,000 clients; with 1,000,000 it gives 20,000.
    QList<int> clientIds;
    {
        QSqlQuery insert = prepare(db, u"INSERT INTO Клиенты (Организация, ПолноеНаим, Группа_ID, ИННКПП, Адрес, Активно) "
                                        "VALUES (?, ?, ?, ?, ?, ?)"_s);
        for (int i = 0; i < clientCount; ++i) {
            // The serial number at the end keeps every name distinct even when the random words
            // repeat.
            const QString name = kForms.at(pick(int(kForms.size()))) + u" «"_s
                                 + kFirstWords.at(pick(int(kFirstWords.size()))) + u' '
                                 + kSecondWords.at(pick(int(kSecondWords.size()))) + u'-'
                                 + QString::number(i + 1) + u'»';
            insert.addBindValue(name);
            insert.addBindValue(name);
            insert.addBindValue(groupIds.at(pick(int(groupIds.size()))));
            // The INN part runs in sequence per client, and the KPP part is one of 50 values.
            insert.addBindValue(u"%1/%2"_s.arg(7700000000LL + i).arg(770001001 + pick(50)));
            insert.addBindValue(u"г. Москва, ул. Строителей, д. %1"_s.arg(1 + pick(200)));
            // Clients 0, 40, 80 and so on are inactive: one in forty.
            insert.addBindValue(i % 40 == 0 ? 0 : 1);   // some clients have left
            exec(insert);
            clientIds.append(insert.lastInsertId().toInt());
        }
    }
    {
        QSqlQuery insert = prepare(db, u"INSERT INTO Контракты (Фирма_ID, Клиент_ID, Шаблон_ID, НомерДок, ДатаДок, "
                                        "СуммаДок, Автор_ID, Создан) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s);
        // Document numbers run on separately for each template index, starting at 1.
        QList<int> nextNumber(templateIds.size(), 1);
        // Ten years of contracts in creation order, a time of day on each.
        const QDateTime start(QDate::currentDate().addYears(-10), QTime(9, 0));
        // Seconds from 09:00 ten years ago to 18:00 today.
        const qint64 span = start.secsTo(QDateTime(QDate::currentDate(), QTime(18, 0)));
        // Amounts have a mean of 80,000.
        std::exponential_distribution<double> amounts(1.0 / 80000.0);
        for (int i = 0; i < contracts; ++i) {
            // The default firm and a few templates do most of the work.
            const int firm = pick(3) == 0 ? pick(int(firmIds.size())) : 0;
            // Half the contracts use one of the first five templates; the other half spread over
            // all 36.
            const int tmpl = pick(2) == 0 ? pick(5) : pick(int(templateIds.size()));
            // Contract i sits at i/contracts of the span plus up to an hour of jitter, so creation
            // order is nearly ascending. span * i stays in 64 bits: about 3.2e8 seconds times 1e6
            // is about 3.2e14.
            const QDateTime when = start.addSecs(span * i / contracts + pick(3600));
            // One contract in ten has a zero amount; the rest are rounded to two decimals.
            const double amount = pick(10) == 0 ? 0.0 : std::round(amounts(random) * 100.0) / 100.0;
            insert.addBindValue(firmIds.at(firm));
            insert.addBindValue(clientIds.at(pick(int(clientIds.size()))));
            insert.addBindValue(templateIds.at(tmpl));
            int &number = nextNumber[tmpl];
            // After 10000 the numbering starts again at 1, so large databases hold repeated
            // numbers within a template.
            if (number > 10000)
                number = 1;
            insert.addBindValue(number++);
            // Dates are stored as text in this format.
            insert.addBindValue(when.toString(u"yyyy-MM-dd HH:mm:ss"_s));
            insert.addBindValue(amount);
            insert.addBindValue(authorIds.at(pick(int(authorIds.size()))));
            // Created one minute after the document date.
            insert.addBindValue(when.addSecs(60).toString(u"yyyy-MM-dd HH:mm:ss"_s));
            exec(insert);
        }
    }
    // The only commit: nothing is committed unless every insert succeeded.
    connection.commit();
}

} // namespace

} // namespace BenchDatabase
