#include "production/batch_file_names.h"

#include <QDir>
#include <QFileInfo>

namespace BatchFileNames {

namespace {

// Bytes of UTF-8 a name may take before its counter and extension.
constexpr qsizetype kMaxBaseBytes = 200;

bool forbidden(QChar c)
{
    static const QString kForbidden = QStringLiteral("\\/:*?\"<>|");
    return c.unicode() < 0x20 || c.unicode() == 0x7f || kForbidden.contains(c);
}

} // namespace

QString baseName(const QString &templateTitle, const QString &number, const QString &clientName)
{
    QStringList parts;
    if (!templateTitle.trimmed().isEmpty())
        parts.append(templateTitle.trimmed());
    if (!number.trimmed().isEmpty())
        parts.append(QStringLiteral("№ ") + number.trimmed());
    if (!clientName.trimmed().isEmpty())
        parts.append(clientName.trimmed());
    return parts.join(u' ');
}

QString safe(const QString &name)
{
    QString text;
    text.reserve(name.size());
    for (const QChar c : name)
        text.append(forbidden(c) ? QChar(u'_') : c);
    text = text.simplified();
    // A name cut in the middle of a surrogate pair would not be text.
    while (text.toUtf8().size() > kMaxBaseBytes) {
        text.chop(1);
        if (!text.isEmpty() && text.back().isHighSurrogate())
            text.chop(1);
    }
    // Windows drops a trailing dot or blank; a leading dot hides the file.
    while (!text.isEmpty() && (text.back() == u'.' || text.back() == u' '))
        text.chop(1);
    while (!text.isEmpty() && (text.front() == u'.' || text.front() == u' '))
        text.remove(0, 1);
    return text.isEmpty() ? QStringLiteral("Документ") : text;
}

QString unique(const QString &folder, const QString &base, const QString &extension, QSet<QString> &taken)
{
    const QDir dir(folder);
    for (int n = 1;; ++n) {
        const QString name = (n == 1 ? base : QStringLiteral("%1 (%2)").arg(base).arg(n)) + u'.' + extension;
        const QString key = name.toCaseFolded();
        if (taken.contains(key))
            continue;
        const QString path = dir.filePath(name);
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
            continue;
        taken.insert(key);
        return name;
    }
}

QSet<QString> namesIn(const QString &folder)
{
    QSet<QString> names;
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries)
        names.insert(entry.toCaseFolded());
    return names;
}

} // namespace BatchFileNames
