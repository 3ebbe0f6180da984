#pragma once

#include "banks/bank_entry.h"
#include "common/expected.h"

#include <QByteArray>
#include <QString>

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

// The whole directory, or why the file is not one: not well-formed XML, not
// an ED807 message, an entry without a nine-digit BIC or a name, no entries
// at all. fileName names the file in the sentence.
Expected<BankDirectory> read(const QByteArray &xml, const QString &fileName);

} // namespace Ed807Reader
