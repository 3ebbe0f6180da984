#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Reading and writing the lines of a language file. A byte-order mark picks
// UTF-8 or UTF-16; a file without one is Windows-1251. Saving writes the
// lines back in the encoding they were read in, mark included.
class LanguageFile
{
public:
    enum class Encoding { Windows1251, Utf8, Utf16LE, Utf16BE };

    // The file's lines, split at CR, LF or CR LF (a final line break makes
    // no empty line). Throws SpellingError with the reason when the file
    // cannot be opened or read, or its text is not valid in the encoding
    // its mark announces.
    static QStringList read(const QString &fileName, Encoding *encoding);

    // Writes every line followed by a line break, replacing the file only
    // once everything is written. Throws SpellingError with the reason.
    static void write(const QString &fileName, const QStringList &lines, Encoding encoding);

    // The same without the file, for tests and for reading from memory.
    static QStringList decode(const QByteArray &bytes, Encoding *encoding);
    static QByteArray encode(const QStringList &lines, Encoding encoding);

    static QStringList splitLines(const QString &text);
};
