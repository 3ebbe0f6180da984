#pragma once

#include "banks/bank_entry.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringEncoder>

#include <zlib.h>

// A small БИК directory built the way the Bank of Russia publishes it: the
// ED807 message in Windows-1251 or UTF-8, and the .zip it comes in. The
// banks are made up here; only the format is the published one.
namespace Ed807Fixture {

// A correspondent account 301018100000000000NN-like number whose control
// key agrees with the БИК (the key digit is the ninth).
inline QString correspondentAccount(const QString &bik, int tail)
{
    QString account = QStringLiteral("30101810%1").arg(tail, 12, 10, QLatin1Char('0'));
    account[8] = u'0';
    const QString digits = u'0' + bik.mid(4, 2) + account;
    static const int weights[] = {7, 1, 3};
    int sum = 0;
    for (int i = 0; i < digits.size(); ++i)
        sum += (digits.at(i).unicode() - u'0') * weights[i % 3];
    const int key = ((10 - sum % 10) % 10) * 7 % 10; // 3 × 7 ≡ 1 (mod 10)
    account[8] = QChar(u'0' + key);
    return account;
}

// Thirty-two banks: thirty ordinary ones, a closed one and a Bank of Russia
// unit with no correspondent account.
inline QList<BankEntry> sampleBanks()
{
    QList<BankEntry> banks;
    for (int i = 0; i < 30; ++i) {
        BankEntry bank;
        bank.bik = QStringLiteral("0445253%1").arg(i, 2, 10, QLatin1Char('0'));
        bank.name = QStringLiteral("АО \"ТЕСТБАНК-%1\"").arg(i + 1);
        bank.settlementType = i % 3 == 2 ? QStringLiteral("пгт") : QStringLiteral("г");
        bank.settlement = i % 3 == 2 ? QStringLiteral("Ильский") : QStringLiteral("Москва");
        bank.corAccount = correspondentAccount(bank.bik, 300 + i);
        banks.append(bank);
    }
    BankEntry closed;
    closed.bik = QStringLiteral("044525999");
    closed.name = QStringLiteral("КБ «ЗАКРЫТЫЙ» (ООО)");
    closed.settlementType = QStringLiteral("г");
    closed.settlement = QStringLiteral("Москва");
    closed.corAccount = correspondentAccount(closed.bik, 999);
    closed.closed = true;
    banks.append(closed);
    BankEntry unit;
    unit.bik = QStringLiteral("044525000");
    unit.name = QStringLiteral("ГУ БАНКА РОССИИ ПО ЦФО");
    unit.settlementType = QStringLiteral("г");
    unit.settlement = QStringLiteral("Москва");
    banks.append(unit);
    return banks;
}

inline QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// One BICDirectoryEntry: a closed bank is PSDL, every bank has a TRSA
// account besides its correspondent one, and one with a closed CRSA
// account before its open one shows which is taken.
inline QString entryXml(const BankEntry &bank)
{
    QString xml = QStringLiteral("<BICDirectoryEntry BIC=\"%1\">\n").arg(bank.bik);
    xml += QStringLiteral("<ParticipantInfo NameP=\"%1\" CntrCd=\"RU\" Rgn=\"45\" Ind=\"101000\" Tnp=\"%2\" "
                          "Nnp=\"%3\" Adr=\"ул. Тестовая, 1\" DateIn=\"2011-01-11\" PtType=\"20\" Srvcs=\"5\" "
                          "XchType=\"1\" UID=\"4525%4\" ParticipantStatus=\"%5\">")
               .arg(escaped(bank.name), escaped(bank.settlementType), escaped(bank.settlement),
                    bank.bik.right(6), bank.closed ? QStringLiteral("PSDL") : QStringLiteral("PSAC"));
    xml += QStringLiteral("<RstrList Rstr=\"URRS\" RstrDate=\"2020-01-01\"/>");
    xml += QStringLiteral("</ParticipantInfo>\n");
    if (!bank.corAccount.isEmpty()) {
        if (bank.bik.endsWith(u'7')) {
            xml += QStringLiteral("<Accounts Account=\"30101810000000000001\" RegulationAccountType=\"CRSA\" "
                                  "CK=\"00\" AccountCBRBIC=\"044525000\" DateIn=\"2000-01-01\" "
                                  "DateOut=\"2010-01-01\" AccountStatus=\"ACDL\"/>\n");
        }
        xml += QStringLiteral("<Accounts Account=\"%1\" RegulationAccountType=\"CRSA\" CK=\"%2\" "
                              "AccountCBRBIC=\"044525000\" DateIn=\"2013-02-25\" AccountStatus=\"ACAC\">"
                              "<AccRstrList AccRstr=\"LMRS\" AccRstrDate=\"2021-01-01\"/></Accounts>\n")
                   .arg(bank.corAccount, bank.corAccount.mid(8, 1) + u'0');
    }
    xml += QStringLiteral("<Accounts Account=\"40116810900000010001\" RegulationAccountType=\"TRSA\" CK=\"99\" "
                          "AccountCBRBIC=\"044525000\" DateIn=\"2013-02-25\" AccountStatus=\"ACAC\"/>\n");
    xml += QStringLiteral("</BICDirectoryEntry>\n");
    return xml;
}

// The message body, without the XML declaration.
inline QString directoryXml(const QList<BankEntry> &banks, const QDate &date = QDate(2026, 9, 16))
{
    QString xml = QStringLiteral("<ED807 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"707458709\" EDDate=\"%1\" "
                                 "EDAuthor=\"4583001999\" CreationReason=\"FCBD\" "
                                 "CreationDateTime=\"%1T18:00:52Z\" InfoTypeCode=\"FIRR\" "
                                 "BusinessDay=\"%2\" DirectoryVersion=\"1\">\n")
                      .arg(date.toString(Qt::ISODate), date.addDays(1).toString(Qt::ISODate));
    xml += QStringLiteral("<PartInfo PartNo=\"1\" PartQuantity=\"1\" PartAggregateID=\"1\"/>\n");
    for (const BankEntry &bank : banks)
        xml += entryXml(bank);
    xml += QStringLiteral("</ED807>\n");
    return xml;
}

enum class Encoding { Windows1251, Utf8, Utf8WithBom };

inline QByteArray encoded(const QString &body, Encoding encoding)
{
    if (encoding == Encoding::Windows1251) {
        QStringEncoder toCodePage("windows-1251");
        const QByteArray bytes = toCodePage.encode(body);
        return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"WINDOWS-1251\"?>\n") + bytes;
    }
    const QByteArray head = encoding == Encoding::Utf8WithBom ? QByteArrayLiteral("\xEF\xBB\xBF") : QByteArray();
    return head + QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + body.toUtf8();
}

