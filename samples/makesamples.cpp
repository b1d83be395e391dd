// SPDX-License-Identifier: MIT
// Writes the sample pictures the program shows on its first run into the given folder.
#include <QGuiApplication>
#include <QPainter>

#include "support/encoders.h"
#include "support/metafilewriter.h"

using namespace pictavo::testsupport;

namespace {

QImage drawFace(int side, QColor face) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, side > 16);
    const qreal s = side / 32.0;
    p.setPen(QPen(Qt::black, std::max<qreal>(1, s)));
    p.setBrush(face);
    p.drawEllipse(QRectF(2 * s, 2 * s, 28 * s, 28 * s));
    p.setBrush(Qt::black);
    p.drawEllipse(QRectF(10 * s, 10 * s, 3 * s, 4 * s));
    p.drawEllipse(QRectF(19 * s, 10 * s, 3 * s, 4 * s));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(9 * s, 12 * s, 14 * s, 12 * s), 200 * 16, 140 * 16);
    return image;
}

QImage drawHouse(int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    const qreal s = side / 32.0;
    p.setPen(QPen(Qt::black, s));
    p.setBrush(QColor(200, 40, 40));
    p.drawPolygon(QPolygonF({{2 * s, 15 * s}, {16 * s, 3 * s}, {30 * s, 15 * s}}));
    p.setBrush(QColor(240, 220, 160));
    p.drawRect(QRectF(6 * s, 15 * s, 20 * s, 15 * s));
    p.setBrush(QColor(90, 60, 30));
    p.drawRect(QRectF(13 * s, 21 * s, 6 * s, 9 * s));
    return image;
}

QImage drawLandscape(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(40, 90, 200));
    sky.setColorAt(1, QColor(190, 220, 255));
    p.fillRect(image.rect(), sky);
    p.setBrush(QColor(255, 210, 0));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(width * 0.75, height * 0.3), width * 0.1, width * 0.1);
    p.setBrush(QColor(30, 130, 50));
    p.drawEllipse(QPointF(width * 0.3, height * 1.1), width * 0.7, height * 0.5);
    return image;
}

QImage drawChecker(int side, QColor a, QColor b) {
    QImage image(side, side, QImage::Format_ARGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) image.setPixel(x, y, ((x / 4 + y / 4) % 2 ? a : b).rgba());
    return image;
}

}  // namespace

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]) + u'/';
    bool ok = true;
    ok &= writeFile(out + "Smiley.ico", encodeIcon({{drawFace(16, Qt::yellow), 4},
                                                    {drawFace(32, Qt::yellow), 8},
                                                    {drawFace(48, Qt::yellow), 32}}));
    ok &= writeFile(out + "Sad Face.ico", encodeIcon({{drawFace(32, QColor(120, 180, 255)), 4}}));
    ok &= writeFile(out + "House.ico", encodeIcon({{drawHouse(32), 32}, {drawHouse(48), 32}}));
    ok &= writeFile(out + "Arrow.cur", encodeCursor({{drawHouse(32), 1}}, QPoint(16, 3)));
    ok &= writeFile(out + "Landscape.bmp", encodeBmp(drawLandscape(96, 64), 24));
    ok &= writeFile(out + "Checker 4-bit.bmp", encodeBmp(drawChecker(32, Qt::red, Qt::white), 4));
    ok &= writeFile(out + "Landscape 8-bit.dib", encodeDib(drawLandscape(64, 64), 8));
    ok &= writeFile(out + "Mono.bmp", encodeBmp(drawChecker(32, Qt::black, Qt::white), 1));
    for (const auto &[name, bytes] : sampleMetafiles()) ok &= writeFile(out + name, bytes);
    return ok ? 0 : 1;
}
