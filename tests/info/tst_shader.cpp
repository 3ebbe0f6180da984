#include "info/shader_painting.h"
#include "info/tshader.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Nothing the panel paints is this colour, so leftovers show.
const QRgb Untouched = qRgb(255, 0, 255);

QImage render(const QSize &size, const ShaderLook &look)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Untouched);
    QPainter painter(&image);
    paintShader(painter, QRect(QPoint(0, 0), size), look);
    return image;
}

ShaderLook aboutLook()
{
    ShaderLook look;
    look.fromColor = QColor(255, 255, 255);
    look.toColor = QColor();
    look.fromColorMirror = QColor(255, 255, 255);
    look.toColorMirror = QColor(217, 239, 255);
    look.direction = true;
    return look;
}

// Every pixel across the axis the same: a band covers the rectangle fully.
bool uniformAcross(const QImage &image, bool horizontal)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb first = horizontal ? image.pixel(x, 0) : image.pixel(0, y);
            if (image.pixel(x, y) != first)
                return false;
        }
    return true;
}

QRect inkBox(const QImage &image, QRgb background)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Counts paints, to tell a repaint from none.
class CountingShader : public TShader
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        ++paints;
        TShader::paintEvent(event);
    }
};

class CountingChild : public QWidget
{
public:
    using QWidget::QWidget;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(10);
    }
}

} // namespace

class TestShader : public QObject
{
    Q_OBJECT

private slots:
    void roundsHalfToEven_data();
    void roundsHalfToEven();
    void bandColours_data();
    void bandColours();
    void bandsCoverTheWholeExtent_data();
    void bandsCoverTheWholeExtent();
    void aboutAndLoginPicture();
    void windowBackdropIsTheAboutAndLoginLook();
    void pixelsAlongTheAxis_data();
    void pixelsAlongTheAxis();
    void noneColours_data();
    void noneColours();
    void verticalMirrorHalves();
    void emptyCaptionDrawsNothing();
    void captionPlacement_data();
    void captionPlacement();
    void captionStaysOnOneLine();
    void stepsDoNotChangeThePicture();
    void propertyDefaults();
    void versionCannotBeWritten();
    void settersRepaintOnlyOnChange_data();
    void settersRepaintOnlyOnChange();
    void componentStyles_data();
    void componentStyles();
    void unknownStyleOnlyRepaintsChildren();
};

void TestShader::roundsHalfToEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("0.5") << 0.5 << qint64(0);
    QTest::newRow("1.5") << 1.5 << qint64(2);
    QTest::newRow("2.5") << 2.5 << qint64(2);
    QTest::newRow("2.4") << 2.4 << qint64(2);
    QTest::newRow("2.6") << 2.6 << qint64(3);
    QTest::newRow("-0.5") << -0.5 << qint64(0);
    QTest::newRow("-1.5") << -1.5 << qint64(-2);
    QTest::newRow("-2.5") << -2.5 << qint64(-2);
    QTest::newRow("-37.703125") << -37.703125 << qint64(-38);
    QTest::newRow("7") << 7.0 << qint64(7);
}

void TestShader::roundsHalfToEven()
{
    QFETCH(double, value);
    QFETCH(qint64, expected);
    QCOMPARE(roundHalfEven(value), expected);
}

void TestShader::bandColours_data()
{
    QTest::addColumn<QColor>("from");
    QTest::addColumn<QColor>("to");
    QTest::addColumn<int>("band");
    QTest::addColumn<QColor>("expected");
    const QColor white(255, 255, 255);
    const QColor paleBlue(217, 239, 255);
    QTest::newRow("first band is the start colour") << white << paleBlue << 0 << white;
    QTest::newRow("band 1 rounds back to white") << white << paleBlue << 1 << white;
    QTest::newRow("band 2 one step down") << white << paleBlue << 2 << QColor(254, 255, 255);
    QTest::newRow("middle band") << white << paleBlue << 64 << QColor(236, 247, 255);
    QTest::newRow("last band of a small run reaches the end") << white << paleBlue << 127 << paleBlue;
    QTest::newRow("blue to black stops short") << QColor(0, 0, 255) << QColor(0, 0, 0) << 127
                                                << QColor(0, 0, 2);
    QTest::newRow("tie 0.5 goes down to 0") << QColor(0, 0, 0) << QColor(1, 3, 5) << 64
                                            << QColor(0, 2, 2);
    QTest::newRow("tie -0.5 goes up to 0") << QColor(1, 3, 5) << QColor(0, 0, 0) << 64
                                           << QColor(1, 1, 3);
    QTest::newRow("none as the end is white") << QColor(0, 0, 0) << QColor() << 127
                                              << QColor(253, 253, 253);
    QTest::newRow("none as the start is white") << QColor() << QColor(0, 0, 0) << 0 << white;
}

