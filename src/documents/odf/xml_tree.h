#pragma once

#include <QByteArray>
#include <QPair>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// One node of an XML document held as it was written: an element with its
// qualified name and its attributes in their order, or a piece of text
// (white space included), or anything else kept to be written back as it
// came (a comment, a processing instruction). Nothing is resolved or
// normalised: written back, a tree gives what was read apart from what was
// changed in it. ODF cares about white space, so none is dropped.
class XmlNode
{
public:
    enum class Kind { Element, Text, Comment, Instruction };
    using Attribute = QPair<QString, QString>;

    static std::unique_ptr<XmlNode> element(const QString &name);
    static std::unique_ptr<XmlNode> text(const QString &content);

    Kind kind() const { return m_kind; }
    bool isElement(QLatin1StringView name) const { return m_kind == Kind::Element && m_name == name; }
    // The qualified name of an element ("table:table-row"); a processing
    // instruction's target.
    const QString &name() const { return m_name; }
    // A text's characters, a comment's, an instruction's data.
    const QString &content() const { return m_content; }
    void setContent(const QString &content) { m_content = content; }

    const QVector<Attribute> &attributes() const { return m_attributes; }
    QString attribute(QLatin1StringView name) const;
    void setAttribute(const QString &name, const QString &value);
    void removeAttribute(QLatin1StringView name);

    XmlNode *parent() const { return m_parent; }
    int childCount() const { return int(m_children.size()); }
    XmlNode *child(int index) const { return m_children[size_t(index)].get(); }
    int indexOf(const XmlNode *child) const;
    XmlNode *insertChild(int index, std::unique_ptr<XmlNode> child);
    XmlNode *appendChild(std::unique_ptr<XmlNode> child) { return insertChild(childCount(), std::move(child)); }
    std::unique_ptr<XmlNode> takeChild(int index);

    // A copy of this node and everything under it, belonging to no parent.
    std::unique_ptr<XmlNode> clone() const;
    // The nearest element above with that name; null when there is none.
    XmlNode *ancestor(QLatin1StringView name) const;
    // This node and every node under it that matches, in document order.
    QVector<XmlNode *> findAll(const std::function<bool(const XmlNode &)> &matches);

private:
    explicit XmlNode(Kind kind)
        : m_kind(kind)
    {
    }
    friend class XmlTree;

    Kind m_kind;
    QString m_name;
    QString m_content;
    QVector<Attribute> m_attributes;
    XmlNode *m_parent = nullptr;
    std::vector<std::unique_ptr<XmlNode>> m_children;
};

// A whole document: read from bytes, written back as UTF-8.
class XmlTree
{
public:
    // Null with the reason in *error when the bytes are no well-formed XML.
    static std::unique_ptr<XmlTree> read(const QByteArray &bytes, QString *error);
    QByteArray write() const;

    XmlNode &root() { return *m_root; }
    // Every element of that name, in document order.
    QVector<XmlNode *> elements(QLatin1StringView name) const;

private:
    std::unique_ptr<XmlNode> m_root; // holds the top-level nodes
    QString m_doctype;
};
