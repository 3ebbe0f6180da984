#pragma once

#include "common/expected.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>

#include <memory>

// Reading one file out of a .zip archive without holding either in memory:
// the archive's central directory names the members, a member is stored or
// deflated and is inflated as it is read, a piece at a time, its size and
// CRC checked at its end. Encrypted members and ZIP64 archives are refused.
namespace ZipMember {

// Does a file beginning with head begin as a .zip archive does?
bool looksLikeZip(QByteArrayView head);

// A member being read. At the first fault (spoiled or cut data, more bytes
// than the directory says) it says it has reached its end and problem()
// tells why; the size and CRC are checked when the last byte is read.
class Reader : public QIODevice
{
public:
    ~Reader() override;
    bool isSequential() const override { return true; }
    // A Russian sentence naming the archive; empty while the member is
    // sound as far as it was read.
    const QString &problem() const { return m_problem; }
    // Reads what is left, so the size and CRC are checked.
    void readToEnd();

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    friend Expected<std::unique_ptr<Reader>> open(QIODevice &, const QString &, const QString &, const QString &,
                                                  qint64);
    struct State;
    explicit Reader(std::unique_ptr<State> state);
    qint64 readStored(char *data, qint64 maxSize);
    qint64 readDeflated(char *data, qint64 maxSize);
    bool fill();
    void done();

    std::unique_ptr<State> m_state;
    QString m_problem;
};

// The one member whose name ends in suffix (letter case aside); when there
// are several, the one whose name also contains preferred. archive: the
// .zip, open for reading, random access; it must outlive the reader.
// A member larger than largest bytes is refused before a byte of it is
// read. archiveName names the archive in the sentences.
Expected<std::unique_ptr<Reader>> open(QIODevice &archive, const QString &suffix, const QString &preferred,
                                       const QString &archiveName, qint64 largest);

} // namespace ZipMember
