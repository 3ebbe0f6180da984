/*
 * Reads and rewrites single INI values line by line, never through QSettings. read tracks whether
 * the current section matches and decodes the first matching key. write replaces the first entry
 * of the key in the first matching section, drops its later entries there, or adds the entry or a
 * whole section, then saves every line at once. Lines are split at LF only, so each line of a CRLF
 * file keeps its CR.
 */
#include "common/ini_text.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace IniText {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// Only spaces, tabs and CR are stripped. CR is stripped because a CRLF file leaves one at the end
// of each line.
QString trimmedBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (isBlank(text.at(begin)) || text.at(begin) == u'\r'))
        ++begin;
    while (end > begin && (isBlank(text.at(end - 1)) || text.at(end - 1) == u'\r'))
        --end;
    return text.mid(begin, end - begin).toString();
}

// "[Name]" gives Name; anything else nothing.
std::optional<QString> sectionName(const QString &line)
{
    const QString text = trimmedBlanks(line);
    if (!text.startsWith(u'['))
        return std::nullopt;
    // "[Common]x" gives Common, since text after the first ']' is ignored; "[Common" with no ']'
    // is not a section.
    const qsizetype close = text.indexOf(u']');
    if (close < 0)
        return std::nullopt;
    return trimmedBlanks(QStringView(text).mid(1, close - 1));
}

bool isComment(const QString &line)
{
    const QString text = trimmedBlanks(line);
    return text.startsWith(u';') || text.startsWith(u'#');
}

// The key of "Key=value"; nothing for other lines.
std::optional<QString> keyOf(const QString &line)
{
    if (isComment(line))
        return std::nullopt;
    // The key ends at the first '=', so a value may hold '=': "A=b=c" is key A with value "b=c".
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return std::nullopt;
    return trimmedBlanks(QStringView(line).left(equals));
}

bool isHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool needsQuotes(const QString &value)
{
    // An empty value is written plain, and "Key=" reads back as empty.
    if (value.isEmpty())
        return false;
    // decode trims blanks at either end, so such a value must be quoted to survive.
    if (isBlank(value.front()) || isBlank(value.back()))
        return true;
    for (const QChar c : value) {
        // What QSettings would take for a list, a comment, a quoted part or
        // an escape, and what no line can hold as it is.
        if (c == u',' || c == u';' || c == u'"' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    }
    return false;
}

QString quoted(const QString &value)
{
    QString text = QStringLiteral("\"");
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'\\': text += QStringLiteral("\\\\"); break;
        case u'"': text += QStringLiteral("\\\""); break;
        case u'\t': text += QStringLiteral("\\t"); break;
        case u'\n': text += QStringLiteral("\\n"); break;
        case u'\r': text += QStringLiteral("\\r"); break;
        default:
            // Other control characters become \x and four hex digits: 0x01 gives "\x0001", which
            // unquoted reads back.
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                text += QStringLiteral("\\x%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                text += c;
        }
    }
    return text + u'"';
}

// The inside of a quoted value, or nothing when the text is not one quoted
// value (a closing quote before its end, or none at all).
std::optional<QString> unquoted(const QString &text)
{
    if (text.size() < 2 || !text.startsWith(u'"'))
        return std::nullopt;
    QString value;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A quote before the end means the text is not one quoted value. "\"a\" b" gives nothing,
        // and decode keeps the whole text.
        if (c == u'"')
            return i == text.size() - 1 ? std::optional<QString>(value) : std::nullopt;
        // A backslash as the last character is kept as it is.
        if (c != u'\\' || i + 1 == text.size()) {
            value += c;
            continue;
        }
        const QChar escaped = text.at(++i);
        switch (escaped.unicode()) {
        case u't': value += u'\t'; break;
        case u'n': value += u'\n'; break;
        case u'r': value += u'\r'; break;
        case u'x': {
            qsizetype end = i + 1;
            while (end < text.size() && end < i + 5 && isHexDigit(text.at(end)))
                ++end;
            bool ok = false;
            const ushort code = QStringView(text).mid(i + 1, end - i - 1).toUShort(&ok, 16);
            if (ok)
                value += QChar(code);
            // The loop's increment then lands on the first character after the hex digits.
            i = end - 1;
            break;
        }
        default: value += escaped; break;
        }
    }
    return std::nullopt;
}

