#include "data/database_failure.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>

#include <sqlite3.h>

namespace DatabaseFailure {

namespace {

QString folderOf(const QString &filePath)
{
    return QDir::toNativeSeparators(QFileInfo(filePath).absolutePath());
}

// The engine says "read-only" both for a write-protected file and for a
// folder where it cannot put its journal: tell the user which one to fix.
QString cannotWrite(const QString &filePath)
{
    const QFileInfo file(filePath);
    if (file.exists() && !file.isWritable())
        return QStringLiteral("Файл базы данных \"%1\" доступен только для чтения: изменения не сохранены.")
            .arg(filePath);
    if (!QFileInfo(file.absolutePath()).isWritable())
        return QStringLiteral("Нет права на запись в папку \"%2\", где лежит база данных \"%1\": "
                              "изменения не сохранены.")
            .arg(filePath, folderOf(filePath));
    return QStringLiteral("База данных \"%1\" открыта только для чтения: изменения не сохранены.").arg(filePath);
}

QString sentenceFor(int primary, const QString &filePath)
{
    switch (primary) {
    case SQLITE_READONLY:
        return cannotWrite(filePath);
    case SQLITE_CANTOPEN:
        if (!QFileInfo::exists(filePath))
            return QStringLiteral("Не удается найти файл базы данных \"%1\".").arg(filePath);
        if (!QFileInfo(QFileInfo(filePath).absolutePath()).isWritable())
            return cannotWrite(filePath);
        return QStringLiteral("Не удается открыть файл базы данных \"%1\".").arg(filePath);
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("Нет доступа к файлу базы данных \"%1\".").arg(filePath);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("База данных \"%1\" занята другой программой или другим пользователем. "
                              "Повторите действие позже.")
            .arg(filePath);
    case SQLITE_FULL:
        return QStringLiteral("Нет места на диске для базы данных \"%1\": изменения не сохранены.").arg(filePath);
    case SQLITE_CORRUPT:
        return QStringLiteral("Файл базы данных \"%1\" повреждён. Восстановите его из резервной копии.")
            .arg(filePath);
    case SQLITE_NOTADB:
        return QStringLiteral("Файл \"%1\" не является базой данных Сепраны.").arg(filePath);
    case SQLITE_IOERR:
        return QStringLiteral("Ошибка чтения или записи файла базы данных \"%1\".").arg(filePath);
    case SQLITE_NOMEM:
        return QStringLiteral("Не хватает памяти для работы с базой данных \"%1\".").arg(filePath);
    case SQLITE_CONSTRAINT:
        return QStringLiteral("Изменение не принято базой данных \"%1\": оно нарушает её ограничения.")
            .arg(filePath);
    case SQLITE_TOOBIG:
        return QStringLiteral("Значение слишком велико для базы данных \"%1\".").arg(filePath);
    default:
        return QStringLiteral("Ошибка при работе с базой данных \"%1\".").arg(filePath);
    }
}

} // namespace

DatabaseError fromEngine(int code, const QString &engineText, const QString &filePath)
{
    return DatabaseError(sentenceFor(code & 0xff, filePath), engineText.trimmed());
}

DatabaseError fromSql(const QSqlError &error, const QString &filePath, int fallbackCode)
{
    bool known = false;
    int code = error.nativeErrorCode().toInt(&known);
    if (!known || code == SQLITE_OK)
        code = fallbackCode;
    // The engine's words; Qt's own line ("Unable to fetch row") says nothing
    // more and only when the engine said nothing.
    const QString engineText = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return fromEngine(code, engineText, filePath);
}

} // namespace DatabaseFailure
