#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// Repeats the table rows that hold some of a set of placeholders, once per
// line, in a text document written as flat ODF (one XML file, as the office
// stores "OpenDocument Text Flat XML"), and fills each copy with its line's
// values. Each copy is the row as it stands (its cells, their formatting,
// borders and shading); a placeholder's value takes the formatting of the
// placeholder's first character. With no lines the rows go, and a table
// left without rows goes with them.
//
// Done on the document's text rather than row by row in the office: the
// office lays a long table out again for every row it is given, which
// takes seconds for a few hundred rows.
namespace RepeatedRows {

// What stands in place of a placeholder in the copy of a line (from 0).
using Value = std::function<QString(const QString &placeholder, int line)>;

struct Result
{
    QByteArray document; // the changed document; empty when nothing held a placeholder
    int templateRows = 0; // rows that held placeholders
    QString error;        // why the document could not be changed
    bool outsideRows = false; // the error: a placeholder stands outside a table row

    bool ok() const { return error.isEmpty(); }
};

Result fill(const QByteArray &flatDocument, const QStringList &placeholders, int lines, const Value &value);

} // namespace RepeatedRows