QStringList fileLines(const QString &filePath, bool *exists)
{
    QFile file(filePath);
    *exists = file.open(QIODevice::ReadOnly);
    if (!*exists)
        return {};
    const QString content = QString::fromUtf8(file.readAll());
    QStringList lines = content.split(u'\n');
    // A final LF leaves an empty last item. It is dropped, and write adds exactly one LF back, so
    // no blank line grows with each write.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

QString encode(const QString &value)
{
    // QSettings marks its own typed values with a leading "@" and doubles
    // one that belongs to a text.
    const QString text = value.startsWith(u'@') ? u'@' + value : value;
    return needsQuotes(text) ? quoted(text) : text;
}

QString decode(const QString &text)
{
    const QString stripped = trimmedBlanks(text);
    QString value = unquoted(stripped).value_or(stripped);
    if (value.startsWith(QStringLiteral("@@")))
        value.remove(0, 1);
    return value;
}

std::optional<QString> read(const QString &filePath, const QString &section, const QString &key)
{
    bool exists = false;
    const QStringList lines = fileLines(filePath, &exists);
    bool inSection = false;
    for (const QString &line : lines) {
        if (const auto name = sectionName(line)) {
            // A later header with the same name, in any letter case, makes the lines under it
            // count again. Lines before any header are skipped.
            inSection = sameName(*name, section);
            continue;
        }
        if (!inSection)
            continue;
        // The first matching key wins, and the value is everything after the first '='.
        if (const auto lineKey = keyOf(line); lineKey && sameName(*lineKey, key))
            return decode(line.mid(line.indexOf(u'=') + 1));
    }
    return std::nullopt;
}

bool write(const QString &filePath, const QString &section, const QString &key, const QString &value)
{
    bool exists = false;
    QStringList lines = fileLines(filePath, &exists);
    // When the first line ends with CR, every new line gets one too, so joining with LF keeps the
    // file CRLF.
    const bool crlf = !lines.isEmpty() && lines.first().endsWith(u'\r');
    const QString newLine = crlf ? QStringLiteral("\r") : QString();
    const QString entry = key + u'=' + encode(value) + newLine;

    qsizetype sectionAt = -1;
    for (qsizetype i = 0; i < lines.size() && sectionAt < 0; ++i) {
        if (const auto name = sectionName(lines.at(i)); name && sameName(*name, section))
            sectionAt = i;
    }
    if (sectionAt < 0) {
        // A blank line separates the new section from a last line that has text.
        if (!lines.isEmpty() && !trimmedBlanks(lines.last()).isEmpty())
            lines.append(newLine);
        lines.append(u'[' + section + u']' + newLine);
        lines.append(entry);
    } else {
        // The section runs up to the next header line or the end of the file.
        qsizetype end = sectionAt + 1;
        while (end < lines.size() && !sectionName(lines.at(end)))
            ++end;
        bool written = false;
        for (qsizetype i = sectionAt + 1; i < end; ++i) {
            const auto lineKey = keyOf(lines.at(i));
            if (!lineKey || !sameName(*lineKey, key))
                continue;
            if (!written) {
                lines[i] = entry;
                written = true;
            } else {
                // A second entry of the key would contradict the first.
                lines.removeAt(i);
                // Stepping back keeps the line that moved into position i from being skipped.
                --i;
                --end;
            }
        }
        if (!written) {
            qsizetype at = end;
            // The entry goes after the section's last non-blank line, so trailing blank lines stay
            // before the next header.
            while (at > sectionAt + 1 && trimmedBlanks(lines.at(at - 1)).isEmpty())
                --at;
            lines.insert(at, entry);
        }
    }

    // QSaveFile replaces the file only on commit, so a failed write leaves the old file whole.
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write((lines.join(u'\n') + u'\n').toUtf8());
    return file.commit();
}

} // namespace IniText
