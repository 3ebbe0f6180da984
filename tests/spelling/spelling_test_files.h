/*
 * Gives the spelling tests a throwaway folder of language files and an object that can stand in
 * for a caption. LanguageFiles owns a QTemporaryDir for as long as it exists, so every file it
 * writes disappears with it. write turns lines into bytes through LanguageFile::encode and passes
 * them to writeBytes, which stops the whole run on a failed or short write. builtInWith and
 * dollars build line lists from the built-in word list for tests to write. CaptionHolder exposes a
 * text property and counts its writes, so a test can see what a speller put on a target and how
 * often.
 */
#pragma once

#include "spelling/builtin_word_list.h"
#include "spelling/language_file.h"
#include "spelling/tinword.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

// Language files for the spelling tests, written into a temporary folder.
class LanguageFiles
{
public:
    // QVERIFY in a constructor can only record the failure and return from the constructor, so the
    // test function itself goes on until a later check fails.
    LanguageFiles() { QVERIFY(m_dir.isValid()); }

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Writes the bytes exactly as given, with no encoding step, so tests can supply broken or
    // marked content. It returns the full path. qFatal is used because QVERIFY expands to a bare
    // return and cannot be used in a function that returns a value.
    QString writeBytes(const QString &name, const QByteArray &bytes) const
    {
        const QString fileName = path(name);
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write test file %s", qPrintable(fileName));
        return fileName;
    }

    QString write(const QString &name, const QStringList &lines,
                  LanguageFile::Encoding encoding = LanguageFile::Encoding::Utf8) const
    {
        return writeBytes(name, LanguageFile::encode(lines, encoding));
    }

    // The built-in list with some lines replaced (by key) or added.
    static QStringList builtInWith(const QStringList &changes)
    {
        QStringList lines = builtInWordList();
        for (const QString &change : changes) {
            // The key keeps its '=' so that it matches whole keys only. For example,
            // "CurrencyMale=Да" gives the key "CurrencyMale=", which does not match a line whose
            // key merely starts with "Currency". A change with no '=' still gets "=" added to its
            // key.
            const QString key = change.section(QLatin1Char('='), 0, 0) + QLatin1Char('=');
            bool replaced = false;
            // Every line with the key is replaced, not only the first. When no line has the key,
            // the change is appended at the end, so its index differs from that of a built-in
            // line.
            for (QString &line : lines) {
                if (line.startsWith(key)) {
                    line = change;
                    replaced = true;
                }
            }
            if (!replaced)
                lines.append(change);
        }
        return lines;
    }

    // Dollars and cents, a masculine currency, "и" between them.
    static QStringList dollars()
    {
        return builtInWith({QStringLiteral("Currency=доллар;доллара;долларов"),
                            QStringLiteral("CurrencyMale=Да"),
                            QStringLiteral("Cop=цент;цента;центов"),
                            QStringLiteral("Comma=и")});
    }

private:
    // Removed together with its files when the LanguageFiles object is destroyed, so paths from
    // path and write are valid only while that object lives.
    QTemporaryDir m_dir;
};

// An object with a settable caption that is not a label.
class CaptionHolder : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
public:
    using QObject::QObject;
    QString text() const { return m_text; }
    void setText(const QString &text)
    {
        m_text = text;
        ++writes;
    }
    // Public counter that each setText call increments, even when the text is the same as before.
    int writes = 0;

private:
    QString m_text;
};