inline void put16(QByteArray &out, quint16 value)
{
    out.append(char(value & 0xFF));
    out.append(char(value >> 8));
}

inline void put32(QByteArray &out, quint32 value)
{
    put16(out, quint16(value & 0xFFFF));
    put16(out, quint16(value >> 16));
}

struct ZipFile
{
    QString name;
    QByteArray content;
};

// A .zip as an archiver writes it: local headers, the central directory
// and its end record; members deflated or stored.
inline QByteArray zip(const QList<ZipFile> &files, bool compressed = true)
{
    QByteArray archive;
    QByteArray directory;
    for (const ZipFile &file : files) {
        QByteArray packed = file.content;
        if (compressed) {
            z_stream stream{};
            deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
            packed.resize(qsizetype(deflateBound(&stream, uLong(file.content.size()))));
            stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(file.content.constData()));
            stream.avail_in = uInt(file.content.size());
            stream.next_out = reinterpret_cast<Bytef *>(packed.data());
            stream.avail_out = uInt(packed.size());
            deflate(&stream, Z_FINISH);
            packed.resize(qsizetype(stream.total_out));
            deflateEnd(&stream);
        }
        const quint32 crc = quint32(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef *>(file.content.constData()),
                                          uInt(file.content.size())));
        const QByteArray name = file.name.toUtf8();
        const quint32 offset = quint32(archive.size());
        const quint16 method = compressed ? 8 : 0;
        // Local header.
        put32(archive, 0x04034b50);
        put16(archive, 20);
        put16(archive, 0x800);
        put16(archive, method);
        put16(archive, 0x6A00); // 13:16
        put16(archive, 0x5D30); // 16.09.2026
        put32(archive, crc);
        put32(archive, quint32(packed.size()));
        put32(archive, quint32(file.content.size()));
        put16(archive, quint16(name.size()));
        put16(archive, 0);
        archive += name;
        archive += packed;
        // Its central directory record.
        put32(directory, 0x02014b50);
        put16(directory, 0x031E);
        put16(directory, 20);
        put16(directory, 0x800);
        put16(directory, method);
        put16(directory, 0x6A00);
        put16(directory, 0x5D30);
        put32(directory, crc);
        put32(directory, quint32(packed.size()));
        put32(directory, quint32(file.content.size()));
        put16(directory, quint16(name.size()));
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, 0x81A40000); // -rw-r--r--
        put32(directory, offset);
        directory += name;
    }
    const quint32 directoryOffset = quint32(archive.size());
    archive += directory;
    put32(archive, 0x06054b50);
    put16(archive, 0);
    put16(archive, 0);
    put16(archive, quint16(files.size()));
    put16(archive, quint16(files.size()));
    put32(archive, quint32(directory.size()));
    put32(archive, directoryOffset);
    put16(archive, 0);
    return archive;
}

} // namespace Ed807Fixture
