#include "common/regular_file.h"

#include <QFileInfo>

namespace RegularFile {

namespace {

constexpr qint64 kKilobyte = 1024;
constexpr qint64 kMegabyte = 1024 * 1024;

} // namespace

QString sizeText(qint64 bytes)
{
    if (bytes >= kMegabyte && bytes % kMegabyte == 0)
        return QStringLiteral("%1 МБ").arg(bytes / kMegabyte);
    if (bytes >= kKilobyte && bytes % kKilobyte == 0)
        return QStringLiteral("%1 КБ").arg(bytes / kKilobyte);
    return QStringLiteral("%1 байт").arg(bytes);
}

Outcome open(QFile &file, qint64 maxBytes, const QString &what)
{
    const QString path = file.fileName();
    const QFileInfo info(path);
    if (!info.exists())
        return Failure{QStringLiteral("%1 «%2» не открывается: такого файла нет.").arg(what, path), ErrorKind::File};
    if (info.isDir())
        return Failure{QStringLiteral("%1 «%2» не открывается: это папка, а не файл.").arg(what, path),
                       ErrorKind::File};
    // A named pipe, a socket or a device: opening one may wait for a
    // writer that never comes.
    if (!info.isFile())
        return Failure{QStringLiteral("%1 «%2» не открывается: это не обычный файл (канал, сокет или устройство).")
                           .arg(what, path),
                       ErrorKind::File};
    if (info.size() > maxBytes)
        return Failure{QStringLiteral("%1 «%2» больше %3: такой файл не читается.").arg(what, path, sizeText(maxBytes)),
                       ErrorKind::File};
    if (!file.open(QIODevice::ReadOnly)) {
        const QString why = info.isReadable() ? QStringLiteral("ошибка чтения (%1)").arg(file.errorString())
                                              : QStringLiteral("нет права на чтение");
        return Failure{QStringLiteral("%1 «%2» не открывается: %3.").arg(what, path, why), ErrorKind::File};
    }
    // Replaced by something else between the look and the opening.
    if (file.isSequential() || file.size() > maxBytes) {
        file.close();
        return Failure{QStringLiteral("%1 «%2» не открывается: это не обычный файл или он больше %3.")
                           .arg(what, path, sizeText(maxBytes)),
                       ErrorKind::File};
    }
    return {};
}

} // namespace RegularFile
