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

TInWord::TInWord(QObject *parent)
    : QObject(parent), m_comma(QStringLiteral(",")), m_separator(QLatin1Char(';'))
{
    SetDefList();
}

TInWord::~TInWord() = default;

void TInWord::SetDefList()
{
    m_words = builtInWordList();
}

void TInWord::setFileName(const QString &fileName)
{
    if (fileName.compare(m_fileName, Qt::CaseInsensitive) == 0)
        return;
    m_fileName = fileName;
    const QFileInfo info(fileName);
    if (!info.exists() || info.isDir())
        throw SpellingError(QStringLiteral("Файл %1 не найден!").arg(fileName));
    LoadFromFile(fileName);
}

void TInWord::setComma(const QString &typed)
{
    // The comma is an 8-bit string of at most 255 characters.
    const QString comma = trimBlanks(Windows1251::toCodePage(QStringView(typed).left(255)));
    if (comma == m_comma)
        return;
    m_comma = comma;
    UpdateText();
}

QString TInWord::CurrencyName() const
{
    return GetWordItem(QStringLiteral("Currency"), 1);
}

void TInWord::setMale(bool male)
{
    if (male == m_male)
        return;
    m_male = male;
    setWordValue(QStringLiteral("CurrencyMale"), male ? QStringLiteral("1") : QStringLiteral("0"));
    UpdateText();
}

void TInWord::setSeparator(QChar separator)
{
    if (separator == m_separator)
        return;
    m_separator = separator;
    UpdateText();
}

void TInWord::setTarget(QObject *target)
{
    m_target = target;
    UpdateText();
}

void TInWord::setValue(double value)
{
    if (std::isnan(value))
        throw SpellingError(QStringLiteral("Сумма не является числом"));
    if (value == m_value)
        return;
    // −0 is zero, and is kept as zero.
    m_value = value == 0.0 ? 0.0 : value;
    UpdateText();
}

QString TInWord::GetInWord(double value)
{
    if (value != m_value)
        setValue(value);
    return m_text;
}

void TInWord::setWordValue(const QString &key, const QString &value)
{
    const QString line = key + QLatin1Char('=') + value;
    for (QString &entry : m_words) {
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        if (eq >= 0 && QStringView(entry).left(eq).compare(key, Qt::CaseInsensitive) == 0) {
            entry = line;
            return;
        }
    }
    m_words.append(line);
}

QString TInWord::GetWordItem(const QString &key, int index) const
{
    QString items;
    for (const QString &entry : m_words) {
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        if (eq >= 0 && QStringView(entry).left(eq).compare(key, Qt::CaseInsensitive) == 0) {
            items = entry.mid(eq + 1);
            break;
        }
    }
    if (items.isEmpty())
        return {};

    int item = 1;
    qsizetype separatorAt = items.indexOf(m_separator);
    while (item < index && separatorAt >= 0) {
        // Only the 255 characters after each separator are searched for
        // the next item; anything further is not seen.
        items = items.mid(separatorAt + 1, 255);
        separatorAt = items.indexOf(m_separator);
        ++item;
    }
    if (item != index)
        return {};
    if (separatorAt >= 0)
        items.truncate(separatorAt);
    return trimBlanks(items) + QLatin1Char(' ');
}

QString TInWord::TriadToWords(int triad, int scale) const
{
    // Thousands are feminine, millions and milliards masculine, the
    // currency as the language file says.
    const bool feminine = scale == 1 || (scale == 0 && !m_male);
    if (triad == 0 && scale != 0)
        return {};

    QString words = GetWordItem(QStringLiteral("Hndr"), triad / 100);
    int belowHundred = triad % 100;
    if (belowHundred >= 20) {
        words += GetWordItem(QStringLiteral("Twen"), belowHundred / 10 - 1);
        belowHundred %= 10;
    }
    if (belowHundred >= 10)
        words += GetWordItem(QStringLiteral("Ten"), belowHundred - 9);
    else if ((belowHundred == 1 || belowHundred == 2) && feminine)
        words += GetWordItem(QStringLiteral("One"), belowHundred + 9);
    else
        words += GetWordItem(QStringLiteral("One"), belowHundred);

    static const char16_t *const scaleKeys[] = {u"Currency", u"Thou", u"Mill", u"Bill"};
    words += GetWordItem(QString::fromUtf16(scaleKeys[scale]), formFor(belowHundred));
    return words;
}

