#include "banks/zip_member.h"

#include <QList>

#include <zlib.h>

namespace ZipMember {

namespace {

constexpr quint32 kLocalHeader = 0x04034b50;
constexpr quint32 kCentralHeader = 0x02014b50;
constexpr quint32 kEndOfDirectory = 0x06054b50;
constexpr qsizetype kEndSize = 22;
constexpr qsizetype kCentralSize = 46;
constexpr qsizetype kLocalSize = 30;
// A directory of banks is a few megabytes; anything far larger is not one.
constexpr quint32 kLargestMember = 256u * 1024u * 1024u;

quint16 u16(const QByteArray &data, qsizetype at)
{
    return quint16(quint8(data.at(at))) | quint16(quint8(data.at(at + 1))) << 8;
}

quint32 u32(const QByteArray &data, qsizetype at)
{
    return quint32(u16(data, at)) | quint32(u16(data, at + 2)) << 16;
}

struct Member
{
    QString name;
    quint16 flags = 0;
    quint16 method = 0;
    quint32 crc = 0;
    quint32 packedSize = 0;
    quint32 size = 0;
    quint32 localOffset = 0;
};

Failure broken(const QString &archiveName, const QString &why)
{
    return Failure{QStringLiteral("Архив «%1» повреждён или это не архив ZIP: %2.").arg(archiveName, why),
                   ErrorKind::File};
}

Expected<QList<Member>> readDirectory(const QByteArray &archive, const QString &archiveName)
{
    // The end record sits in the last 22 bytes plus a comment of at most
    // 65535 bytes.
    qsizetype end = -1;
    const qsizetype lowest = std::max<qsizetype>(0, archive.size() - kEndSize - 0xFFFF);
    for (qsizetype at = archive.size() - kEndSize; at >= lowest; --at) {
        if (u32(archive, at) == kEndOfDirectory) {
            end = at;
            break;
        }
    }
    if (end < 0)
        return broken(archiveName, QStringLiteral("нет оглавления архива"));
    const quint16 count = u16(archive, end + 10);
    const quint32 directorySize = u32(archive, end + 12);
    const quint32 directoryOffset = u32(archive, end + 16);
    if (count == 0xFFFF || directoryOffset == 0xFFFFFFFFu)
        return broken(archiveName, QStringLiteral("архивы ZIP64 не поддерживаются"));
    if (qint64(directoryOffset) + directorySize > end)
        return broken(archiveName, QStringLiteral("оглавление выходит за пределы файла"));

    QList<Member> members;
    qsizetype at = directoryOffset;
    for (int i = 0; i < count; ++i) {
        if (at + kCentralSize > end || u32(archive, at) != kCentralHeader)
            return broken(archiveName, QStringLiteral("оглавление испорчено"));
        Member member;
        member.flags = u16(archive, at + 8);
        member.method = u16(archive, at + 10);
        member.crc = u32(archive, at + 16);
        member.packedSize = u32(archive, at + 20);
        member.size = u32(archive, at + 24);
        const quint16 nameLength = u16(archive, at + 28);
        const quint16 extraLength = u16(archive, at + 30);
        const quint16 commentLength = u16(archive, at + 32);
        member.localOffset = u32(archive, at + 42);
        if (at + kCentralSize + nameLength > end)
            return broken(archiveName, QStringLiteral("оглавление испорчено"));
        const QByteArray rawName = archive.mid(at + kCentralSize, nameLength);
        // Bit 11: the name is UTF-8; otherwise the names we look for are
        // plain Latin letters either way.
        member.name = (member.flags & 0x800) ? QString::fromUtf8(rawName) : QString::fromLatin1(rawName);
        members.append(member);
        at += kCentralSize + nameLength + extraLength + commentLength;
    }
    return members;
}

Expected<QByteArray> inflateRaw(const QByteArray &packed, quint32 size, const QString &archiveName)
{
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return broken(archiveName, QStringLiteral("не удалось начать распаковку"));
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.constData()));
    stream.avail_in = uInt(packed.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = inflate(&stream, Z_FINISH);
    const uLong produced = stream.total_out;
    inflateEnd(&stream);
    if (result != Z_STREAM_END || produced != size)
        return broken(archiveName, QStringLiteral("сжатые данные испорчены"));
    return out;
}

} // namespace

bool looksLikeZip(const QByteArray &data)
{
    return data.size() >= 4 && u32(data, 0) == kLocalHeader;
}

Expected<QByteArray> extract(const QByteArray &archive, const QString &suffix, const QString &preferred,
                             const QString &archiveName)
{
    if (archive.size() < kEndSize)
        return broken(archiveName, QStringLiteral("файл слишком короткий"));
    const Expected<QList<Member>> members = readDirectory(archive, archiveName);
    if (!members)
        return members.failure();

    QList<Member> candidates;
    for (const Member &member : *members) {
        if (member.name.endsWith(suffix, Qt::CaseInsensitive))
            candidates.append(member);
    }
    if (candidates.size() > 1) {
        QList<Member> narrowed;
        for (const Member &member : std::as_const(candidates)) {
            if (member.name.contains(preferred, Qt::CaseInsensitive))
                narrowed.append(member);
        }
        candidates = narrowed;
    }
    if (candidates.isEmpty()) {
        return Failure{QStringLiteral("В архиве «%1» нет файла %2.").arg(archiveName, suffix), ErrorKind::File};
    }
    if (candidates.size() > 1) {
        return Failure{QStringLiteral("В архиве «%1» несколько файлов %2: непонятно, который из них читать.")
                           .arg(archiveName, suffix),
                       ErrorKind::File};
    }

    const Member &member = candidates.first();
    if (member.flags & 0x1) {
        return Failure{QStringLiteral("Файл «%1» в архиве «%2» зашифрован.").arg(member.name, archiveName),
                       ErrorKind::File};
    }
    if (member.size > kLargestMember || member.packedSize > kLargestMember)
        return broken(archiveName, QStringLiteral("файл «%1» слишком велик").arg(member.name));
    const qsizetype local = member.localOffset;
    if (local + kLocalSize > archive.size() || u32(archive, local) != kLocalHeader)
        return broken(archiveName, QStringLiteral("заголовок файла «%1» испорчен").arg(member.name));
    const qsizetype dataStart = local + kLocalSize + u16(archive, local + 26) + u16(archive, local + 28);
    if (dataStart + qsizetype(member.packedSize) > archive.size())
        return broken(archiveName, QStringLiteral("файл «%1» обрезан").arg(member.name));
    const QByteArray packed = archive.mid(dataStart, member.packedSize);

    QByteArray content;
    if (member.method == 0) {
        if (member.packedSize != member.size)
            return broken(archiveName, QStringLiteral("размеры файла «%1» не сходятся").arg(member.name));
        content = packed;
    } else if (member.method == 8) {
        Expected<QByteArray> inflated = inflateRaw(packed, member.size, archiveName);
        if (!inflated)
            return inflated.failure();
        content = std::move(*inflated);
    } else {
        return Failure{QStringLiteral("Файл «%1» в архиве «%2» сжат неизвестным способом (%3).")
                           .arg(member.name, archiveName)
                           .arg(member.method),
                       ErrorKind::File};
    }
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef *>(content.constData()),
                            uInt(content.size()));
    if (crc != member.crc)
        return broken(archiveName, QStringLiteral("контрольная сумма файла «%1» не сходится").arg(member.name));
    return content;
}

} // namespace ZipMember
