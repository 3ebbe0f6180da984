/*
 * Keeps produced documents' bytes with their metadata in table Документы and reads them back
 * through AdoQuery. Each public method first makes sure the table exists, runs one parameterised
 * statement on the store's connection, and turns any SepranaError into a Database failure value.
 * Lookups by document ID that find no row give NotFound instead. line and sha256Of are static
 * helpers.
 */
#include "production/kept_documents.h"

#include "common/seprana_error.h"
#include "data/ado_connection.h"
#include "data/ado_query.h"
#include "data/database_builder.h"

#include <QCryptographicHash>

namespace {

// Every column but Данные, so list and find never load the bytes; readRow reads exactly these
// names, so the two change together.
const QString kColumns = QStringLiteral("ID, Контракт_ID, Формат, Время, Пользователь, Размер, SHA256");

// Reads the query's current row; callers check eof before.
KeptDocument readRow(const AdoQuery &query)
{
    KeptDocument document;
    document.id = query.fieldByName(QStringLiteral("ID")).asInteger();
    document.contractId = query.fieldByName(QStringLiteral("Контракт_ID")).asInteger();
    document.format = query.fieldByName(QStringLiteral("Формат")).asString();
    document.time = query.fieldByName(QStringLiteral("Время")).asDateTime();
    document.user = query.fieldByName(QStringLiteral("Пользователь")).asString();
    document.size = query.fieldByName(QStringLiteral("Размер")).asLargeInt();
    document.sha256 = query.fieldByName(QStringLiteral("SHA256")).asString();
    return document;
}

// A database made before documents were kept has no table for them yet: it
// is made on first use, as resources/schema.sql makes it for a new one (and
// on a server, where every database is made from it, it is always there).
void ensureTable(AdoConnection &connection)
{
    // Called before every statement, so any method works on a database that lacks the table.
    DatabaseBuilder::createTableIfMissing(connection, QStringLiteral("Документы"));
}

// The error's message kept, with kind Database.
Failure databaseFailure(const SepranaError &e)
{
    return Failure{e.message(), ErrorKind::Database};
}

// NotFound, with the ID in the message.
Failure documentGone(int documentId)
{
    return Failure{QStringLiteral("Сохранённый документ (ID %1) не найден: возможно, его удалили вместе с договором.")
                       .arg(documentId),
                   ErrorKind::NotFound};
}

} // namespace

Expected<int> KeptDocumentStore::keep(int contractId, const QString &format, const QString &user,
                                      const QByteArray &bytes, const QDateTime &time)
{
    try {
        ensureTable(m_connection);
        AdoQuery query(m_connection);
        query.setText(QStringLiteral("INSERT INTO Документы (Контракт_ID, Формат, Время, Пользователь, Размер, "
                                     "SHA256, Данные) VALUES (:Contract, :Format, :Time, :User, :Size, :Sha, :Bytes)"));
        query.paramByName(QStringLiteral("Contract")).setValue(contractId);
        query.paramByName(QStringLiteral("Format")).setValue(format);
        query.paramByName(QStringLiteral("Time")).setValue(time);
        query.paramByName(QStringLiteral("User")).setValue(user);
        // The stored size and hash are taken from the very bytes bound below, so the row can be
        // checked against its Данные.
        query.paramByName(QStringLiteral("Size")).setValue(qint64(bytes.size()));
        query.paramByName(QStringLiteral("Sha")).setValue(sha256Of(bytes));
        // Bound as binary data rather than as a text value.
        query.paramByName(QStringLiteral("Bytes")).setBytes(bytes);
        query.execSql();
        // Read on the same query right after the insert, giving the new row's ID.
        return int(query.lastInsertId());
    } catch (const SepranaError &e) {
        return databaseFailure(e);
    }
}

Expected<QVector<KeptDocument>> KeptDocumentStore::list(int contractId)
{
    try {
        ensureTable(m_connection);
        AdoQuery query(m_connection);
        query.setText(QStringLiteral("SELECT ") + kColumns
                      + QStringLiteral(" FROM Документы WHERE Контракт_ID=:Contract ORDER BY ID"));
        query.paramByName(QStringLiteral("Contract")).setValue(contractId);
        query.open();
        QVector<KeptDocument> documents;
        for (; !query.eof(); query.next())
            documents.append(readRow(query));
        return documents;
    } catch (const SepranaError &e) {
        return databaseFailure(e);
    }
}

Expected<KeptDocument> KeptDocumentStore::find(int documentId)
{
    try {
        ensureTable(m_connection);
        AdoQuery query(m_connection);
        query.setText(QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM Документы WHERE ID=:ID"));
        query.paramByName(QStringLiteral("ID")).setValue(documentId);
        query.open();
        // No row for the ID: NotFound rather than an empty document.
        if (query.eof())
            return documentGone(documentId);
        return readRow(query);
    } catch (const SepranaError &e) {
        return databaseFailure(e);
    }
}

Expected<QByteArray> KeptDocumentStore::bytes(int documentId)
{
    try {
        ensureTable(m_connection);
        AdoQuery query(m_connection);
        query.setText(QStringLiteral("SELECT Данные FROM Документы WHERE ID=:ID"));
        query.paramByName(QStringLiteral("ID")).setValue(documentId);
        query.open();
        if (query.eof())
            return documentGone(documentId);
        // Only Данные is selected here, apart from the metadata that find reads.
        return query.fieldByName(QStringLiteral("Данные")).asBytes();
    } catch (const SepranaError &e) {
        return databaseFailure(e);
    }
}

Expected<int> KeptDocumentStore::count(int contractId)
{
    try {
        ensureTable(m_connection);
        AdoQuery query(m_connection);
        query.setText(QStringLiteral("SELECT count(*) as cnt FROM Документы WHERE Контракт_ID=:Contract"));
        query.paramByName(QStringLiteral("Contract")).setValue(contractId);
        query.open();
        // count(*) always returns one row; the eof check falls back to 0 all the same.
        return query.eof() ? 0 : query.fieldByName(QStringLiteral("cnt")).asInteger();
    } catch (const SepranaError &e) {
        return databaseFailure(e);
    }
}

Expected<int> KeptDocumentStore::removeForContract(int contractId)
{
    try {
        ensureTable(m_connection);
        AdoQuery query(m_connection);
        query.setText(QStringLiteral("DELETE FROM Документы WHERE Контракт_ID=:Contract"));
        query.paramByName(QStringLiteral("Contract")).setValue(contractId);
        // The value execSql returns is passed back as the count; a contract with no documents
        // gives 0, not a failure.
        return query.execSql();
    } catch (const SepranaError &e) {
        return databaseFailure(e);
    }
}

QString KeptDocumentStore::line(const KeptDocument &document)
{
    // Example: ID 7, format "pdf" and size 20480 give "7", "pdf", the time, the user, "20480" and
    // the hash, joined by tabs.
    return QStringList{QString::number(document.id), document.format,
                       document.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), document.user,
                       QString::number(document.size), document.sha256}
        .join(u'\t');
}

QString KeptDocumentStore::sha256Of(const QByteArray &bytes)
{
    // toHex gives 64 lower-case hex characters, all Latin-1.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}
