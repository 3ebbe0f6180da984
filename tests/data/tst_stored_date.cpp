/*
 * Checks that StoredDate::moment, StoredDate::day and JetCompat::dateValue read each text alike,
 * with one table row per form. A row pairs a text with the moment it must give. An invalid
 * QDateTime means the text is refused, and its date() is then a null QDate that both day readers
 * must also return. Valid rows cover the stored form, ISO variants, and day.month.year with an
 * optional time. Refused rows cover blanks, words, impossible days and hours, a three-digit year
 * and trailing text.
 */
#include "data/jet_compat.h"
#include "data/stored_date.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Every form a date may be stored in, read once for the journal, the
// filter (through DateValue) and the documents.
class TestStoredDate : public QObject
{
    Q_OBJECT

private slots:
    void reads_data();
    void reads();
};

// Fractions below a millisecond are dropped, so .123456 gives 123 ms. A two-digit year reads as
// 2020 for "20" and as 1999 for "99". Both zone rows expect the same local 10:00 as a row with no
// zone.
void TestStoredDate::reads_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("moment");

    const QDate march5(2020, 3, 5);
    QTest::newRow("stored form") << u"2020-03-05 14:07:09"_s << QDateTime(march5, QTime(14, 7, 9));
    QTest::newRow("stored midnight") << u"2020-03-05 00:00:00"_s << QDateTime(march5, QTime(0, 0));
    QTest::newRow("stored last second") << u"2020-03-05 23:59:59"_s << QDateTime(march5, QTime(23, 59, 59));
    QTest::newRow("iso date") << u"2020-03-05"_s << QDateTime(march5, QTime(0, 0));
    QTest::newRow("iso T") << u"2020-03-05T10:00:00"_s << QDateTime(march5, QTime(10, 0));
    QTest::newRow("iso T, minutes") << u"2020-03-05T10:30"_s << QDateTime(march5, QTime(10, 30));
    QTest::newRow("iso milliseconds") << u"2020-03-05T10:00:00.250"_s << QDateTime(march5, QTime(10, 0, 0, 250));
    QTest::newRow("iso microseconds") << u"2020-03-05 10:00:00.123456"_s
                                      << QDateTime(march5, QTime(10, 0, 0, 123));
    QTest::newRow("iso zone Z") << u"2020-03-05T10:00:00Z"_s << QDateTime(march5, QTime(10, 0));
    QTest::newRow("iso zone offset") << u"2020-03-05T10:00:00+03:00"_s << QDateTime(march5, QTime(10, 0));
    QTest::newRow("russian") << u"05.03.2020"_s << QDateTime(march5, QTime(0, 0));
    QTest::newRow("russian, time") << u"05.03.2020 10:11:12"_s << QDateTime(march5, QTime(10, 11, 12));
    QTest::newRow("russian, hours and minutes") << u"05.03.2020 9:05"_s << QDateTime(march5, QTime(9, 5));
    QTest::newRow("russian, one-digit day and month") << u"5.3.2020"_s << QDateTime(march5, QTime(0, 0));
    QTest::newRow("russian, two-digit year") << u"05.03.20"_s << QDateTime(march5, QTime(0, 0));
    QTest::newRow("russian, last century") << u"05.03.99"_s << QDateTime(QDate(1999, 3, 5), QTime(0, 0));
    QTest::newRow("blanks around") << u"  05.03.2020  "_s << QDateTime(march5, QTime(0, 0));
    QTest::newRow("leap day") << u"29.02.2024"_s << QDateTime(QDate(2024, 2, 29), QTime(0, 0));

    QTest::newRow("empty") << QString() << QDateTime();
    QTest::newRow("blanks") << u"   "_s << QDateTime();
    QTest::newRow("words") << u"завтра"_s << QDateTime();
    QTest::newRow("no such day, iso") << u"2020-02-30"_s << QDateTime();
    QTest::newRow("no such day, russian") << u"30.02.2020"_s << QDateTime();
    QTest::newRow("month 13") << u"05.13.2020"_s << QDateTime();
    QTest::newRow("three-digit year") << u"05.03.202"_s << QDateTime();
    QTest::newRow("iso, garbage after") << u"2020-03-05 вечером"_s << QDateTime();
    QTest::newRow("russian, garbage after") << u"05.03.2020г."_s << QDateTime();
    QTest::newRow("no such hour") << u"2020-03-05 25:00:00"_s << QDateTime();
    // A day.month.year followed by an hour alone is refused; the hour needs its minutes, as in
    // "9:05".
    QTest::newRow("half a time") << u"05.03.2020 10"_s << QDateTime();
    QTest::newRow("iso, letters for digits") << u"2020-0a-05"_s << QDateTime();
}

void TestStoredDate::reads()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, moment);
    QCOMPARE(StoredDate::moment(text), moment);
    // For a refused text, moment.date() is a null QDate, so this line also requires day() to
    // refuse it.
    QCOMPARE(StoredDate::day(text), moment.date());
    // The database's DateValue() reads the same way.
    QCOMPARE(JetCompat::dateValue(text), moment.date());
}

QTEST_GUILESS_MAIN(TestStoredDate)
#include "tst_stored_date.moc"
