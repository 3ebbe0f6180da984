#include "templates/template_store.h"

#include "common/russian_plural.h"

#include "templates/template_messages.h"

#include "common/edit_conflict.h"
#include "common/seprana_error.h"
#include "data/ado_connection.h"
#include "data/database_error.h"
#include "data/ado_query.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

TemplateRecord readRecord(const AdoQuery &query)
{
    return TemplateRecord{query.fieldByName(QStringLiteral("ID")).asInteger(),
                          query.fieldByName(QStringLiteral("Шаблон")).asString(),
                          query.fieldByName(QStringLiteral("Описание")).asString()};
}

QByteArray readDocument(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw FileError(QStringLiteral("Не удается прочитать файл \"%1\".").arg(QDir::toNativeSeparators(path)),
                        file.errorString());
    }
    return file.readAll();
}

} // namespace

TemplateStore::TemplateStore(AdoConnection &connection)
    : m_connection(connection)
{
}

QList<TemplateRecord> TemplateStore::all() const
{
    AdoQuery query(m_connection);
    query.setText(QStringLiteral("SELECT ID, Шаблон, Описание FROM Шаблоны ORDER BY ID"));
    query.open();
    QList<TemplateRecord> records;
    for (; !query.eof(); query.next())
        records.append(readRecord(query));
    return records;
}

std::optional<TemplateRecord> TemplateStore::byId(int id) const
{
    AdoQuery query(m_connection);
    query.setText(QStringLiteral("SELECT ID, Шаблон, Описание FROM Шаблоны WHERE ID=:ID"));
    query.paramByName(QStringLiteral("ID")).setValue(id);
    query.open();
    if (query.eof())
        return std::nullopt;
    return readRecord(query);
}

std::optional<TemplateRecord> TemplateStore::byTitle(const QString &title) const
{
    AdoQuery query(m_connection);
    query.setText(QStringLiteral("SELECT ID, Шаблон, Описание FROM Шаблоны WHERE Шаблон=:Шаблон ORDER BY ID"));
    query.paramByName(QStringLiteral("Шаблон")).setValue(title);
    query.open();
    if (query.eof())
        return std::nullopt;
    return readRecord(query);
}

bool TemplateStore::titleTaken(const QString &title, int exceptId) const
{
    AdoQuery query(m_connection);
    query.setText(QStringLiteral("SELECT ID FROM Шаблоны WHERE Шаблон=:Шаблон AND ID<>:ID"));
    query.paramByName(QStringLiteral("Шаблон")).setValue(title);
    query.paramByName(QStringLiteral("ID")).setValue(exceptId);
    query.open();
    return !query.eof();
}

Outcome TemplateStore::checkTitle(const QString &title, int exceptId) const
{
    if (title.isEmpty())
        return Failure{TemplateMessages::incomplete()};
    if (titleTaken(title, exceptId))
        return Failure{TemplateMessages::duplicateTitle()};
    return {};
}

Expected<int> TemplateStore::create(const QString &typedTitle, const QString &documentPath)
{
    // Blanks around a title would make two titles look alike in the lists.
    const QString title = typedTitle.trimmed();
    if (documentPath.isEmpty() || !QFileInfo(documentPath).isFile())
        return Failure{TemplateMessages::incomplete()};
    if (const Outcome titleOk = checkTitle(title, 0); !titleOk)
        return Failure{titleOk.error()};
    const QByteArray bytes = readDocument(documentPath);

    AdoQuery query(m_connection);
    query.setText(QStringLiteral("INSERT INTO Шаблоны (Шаблон, Бланк, Описание) VALUES (:Шаблон, :Бланк, :Описание)"));
    query.paramByName(QStringLiteral("Шаблон")).setValue(title);
    query.paramByName(QStringLiteral("Бланк")).setBytes(bytes);
    query.paramByName(QStringLiteral("Описание")).setValue(QFileInfo(documentPath).fileName());
    query.execSql();
    return int(query.lastInsertId());
}

