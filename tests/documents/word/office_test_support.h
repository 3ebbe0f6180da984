#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>

// Small Writer documents for the office tests, written as flat ODF text
// (.fodt) so that each test states its own template; and what the tests
// need to look into the results.
namespace OfficeTest {

struct DocumentParts
{
    QString body;   // ODF elements inside <office:text>; see paragraph() …
    QString header; // ODF elements of the page header; empty: none
    QString footer;
};

QString escaped(const QString &text);
QString paragraph(const QString &text);
// A paragraph whose middle part is bold: one text split by formatting.
QString mixedParagraph(const QString &before, const QString &bold, const QString &after);
QString table(const QStringList &cells);
QString frame(const QString &text);

// Writes the document; returns its path. Fails the test when it cannot.
QString writeFodt(const QString &path, const DocumentParts &parts);

// Office-dependent checks skip outside CI but fail under CI=true, where the
// office and the printer are installed on purpose.
bool inCi();

// The text of a PDF by pdftotext; empty with *error set when it fails.
QString pdfText(const QString &pdfPath, QString *error);
QString readUtf8(const QString &path);

} // namespace OfficeTest

Q_DECLARE_METATYPE(OfficeTest::DocumentParts)

// QSKIP outside CI, QFAIL under CI=true.
#define OFFICE_TEST_UNAVAILABLE(reason)                                                            \
    do {                                                                                           \
        if (OfficeTest::inCi())                                                                    \
            QFAIL(qPrintable(reason));                                                             \
        QSKIP(qPrintable(reason));                                                                 \
    } while (false)
