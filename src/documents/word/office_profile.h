#pragma once

#include "common/expected.h"

#include <QString>

// The fresh profile each office of ours starts with. Its settings make the
// office speak Russian, whatever the locale this program runs under: the
// contracts are Russian, and so is everybody who edits a viewed one.
namespace OfficeProfile {

// The interface and the language of new text, as the profile sets them.
inline constexpr char16_t kLocale[] = u"ru-RU";

// Writes the settings into the empty profile folder (the office's
// UserInstallation) before the office first starts on it.
Outcome prepare(const QString &profileDir);

} // namespace OfficeProfile
