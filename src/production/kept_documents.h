#pragma once

#include "common/expected.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>

class AdoConnection;

// A produced document as it was exported or printed, kept in the database
// (table Документы), so that what was sent can be shown again after the
// client's requisites or the template changed.
struct KeptDocument
{
    int id = 0;
    int contractId = 0;
    QString format;     // "pdf", "odt", "docx"
    QDateTime time;     // when it was produced, local time
    QString user;
    qint64 size = 0;    // bytes
    QString sha256;     // of the bytes, lower-case hex
};

// Reads and writes kept documents. Every failure comes back as a value
// (Database; NotFound for a document that is gone); nothing is thrown.
class KeptDocumentStore
{
public:
    explicit KeptDocumentStore(AdoConnection &connection) : m_connection(connection) {}

    // Keeps the bytes; the new document's ID.
    Expected<int> keep(int contractId, const QString &format, const QString &user, const QByteArray &bytes,
                       const QDateTime &time = QDateTime::currentDateTime());
    // A contract's documents, oldest first, without their bytes.
    Expected<QVector<KeptDocument>> list(int contractId);
    Expected<KeptDocument> find(int documentId);
    Expected<QByteArray> bytes(int documentId);
    // How many a contract has.
    Expected<int> count(int contractId);
    // Removes a contract's documents; how many there were.
    Expected<int> removeForContract(int contractId);

    // "ID<TAB>format<TAB>time<TAB>user<TAB>size<TAB>sha256", the time as
    // "yyyy-MM-dd HH:mm:ss".
    static QString line(const KeptDocument &document);
    static QString sha256Of(const QByteArray &bytes);

private:
    AdoConnection &m_connection;
};
