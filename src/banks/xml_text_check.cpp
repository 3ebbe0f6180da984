/*
 * Wraps a source device in a QIODevice that passes bytes through to the XML reader while checking
 * them. The checks are a byte bound, an encoding named by the XML declaration that is UTF-8 or
 * Windows-1251, and text that decodes in that encoding. check holds the file's start in m_head
 * until headComplete says the declaration is whole; decide then picks the decoder, and decode
 * checks every later chunk. fail keeps the first problem, after which readData returns 0 so the
 * reader sees an end. finish runs at the source's end for the checks that need all of the text.
 */
#include "banks/xml_text_check.h"

#include "common/regular_file.h"

#include <QRegularExpression>

namespace {

constexpr char16_t kReplacement = 0xFFFD;
// The one byte Windows-1251 leaves unassigned (0x98) reads as this.
constexpr char16_t kUnassigned1251 = 0x0098;
// The XML declaration is looked for in the file's first bytes only.
constexpr qsizetype kHeadBytes = 1024;

QByteArrayView withoutBom(QByteArrayView bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes;
}

// Enough of the file's start is seen to tell its encoding: the whole XML
// declaration, or a start that is none.
bool headComplete(QByteArrayView bytes)
{
    // A UTF-16 byte order mark settles it at once; decide refuses it.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return true;
    const QByteArrayView head = withoutBom(bytes);
    const QByteArrayView opening("<?xml");
    // Fewer bytes than "<?xml": complete only if they already differ from its start and are not a
    // partial UTF-8 byte order mark. Example: "<?x" waits, "abc" is complete.
    if (head.size() < opening.size())
        return !opening.startsWith(head) && !QByteArrayView("\xEF\xBB\xBF").startsWith(bytes);
    // A start other than the declaration has nothing to wait for.
    if (!head.startsWith(opening))
        return true;
    // A declaration not closed within kHeadBytes is decided on what has arrived.
    return head.contains("?>") || head.size() >= kHeadBytes;
}

} // namespace

XmlTextCheck::XmlTextCheck(QIODevice &source, qint64 maxBytes, const QString &fileName)
    : m_source(source), m_maxBytes(maxBytes), m_fileName(fileName)
{
}

qint64 XmlTextCheck::readData(char *data, qint64 maxSize)
{
    // After a problem or the end, every read gives 0, so the XML reader sees the end of the file.
    if (!m_problem.isEmpty() || m_finished)
        return 0;
    const qint64 read = m_source.read(data, maxSize);
    if (read < 0) {
        fail(QStringLiteral("ошибка чтения (%1).").arg(m_source.errorString()));
        return 0;
    }
    if (read == 0) {
        finish();
        return 0;
    }
    m_passed += read;
    // Counted before checking, so the text fails on the read that crosses the bound, and that
    // read's bytes are not passed on.
    if (m_passed > m_maxBytes) {
        fail(QStringLiteral("текст XML больше %1, а справочник БИК так велик не бывает.")
                 .arg(RegularFile::sizeText(m_maxBytes)));
        return 0;
    }
    check(QByteArrayView(data, read));
    // A chunk that reveals a problem is withheld, so the reader never parses bytes that were
    // refused.
    return m_problem.isEmpty() ? read : 0;
}

void XmlTextCheck::check(QByteArrayView bytes)
{
    if (m_encoding != Encoding::Undecided) {
        decode(bytes);
        return;
    }
    // Until the encoding is decided, chunks gather in m_head; once decided, m_head is decoded in
    // one go and cleared, so no byte is decoded twice or skipped.
    m_head += bytes;
    if (!headComplete(m_head))
        return;
    decide();
    if (m_problem.isEmpty())
        decode(m_head);
    m_head.clear();
}

