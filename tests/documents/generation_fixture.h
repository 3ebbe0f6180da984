/*
 * Builds a firm and a client in a TestDatabase with every requisite column set, and gives the
 * requisites blocks the document tests expect from them. addFullFirm and addFullClient add the row
 * through TestDatabase, which sets only the name, and then pass its ID to updateRow with
 * firmColumns or clientColumns. firmBlock and clientBlock hold the text the generation must
 * produce from exactly those values, so a value changed in one place must change in the other.
 * languageFolder gives the program's resource folder in the source tree.
 */
#pragma once

#include "data/ado_query.h"
#include "requisites/party_requisites.h"
#include "support/test_database.h"

#include <QDateTime>
#include <QMap>
#include <QString>

// Firms and clients with every requisite filled in (TestDatabase only sets
// the names), and the contracts the generation tests make of them.
namespace GenerationFixture {

inline void updateRow(TestDatabase &db, const QString &table, int id, const QMap<QString, QString> &values)
{
    // One UPDATE runs per column, in the map's key order. The table and column names are spliced
    // into the SQL text, so they must be real names. The value and the ID are bound as parameters.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        AdoQuery query(db.connection());
        query.setText(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + it.key()
                      + QStringLiteral("=:v WHERE ID=:id"));
        query.paramByName(QStringLiteral("v")).setValue(it.value());
        query.paramByName(QStringLiteral("id")).setValue(id);
        query.execSql();
    }
}

// The supplier of every test: a firm with all columns set.
inline QMap<QString, QString> firmColumns()
{
    // INNKPP holds both numbers joined by a slash, and firmBlock shows them split into an ИНН line
    // and a КПП line. Director, basis, signature, actual and postal address, city, OKATO and OKPO
    // appear in no line of the block.
    return {{QStringLiteral("FirmFullName"), QStringLiteral("ООО \"Альфа-Сервис\"")},
            {QStringLiteral("ClientDirector"), QStringLiteral("генерального директора Петрова Петра Петровича")},
            {QStringLiteral("ClientBasis"), QStringLiteral("Устава")},
            {QStringLiteral("DirMark"), QStringLiteral("П.П. Петров")},
            {QStringLiteral("Address"), QStringLiteral("125009, г. Москва, ул. Тверская, д. 1")},
            {QStringLiteral("FaktAddress"), QStringLiteral("125009, г. Москва, ул. Тверская, д. 2")},
            {QStringLiteral("PostAddress"), QStringLiteral("125009, г. Москва, а/я 15")},
            {QStringLiteral("INNKPP"), QStringLiteral("7701234567/770101001")},
            {QStringLiteral("City"), QStringLiteral("Москва")},
            {QStringLiteral("OGRN"), QStringLiteral("1027700000001")},
            {QStringLiteral("OKATO"), QStringLiteral("45286555000")},
            {QStringLiteral("OKPO"), QStringLiteral("12345678")},
            {QStringLiteral("Phone"), QStringLiteral("+7 495 111-22-33")},
            {QStringLiteral("Fax"), QStringLiteral("+7 495 111-22-34")},
            {QStringLiteral("EMAIL"), QStringLiteral("office@alfa.example")},
            {QStringLiteral("BankAccount"), QStringLiteral("40702810900000000001")},
            {QStringLiteral("BankName"), QStringLiteral("ПАО \"Банк\" г. Москва")},
            {QStringLiteral("CorAccount"), QStringLiteral("30101810400000000225")},
            {QStringLiteral("BIK"), QStringLiteral("044525225")}};
}

