/*
 * Parses an ED807 message from a device into a BankDirectory. QXmlStreamReader streams over an
 * XmlTextCheck, which checks the bytes and their encoding as they pass. read checks the root,
 * walks its children, hands each BICDirectoryEntry to readEntry and skips any other element. It
 * then reads to the end, so trailing markup and the check's final verdict both count. A problem
 * found by the text check outranks the XML reader's own error, because the check ends the stream
 * the reader sees.
 */
#include "banks/ed807_reader.h"

#include "banks/xml_errors.h"
#include "banks/xml_text_check.h"

#include <QBuffer>
#include <QXmlStreamReader>

namespace Ed807Reader {

namespace {

// Exactly nine ASCII digits; other Unicode digits fail because the test compares code points.
bool isBik(const QString &text)
{
    if (text.size() != 9)
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

struct Account
{
    QString number;
    // Set false when the account is marked ACDL or has a DateOut.
    bool open = true;
};

Failure notDirectory(const QString &fileName, const QString &why)
{
    return Failure{QStringLiteral("Файл «%1» не является справочником БИК Банка России (ED807): %2.")
                       .arg(fileName, why),
                   ErrorKind::File};
}

Failure notRead(const QString &fileName, const QString &sentence)
{
    return Failure{QStringLiteral("Файл «%1» не прочитан как справочник БИК Банка России (ED807). %2")
                       .arg(fileName, sentence),
                   ErrorKind::File};
}

// Reads one BICDirectoryEntry, the reader standing on its start.
Expected<BankEntry> readEntry(QXmlStreamReader &xml, const QString &fileName)
{
    BankEntry entry;
    entry.bik = xml.attributes().value(QLatin1String("BIC")).toString().trimmed();
    // ChangeType DLTD closes the entry; ParticipantInfo below may also close it but never reopens
    // it.
    entry.closed = xml.attributes().value(QLatin1String("ChangeType")) == u"DLTD";
    // Taken at the entry's start, so a bad BIC is reported on the line where the entry begins.
    const qint64 line = xml.lineNumber();
    bool hasParticipant = false;
    QList<Account> correspondent;
    // Each child is read for its attributes and then skipped whole, so nested content and unknown
    // children are ignored.
    while (xml.readNextStartElement()) {
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == u"ParticipantInfo") {
            hasParticipant = true;
            entry.name = attributes.value(QLatin1String("NameP")).toString().trimmed();
            entry.settlementType = attributes.value(QLatin1String("Tnp")).toString().trimmed();
            entry.settlement = attributes.value(QLatin1String("Nnp")).toString().trimmed();
            if (attributes.value(QLatin1String("ParticipantStatus")) == u"PSDL" || !attributes.value(QLatin1String("DateOut")).isEmpty())
                entry.closed = true;
        } else if (xml.name() == u"Accounts" && attributes.value(QLatin1String("RegulationAccountType")) == u"CRSA") {
            correspondent.append(Account{attributes.value(QLatin1String("Account")).toString().trimmed(),
                                         attributes.value(QLatin1String("AccountStatus")) != u"ACDL"
                                             && attributes.value(QLatin1String("DateOut")).isEmpty()});
        }
        xml.skipCurrentElement();
    }
    // An XML error returns an empty failure: read then sees the reader's error and reports the
    // broken markup instead.
    if (xml.hasError())
        return Failure{};
    if (!isBik(entry.bik)) {
        return notDirectory(fileName, QStringLiteral("в записи на строке %1 нет БИК из 9 цифр (BIC=\"%2\")")
                                          .arg(line)
                                          .arg(entry.bik));
    }
    if (!hasParticipant || entry.name.isEmpty())
        return notDirectory(fileName, QStringLiteral("у БИК %1 нет наименования участника").arg(entry.bik));
    // Example: CRSA accounts A (ACDL) then B (open) give B; if both are closed, A, the first,
    // stands; with no CRSA account the field stays empty.
    for (const Account &account : std::as_const(correspondent)) {
        if (account.open) {
            entry.corAccount = account.number;
            break;
        }
    }
    if (entry.corAccount.isEmpty() && !correspondent.isEmpty())
        entry.corAccount = correspondent.first().number;
    return entry;
}

} // namespace

Expected<BankDirectory> read(QIODevice &device, const QString &fileName)
{
    XmlTextCheck text(device, MaxTextBytes, fileName);
    // Unbuffered, so every read reaches XmlTextCheck's readData and nothing is held read ahead in
    // a buffer.
    text.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    QXmlStreamReader xml(&text);
    bool elementSeen = false;
    // A fault of the text comes first: where it was found the XML reader
    // saw the end of the file.
    const auto refuse = [&text](const Failure &failure) {
        return text.problem().isEmpty() ? failure : Failure{text.problem(), ErrorKind::File};
    };
    const auto broken = [&] { return refuse(notRead(fileName, XmlErrors::sentence(xml, elementSeen))); };

    if (!xml.readNextStartElement()) {
        // No start element: when no bytes passed, or there is no error (only a prolog, comments or
        // blanks), the file counts as empty; otherwise its markup is broken.
        if (text.passed() == 0 || !xml.hasError())
            return refuse(notDirectory(fileName, QStringLiteral("файл пуст")));
        return broken();
    }
    elementSeen = true;
    if (xml.name() != u"ED807")
        return refuse(notDirectory(fileName, QStringLiteral("вместо ED807 в нём «%1»").arg(xml.name().toString())));

    BankDirectory directory;
    // An absent or malformed EDDate gives an invalid date, which describe leaves out.
    directory.date = QDate::fromString(xml.attributes().value(QLatin1String("EDDate")).toString(), Qt::ISODate);
    while (xml.readNextStartElement()) {
        if (xml.name() != u"BICDirectoryEntry") {
            xml.skipCurrentElement();
            continue;
        }
        // Checked before the next entry is read, so at most MaxEntries entries are ever kept.
        if (directory.entries.size() >= MaxEntries) {
            return refuse(notDirectory(fileName, QStringLiteral("в нём больше %1 записей BICDirectoryEntry, а столько "
                                                                "банков в справочнике не бывает")
                                                     .arg(MaxEntries)));
        }
        Expected<BankEntry> entry = readEntry(xml, fileName);
        // A failure of an entry's content ends the read at once; when the reader has an error
        // instead, the loop stops and the markup is reported below.
        if (!entry && !xml.hasError())
            return refuse(entry.failure());
        if (entry)
            directory.entries.append(std::move(*entry));
    }
    if (xml.hasError())
        return broken();
    // Anything after the root element is an error the reader reports only
    // when asked to go on.
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError())
        return broken();
    // The text's last check needs all of it.
    char rest[8192];
    // Reads until readData returns 0, which happens at the source's end, where finish runs, or
    // after a problem.
    while (text.read(rest, sizeof rest) > 0) {
    }
    if (!text.problem().isEmpty())
        return Failure{text.problem(), ErrorKind::File};
    // Checked last, so an encoding or size fault found while draining is reported first.
    if (directory.entries.isEmpty())
        return notDirectory(fileName, QStringLiteral("в нём нет ни одной записи BICDirectoryEntry"));
    return directory;
}

Expected<BankDirectory> read(const QByteArray &xml, const QString &fileName)
{
    // Wraps the bytes in a device so both overloads go through the same streaming checks.
    QBuffer buffer;
    buffer.setData(xml);
    buffer.open(QIODevice::ReadOnly);
    return read(buffer, fileName);
}

} // namespace Ed807Reader
