#include "spelling/tinword.h"

#include "spelling/builtin_word_list.h"
#include "spelling/spelling_error.h"
#include "spelling/windows1251.h"

#include <QFileInfo>

#include <cmath>
#include <limits>

namespace {

// Kopecks are (value − whole part) × 100 rounded half to even. The fraction
// of a double has at most 53 significant bits, so with a 64-bit mantissa
// the product is exact and only the final rounding rounds.
static_assert(std::numeric_limits<long double>::digits >= 64,
              "kopecks need an extended-precision long double");

// Blanks and control characters: everything up to the code of the blank.
bool isBlank(QChar ch)
{
    return ch.unicode() <= 32;
}

QString trimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin).toString();
}

// Form 1 after 1, form 2 after 2–4, form 3 after 0 and 5–9.
int formFor(int n)
{
    if (n == 1)
        return 1;
    if (n >= 2 && n <= 4)
        return 2;
    return 3;
}

QString fourDigitYear(int year)
{
    const QString digits = QStringLiteral("%1").arg(std::abs(year), 4, 10, QLatin1Char('0'));
    return year < 0 ? QLatin1Char('-') + digits : digits;
}

void requireValid(const QDate &date)
{
    if (!date.isValid())
        throw SpellingError(QStringLiteral("Неверная дата"));
}

} // namespace

TInWord::TInWord(QObject *AOwner)
    : QObject(AOwner), FComma(QStringLiteral(",")), FSeparator(QLatin1Char(';'))
{
    SetDefList();
}

TInWord::~TInWord() = default;

void TInWord::SetDefList()
{
    FInWordList = builtInWordList();
}

void TInWord::setFileName(const QString &AFileName)
{
    if (AFileName.compare(FFileName, Qt::CaseInsensitive) == 0)
        return;
    FFileName = AFileName;
    const QFileInfo info(AFileName);
    if (!info.exists() || info.isDir())
        throw SpellingError(QStringLiteral("Файл %1 не найден!").arg(AFileName));
    LoadFromFile(AFileName);
}

void TInWord::setComma(const QString &AComma)
{
    // The comma is an 8-bit string of at most 255 characters.
    const QString comma = trimBlanks(Windows1251::toCodePage(QStringView(AComma).left(255)));
    if (comma == FComma)
        return;
    FComma = comma;
    UpdateText();
}

QString TInWord::CurrencyName() const
{
    return GetWordItem(QStringLiteral("Currency"), 1);
}

void TInWord::setMale(bool AMale)
{
    if (AMale == FMale)
        return;
    FMale = AMale;
    setWordValue(QStringLiteral("CurrencyMale"), AMale ? QStringLiteral("1") : QStringLiteral("0"));
    UpdateText();
}

void TInWord::setSeparator(QChar ASeparator)
{
    if (ASeparator == FSeparator)
        return;
    FSeparator = ASeparator;
    UpdateText();
}

void TInWord::setTarget(QObject *ATarget)
{
    FLabel = ATarget;
    UpdateText();
}

void TInWord::setValue(double AValue)
{
    if (std::isnan(AValue))
        throw SpellingError(QStringLiteral("Сумма не является числом"));
    const double value = std::fabs(AValue);
    if (value == FValue)
        return;
    FValue = value;
    UpdateText();
}

QString TInWord::GetInWord(double AValue)
{
    if (AValue != FValue)
        setValue(AValue);
    return FText;
}

void TInWord::setWordValue(const QString &Key, const QString &AValue)
{
    const QString line = Key + QLatin1Char('=') + AValue;
    for (QString &entry : FInWordList) {
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        if (eq >= 0 && QStringView(entry).left(eq).compare(Key, Qt::CaseInsensitive) == 0) {
            entry = line;
            return;
        }
    }
    FInWordList.append(line);
}

QString TInWord::GetWordItem(const QString &Key, int Index) const
{
    QString v;
    for (const QString &entry : FInWordList) {
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        if (eq >= 0 && QStringView(entry).left(eq).compare(Key, Qt::CaseInsensitive) == 0) {
            v = entry.mid(eq + 1);
            break;
        }
    }
    if (v.isEmpty())
        return {};

    int i = 1;
    qsizetype p = v.indexOf(FSeparator);
    while (i < Index && p >= 0) {
        // Each further item is looked for within 255 characters after the
        // separator; the lists were never meant to hold longer words.
        v = v.mid(p + 1, 255);
        p = v.indexOf(FSeparator);
        ++i;
    }
    if (i != Index)
        return {};
    if (p >= 0)
        v.truncate(p);
    return trimBlanks(v) + QLatin1Char(' ');
}