Outcome TemplateStore::update(int id, const QString &typedTitle, const std::optional<QString> &documentPath,
                              const QString &storedFileName, const std::optional<TemplateSnapshot> &opened)
{
    const QString title = typedTitle.trimmed();
    if (documentPath && (documentPath->isEmpty() || !QFileInfo(*documentPath).isFile()))
        return Failure{TemplateMessages::incomplete()};
    // Read before the write lock is taken: others wait for as short a time
    // as can be.
    const QByteArray bytes = documentPath ? readDocument(*documentPath) : QByteArray();

    // The comparison, the title check and the write under one write lock.
    TransactionGuard transaction(m_connection, TransactionGuard::Write);
    if (opened) {
        if (Outcome unchanged = unchangedSince(*opened); !unchanged)
            return unchanged;
    }
    if (const Outcome titleOk = checkTitle(title, id); !titleOk)
        return titleOk;

    AdoQuery query(m_connection);
    if (documentPath) {
        query.setText(QStringLiteral("UPDATE Шаблоны SET Шаблон=:Шаблон, Бланк=:Бланк, Описание=:Описание WHERE ID=:ID"));
        query.paramByName(QStringLiteral("Бланк")).setBytes(bytes);
        query.paramByName(QStringLiteral("Описание"))
            .setValue(storedFileName.isEmpty() ? QFileInfo(*documentPath).fileName() : storedFileName);
    } else {
        query.setText(QStringLiteral("UPDATE Шаблоны SET Шаблон=:Шаблон WHERE ID=:ID"));
    }
    query.paramByName(QStringLiteral("Шаблон")).setValue(title);
    query.paramByName(QStringLiteral("ID")).setValue(id);
    if (query.execSql() == 0)
        throw DatabaseError(QStringLiteral("Шаблон с кодом %1 не найден: возможно, его уже удалили.").arg(id));
    transaction.commit();
    return {};
}

void TemplateStore::remove(int id)
{
    AdoQuery query(m_connection);
    query.setText(QStringLiteral("DELETE FROM Шаблоны WHERE ID=:ID"));
    query.paramByName(QStringLiteral("ID")).setValue(id);
    query.execSql();
}

int TemplateStore::contractsUsing(int id) const
{
    AdoQuery query(m_connection);
    query.setText(QStringLiteral("SELECT COUNT(*) AS Число FROM Контракты WHERE Шаблон_ID=:ID"));
    query.paramByName(QStringLiteral("ID")).setValue(id);
    query.open();
    return query.fieldByName(QStringLiteral("Число")).asInteger();
}

QString TemplateStore::removalQuestion(int id, const QString &title) const
{
    const QString question = QStringLiteral("Вы действительно хотите удалить шаблон?");
    const int contracts = contractsUsing(id);
    if (contracts == 0)
        return question;
    const bool one = contracts % 10 == 1 && contracts % 100 != 11;
    const bool single = contracts == 1;
    return QStringLiteral("По шаблону «%1» %2 %3. После удаления шаблона %4 из журнала и %5 "
                          "нельзя будет сформировать; %6 в базе данных.\n")
               .arg(title, one ? QStringLiteral("составлен") : QStringLiteral("составлено"),
                    RussianPlural::count(contracts, QStringLiteral("договор"), QStringLiteral("договора"),
                                                QStringLiteral("договоров")),
                    single ? QStringLiteral("он пропадёт") : QStringLiteral("они пропадут"),
                    single ? QStringLiteral("его документ") : QStringLiteral("их документы"),
                    single ? QStringLiteral("запись останется") : QStringLiteral("записи останутся"))
        + question;
}

QByteArray TemplateStore::document(int id) const
{
    AdoQuery query(m_connection);
    query.setText(QStringLiteral("SELECT Бланк FROM Шаблоны WHERE ID=:ID"));
    query.paramByName(QStringLiteral("ID")).setValue(id);
    query.open();
    return query.fieldByName(QStringLiteral("Бланк")).asBytes();
}

std::optional<TemplateSnapshot> TemplateStore::snapshot(int id) const
{
    AdoQuery query(m_connection);
    query.setText(QStringLiteral("SELECT ID, Шаблон, Описание, Бланк FROM Шаблоны WHERE ID=:ID"));
    query.paramByName(QStringLiteral("ID")).setValue(id);
    query.open();
    if (query.eof())
        return std::nullopt;
    return TemplateSnapshot{id, query.fieldByName(QStringLiteral("Шаблон")).asString(),
                            query.fieldByName(QStringLiteral("Описание")).asString(),
                            QCryptographicHash::hash(query.fieldByName(QStringLiteral("Бланк")).asBytes(),
                                                     QCryptographicHash::Sha256)};
}

Outcome TemplateStore::unchangedSince(const TemplateSnapshot &opened) const
{
    const QString what = QStringLiteral("шаблон «%1»").arg(opened.title);
    const std::optional<TemplateSnapshot> stored = snapshot(opened.id);
    if (!stored)
        return EditConflict::deletedFailure(what);
    ChangedFields changes;
    changes.compare(QStringLiteral("Название шаблона"), opened.title, stored->title);
    changes.compare(QStringLiteral("Файл с бланком документа"), opened.fileName, stored->fileName);
    changes.compare(QStringLiteral("Бланк документа"), opened.documentDigest, stored->documentDigest);
    if (!changes.isEmpty())
        return changes.failure(what);
    return {};
}
