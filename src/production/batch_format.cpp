#include "production/batch_format.h"

namespace BatchFormats {

QString extension(BatchFormat format)
{
    switch (format) {
    case BatchFormat::Odt:
        return QStringLiteral("odt");
    case BatchFormat::Docx:
        return QStringLiteral("docx");
    case BatchFormat::Pdf:
        break;
    }
    return QStringLiteral("pdf");
}

QString caption(BatchFormat format)
{
    return extension(format).toUpper();
}

std::optional<BatchFormat> fromName(const QString &name)
{
    const QString word = name.trimmed().toLower();
    for (const BatchFormat format : {BatchFormat::Pdf, BatchFormat::Odt, BatchFormat::Docx}) {
        if (word == extension(format) || word == u'.' + extension(format))
            return format;
    }
    return std::nullopt;
}

QStringList names()
{
    return {extension(BatchFormat::Pdf), extension(BatchFormat::Odt), extension(BatchFormat::Docx)};
}

} // namespace BatchFormats
