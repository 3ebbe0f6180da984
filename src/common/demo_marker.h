#pragma once

#include <QString>

// A demonstration database (seprana-cli init-db --demo) carries a note in
// the table Демонстрация, so that the program can tell it from a working
// one: only there does the login window offer the administrator's
// password. Every database has the table (schema.sql, on both back ends);
// only a demonstration one has a row in it. The row survives compacting,
// copying the file and moving it to a server, and shows for what it is to
// anyone who opens the file in the sqlite3 shell.
namespace DemoMarker {

inline QString table()
{
    return QStringLiteral("Демонстрация");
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

// One row with a field "found": the number of notes. Fails on a working
// file of an earlier program, which has no such table (its demonstration
// files have the table and the note).
inline QString probeStatement()
{
    return QStringLiteral("SELECT count(*) AS found FROM Демонстрация");
}

} // namespace DemoMarker
