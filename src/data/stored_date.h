#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QStringView>

// The one reader of dates kept in the database. The program writes
// "yyyy-MM-dd HH:mm:ss", but rows typed by other tools or imported from
// files carry other forms, and the journal, its filter and the documents
// must all read a row the same way. Accepted, blanks around ignored:
//
//   yyyy-MM-dd                      ISO date
//   yyyy-MM-ddTHH:mm[:ss[.zzz]]     ISO date-time ("T" or a blank; a zone
//                                   suffix "Z" or "+03:00" is ignored)
//   dd.MM.yyyy [HH:mm[:ss]]         Russian form, day and month may have
//                                   one digit; a two-digit year is 1930-2029
//   the system's short date format, as the last resort
//
// Anything else, including a valid date followed by something that is not
// a time, is no date at all: an invalid QDate.
namespace StoredDate {

QDate day(QStringView text);

// The same reading of UTF-8 text as the engine hands it over. The form
// the program writes is read straight from the bytes; a million rows of
// it are read on every journal load and date filter.
QDate dayOfUtf8(QByteArrayView utf8);

// The date with its time of day (midnight when none is written), in local
// time as written; invalid when day() is.
QDateTime moment(QStringView text);

} // namespace StoredDate
