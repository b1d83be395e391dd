// SPDX-License-Identifier: MIT
// Checks on the pixels of a picture drawn over white: where the ink is, and colours near
// enough to the ones drawn (antialiasing and smooth scaling blur edges).
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <cstdlib>

namespace pictavo::testsupport {

inline constexpr QRgb kWhite = 0xFFFFFFFF;

// Bounding box of the pixels that are not white.
inline QRect inkBounds(const QImage &image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != kWhite) box |= QRect(x, y, 1, 1);
    return box;
}

inline bool near(QRgb a, QColor b) {
    return std::abs(qRed(a) - b.red()) < 40 && std::abs(qGreen(a) - b.green()) < 40 &&
           std::abs(qBlue(a) - b.blue()) < 40;
}

// The ink's edges within a pixel of the expected rectangle's.
inline bool inkAt(const QRect &ink, QRect expected) {
    return std::abs(ink.left() - expected.left()) <= 1 &&
           std::abs(ink.top() - expected.top()) <= 1 &&
           std::abs(ink.right() - expected.right()) <= 1 &&
           std::abs(ink.bottom() - expected.bottom()) <= 1;
}

inline QString describeRect(const QRect &r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Which halves of a picture drawn in two hold the colour, read across its middle: "LR" both,
// "L-" the left alone, "--" neither.
inline QString halvesIn(const QImage &image, QColor colour) {
    const int y = image.height() / 2;
    const auto half = [&](int x, QChar letter) {
        return near(image.pixel(x, y), colour) ? letter : QChar(u'-');
    };
    return QString(half(image.width() / 4, u'L')) + half(image.width() * 3 / 4, u'R');
}

// Red, green / blue, yellow in a 2 x 2 image.
inline QImage quadrants() {
    QImage quad(2, 2, QImage::Format_RGB32);
    quad.setPixel(0, 0, qRgb(255, 0, 0));
    quad.setPixel(1, 0, qRgb(0, 255, 0));
    quad.setPixel(0, 1, qRgb(0, 0, 255));
    quad.setPixel(1, 1, qRgb(255, 255, 0));
    return quad;
}

}  // namespace pictavo::testsupport