// The client: full requisites, but no fax and an INN without KPP.
inline QMap<QString, QString> clientColumns()
{
    // The column names here are the Cyrillic ones of Клиенты. The ИННКПП value has no slash, so
    // clientBlock has an ИНН line and no КПП line. There is no fax column, so there is no Факс
    // line, and the registration number is labelled ОГРНИП.
    return {{QStringLiteral("ПолноеНаим"), QStringLiteral("ИП Сидоров Сергей Сергеевич")},
            {QStringLiteral("ВЛице"), QStringLiteral("Сидорова Сергея Сергеевича")},
            {QStringLiteral("НаОсновании"), QStringLiteral("свидетельства 77 № 000123")},
            {QStringLiteral("Подпись"), QStringLiteral("С.С. Сидоров")},
            {QStringLiteral("Адрес"), QStringLiteral("190000, г. Санкт-Петербург, Невский пр., д. 10")},
            {QStringLiteral("ФактАдрес"), QStringLiteral("190000, г. Санкт-Петербург, Невский пр., д. 12")},
            {QStringLiteral("ПочтАдрес"), QStringLiteral("190000, г. Санкт-Петербург, а/я 7")},
            {QStringLiteral("ИННКПП"), QStringLiteral("780212345678")},
            {QStringLiteral("ОГРН"), QStringLiteral("304780000000012")},
            {QStringLiteral("ОКАТО"), QStringLiteral("40298566000")},
            {QStringLiteral("ОКПО"), QStringLiteral("0123456789")},
            {QStringLiteral("КлтТел"), QStringLiteral("+7 812 222-33-44")},
            {QStringLiteral("EMAIL"), QStringLiteral("sidorov@client.example")},
            {QStringLiteral("РС"), QStringLiteral("40802810500000000002")},
            {QStringLiteral("Банк"), QStringLiteral("АО \"Северный банк\"")},
            {QStringLiteral("КС"), QStringLiteral("30101810900000000790")},
            {QStringLiteral("БИК"), QStringLiteral("044030790")}};
}

inline int addFullFirm(TestDatabase &db, const QString &name = QStringLiteral("Альфа"))
{
    // The name passed sets only the row's name. FirmFullName is overwritten with the same value
    // whatever it is, so every firm added here shares every requisite.
    const int id = db.addFirm(name, true);
    updateRow(db, QStringLiteral("Фирмы"), id, firmColumns());
    return id;
}

inline int addFullClient(TestDatabase &db, const QString &name = QStringLiteral("Сидоров"))
{
    // As with the firm, every client added here gets the same requisites; only the name passed
    // differs.
    const int id = db.addClient(name);
    updateRow(db, QStringLiteral("Клиенты"), id, clientColumns());
    return id;
}

// The requisites blocks these two parties must give: lines divided, none
// after the last.
inline QString firmBlock()
{
    // Lines are divided by \r\n, and the last line ends without one.
    return QStringLiteral("ООО \"Альфа-Сервис\"\r\n"
                          "ОГРН 1027700000001\r\n"
                          "ИНН 7701234567\r\n"
                          "КПП 770101001\r\n"
                          "Адрес: 125009, г. Москва, ул. Тверская, д. 1\r\n"
                          "Тел.: +7 495 111-22-33\r\n"
                          "Факс: +7 495 111-22-34\r\n"
                          "E-mail: office@alfa.example\r\n"
                          "р/с 40702810900000000001\r\n"
                          "ПАО \"Банк\" г. Москва\r\n"
                          "к/с 30101810400000000225\r\n"
                          "БИК 044525225");
}

inline QString clientBlock()
{
    return QStringLiteral("ИП Сидоров Сергей Сергеевич\r\n"
                          "ОГРНИП 304780000000012\r\n"
                          "ИНН 780212345678\r\n"
                          "Адрес: 190000, г. Санкт-Петербург, Невский пр., д. 10\r\n"
                          "Тел.: +7 812 222-33-44\r\n"
                          "E-mail: sidorov@client.example\r\n"
                          "р/с 40802810500000000002\r\n"
                          "АО \"Северный банк\"\r\n"
                          "к/с 30101810900000000790\r\n"
                          "БИК 044030790");
}

inline QString languageFolder()
{
    // SEPRANA_SOURCE_DIR is fixed when the tests are built, so the resources are read from the
    // source tree.
    return QStringLiteral(SEPRANA_SOURCE_DIR "/resources/program");
}

} // namespace GenerationFixture
