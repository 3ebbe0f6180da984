#pragma once

#include "spelling/language_file.h"

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

// Spells a money amount in Russian words, with the currency word and the
// kopecks in the form the number asks for, and gives month names, a date in
// words and weekday names. Every word comes from a list of key=value lines,
// built in or loaded from a language file, so another currency is another
// file. The amount is spelled again whenever the value or a setting changes;
// the result is kept in Text and copied into the target's "text" property.
// A negative amount keeps its sign: "минус пять рублей, 00 копеек".
class TInWord : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString FileName READ FileName WRITE setFileName)
    Q_PROPERTY(QString Comma READ Comma WRITE setComma)
    Q_PROPERTY(QString CurrencyName READ CurrencyName)
    Q_PROPERTY(bool Male READ Male WRITE setMale)
    Q_PROPERTY(QString Text READ Text)
    Q_PROPERTY(QChar Separator READ Separator WRITE setSeparator)
    Q_PROPERTY(QObject *Target READ Target WRITE setTarget)
    Q_PROPERTY(double Value READ Value WRITE setValue)

public:
    // The built-in list, Value 0, Text empty (nothing is spelled yet),
    // masculine currency (the rouble), Comma ",", Separator ";", no target,
    // no file.
    explicit TInWord(QObject *parent = nullptr);
    ~TInWord() override;

    QString FileName() const { return m_fileName; }
    // Loads the file when the name is new (compared case-blind); a file
    // that does not exist raises "Файл %s не найден!" and the name stays.
    void setFileName(const QString &fileName);

    // At most 255 characters of the 8-bit code page.
    QString Comma() const { return m_comma; }
    void setComma(const QString &typed);

    // Item 1 of Currency, with its trailing blank like every word.
    QString CurrencyName() const;

    bool Male() const { return m_male; }
    // Also writes CurrencyMale=1 or =0 into the word list.
    void setMale(bool male);

    QString Text() const { return m_text; }

    QChar Separator() const { return m_separator; }
    void setSeparator(QChar separator);

    // Not owned; forgotten when it is destroyed. Setting it always spells.
    QObject *Target() const { return m_target; }
    void setTarget(QObject *target);

    double Value() const { return m_value; }
    // Spells only when the value differs from Value; a negative value is
    // spelled with the minus word before it (item 1 of Minus, "минус" when
    // the list has none) unless it spells as zero. Throws SpellingError for
    // a value that is not a number.
    void setValue(double value);

    // The word list, one key=value line each.
    const QStringList &InWordList() const { return m_words; }
    // Puts the built-in list back; changes nothing else, spells nothing.
    void SetDefList();

    // Replaces the whole list by the file's lines, takes the gender and
    // Comma from it and spells. On any failure the built-in list is put
    // back, the other settings stay and SpellingError is raised with the
    // failure's message, a line break and "TInWord".
    virtual void LoadFromFile(const QString &fileName);
    // Writes the list in the encoding it was last read in (Windows-1251 when
    // it never was). Throws SpellingError "TInWord\nОшибка записи файла …".
    void SaveToFile(const QString &fileName) const;

    // Item index (from 1) of key's value, trimmed, with one trailing blank;
    // empty when there is no such item. Items after the first are looked
    // for only within 255 characters after each separator.
    QString GetWordItem(const QString &key, int index) const;

    // Date operations; an invalid date raises SpellingError.
    QString GetMonth(const QDate &date, bool nominative) const;
    QString GetMonth(const QDateTime &date, bool nominative) const { return GetMonth(date.date(), nominative); }
    QString GetDate(const QDate &date) const;
    QString GetDate(const QDateTime &date) const { return GetDate(date.date()); }
    // With its trailing blank.
    QString GetDayOfWeek(const QDate &date) const;
    QString GetDayOfWeek(const QDateTime &date) const { return GetDayOfWeek(date.date()); }

    // Sets Value when the given value differs from it; returns Text.
    QString GetInWord(double value);

    // Runs of blanks and control characters become one blank; none stays at
    // either end or before "!", ",", ".", ";" or "?".
    static QString NormalizeSpaces(const QString &text);

    // The largest amount spelled in words; above it Text is asterisks.
    static constexpr long double MaxValue = 999999999999.99L;

private:
    QString TriadToWords(int triad, int scale) const;
    QString MinusWord() const;
    void UpdateText();
    void setWordValue(const QString &key, const QString &value);

    QStringList m_words;
    QString m_text;
    double m_value = 0.0;
    bool m_male = true;
    QString m_comma;
    QPointer<QObject> m_target;
    QString m_fileName;
    QChar m_separator;
    LanguageFile::Encoding m_encoding = LanguageFile::Encoding::Windows1251;
};