void TestShader::bandColours()
{
    QFETCH(QColor, from);
    QFETCH(QColor, to);
    QFETCH(int, band);
    QFETCH(QColor, expected);
    const QList<ShaderBand> bands = shaderBands(from, to, 400);
    QCOMPARE(bands.size(), ShaderBandCount);
    QCOMPARE(bands.at(band).color, expected);
}

void TestShader::bandsCoverTheWholeExtent_data()
{
    QTest::addColumn<int>("extent");
    for (int extent : {1, 2, 50, 127, 128, 129, 197, 198, 255, 256, 395, 1000, 4097})
        QTest::newRow(qPrintable(QString::number(extent))) << extent;
}

void TestShader::bandsCoverTheWholeExtent()
{
    QFETCH(int, extent);
    const QList<ShaderBand> bands = shaderBands(Qt::black, Qt::white, extent);
    QCOMPARE(bands.size(), ShaderBandCount);
    QList<bool> covered(extent, false);
    const int thickness = extent / ShaderBandCount + 1;
    for (int i = 0; i < bands.size(); ++i) {
        const ShaderBand &band = bands.at(i);
        QVERIFY2(band.end <= extent, qPrintable(u"band %1 runs past the edge"_s.arg(i)));
        QVERIFY(band.end - band.start <= thickness);
        QCOMPARE(band.start, int(roundHalfEven(i * double(extent) / ShaderBandCount)));
        for (int p = band.start; p < band.end; ++p)
            covered[p] = true;
    }
    QVERIFY2(!covered.contains(false), "a gap between bands");
}

void TestShader::aboutAndLoginPicture()
{
    // The about window's panel: 395 x 155, halves of 197 and 198 pixels.
    const QImage image = render(QSize(395, 155), aboutLook());
    QVERIFY(uniformAcross(image, true));
    for (int x = 0; x < 197; ++x)
        QCOMPARE(QColor(image.pixel(x, 77)), QColor(255, 255, 255));
    QCOMPARE(QColor(image.pixel(197, 77)), QColor(255, 255, 255));
    QCOMPARE(QColor(image.pixel(197 + 99, 77)), QColor(236, 247, 255));
    QCOMPARE(QColor(image.pixel(394, 77)), QColor(217, 239, 255));
    // White fading to pale blue, never back.
    for (int x = 198; x < 395; ++x) {
        const QColor left(image.pixel(x - 1, 0));
        const QColor here(image.pixel(x, 0));
        QVERIFY(here.red() <= left.red());
        QVERIFY(here.green() <= left.green());
        QCOMPARE(here.blue(), 255);
    }
    // The login window's panel is 406 wide: the same at its own size.
    const QImage login = render(QSize(406, 159), aboutLook());
    QCOMPARE(QColor(login.pixel(202, 5)), QColor(255, 255, 255));
    QCOMPARE(QColor(login.pixel(405, 5)), QColor(217, 239, 255));
}

void TestShader::windowBackdropIsTheAboutAndLoginLook()
{
    TShader shader;
    setWindowBackdrop(shader);
    QCOMPARE(shader.fromColor(), QColor(255, 255, 255));
    QVERIFY(!shader.toColor().isValid());
    QCOMPARE(shader.fromColorMirror(), QColor(255, 255, 255));
    QCOMPARE(shader.toColorMirror(), QColor(217, 239, 255));
    QCOMPARE(shader.steps(), quint16(70));
    QVERIFY(shader.direction());
    const QSize size(395, 155);
    QCOMPARE(render(size, shader.look()), render(size, aboutLook()));
}

