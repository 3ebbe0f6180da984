#include "documents/odf/repeated_rows.h"

#include "documents/odf/paragraph_text.h"
#include "documents/odf/xml_tree.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace {

const auto kRow = "table:table-row"_L1;

struct Hit
{
    int at = 0;
    QString placeholder;
};

// The placeholders in a text, left to right; where two start at the same
// place the longer one.
QVector<Hit> hitsIn(const QString &text, const QStringList &placeholders)
{
    QVector<Hit> hits;
    for (int at = 0; at < text.size();) {
        const QString *found = nullptr;
        for (const QString &placeholder : placeholders) {
            if ((!found || placeholder.size() > found->size()) && QStringView(text).sliced(at).startsWith(placeholder))
                found = &placeholder;
        }
        if (found) {
            hits.append({at, *found});
            at += int(found->size());
        } else {
            ++at;
        }
    }
    return hits;
}

bool isParagraph(const XmlNode &node)
{
    return node.isElement("text:p"_L1) || node.isElement("text:h"_L1);
}

int count(const XmlNode &cell, QLatin1StringView attribute)
{
    bool ok = false;
    const int value = cell.attribute(attribute).toInt(&ok);
    return ok && value > 0 ? value : 1;
}

// A row whose cells reach into the rows above or below cannot be copied on
// its own: a cell spanning rows, or a covered cell that no cell of the row
// itself covers.
bool sharesCellsWithOtherRows(const XmlNode &row)
{
    int coveredFromLeft = 0;
    for (int index = 0; index < row.childCount(); ++index) {
        const XmlNode &cell = *row.child(index);
        const int repeated = count(cell, "table:number-columns-repeated"_L1);
        if (cell.isElement("table:table-cell"_L1)) {
            if (count(cell, "table:number-rows-spanned"_L1) > 1)
                return true;
            coveredFromLeft = (count(cell, "table:number-columns-spanned"_L1) - 1) * repeated;
        } else if (cell.isElement("table:covered-table-cell"_L1)) {
            if (repeated > coveredFromLeft)
                return true;
            coveredFromLeft -= repeated;
        }
    }
    return false;
}

// Names that must stay unique in a document: a copy of a row does without
// its bookmarks and reference marks, and its parts lose their identifiers.
void forgetNames(XmlNode &node)
{
    static const QSet<QString> named{u"text:bookmark"_s, u"text:bookmark-start"_s, u"text:bookmark-end"_s,
                                     u"text:reference-mark"_s, u"text:reference-mark-start"_s,
                                     u"text:reference-mark-end"_s};
    node.removeAttribute("xml:id"_L1);
    for (int index = node.childCount() - 1; index >= 0; --index) {
        XmlNode &child = *node.child(index);
        if (child.kind() != XmlNode::Kind::Element)
            continue;
        if (named.contains(child.name()))
            node.takeChild(index);
        else
            forgetNames(child);
    }
}

void fillCopy(XmlNode &copy, const QStringList &placeholders, int line, const RepeatedRows::Value &value)
{
    const QVector<XmlNode *> paragraphs = copy.findAll(isParagraph);
    for (XmlNode *paragraph : paragraphs) {
        // Paragraphs of a table inside the row belong to its own rows.
        if (paragraph->ancestor(kRow) != &copy)
            continue;
        ParagraphText text(*paragraph);
        const QVector<Hit> hits = hitsIn(text.text(), placeholders);
        for (auto hit = hits.crbegin(); hit != hits.crend(); ++hit)
            text.replace(hit->at, int(hit->placeholder.size()), value(hit->placeholder, line));
    }
}

// Whether a table (or a group of its rows) has a row left.
bool hasRows(const XmlNode &node)
{
    for (int index = 0; index < node.childCount(); ++index) {
        const XmlNode &child = *node.child(index);
        if (child.isElement(kRow))
            return true;
        if (child.kind() == XmlNode::Kind::Element && hasRows(child))
            return true;
    }
    return false;
}

} // namespace

namespace RepeatedRows {

Result fill(const QByteArray &flatDocument, const QStringList &placeholders, int lines, const Value &value)
{
    Result result;
    QString reason;
    const std::unique_ptr<XmlTree> tree = XmlTree::read(flatDocument, &reason);
    if (!tree) {
        result.error = u"документ, записанный текстовым процессором, не читается как XML (%1)."_s.arg(reason);
        return result;
    }

    // The rows holding placeholders, in the document's order. A
    // placeholder belongs to the innermost row around it.
    QVector<XmlNode *> rows;
    QSet<XmlNode *> seen;
    const QVector<XmlNode *> paragraphs = tree->root().findAll(isParagraph);
    for (XmlNode *paragraph : paragraphs) {
        if (hitsIn(ParagraphText(*paragraph).text(), placeholders).isEmpty())
            continue;
        XmlNode *row = paragraph->ancestor(kRow);
        if (!row) {
            result.outsideRows = true;
            result.error = u"поля строки спецификации стоят вне строки таблицы."_s;
            return result;
        }
        if (!seen.contains(row)) {
            seen.insert(row);
            rows.append(row);
        }
    }
    if (rows.isEmpty())
        return result;
    for (XmlNode *row : std::as_const(rows)) {
        for (XmlNode *up = row->ancestor(kRow); up; up = up->ancestor(kRow)) {
            if (seen.contains(up)) {
                result.error = u"строка спецификации стоит в таблице, вложенной в другую такую же строку; "
                               u"её нельзя повторить."_s;
                return result;
            }
        }
        if (sharesCellsWithOtherRows(*row)) {
            result.error = u"строка спецификации стоит в таблице с ячейками, объединенными по вертикали; "
                           u"её нельзя повторить."_s;
            return result;
        }
    }

    for (XmlNode *row : std::as_const(rows)) {
        XmlNode *parent = row->parent();
        int index = parent->indexOf(row);
        std::unique_ptr<XmlNode> original = parent->takeChild(index);
        for (int line = 0; line < lines; ++line) {
            std::unique_ptr<XmlNode> copy = original->clone();
            if (line > 0)
                forgetNames(*copy);
            fillCopy(*copy, placeholders, line, value);
            parent->insertChild(index++, std::move(copy));
        }
        if (lines == 0) {
            // A table with no row left goes; so does a row group.
            XmlNode *table = parent->isElement("table:table"_L1) ? parent : parent->ancestor("table:table"_L1);
            if (table && !hasRows(*table))
                table->parent()->takeChild(table->parent()->indexOf(table));
        }
    }
    result.templateRows = int(rows.size());
    result.document = tree->write();
    return result;
}

} // namespace RepeatedRows
