/*
 * Reads one member out of a ZIP archive as a sequential QIODevice, without holding the archive or
 * the member in memory. open() has readDirectory find the end record and parse the central
 * directory into Member entries. It then picks the single member matching the suffix and
 * preference, checks its flags, size, method and local header, and gives a Reader a State holding
 * where the packed data starts and how long it is. Reader::readData copies stored bytes or
 * inflates deflated ones a chunk at a time through fill(), counting and CRC-summing what it gives
 * out. done() compares both with the directory once the data ends, and any fault kept in m_problem
 * turns every later read into end-of-data.
 */
#include "banks/zip_member.h"

#include "common/regular_file.h"

#include <QList>

#include <zlib.h>

#include <algorithm>

namespace ZipMember {

namespace {

// The ZIP format's record signatures and fixed record sizes: the end of central directory record
// (22 bytes), a central directory entry (46) and a local header (30), each before its
// variable-length name, extra and comment fields.
constexpr quint32 kLocalHeader = 0x04034b50;
constexpr quint32 kCentralHeader = 0x02014b50;
constexpr quint32 kEndOfDirectory = 0x06054b50;
constexpr qsizetype kEndSize = 22;
constexpr qsizetype kCentralSize = 46;
constexpr qsizetype kLocalSize = 30;
// The central directory of an archive of the directory names a file or
// two; one above this is not such an archive.
constexpr qint64 kLargestDirectory = 1024 * 1024;
// How much of the packed data is read at a time.
constexpr qint64 kChunk = 64 * 1024;

// Little-endian 16-bit read, as ZIP stores every number: bytes 0x34, 0x12 at at give 0x1234. The
// caller must make sure at + 1 is inside data.
quint16 u16(QByteArrayView data, qsizetype at)
{
    return quint16(quint8(data.at(at))) | quint16(quint8(data.at(at + 1))) << 8;
}

// Two little-endian halves joined, low half first, so four bytes at at are read as one ZIP 32-bit
// field.
quint32 u32(QByteArrayView data, qsizetype at)
{
    return quint32(u16(data, at)) | quint32(u16(data, at + 2)) << 16;
}

// The fields of one central directory entry that open() needs; sizes and offsets are 32-bit
// because ZIP64 archives are refused.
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

// Every structural fault becomes a File failure whose sentence names the archive and gives the
// reason why as its last clause.
Failure broken(const QString &archiveName, const QString &why)
{
    return Failure{QStringLiteral("Архив «%1» повреждён или это не архив ZIP: %2.").arg(archiveName, why),
                   ErrorKind::File};
}

// length bytes of the archive from offset; fewer when it ends before.
QByteArray readAt(QIODevice &archive, qint64 offset, qint64 length)
{
    // A failed seek gives an empty array, which each caller treats as a short read.
    if (!archive.seek(offset))
        return {};
    return archive.read(length);
}

Expected<QList<Member>> readDirectory(QIODevice &archive, const QString &archiveName)
{
    // size() is the whole archive here, since open() requires a random-access device.
    const qint64 size = archive.size();
    if (size < kEndSize)
        return broken(archiveName, QStringLiteral("файл слишком короткий"));
    // The end record sits in the last 22 bytes plus a comment of at most
    // 65535 bytes.
    const qint64 tailStart = std::max<qint64>(0, size - kEndSize - 0xFFFF);
    // For a 100-byte archive tailStart is max(0, 100 - 22 - 65535) = 0, so the whole file is read;
    // for a large one only the last 65557 bytes are.
    const QByteArray tail = readAt(archive, tailStart, size - tailStart);
    if (tail.size() != size - tailStart)
        return broken(archiveName, QStringLiteral("файл не читается до конца"));
    qsizetype end = -1;
    // The scan runs backwards from the last place a 22-byte record fits, so the end record nearest
    // the end of the file wins over any signature-like bytes in an earlier comment.
    for (qsizetype at = tail.size() - kEndSize; at >= 0; --at) {
        if (u32(tail, at) == kEndOfDirectory) {
            end = at;
            break;
        }
    }
    if (end < 0)
        return broken(archiveName, QStringLiteral("нет оглавления архива"));
    // End record fields: entry count at 10, directory size at 12, directory offset at 16.
    const quint16 count = u16(tail, end + 10);
    const quint32 directorySize = u32(tail, end + 12);
    const quint32 directoryOffset = u32(tail, end + 16);
    // An all-ones count or offset is how ZIP marks that the real values live in a ZIP64 record.
    if (count == 0xFFFF || directoryOffset == 0xFFFFFFFFu)
        return broken(archiveName, QStringLiteral("архивы ZIP64 не поддерживаются"));
    const qint64 endOffset = tailStart + end;
    // The directory must lie wholly before the end record; the sum is taken in 64 bits so a large
    // offset plus size cannot wrap.
    if (qint64(directoryOffset) + directorySize > endOffset)
        return broken(archiveName, QStringLiteral("оглавление выходит за пределы файла"));
    // Checked before reading, so a forged directory size never makes the reader allocate more than
    // 1 MiB.
    if (directorySize > kLargestDirectory)
        return broken(archiveName, QStringLiteral("оглавление архива больше %1").arg(RegularFile::sizeText(kLargestDirectory)));
    const QByteArray directory = readAt(archive, directoryOffset, directorySize);
    if (directory.size() != qsizetype(directorySize))
        return broken(archiveName, QStringLiteral("оглавление не читается"));

    QList<Member> members;
    qsizetype at = 0;
    // The loop trusts count, not the directory size: each entry is bounds-checked here, and an
    // entry that does not begin with the signature stops the parse.
    for (int i = 0; i < count; ++i) {
        if (at + kCentralSize > directory.size() || u32(directory, at) != kCentralHeader)
            return broken(archiveName, QStringLiteral("оглавление испорчено"));
        Member member;
        // Central entry fields at their fixed offsets: flags 8, method 10, CRC 16, packed size 20,
        // size 24, name, extra and comment lengths 28, 30, 32, local header offset 42.
        member.flags = u16(directory, at + 8);
        member.method = u16(directory, at + 10);
        member.crc = u32(directory, at + 16);
        member.packedSize = u32(directory, at + 20);
        member.size = u32(directory, at + 24);
        const quint16 nameLength = u16(directory, at + 28);
        const quint16 extraLength = u16(directory, at + 30);
        const quint16 commentLength = u16(directory, at + 32);
        member.localOffset = u32(directory, at + 42);
        // Only the name has to fit here; the extra and comment lengths just move at, and an
        // overrun shows up in the next entry's bounds check.
        if (at + kCentralSize + nameLength > directory.size())
            return broken(archiveName, QStringLiteral("оглавление испорчено"));
        const QByteArray rawName = directory.mid(at + kCentralSize, nameLength);
        // Bit 11: the name is UTF-8; otherwise the names we look for are
        // plain Latin letters either way.
        member.name = (member.flags & 0x800) ? QString::fromUtf8(rawName) : QString::fromLatin1(rawName);
        members.append(member);
        // Advance past this entry's fixed part and its three variable fields to the next entry.
        at += kCentralSize + nameLength + extraLength + commentLength;
    }
    return members;
}

} // namespace

// The reading position and checks of one open member, shared by readData and its helpers. archive
// is borrowed, stream is a zlib inflate stream valid only while inflating is true, and input holds
// the packed chunk the stream is consuming.
struct Reader::State
{
    QIODevice &archive;
    QString archiveName;
    QString memberName;
    quint16 method = 0;
    quint32 crc = 0;
    qint64 size = 0;
    qint64 position = 0;  // where the packed data not yet read begins
    qint64 remaining = 0; // packed bytes not yet read
    qint64 produced = 0;  // bytes given out
    // crc32 called with a null buffer gives zlib's initial CRC value.
    uLong runningCrc = crc32(0L, Z_NULL, 0);
    bool ended = false;
    z_stream stream{};
    bool inflating = false;
    QByteArray input;
};

Reader::Reader(std::unique_ptr<State> state) : m_state(std::move(state)) {}

Reader::~Reader()
{
    // inflateEnd runs only when open() managed to initialise the stream, that is only for deflated
    // members.
    if (m_state->inflating)
        inflateEnd(&m_state->stream);
}

void Reader::readToEnd()
{
    // Drains through QIODevice::read so readData, and with it done(), run exactly as for any other
    // reader; the loop stops on 0 (end or fault) or -1.
    char sink[16 * 1024];
    while (read(sink, sizeof sink) > 0) {
    }
}

qint64 Reader::readData(char *data, qint64 maxSize)
{
    State &s = *m_state;
    // After the end or a fault every read gives 0, so the consumer sees end of data; the problem
    // is only reported through problem().
    if (s.ended || !m_problem.isEmpty())
        return 0;
    const qint64 given = s.method == 0 ? readStored(data, maxSize) : readDeflated(data, maxSize);
    if (!m_problem.isEmpty())
        return 0;
    s.produced += given;
    // Checked before the bytes reach the CRC: a member that inflates past the directory's size is
    // stopped at the first excess chunk.
    if (s.produced > s.size) {
        m_problem = broken(s.archiveName, QStringLiteral("файл «%1» распаковывается в больший размер, чем сказано в "
                                                         "оглавлении")
                                              .arg(s.memberName))
                        .message;
        return 0;
    }
    // The CRC is updated with the bytes just written into the caller's buffer, so it covers
    // exactly what was given out.
    s.runningCrc = crc32(s.runningCrc, reinterpret_cast<const Bytef *>(data), uInt(given));
    if (s.ended)
        done();
    // done() may have set a problem just now, in which case the last chunk is withheld and 0
    // returned.
    return m_problem.isEmpty() ? given : 0;
}

// Reads the next piece of packed data into input; false at the end of it
// or when it cannot be read.
bool Reader::fill()
{
    State &s = *m_state;
    // remaining reaching 0 is the normal end of packed data, so no problem is set here;
    // readDeflated decides whether that end was too early.
    if (s.remaining == 0)
        return false;
    // One chunk of at most 64 KiB is read at position; a short but non-empty read is accepted and
    // the rest follows on later calls.
    s.input = readAt(s.archive, s.position, std::min(s.remaining, kChunk));
    if (s.input.isEmpty()) {
        m_problem = broken(s.archiveName, QStringLiteral("файл «%1» не читается до конца").arg(s.memberName)).message;
        return false;
    }
    s.position += s.input.size();
    s.remaining -= s.input.size();
    return true;
}

qint64 Reader::readStored(char *data, qint64 maxSize)
{
    State &s = *m_state;
    // At most remaining bytes are read, so a stored member ends exactly at its packed size; open()
    // has already required that size to equal the unpacked size.
    const qint64 want = std::min(maxSize, s.remaining);
    const QByteArray piece = readAt(s.archive, s.position, want);
    if (piece.size() != want) {
        m_problem = broken(s.archiveName, QStringLiteral("файл «%1» обрезан").arg(s.memberName)).message;
        return 0;
    }
    std::copy(piece.cbegin(), piece.cend(), data);
    s.position += want;
    s.remaining -= want;
    // Reaching the last packed byte marks the end, which makes readData call done() on this same
    // call.
    s.ended = s.remaining == 0;
    return want;
}

qint64 Reader::readDeflated(char *data, qint64 maxSize)
{
    State &s = *m_state;
    s.stream.next_out = reinterpret_cast<Bytef *>(data);
    // avail_out is a uInt, so the request is capped at 64 KiB; one call never gives out more than
    // that.
    s.stream.avail_out = uInt(std::min<qint64>(maxSize, kChunk));
    const uInt room = s.stream.avail_out;
    // Loops until the caller's buffer is full or the deflate stream ends, refilling input whenever
    // zlib has consumed it all.
    while (s.stream.avail_out > 0) {
        if (s.stream.avail_in == 0) {
            // Packed data running out before Z_STREAM_END means the member is cut; a read failure
            // inside fill() keeps its own sentence instead.
            if (!fill()) {
                if (m_problem.isEmpty())
                    m_problem = broken(s.archiveName, QStringLiteral("сжатые данные файла «%1» оборваны")
                                                          .arg(s.memberName))
                                    .message;
                return 0;
            }
            s.stream.next_in = reinterpret_cast<Bytef *>(s.input.data());
            s.stream.avail_in = uInt(s.input.size());
        }
        const int result = inflate(&s.stream, Z_NO_FLUSH);
        if (result == Z_STREAM_END) {
            // Output written by this last inflate call is still returned below; packed bytes left
            // after the stream's end make done() report a size mismatch.
            s.ended = true;
            break;
        }
        // Z_BUF_ERROR with input left: no progress is possible.
        if (result != Z_OK && !(result == Z_BUF_ERROR && s.stream.avail_in == 0)) {
            m_problem =
                broken(s.archiveName, QStringLiteral("сжатые данные файла «%1» испорчены").arg(s.memberName)).message;
            return 0;
        }
    }
    // The number of bytes inflated into data on this call.
    return qint64(room - s.stream.avail_out);
}

// The last byte is out: the sizes and the CRC must agree with the
// directory's.
void Reader::done()
{
    const State &s = *m_state;
    // produced must equal the directory's size and every packed byte must have been used before
    // the CRC is compared.
    if (s.produced != s.size || s.remaining != 0)
        m_problem = broken(s.archiveName, QStringLiteral("размеры файла «%1» не сходятся").arg(s.memberName)).message;
    else if (s.runningCrc != s.crc)
        m_problem =
            broken(s.archiveName, QStringLiteral("контрольная сумма файла «%1» не сходится").arg(s.memberName)).message;
}

bool looksLikeZip(QByteArrayView head)
{
    // Only the first four bytes are compared with the local header signature; an archive starting
    // otherwise is not recognised.
    return head.size() >= 4 && u32(head, 0) == kLocalHeader;
}

Expected<std::unique_ptr<Reader>> open(QIODevice &archive, const QString &suffix, const QString &preferred,
                                       const QString &archiveName, qint64 largest)
{
    const Expected<QList<Member>> members = readDirectory(archive, archiveName);
    if (!members)
        return members.failure();

    QList<Member> candidates;
    // Names are matched as read from the directory, with their paths, so a member in a subfolder
    // also matches by its ending.
    for (const Member &member : *members) {
        if (member.name.endsWith(suffix, Qt::CaseInsensitive))
            candidates.append(member);
    }
    // Narrowing applies only to several candidates; when none of them contains preferred, the list
    // becomes empty and the no-file failure below is returned.
    if (candidates.size() > 1) {
        QList<Member> narrowed;
        for (const Member &member : std::as_const(candidates)) {
            if (member.name.contains(preferred, Qt::CaseInsensitive))
                narrowed.append(member);
        }
        candidates = narrowed;
    }
    if (candidates.isEmpty())
        return Failure{QStringLiteral("В архиве «%1» нет файла %2.").arg(archiveName, suffix), ErrorKind::File};
    if (candidates.size() > 1) {
        return Failure{QStringLiteral("В архиве «%1» несколько файлов %2: непонятно, который из них читать.")
                           .arg(archiveName, suffix),
                       ErrorKind::File};
    }

    const Member &member = candidates.first();
    // Bit 0 of the general-purpose flags marks an encrypted member.
    if (member.flags & 0x1) {
        return Failure{QStringLiteral("Файл «%1» в архиве «%2» зашифрован.").arg(member.name, archiveName),
                       ErrorKind::File};
    }
    // The size comes from the directory, so an oversized member is refused before any of it is
    // read; readData enforces the same size while reading.
    if (qint64(member.size) > largest) {
        return Failure{QStringLiteral("Файл «%1» в архиве «%2» больше %3, а справочник БИК так велик не бывает.")
                           .arg(member.name, archiveName, RegularFile::sizeText(largest)),
                       ErrorKind::File};
    }
    // Method 0 is stored and 8 is deflate; any other method number is quoted in the sentence.
    if (member.method != 0 && member.method != 8) {
        return Failure{QStringLiteral("Файл «%1» в архиве «%2» сжат неизвестным способом (%3).")
                           .arg(member.name, archiveName)
                           .arg(member.method),
                       ErrorKind::File};
    }
    if (member.method == 0 && member.packedSize != member.size)
        return broken(archiveName, QStringLiteral("размеры файла «%1» не сходятся").arg(member.name));
    const QByteArray local = readAt(archive, member.localOffset, kLocalSize);
    if (local.size() != kLocalSize || u32(local, 0) != kLocalHeader)
        return broken(archiveName, QStringLiteral("заголовок файла «%1» испорчен").arg(member.name));
    // The local header's own name and extra lengths, at 26 and 28, can differ from the central
    // entry's, so the data start is computed from the local header itself.
    const qint64 dataStart = qint64(member.localOffset) + kLocalSize + u16(local, 26) + u16(local, 28);
    if (dataStart + qint64(member.packedSize) > archive.size())
        return broken(archiveName, QStringLiteral("файл «%1» обрезан").arg(member.name));

    auto state = std::unique_ptr<Reader::State>(new Reader::State{archive, archiveName, member.name});
    state->method = member.method;
    state->crc = member.crc;
    state->size = member.size;
    state->position = dataStart;
    state->remaining = member.packedSize;
    if (member.method == 8) {
        // A negative window size makes zlib inflate raw deflate data without a zlib header, as ZIP
        // stores it.
        if (inflateInit2(&state->stream, -MAX_WBITS) != Z_OK)
            return broken(archiveName, QStringLiteral("не удалось начать распаковку"));
        state->inflating = true;
    }
    // An empty member reads as ended from the start, so its first read gives 0 and done() is not
    // run for it.
    state->ended = member.size == 0 && member.packedSize == 0;
    std::unique_ptr<Reader> reader(new Reader(std::move(state)));
    // Unbuffered makes readData see the caller's own reads, so nothing is read ahead past a fault.
    reader->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    return reader;
}

} // namespace ZipMember
