#include "info/tshader.h"

#include <QPainter>

#include <optional>

namespace {

// The component's version number, one byte per part.
constexpr quint32 ShaderVersion = 0x01040100;

// Colours are plain 24-bit RGB; "none" stays invalid.
QColor normalized(const QColor &color)
{
    return color.isValid() ? QColor(color.red(), color.green(), color.blue()) : QColor();
}

} // namespace

TShader::TShader(QWidget *parent) : QFrame(parent)
{
    setAutoFillBackground(true);
}

bool TShader::assignColor(QColor &field, const QColor &color)
{
    const QColor value = normalized(color);
    if (value == field)
        return false;
    field = value;
    update();
    return true;
}

void TShader::setFromColor(const QColor &color) { assignColor(m_fromColor, color); }
void TShader::setToColor(const QColor &color) { assignColor(m_toColor, color); }
void TShader::setFromColorMirror(const QColor &color) { assignColor(m_fromColorMirror, color); }
void TShader::setToColorMirror(const QColor &color) { assignColor(m_toColorMirror, color); }

void TShader::setSteps(quint16 steps)
{
    if (steps == m_steps)
        return;
    m_steps = steps;
    update();
}

void TShader::setDirection(bool direction)
{
    if (direction == m_direction)
        return;
    m_direction = direction;
    update();
}

QString TShader::version() const
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg((ShaderVersion >> 24) & 0xFF)
        .arg((ShaderVersion >> 16) & 0xFF)
        .arg((ShaderVersion >> 8) & 0xFF)
        .arg(ShaderVersion & 0xFF);
}

void TShader::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    update();
}

void TShader::setAlignment(Qt::Alignment alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    update();
}

void TShader::SetComponentStyle(TShaderStyle style)
{
    struct StyleColors
    {
        QColor from, to, fromMirror, toMirror;
    };
    const QColor white(255, 255, 255);
    const QColor buttonFace = palette().color(QPalette::Button);
    const auto rgb = [](int r, int g, int b) { return QColor(r, g, b); };

    std::optional<StyleColors> colors;
    switch (style) {
    case tsOffice2003Blue: colors = StyleColors{rgb(218, 234, 253), rgb(136, 174, 228), {}, {}}; break;
    case tsOffice2003Silver: colors = StyleColors{rgb(225, 226, 236), rgb(152, 150, 179), {}, {}}; break;
    case tsOffice2003Olive: colors = StyleColors{rgb(234, 240, 207), rgb(177, 192, 140), {}, {}}; break;
    case tsOffice2003Classic:
    case tsWhidbey: colors = StyleColors{white, rgb(242, 240, 227), {}, {}}; break;
    case tsOffice2007Luna:
        colors = StyleColors{rgb(233, 241, 250), rgb(199, 216, 237), rgb(199, 216, 237), rgb(231, 242, 255)};
        break;
    case tsOffice2007Obsidian:
        colors = StyleColors{rgb(193, 198, 207), rgb(180, 187, 197), rgb(180, 187, 197), rgb(229, 236, 236)};
        break;
    case tsWindowsXP:
    case tsTerminal: colors = StyleColors{buttonFace, buttonFace, {}, {}}; break;
    case tsOffice2007Silver:
        colors = StyleColors{rgb(243, 245, 249), rgb(213, 220, 231), rgb(213, 220, 231), rgb(240, 250, 251)};
        break;
    case tsWindowsVista: colors = StyleColors{rgb(241, 248, 253), rgb(213, 239, 252), {}, {}}; break;
    case tsWindows7: colors = StyleColors{rgb(220, 235, 252), rgb(193, 219, 252), {}, {}}; break;
    case tsOffice2010Blue: colors = StyleColors{rgb(239, 246, 253), rgb(199, 218, 240), {}, {}}; break;
    case tsOffice2010Silver: colors = StyleColors{white, rgb(224, 229, 237), {}, {}}; break;
    case tsOffice2010Black: colors = StyleColors{rgb(191, 191, 191), rgb(145, 145, 145), {}, {}}; break;
    case tsWindows8: colors = StyleColors{rgb(245, 246, 247), rgb(245, 246, 247), {}, {}}; break;
    case tsOffice2013White: colors = StyleColors{rgb(238, 238, 238), rgb(238, 238, 238), {}, {}}; break;
    case tsOffice2013LightGray: colors = StyleColors{rgb(246, 246, 246), rgb(246, 246, 246), {}, {}}; break;
    case tsOffice2013Gray: colors = StyleColors{rgb(229, 229, 229), rgb(229, 229, 229), {}, {}}; break;
    case tsCustom: break;
    }

    if (colors) {
        setFromColor(colors->from);
        setToColor(colors->to);
        setFromColorMirror(colors->fromMirror);
        setToColorMirror(colors->toMirror);
    }
    const QList<QWidget *> children = findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *child : children)
        child->update();
}

ShaderLook TShader::look() const
{
    ShaderLook result;
    result.fromColor = m_fromColor;
    result.toColor = m_toColor;
    result.fromColorMirror = m_fromColorMirror;
    result.toColorMirror = m_toColorMirror;
    result.direction = m_direction;
    result.caption = m_caption;
    result.font = font();
    result.textColor = palette().color(QPalette::WindowText);
    result.alignment = m_alignment;
    return result;
}

void TShader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintShader(painter, rect(), look());
    drawFrame(&painter);
}

void setWindowBackdrop(TShader &shader)
{
    shader.setFromColor(Qt::white);
    shader.setToColor(QColor());
    shader.setFromColorMirror(Qt::white);
    shader.setToColorMirror(QColor(217, 239, 255));
    shader.setSteps(70);
    shader.setDirection(true);
}
