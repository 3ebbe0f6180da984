#include "documents/odf/xml_tree.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>


std::unique_ptr<XmlNode> XmlNode::element(const QString &name)
{
    std::unique_ptr<XmlNode> node(new XmlNode(Kind::Element));
    node->m_name = name;
    return node;
}

std::unique_ptr<XmlNode> XmlNode::text(const QString &content)
{
    std::unique_ptr<XmlNode> node(new XmlNode(Kind::Text));
    node->m_content = content;
    return node;
}

QString XmlNode::attribute(QLatin1StringView name) const
{
    for (const Attribute &attribute : m_attributes) {
        if (attribute.first == name)
            return attribute.second;
    }
    return {};
}

void XmlNode::setAttribute(const QString &name, const QString &value)
{
    for (Attribute &attribute : m_attributes) {
        if (attribute.first == name) {
            attribute.second = value;
            return;
        }
    }
    m_attributes.append({name, value});
}

void XmlNode::removeAttribute(QLatin1StringView name)
{
    m_attributes.removeIf([name](const Attribute &attribute) { return attribute.first == name; });
}

int XmlNode::indexOf(const XmlNode *child) const
{
    for (size_t index = 0; index < m_children.size(); ++index) {
        if (m_children[index].get() == child)
            return int(index);
    }
    return -1;
}

XmlNode *XmlNode::insertChild(int index, std::unique_ptr<XmlNode> child)
{
    child->m_parent = this;
    return m_children.insert(m_children.begin() + index, std::move(child))->get();
}

std::unique_ptr<XmlNode> XmlNode::takeChild(int index)
{
    std::unique_ptr<XmlNode> taken = std::move(m_children[size_t(index)]);
    m_children.erase(m_children.begin() + index);
    taken->m_parent = nullptr;
    return taken;
}

std::unique_ptr<XmlNode> XmlNode::clone() const
{
    std::unique_ptr<XmlNode> copy(new XmlNode(m_kind));
    copy->m_name = m_name;
    copy->m_content = m_content;
    copy->m_attributes = m_attributes;
    copy->m_children.reserve(m_children.size());
    for (const std::unique_ptr<XmlNode> &child : m_children)
        copy->appendChild(child->clone());
    return copy;
}

XmlNode *XmlNode::ancestor(QLatin1StringView name) const
{
    for (XmlNode *up = m_parent; up; up = up->m_parent) {
        if (up->isElement(name))
            return up;
    }
    return nullptr;
}

QVector<XmlNode *> XmlNode::findAll(const std::function<bool(const XmlNode &)> &matches)
{
    QVector<XmlNode *> found;
    const std::function<void(XmlNode &)> visit = [&](XmlNode &node) {
        if (matches(node))
            found.append(&node);
        for (const std::unique_ptr<XmlNode> &child : node.m_children)
            visit(*child);
    };
    visit(*this);
    return found;
}

std::unique_ptr<XmlTree> XmlTree::read(const QByteArray &bytes, QString *error)
{
    auto tree = std::make_unique<XmlTree>();
    tree->m_root.reset(new XmlNode(XmlNode::Kind::Element));
    XmlNode *current = tree->m_root.get();
    QXmlStreamReader reader(bytes);
    // Prefixes stay part of the names and declarations plain attributes:
    // everything is written back as it stands.
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            XmlNode *element = current->appendChild(XmlNode::element(reader.qualifiedName().toString()));
            const QXmlStreamAttributes attributes = reader.attributes();
            element->m_attributes.reserve(attributes.size());
            for (const QXmlStreamAttribute &attribute : attributes)
                element->m_attributes.append({attribute.qualifiedName().toString(), attribute.value().toString()});
            current = element;
            break;
        }
        case QXmlStreamReader::EndElement:
            current = current->m_parent;
            break;
        case QXmlStreamReader::Characters:
            if (!current->m_children.empty() && current->m_children.back()->m_kind == XmlNode::Kind::Text)
                current->m_children.back()->m_content += reader.text();
            else
                current->appendChild(XmlNode::text(reader.text().toString()));
            break;
        case QXmlStreamReader::Comment: {
            std::unique_ptr<XmlNode> comment(new XmlNode(XmlNode::Kind::Comment));
            comment->m_content = reader.text().toString();
            current->appendChild(std::move(comment));
            break;
        }
        case QXmlStreamReader::ProcessingInstruction: {
            std::unique_ptr<XmlNode> instruction(new XmlNode(XmlNode::Kind::Instruction));
            instruction->m_name = reader.processingInstructionTarget().toString();
            instruction->m_content = reader.processingInstructionData().toString();
            current->appendChild(std::move(instruction));
            break;
        }
        case QXmlStreamReader::DTD:
            tree->m_doctype = reader.text().toString();
            break;
        default:
            break;
        }
    }
    if (reader.hasError()) {
        if (error)
            *error = QStringLiteral("строка %1, позиция %2: %3")
                         .arg(reader.lineNumber())
                         .arg(reader.columnNumber())
                         .arg(reader.errorString());
        return nullptr;
    }
    return tree;
}

namespace {

void writeNode(QXmlStreamWriter &writer, const XmlNode &node)
{
    switch (node.kind()) {
    case XmlNode::Kind::Element:
        writer.writeStartElement(node.name());
        for (const XmlNode::Attribute &attribute : node.attributes())
            writer.writeAttribute(attribute.first, attribute.second);
        for (int index = 0; index < node.childCount(); ++index)
            writeNode(writer, *node.child(index));
        writer.writeEndElement();
        break;
    case XmlNode::Kind::Text:
        writer.writeCharacters(node.content());
        break;
    case XmlNode::Kind::Comment:
        writer.writeComment(node.content());
        break;
    case XmlNode::Kind::Instruction:
        writer.writeProcessingInstruction(node.name(), node.content());
        break;
    }
}

} // namespace

QByteArray XmlTree::write() const
{
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.setAutoFormatting(false);
    writer.writeStartDocument();
    if (!m_doctype.isEmpty())
        writer.writeDTD(m_doctype);
    for (int index = 0; index < m_root->childCount(); ++index)
        writeNode(writer, *m_root->child(index));
    writer.writeEndDocument();
    return bytes;
}

QVector<XmlNode *> XmlTree::elements(QLatin1StringView name) const
{
    return m_root->findAll([name](const XmlNode &node) { return node.isElement(name); });
}