void TestShader::pixelsAlongTheAxis_data()
{
    // A gradient from black to red 128 makes each pixel's red the number of
    // the last band painted over it.
    QTest::addColumn<int>("extent");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("band");
    QTest::newRow("exactly 128: pixel 0") << 128 << 0 << 0;
    QTest::newRow("exactly 128: pixel 77") << 128 << 77 << 77;
    QTest::newRow("exactly 128: last pixel") << 128 << 127 << 127;
    QTest::newRow("1 pixel: bands 0..64 start on it, 64 last") << 1 << 0 << 64;
    QTest::newRow("50 pixels: pixel 0 gets band 1") << 50 << 0 << 1;
    QTest::newRow("50 pixels: pixel 1 gets band 3") << 50 << 1 << 3;
    QTest::newRow("50 pixels: band 127 falls off, 126 last") << 50 << 49 << 126;
    QTest::newRow("256 pixels: each band two wide") << 256 << 3 << 1;
    QTest::newRow("256 pixels: last pixel") << 256 << 255 << 127;
    QTest::newRow("200 pixels: pixel 100") << 200 << 100 << 64;
}

void TestShader::pixelsAlongTheAxis()
{
    QFETCH(int, extent);
    QFETCH(int, offset);
    QFETCH(int, band);
    for (const bool horizontal : {true, false}) {
        ShaderLook look;
        look.fromColor = QColor(0, 0, 0);
        look.toColor = QColor(128, 0, 0);
        look.direction = horizontal;
        const QSize size = horizontal ? QSize(extent, 7) : QSize(7, extent);
        const QImage image = render(size, look);
        QVERIFY(uniformAcross(image, horizontal));
        const QRgb pixel = horizontal ? image.pixel(offset, 3) : image.pixel(3, offset);
        QCOMPARE(QColor(pixel), QColor(band, 0, 0));
    }
}

void TestShader::noneColours_data()
{
    QTest::addColumn<QColor>("from");
    QTest::addColumn<QColor>("to");
    QTest::addColumn<QColor>("fromMirror");
    QTest::addColumn<QColor>("toMirror");
    QTest::addColumn<QColor>("firstPixel");
    QTest::addColumn<QColor>("middlePixel");
    QTest::addColumn<QColor>("lastPixel");
    // 256 pixels wide: one gradient puts band i on pixel 2i, two halves of
    // 128 put band i on pixel i of each half.
    QTest::newRow("no FromColor: nothing painted")
        << QColor() << QColor(0, 0, 0) << QColor() << QColor() << QColor(Untouched)
        << QColor(Untouched) << QColor(Untouched);
    QTest::newRow("no FromColor, mirror set: still nothing")
        << QColor() << QColor(0, 0, 0) << QColor(0, 0, 0) << QColor(0, 0, 0) << QColor(Untouched)
        << QColor(Untouched) << QColor(Untouched);
    QTest::newRow("no mirror: one gradient, ToColorMirror ignored")
        << QColor(0, 0, 0) << QColor(128, 0, 0) << QColor() << QColor(0, 128, 0) << QColor(0, 0, 0)
        << QColor(64, 0, 0) << QColor(127, 0, 0);
    QTest::newRow("mirror to none runs to white")
        << QColor(0, 0, 0) << QColor(0, 0, 0) << QColor(0, 0, 0) << QColor() << QColor(0, 0, 0)
        << QColor(0, 0, 0) << QColor(253, 253, 253);
    QTest::newRow("two halves")
        << QColor(0, 0, 0) << QColor(128, 0, 0) << QColor(0, 0, 0) << QColor(0, 128, 0)
        << QColor(0, 0, 0) << QColor(0, 0, 0) << QColor(0, 127, 0);
}

void TestShader::noneColours()
{
    QFETCH(QColor, from);
    QFETCH(QColor, to);
    QFETCH(QColor, fromMirror);
    QFETCH(QColor, toMirror);
    QFETCH(QColor, firstPixel);
    QFETCH(QColor, middlePixel);
    QFETCH(QColor, lastPixel);
    ShaderLook look;
    look.fromColor = from;
    look.toColor = to;
    look.fromColorMirror = fromMirror;
    look.toColorMirror = toMirror;
    look.direction = true;
    const QImage image = render(QSize(256, 4), look);
    QCOMPARE(QColor(image.pixel(0, 2)), firstPixel);
    QCOMPARE(QColor(image.pixel(128, 2)), middlePixel);
    QCOMPARE(QColor(image.pixel(255, 2)), lastPixel);
}

