#pragma once

#include <QString>

#include <optional>

// One value of an INI file read and written as text, so that any path
// survives the round trip. A value is read as it stands after "=" (a person
// writes DataBasePath=/home/анна/Договоры, 2024/QV.DBQ and means every
// character of it), unless it is enclosed in double quotes: then it is the
// quoted form that QSettings and this program write, with backslash
// escapes. Values are written plain when they read back the same both ways
// and quoted otherwise (commas, quotes, backslashes, semicolons, spaces at
// either end), so QSettings reads them alike. Sections and keys compare
// without regard to letter case; the file is UTF-8.
namespace IniText {

// The value of key in section; nothing when the file, the section or the
// key is not there.
std::optional<QString> read(const QString &filePath, const QString &section, const QString &key);

// Sets key in section, keeping every other line of the file as it was; the
// file is created when missing and replaced in one step. False when it
// cannot be written.
bool write(const QString &filePath, const QString &section, const QString &key, const QString &value);

// What stands after "=" for a value, and the value of what stands there.
QString encode(const QString &value);
QString decode(const QString &text);

} // namespace IniText
