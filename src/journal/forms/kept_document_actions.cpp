#include "journal/forms/kept_document_actions.h"

#include "documents/documents_folder.h"
#include "production/kept_documents.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

namespace {

QString caption()
{
    return QStringLiteral("Сохранённый документ");
}

// "Договор-12-3.pdf": the contract and the kept document in the name.
QString fileNameOf(const KeptDocument &document)
{
    return QStringLiteral("Договор-%1-%2.%3").arg(document.contractId).arg(document.id).arg(document.format);
}

bool writeFile(const QString &path, const QByteArray &bytes, QString *why)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    *why = file.errorString();
    return false;
}

} // namespace

KeptDocumentActions::KeptDocumentActions(AdoConnection &connection, const Seams &seams, QWidget *window)
    : m_connection(connection)
    , m_seams(seams)
    , m_window(window)
    , m_folder(DocumentsFolder::path())
{
}

QString KeptDocumentActions::open(int documentId)
{
    KeptDocumentStore store(m_connection);
    const Expected<KeptDocument> document = store.find(documentId);
    const Expected<QByteArray> bytes = document ? store.bytes(documentId) : Expected<QByteArray>(document.failure());
    if (!bytes) {
        fail(bytes.error());
        return {};
    }
    if (const Outcome folder = DocumentsFolder::prepare(m_folder); !folder) {
        fail(folder.error());
        return {};
    }
    const QString path = QDir(m_folder).filePath(fileNameOf(*document));
    QString why;
    if (!writeFile(path, *bytes, &why)) {
        fail(QStringLiteral("Не удается записать файл \"%1\": %2").arg(QDir::toNativeSeparators(path), why));
        return {};
    }
    if (m_seams.shell)
        m_seams.shell->open(QUrl::fromLocalFile(path));
    return path;
}

QString KeptDocumentActions::saveAs(int documentId)
{
    KeptDocumentStore store(m_connection);
    const Expected<KeptDocument> document = store.find(documentId);
    if (!document) {
        fail(document.error());
        return {};
    }
    if (!m_seams.files)
        return {};
    const QString suggested = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                  .filePath(fileNameOf(*document));
    const QString path = m_seams.files->saveFileName(
        m_window, QStringLiteral("Сохранить как"), suggested,
        QStringLiteral("%1 (*.%2)").arg(document->format.toUpper(), document->format));
    if (path.isEmpty())
        return {};
    const Expected<QByteArray> bytes = store.bytes(documentId);
    if (!bytes) {
        fail(bytes.error());
        return {};
    }
    QString why;
    if (!writeFile(path, *bytes, &why)) {
        fail(QStringLiteral("Не удается записать файл \"%1\": %2").arg(QDir::toNativeSeparators(path), why));
        return {};
    }
    return path;
}

void KeptDocumentActions::fail(const QString &text) const
{
    if (m_seams.messages)
        m_seams.messages->error(m_window, caption(), text);
}
