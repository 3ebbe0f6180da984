#pragma once

#include "info/shader_painting.h"

#include <QColor>
#include <QFrame>
#include <QString>

// The gradient panel: paints its whole client area with one gradient, or two
// halves with a colour pair each, and its caption on top. The about and
// login windows sit on it.
class TShader : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(QColor FromColor READ fromColor WRITE setFromColor)
    Q_PROPERTY(QColor ToColor READ toColor WRITE setToColor)
    Q_PROPERTY(QColor FromColorMirror READ fromColorMirror WRITE setFromColorMirror)
    Q_PROPERTY(QColor ToColorMirror READ toColorMirror WRITE setToColorMirror)
    Q_PROPERTY(quint16 Steps READ steps WRITE setSteps)
    Q_PROPERTY(bool Direction READ direction WRITE setDirection)
    Q_PROPERTY(QString Version READ version)
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(Qt::Alignment Alignment READ alignment WRITE setAlignment)

public:
    // Visual styles the panel knows colours for; tsCustom leaves them alone.
    enum TShaderStyle {
        tsOffice2003Blue,
        tsOffice2003Silver,
        tsOffice2003Olive,
        tsOffice2003Classic,
        tsOffice2007Luna,
        tsOffice2007Obsidian,
        tsWindowsXP,
        tsWhidbey,
        tsCustom,
        tsOffice2007Silver,
        tsWindowsVista,
        tsWindows7,
        tsTerminal,
        tsOffice2010Blue,
        tsOffice2010Silver,
        tsOffice2010Black,
        tsWindows8,
        tsOffice2013White,
        tsOffice2013LightGray,
        tsOffice2013Gray,
    };
    Q_ENUM(TShaderStyle)

    explicit TShader(QWidget *parent = nullptr);

    // An invalid QColor is "none": no gradient for FromColor, one gradient
    // over the whole panel for FromColorMirror, white elsewhere.
    QColor fromColor() const { return m_fromColor; }
    void setFromColor(const QColor &color);
    QColor toColor() const { return m_toColor; }
    void setToColor(const QColor &color);
    QColor fromColorMirror() const { return m_fromColorMirror; }
    void setFromColorMirror(const QColor &color);
    QColor toColorMirror() const { return m_toColorMirror; }
    void setToColorMirror(const QColor &color);

    // Kept for the settings' sake; the picture always has 128 bands.
    quint16 steps() const { return m_steps; }
    void setSteps(quint16 steps);

    // true: left to right, halves left and right; false: top to bottom.
    bool direction() const { return m_direction; }
    void setDirection(bool direction);

    QString version() const;

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    // Only the horizontal part counts: the caption is always vertically centred.
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);

    void SetComponentStyle(TShaderStyle style);

    // What paintEvent draws, for painting elsewhere.
    ShaderLook look() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool assignColor(QColor &field, const QColor &color);

    QColor m_fromColor = QColor(0, 0, 255);
    QColor m_toColor = QColor(0, 0, 0);
    QColor m_fromColorMirror;
    QColor m_toColorMirror;
    quint16 m_steps = 20;
    bool m_direction = false;
    QString m_caption;
    Qt::Alignment m_alignment = Qt::AlignHCenter;
};

// The background of the login and about windows, one look for both: plain
// white on the left half, white to pale blue across the right half.
void setWindowBackdrop(TShader &shader);