QString TInWord::TriadToWords(int N, int Scale) const
{
    // Thousands are feminine, millions and milliards masculine, the
    // currency as the language file says.
    const bool feminine = Scale == 1 || (Scale == 0 && !FMale);
    if (N == 0 && Scale != 0)
        return {};

    QString r = GetWordItem(QStringLiteral("Hndr"), N / 100);
    int n = N % 100;
    if (n >= 20) {
        r += GetWordItem(QStringLiteral("Twen"), n / 10 - 1);
        n %= 10;
    }
    if (n >= 10)
        r += GetWordItem(QStringLiteral("Ten"), n - 9);
    else if ((n == 1 || n == 2) && feminine)
        r += GetWordItem(QStringLiteral("One"), n + 9);
    else
        r += GetWordItem(QStringLiteral("One"), n);

    static const char16_t *const scaleKeys[] = {u"Currency", u"Thou", u"Mill", u"Bill"};
    r += GetWordItem(QString::fromUtf16(scaleKeys[Scale]), formFor(n));
    return r;
}

void TInWord::UpdateText()
{
    if (static_cast<long double>(FValue) > MaxValue) {
        FText = QString(18, QLatin1Char('*'));
    } else {
        qint64 W = static_cast<qint64>(FValue);
        const bool withKopecks = !trimBlanks(GetWordItem(QStringLiteral("Cop"), 1)).isEmpty();
        int K = 0;
        if (withKopecks) {
            const long double fraction = static_cast<long double>(FValue) - static_cast<long double>(W);
            K = static_cast<int>(std::nearbyint(fraction * 100.0L));
            // 1.999 is two roubles, not one rouble and a hundred kopecks.
            if (K == 100) {
                K = 0;
                ++W;
            }
        }

        QString r;
        if (W == 0) {
            r = GetWordItem(QStringLiteral("One"), 12);
        } else {
            r = TriadToWords(int(W / 1000000000), 3)
                + TriadToWords(int(W % 1000000000 / 1000000), 2)
                + TriadToWords(int(W % 1000000 / 1000), 1);
            W %= 1000;
        }
        r += TriadToWords(int(W), 0);

        if (withKopecks) {
            r = trimBlanks(r) + FComma + QLatin1Char(' ')
                + QStringLiteral("%1 ").arg(K, 2, 10, QLatin1Char('0'));
            const int F = K <= 20 ? K : K % 10;
            r += GetWordItem(QStringLiteral("Cop"), formFor(F));
        }
        FText = trimBlanks(r);
    }
    if (FLabel)
        FLabel->setProperty("text", FText);
}

void TInWord::LoadFromFile(const QString &AFileName)
{
    // Only reading and the check can fail, and both come before anything
    // but the list has changed: a failure puts the built-in list back and
    // leaves the gender, the comma, the value and the text as they were.
    try {
        FInWordList.clear();
        LanguageFile::Encoding encoding = FEncoding;
        FInWordList = LanguageFile::read(AFileName, &encoding);
        FEncoding = encoding;
        if (GetWordItem(QStringLiteral("One"), 9).isEmpty())
            throw SpellingError(QStringLiteral("Это не файл поддержки языка!"));
    } catch (const std::exception &e) {
        const auto *spelling = dynamic_cast<const SpellingError *>(&e);
        const QString reason = spelling ? spelling->message() : QString::fromLocal8Bit(e.what());
        SetDefList();
        throw SpellingError(QStringLiteral("%1\n%2").arg(reason, QLatin1String(metaObject()->className())));
    }

    // Any yes-word, or a piece of one, makes the currency masculine. Only
    // the field is set: the list keeps the file's own entry.
    const QString male = trimBlanks(GetWordItem(QStringLiteral("CurrencyMale"), 1)).toUpper();
    FMale = !male.isEmpty() && QStringLiteral("YES,Y,T,TRUE,ДА,Д,М,M,1").contains(male);
    setComma(GetWordItem(QStringLiteral("Comma"), 1));
    UpdateText();
}

void TInWord::SaveToFile(const QString &AFileName) const
{
    try {
        LanguageFile::write(AFileName, FInWordList, FEncoding);
    } catch (const SpellingError &) {
        throw SpellingError(QStringLiteral("%1\nОшибка записи файла %2")
                                .arg(QLatin1String(metaObject()->className()), AFileName));
    }
}

QString TInWord::GetMonth(const QDate &D, bool Nominative) const
{
    requireValid(D);
    return trimBlanks(GetWordItem(Nominative ? QStringLiteral("Month2") : QStringLiteral("Month1"), D.month()));
}

QString TInWord::GetDate(const QDate &D) const
{
    requireValid(D);
    return NormalizeSpaces(QString::number(D.day()) + QLatin1Char(' ') + GetMonth(D, false).toLower()
                           + QLatin1Char(' ') + fourDigitYear(D.year()));
}

QString TInWord::GetDayOfWeek(const QDate &D) const
{
    requireValid(D);
    // Sunday is item 1. Counted from the real weekday, so dates before 1900
    // get theirs too.
    return GetWordItem(QStringLiteral("DayOfWeek"), D.dayOfWeek() % 7 + 1);
}

QString TInWord::NormalizeSpaces(const QString &S)
{
    const QString s = trimBlanks(S);
    QString r;
    r.reserve(s.size());
    bool gap = false;
    for (const QChar ch : s) {
        if (isBlank(ch)) {
            gap = true;
            continue;
        }
        if (gap && !QStringView(u"!,.;?").contains(ch))
            r += QLatin1Char(' ');
        r += ch;
        gap = false;
    }
    return r;
}
