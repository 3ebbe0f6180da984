#pragma once

#include <QString>

// A demonstration database (seprana-cli init-db --demo) carries one small
// table of its own, so that the program can tell it from a working one:
// only there does the login window offer the administrator's password. A
// table survives compacting and copying the file, and shows for what it is
// to anyone who opens the file in the sqlite3 shell.
namespace DemoMarker {

inline QString createStatement()
{
    return QStringLiteral("CREATE TABLE Демонстрация (Пояснение TEXT)");
}

inline QString noteStatement()
{
    return QStringLiteral("INSERT INTO Демонстрация (Пояснение) VALUES (:note)");
}

inline QString note()
{
    return QStringLiteral("Демонстрационная база данных: окно входа подставляет пароль администратора. "
                          "Для работы создайте новую базу данных.");
}

// One row with a field "found" of 1 or 0.
inline QString probeStatement()
{
    return QStringLiteral("SELECT count(*) AS found FROM sqlite_master "
                          "WHERE type = 'table' AND name = 'Демонстрация'");
}

} // namespace DemoMarker