void TestShader::verticalMirrorHalves()
{
    // 257 high: the top half is 128 rows, the bottom 129.
    ShaderLook look;
    look.fromColor = QColor(0, 0, 0);
    look.toColor = QColor(128, 0, 0);
    look.fromColorMirror = QColor(0, 0, 0);
    look.toColorMirror = QColor(0, 128, 0);
    look.direction = false;
    const QImage image = render(QSize(30, 257), look);
    QVERIFY(uniformAcross(image, false));
    QCOMPARE(QColor(image.pixel(15, 0)), QColor(0, 0, 0));
    QCOMPARE(QColor(image.pixel(15, 127)), QColor(127, 0, 0));
    QCOMPARE(QColor(image.pixel(15, 128)), QColor(0, 0, 0));
    QCOMPARE(QColor(image.pixel(15, 256)), QColor(0, 127, 0));
    for (int y = 0; y < 128; ++y)
        QCOMPARE(qGreen(image.pixel(0, y)), 0);
    for (int y = 128; y < 257; ++y)
        QCOMPARE(qRed(image.pixel(0, y)), 0);
}

void TestShader::emptyCaptionDrawsNothing()
{
    // One colour all over, so any ink shows.
    ShaderLook look;
    look.fromColor = QColor(40, 90, 200);
    look.toColor = QColor(40, 90, 200);
    look.textColor = Qt::white;
    look.caption.clear();
    const QImage plain = render(QSize(200, 40), look);
    QVERIFY(inkBox(plain, qRgb(40, 90, 200)).isNull());

    look.caption = u"Сепрана"_s;
    const QImage withText = render(QSize(200, 40), look);
    QVERIFY(!inkBox(withText, qRgb(40, 90, 200)).isNull());
}

void TestShader::captionPlacement_data()
{
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QString>("where");
    QTest::newRow("left") << int(Qt::AlignLeft) << u"left"_s;
    QTest::newRow("right") << int(Qt::AlignRight) << u"right"_s;
    QTest::newRow("centre") << int(Qt::AlignHCenter) << u"centre"_s;
    QTest::newRow("a vertical wish is ignored") << int(Qt::AlignRight | Qt::AlignTop) << u"right"_s;
}

void TestShader::captionPlacement()
{
    QFETCH(int, alignment);
    QFETCH(QString, where);
    ShaderLook look;
    look.fromColor = Qt::white;
    look.toColor = Qt::white;
    look.textColor = Qt::black;
    look.font.setPixelSize(14);
    look.caption = u"ШШШ"_s;
    look.alignment = Qt::Alignment(alignment);
    const QImage image = render(QSize(300, 80), look);
    const QRect ink = inkBox(image, qRgb(255, 255, 255));
    QVERIFY(!ink.isNull());
    QVERIFY2(qAbs(ink.center().y() - 40) <= 4, qPrintable(u"ink centre at y=%1"_s.arg(ink.center().y())));
    if (where == u"left")
        QVERIFY(ink.left() < 5);
    else if (where == u"right")
        QVERIFY(ink.right() > 290);
    else
        QVERIFY(qAbs(ink.center().x() - 150) <= 3);
}

void TestShader::captionStaysOnOneLine()
{
    ShaderLook look;
    look.fromColor = Qt::white;
    look.toColor = Qt::white;
    look.textColor = Qt::black;
    look.font.setPixelSize(14);
    look.caption = u"Ш\nШ"_s;
    const QImage image = render(QSize(300, 120), look);
    const QRect ink = inkBox(image, qRgb(255, 255, 255));
    QVERIFY(!ink.isNull());
    QVERIFY2(ink.height() < 20, qPrintable(u"caption is %1 pixels high"_s.arg(ink.height())));
    QVERIFY(ink.width() > 20); // both letters, side by side
}

