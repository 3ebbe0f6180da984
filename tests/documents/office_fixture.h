#pragma once

#include "documents/document_generator.h"
#include "documents/word/my_word.h"
#include "documents/word/office_process.h"
#include "generation_fixture.h"
#include "spelling/tinword.h"
#include "support/office_fixture.h"
#include "support/test_database.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// What the generation tests with the real office add to the common office
// fixture: a database with the generator on top of it, and reading a
// produced document back as text.
namespace OfficeFixture {

// A generation that must have succeeded; on failure the test stops with the
// sentence the user would have seen.
#define QVERIFY_DONE(outcome)                                                                      \
    do {                                                                                           \
        const Outcome done_ = (outcome);                                                           \
        QVERIFY2(done_.has_value(), qPrintable(done_.error()));                                    \
    } while (false)

// A generator over a fresh database, with its own documents folder.
struct Generation
{
    explicit Generation(OfficeProcess &office,
                        const QString &languageFolder = GenerationFixture::languageFolder())
        : word(office)
        , generator(db.connection(), word, speller, folder.filePath(QStringLiteral("QV/")),
                    languageFolder)
    {
        generator.setDecimalSeparator(QStringLiteral(","));
    }

    QString documentsFolder() const { return folder.filePath(QStringLiteral("QV")); }
    QString outPath(const QString &name) const { return folder.filePath(name); }

    // A contract of the full firm and client on the given template.
    int contract(int templateId, double amount = 1500.5, int number = 17)
    {
        if (firm == 0)
            firm = GenerationFixture::addFullFirm(db);
        if (client == 0)
            client = GenerationFixture::addFullClient(db);
        return db.addContract(firm, client, templateId, number,
                              QDateTime(QDate(2020, 3, 5), QTime(9, 30)), amount);
    }

    TestDatabase db;
    QTemporaryDir folder;
    MyWord word;
    TInWord speller;
    DocumentGenerator generator;
    int firm = 0;
    int client = 0;
};

// Line breaks of any kind as "\n", so a value typed with CR LF compares
// with the text the office writes back.
inline QString normalised(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QChar(0x2028), u'\n');
    return text;
}

// Every placeholder left in a text.
inline QStringList leftoverPlaceholders(const QString &text)
{
    QStringList found;
    const QRegularExpression placeholder(QStringLiteral("\\$[A-Za-zА-Яа-яЁё_]+\\$"));
    for (auto it = placeholder.globalMatch(text); it.hasNext();)
        found.append(it.next().captured());
    return found;
}

} // namespace OfficeFixture