void XmlTextCheck::decide()
{
    if (m_head.startsWith("\xFF\xFE") || m_head.startsWith("\xFE\xFF")) {
        fail(QStringLiteral("он в кодировке UTF-16, а справочник БИК публикуется в Windows-1251 или UTF-8."));
        return;
    }
    const bool bom = m_head.startsWith("\xEF\xBB\xBF");
    static const QRegularExpression declaration(
        QStringLiteral("^<\\?xml\\s[^>]*?encoding\\s*=\\s*[\"']([^\"']*)[\"']"));
    const QByteArrayView head = withoutBom(m_head);
    // Read as Latin-1 so each byte maps to one character whatever the encoding, which is enough
    // for the ASCII declaration; only the first kHeadBytes are searched.
    m_declaredName = declaration.match(QString::fromLatin1(head.first(std::min(head.size(), kHeadBytes))))
                         .captured(1)
                         .trimmed();
    const QString name = m_declaredName.toLower();
    // No encoding named means UTF-8, as XML prescribes.
    if (name.isEmpty() || name == u"utf-8" || name == u"utf8") {
        m_encoding = Encoding::Utf8;
        m_text = QStringDecoder(QStringDecoder::Utf8);
        return;
    }
    if (name != u"windows-1251" && name != u"cp1251" && name != u"x-cp1251" && name != u"win-1251") {
        fail(QStringLiteral("в заголовке XML указана кодировка «%1», а справочник БИК публикуется в "
                            "Windows-1251 или UTF-8.")
                 .arg(m_declaredName));
        return;
    }
    if (bom) {
        fail(QStringLiteral("файл начинается меткой UTF-8, а в заголовке XML указана кодировка %1.")
                 .arg(m_declaredName));
        return;
    }
    m_encoding = Encoding::Windows1251;
    m_text = QStringDecoder("windows-1251");
    // A second decoder, for UTF-8, runs beside the Windows-1251 one to see whether the same bytes
    // are also valid UTF-8.
    m_utf8 = QStringDecoder(QStringDecoder::Utf8);
    if (!m_text.isValid())
        fail(QStringLiteral("он в кодировке Windows-1251, а эта сборка программы её не знает."));
}

void XmlTextCheck::decode(QByteArrayView bytes)
{
    // The decoder keeps state across calls, so a multi-byte sequence split between chunks still
    // decodes.
    const QString text = m_text(bytes);
    const auto lineOf = [&](qsizetype position) { return m_lines + text.first(position).count(u'\n') + 1; };
    if (m_encoding == Encoding::Utf8) {
        const qsizetype bad = text.indexOf(QChar(kReplacement));
        // hasError means bytes that are not UTF-8; a U+FFFD without an error was written into the
        // file itself.
        if (m_text.hasError()) {
            const qint64 line = lineOf(bad >= 0 ? bad : text.size());
            if (m_declaredName.isEmpty())
                fail(QStringLiteral("в заголовке XML кодировка не указана, значит, текст должен быть в UTF-8, а "
                                    "строка %1 в ней не читается (похоже, файл в Windows-1251).")
                         .arg(line));
            else
                fail(QStringLiteral("в заголовке XML указана кодировка %1, а строка %2 в ней не читается "
                                    "(похоже, файл в Windows-1251).")
                         .arg(m_declaredName)
                         .arg(line));
            return;
        }
        if (bad >= 0) {
            fail(QStringLiteral("в строке %1 знак «\uFFFD» — след испорченной перекодировки.").arg(lineOf(bad)));
            return;
        }
    } else {
        // One character a byte: positions in the text are positions in
        // the bytes.
        if (m_firstHighLine == 0) {
            for (qsizetype i = 0; i < bytes.size(); ++i) {
                if (quint8(bytes.at(i)) >= 0x80) {
                    m_firstHighLine = lineOf(i);
                    break;
                }
            }
        }
        // The decoder works when its result is taken.
        if (!m_utf8.hasError())
            static_cast<void>(QString(m_utf8(bytes)));
        // Found while the UTF-8 decoder still has no error, the byte is taken as part of UTF-8
        // text under a Windows-1251 label; otherwise it is reported as a byte this encoding lacks.
        if (const qsizetype bad = text.indexOf(QChar(kUnassigned1251)); bad >= 0) {
            // UTF-8 "И" and "ј" hold that byte.
            if (!m_utf8.hasError())
                failAsUtf8();
            else
                fail(QStringLiteral("в строке %1 байт 0x98, которого в кодировке %2 нет.")
                         .arg(lineOf(bad))
                         .arg(m_declaredName));
            return;
        }
    }
    // Counted only after a chunk passes, which keeps lineOf right for the next chunk.
    m_lines += text.count(u'\n');
}

void XmlTextCheck::finish()
{
    m_finished = true;
    // A text shorter than headComplete needs, even an empty one, is decided here from what has
    // arrived.
    if (m_encoding == Encoding::Undecided) {
        decide();
        if (m_problem.isEmpty())
            decode(m_head);
        m_head.clear();
    }
    // At the end, Windows-1251 text that has bytes of 0x80 or above and still decodes as UTF-8
    // without error is taken to be UTF-8 under a wrong declaration.
    if (m_problem.isEmpty() && m_encoding == Encoding::Windows1251 && m_firstHighLine > 0 && !m_utf8.hasError())
        failAsUtf8();
}

void XmlTextCheck::failAsUtf8()
{
    fail(QStringLiteral("в заголовке XML указана кодировка %1, а текст записан в UTF-8 (видно со строки %2).")
             .arg(m_declaredName)
             .arg(m_firstHighLine));
}

void XmlTextCheck::fail(const QString &why)
{
    // Only the first problem is kept; any later one is a consequence of it.
    if (m_problem.isEmpty())
        m_problem = QStringLiteral("Файл «%1» не прочитан: %2").arg(m_fileName, why);
}