void TestShader::stepsDoNotChangeThePicture()
{
    TShader shader;
    shader.resize(395, 155);
    shader.setFromColor(Qt::white);
    shader.setToColor(QColor());
    shader.setFromColorMirror(Qt::white);
    shader.setToColorMirror(QColor(217, 239, 255));
    shader.setDirection(true);
    const auto grab = [&shader] {
        QImage image(shader.size(), QImage::Format_RGB32);
        image.fill(Untouched);
        shader.render(&image);
        return image;
    };
    const QImage reference = grab();
    QCOMPARE(QColor(reference.pixel(394, 10)), QColor(217, 239, 255));
    QCOMPARE(reference, render(shader.size(), aboutLook()));
    for (const quint16 steps : {quint16(0), quint16(1), quint16(70), quint16(128), quint16(65535)}) {
        shader.setSteps(steps);
        QCOMPARE(shader.steps(), steps);
        QCOMPARE(grab(), reference);
    }
}

void TestShader::propertyDefaults()
{
    const TShader shader;
    QCOMPARE(shader.property("FromColor").value<QColor>(), QColor(0, 0, 255));
    QCOMPARE(shader.property("ToColor").value<QColor>(), QColor(0, 0, 0));
    QVERIFY(!shader.property("FromColorMirror").value<QColor>().isValid());
    QVERIFY(!shader.property("ToColorMirror").value<QColor>().isValid());
    QCOMPARE(shader.property("Steps").value<quint16>(), quint16(20));
    QCOMPARE(shader.property("Direction").toBool(), false);
    QCOMPARE(shader.property("Version").toString(), u"1.4.1.0"_s);
    QVERIFY(shader.caption().isEmpty());
}

void TestShader::versionCannotBeWritten()
{
    TShader shader;
    QVERIFY(!shader.setProperty("Version", u"2.0.0.0"_s));
    QCOMPARE(shader.version(), u"1.4.1.0"_s);
}

void TestShader::settersRepaintOnlyOnChange_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("sameValue");
    QTest::addColumn<QVariant>("newValue");
    QTest::newRow("FromColor") << QByteArray("FromColor") << QVariant(QColor(0, 0, 255))
                               << QVariant(QColor(10, 20, 30));
    QTest::newRow("ToColor") << QByteArray("ToColor") << QVariant(QColor(0, 0, 0))
                             << QVariant(QColor(10, 20, 30));
    QTest::newRow("FromColorMirror") << QByteArray("FromColorMirror") << QVariant(QColor())
                                     << QVariant(QColor(10, 20, 30));
    QTest::newRow("ToColorMirror") << QByteArray("ToColorMirror") << QVariant(QColor())
                                   << QVariant(QColor(10, 20, 30));
    QTest::newRow("Steps") << QByteArray("Steps") << QVariant::fromValue(quint16(20))
                           << QVariant::fromValue(quint16(70));
    QTest::newRow("Direction") << QByteArray("Direction") << QVariant(false) << QVariant(true);
    QTest::newRow("Caption") << QByteArray("Caption") << QVariant(QString()) << QVariant(u"Текст"_s);
}

void TestShader::settersRepaintOnlyOnChange()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, sameValue);
    QFETCH(QVariant, newValue);
    CountingShader shader;
    shader.resize(120, 40);
    shader.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shader));
    settle();
    QVERIFY(shader.paints > 0);

    shader.paints = 0;
    QVERIFY(shader.setProperty(property.constData(), sameValue));
    settle();
    QCOMPARE(shader.paints, 0);

    QVERIFY(shader.setProperty(property.constData(), newValue));
    QCOMPARE(shader.property(property.constData()), newValue);
    QTRY_VERIFY(shader.paints > 0);
}