QString TInWord::MinusWord() const
{
    const QString word = GetWordItem(QStringLiteral("Minus"), 1);
    return trimBlanks(word).isEmpty() ? QStringLiteral("минус ") : word;
}

void TInWord::UpdateText()
{
    // The magnitude is spelled; the sign becomes a word in front of it.
    const double magnitude = std::fabs(m_value);
    if (static_cast<long double>(magnitude) > MaxValue) {
        m_text = QString(18, QLatin1Char('*'));
    } else {
        qint64 whole = static_cast<qint64>(magnitude);
        const bool withKopecks = !trimBlanks(GetWordItem(QStringLiteral("Cop"), 1)).isEmpty();
        int kopecks = 0;
        if (withKopecks) {
            const long double fraction = static_cast<long double>(magnitude) - static_cast<long double>(whole);
            kopecks = static_cast<int>(std::nearbyint(fraction * 100.0L));
            // 1.999 is two roubles, not one rouble and a hundred kopecks.
            if (kopecks == 100) {
                kopecks = 0;
                ++whole;
            }
        }

        // An amount that spells as zero ("−0,001") has no sign to tell.
        const bool negative = m_value < 0 && (whole != 0 || kopecks != 0);
        QString words = negative ? MinusWord() : QString();
        if (whole == 0) {
            words += GetWordItem(QStringLiteral("One"), 12);
        } else {
            words += TriadToWords(int(whole / 1000000000), 3)
                + TriadToWords(int(whole % 1000000000 / 1000000), 2)
                + TriadToWords(int(whole % 1000000 / 1000), 1);
            whole %= 1000;
        }
        words += TriadToWords(int(whole), 0);

        if (withKopecks) {
            words = trimBlanks(words) + m_comma + QLatin1Char(' ')
                + QStringLiteral("%1 ").arg(kopecks, 2, 10, QLatin1Char('0'));
            const int kopeckForm = kopecks <= 20 ? kopecks : kopecks % 10;
            words += GetWordItem(QStringLiteral("Cop"), formFor(kopeckForm));
        }
        m_text = trimBlanks(words);
    }
    if (m_target)
        m_target->setProperty("text", m_text);
}

void TInWord::LoadFromFile(const QString &fileName)
{
    // Only reading and the check can fail, and both come before anything
    // but the list has changed: a failure puts the built-in list back and
    // leaves the gender, the comma, the value and the text as they were.
    try {
        m_words.clear();
        LanguageFile::Encoding encoding = m_encoding;
        m_words = LanguageFile::read(fileName, &encoding);
        m_encoding = encoding;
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
    m_male = !male.isEmpty() && QStringLiteral("YES,Y,T,TRUE,ДА,Д,М,M,1").contains(male);
    setComma(GetWordItem(QStringLiteral("Comma"), 1));
    UpdateText();
}

void TInWord::SaveToFile(const QString &fileName) const
{
    try {
        LanguageFile::write(fileName, m_words, m_encoding);
    } catch (const SpellingError &) {
        throw SpellingError(QStringLiteral("%1\nОшибка записи файла %2")
                                .arg(QLatin1String(metaObject()->className()), fileName));
    }
}

QString TInWord::GetMonth(const QDate &date, bool nominative) const
{
    requireValid(date);
    return trimBlanks(GetWordItem(nominative ? QStringLiteral("Month2") : QStringLiteral("Month1"), date.month()));
}

QString TInWord::GetDate(const QDate &date) const
{
    requireValid(date);
    return NormalizeSpaces(QString::number(date.day()) + QLatin1Char(' ') + GetMonth(date, false).toLower()
                           + QLatin1Char(' ') + fourDigitYear(date.year()));
}

QString TInWord::GetDayOfWeek(const QDate &date) const
{
    requireValid(date);
    // Sunday is item 1. Counted from the real weekday, so dates before 1900
    // get theirs too.
    return GetWordItem(QStringLiteral("DayOfWeek"), date.dayOfWeek() % 7 + 1);
}

QString TInWord::NormalizeSpaces(const QString &text)
{
    const QString trimmed = trimBlanks(text);
    QString normalized;
    normalized.reserve(trimmed.size());
    bool gap = false;
    for (const QChar ch : trimmed) {
        if (isBlank(ch)) {
            gap = true;
            continue;
        }
        if (gap && !QStringView(u"!,.;?").contains(ch))
            normalized += QLatin1Char(' ');
        normalized += ch;
        gap = false;
    }
    return normalized;
}
