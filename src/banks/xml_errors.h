#pragma once

#include <QString>

class QXmlStreamReader;

// What went wrong in an XML file, told in Russian: the reader's own
// sentences are English and meant for programmers.
namespace XmlErrors {

// A whole sentence with the line (and, for broken markup, the character)
// where the reader stopped: "Файл оборван: XML кончается раньше, чем
// закрыты его элементы (строка 120)." elementSeen: whether a start
// element was read before the error; a file that ends before its first one
// holds no XML at all.
QString sentence(const QXmlStreamReader &xml, bool elementSeen);

} // namespace XmlErrors