void TestShader::componentStyles_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QColor>("from");
    QTest::addColumn<QColor>("to");
    QTest::addColumn<QColor>("fromMirror");
    QTest::addColumn<QColor>("toMirror");
    const QColor none;
    const QColor white(255, 255, 255);
    const QColor face = TShader().palette().color(QPalette::Button);
    QTest::newRow("tsOffice2003Blue") << int(TShader::tsOffice2003Blue) << QColor(218, 234, 253) << QColor(136, 174, 228) << none << none;
    QTest::newRow("tsOffice2003Silver") << int(TShader::tsOffice2003Silver) << QColor(225, 226, 236) << QColor(152, 150, 179) << none << none;
    QTest::newRow("tsOffice2003Olive") << int(TShader::tsOffice2003Olive) << QColor(234, 240, 207) << QColor(177, 192, 140) << none << none;
    QTest::newRow("tsOffice2003Classic") << int(TShader::tsOffice2003Classic) << white << QColor(242, 240, 227) << none << none;
    QTest::newRow("tsWhidbey") << int(TShader::tsWhidbey) << white << QColor(242, 240, 227) << none << none;
    QTest::newRow("tsOffice2007Luna") << int(TShader::tsOffice2007Luna) << QColor(233, 241, 250) << QColor(199, 216, 237) << QColor(199, 216, 237) << QColor(231, 242, 255);
    QTest::newRow("tsOffice2007Obsidian") << int(TShader::tsOffice2007Obsidian) << QColor(193, 198, 207) << QColor(180, 187, 197) << QColor(180, 187, 197) << QColor(229, 236, 236);
    QTest::newRow("tsWindowsXP") << int(TShader::tsWindowsXP) << face << face << none << none;
    QTest::newRow("tsTerminal") << int(TShader::tsTerminal) << face << face << none << none;
    QTest::newRow("tsOffice2007Silver") << int(TShader::tsOffice2007Silver) << QColor(243, 245, 249) << QColor(213, 220, 231) << QColor(213, 220, 231) << QColor(240, 250, 251);
    QTest::newRow("tsWindowsVista") << int(TShader::tsWindowsVista) << QColor(241, 248, 253) << QColor(213, 239, 252) << none << none;
    QTest::newRow("tsWindows7") << int(TShader::tsWindows7) << QColor(220, 235, 252) << QColor(193, 219, 252) << none << none;
    QTest::newRow("tsOffice2010Blue") << int(TShader::tsOffice2010Blue) << QColor(239, 246, 253) << QColor(199, 218, 240) << none << none;
    QTest::newRow("tsOffice2010Silver") << int(TShader::tsOffice2010Silver) << white << QColor(224, 229, 237) << none << none;
    QTest::newRow("tsOffice2010Black") << int(TShader::tsOffice2010Black) << QColor(191, 191, 191) << QColor(145, 145, 145) << none << none;
    QTest::newRow("tsWindows8") << int(TShader::tsWindows8) << QColor(245, 246, 247) << QColor(245, 246, 247) << none << none;
    QTest::newRow("tsOffice2013White") << int(TShader::tsOffice2013White) << QColor(238, 238, 238) << QColor(238, 238, 238) << none << none;
    QTest::newRow("tsOffice2013LightGray") << int(TShader::tsOffice2013LightGray) << QColor(246, 246, 246) << QColor(246, 246, 246) << none << none;
    QTest::newRow("tsOffice2013Gray") << int(TShader::tsOffice2013Gray) << QColor(229, 229, 229) << QColor(229, 229, 229) << none << none;
}

void TestShader::componentStyles()
{
    QFETCH(int, style);
    QFETCH(QColor, from);
    QFETCH(QColor, to);
    QFETCH(QColor, fromMirror);
    QFETCH(QColor, toMirror);
    TShader shader;
    // Start from colours no style uses, mirrors included.
    shader.setFromColor(QColor(1, 2, 3));
    shader.setToColor(QColor(4, 5, 6));
    shader.setFromColorMirror(QColor(7, 8, 9));
    shader.setToColorMirror(QColor(10, 11, 12));
    shader.SetComponentStyle(TShader::TShaderStyle(style));
    QCOMPARE(shader.fromColor(), from);
    QCOMPARE(shader.toColor(), to);
    QCOMPARE(shader.fromColorMirror(), fromMirror);
    QCOMPARE(shader.toColorMirror(), toMirror);
}

void TestShader::unknownStyleOnlyRepaintsChildren()
{
    TShader shader;
    shader.resize(200, 60);
    shader.setFromColor(QColor(1, 2, 3));
    shader.setFromColorMirror(QColor(7, 8, 9));
    auto *child = new CountingChild(&shader);
    child->setGeometry(10, 10, 30, 20);
    shader.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shader));
    settle();
    child->paints = 0;

    shader.SetComponentStyle(TShader::tsCustom);
    QCOMPARE(shader.fromColor(), QColor(1, 2, 3));
    QCOMPARE(shader.toColor(), QColor(0, 0, 0));
    QCOMPARE(shader.fromColorMirror(), QColor(7, 8, 9));
    QVERIFY(!shader.toColorMirror().isValid());
    QTRY_VERIFY(child->paints > 0);
}

QTEST_MAIN(TestShader)
#include "tst_shader.moc"
