#pragma once

#include "banks/bank_entry.h"
#include "common/expected.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class QIODevice;

// The Bank of Russia's БИК directory as it is published: the electronic
// message ED807 (namespace urn:cbr-ru:ed:v2.0), in Windows-1251 or UTF-8 as
// its XML declaration says. Each BICDirectoryEntry gives its BIC, the
// participant (ParticipantInfo: NameP, Tnp, Nnp, ParticipantStatus,
// DateOut) and its accounts (Accounts: Account, RegulationAccountType,
// AccountStatus, DateOut).
//
// A participant is closed when its status is PSDL (to be excluded), when
// it has a DateOut, or when a change list marks the entry DLTD. Its
// correspondent account is the CRSA account still open (not ACDL, no
// DateOut), else its first CRSA account.
namespace Ed807Reader {

// The published directory holds a few thousand entries in some megabytes
// of XML. A text above MaxTextBytes (100 МБ), or with more than MaxEntries
// entries, is not one, and reading it stops there: memory stays bounded
// whatever the file.
constexpr qint64 MaxTextBytes = 100 * 1024 * 1024;
constexpr int MaxEntries = 100000;

// The whole directory, or why the text is not one: not text in the encoding
// its declaration names (UTF-8 in fact when it names Windows-1251, or the
// other way round), not well-formed XML, not an ED807 message, an entry
// without a nine-digit BIC or a name, no entries at all, more than the
// bounds above. The text is read from device as the XML reader goes, never
// whole. fileName names the file in the sentence.
Expected<BankDirectory> read(QIODevice &device, const QString &fileName);

// The same of a text held in memory.
Expected<BankDirectory> read(const QByteArray &xml, const QString &fileName);

} // namespace Ed807Reader
