#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringDecoder>

// An XML file's bytes on their way to the XML reader, passed on unchanged
// and checked: no more than a bound, and text in the encoding the XML
// declaration names (UTF-8 when it names none). Windows-1251 reads any
// byte, so a file declared so is also checked for being UTF-8 in fact: text
// with letters beyond ASCII that is sound UTF-8 throughout is no
// Windows-1251 text, and would read as mojibake ("РџРђРћ").
//
// At the first fault the device says it has reached its end, so the reader
// stops; problem() then tells why. The last check needs the whole file:
// read the device to its end before trusting an empty problem().
class XmlTextCheck : public QIODevice
{
public:
    // fileName names the file in the sentences.
    XmlTextCheck(QIODevice &source, qint64 maxBytes, const QString &fileName);

    bool isSequential() const override { return true; }

    // A Russian sentence naming the file and the line; empty while the
    // text is sound.
    const QString &problem() const { return m_problem; }
    // How many bytes were passed on.
    qint64 passed() const { return m_passed; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    enum class Encoding { Undecided, Utf8, Windows1251 };

    void check(QByteArrayView bytes);
    void decide();
    void decode(QByteArrayView bytes);
    void finish();
    void fail(const QString &why);
    void failAsUtf8();

    QIODevice &m_source;
    const qint64 m_maxBytes;
    const QString m_fileName;
    QString m_problem;
    qint64 m_passed = 0;
    bool m_finished = false;

    Encoding m_encoding = Encoding::Undecided;
    QString m_declaredName; // as the declaration writes it; empty: none
    QByteArray m_head;      // the bytes seen before the encoding was decided
    QStringDecoder m_text;  // in the declared encoding
    QStringDecoder m_utf8;  // the same bytes as UTF-8, for a file declared Windows-1251
    qint64 m_lines = 0;     // line breaks decoded so far
    qint64 m_firstHighLine = 0; // the first line with a byte beyond ASCII; 0: none yet
};
