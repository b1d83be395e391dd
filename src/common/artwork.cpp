// SPDX-License-Identifier: MIT
#include "common/artwork.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>

namespace pictavo::artwork {

namespace {

QImage canvas(int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A framed picture with a sun and a hill: the program's mark.
void drawMark(QPainter &p, int side, QColor sky) {
    const qreal s = side / 32.0;
    p.setPen(QPen(Qt::black, s));
    p.setBrush(sky);
    p.drawRect(QRectF(2 * s, 4 * s, 27 * s, 23 * s));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 220, 0));
    p.drawEllipse(QRectF(18 * s, 7 * s, 8 * s, 8 * s));
    p.setBrush(QColor(0, 140, 40));
    QPainterPath hill;
    hill.moveTo(2.5 * s, 26.5 * s);
    hill.quadTo(12 * s, 10 * s, 28.5 * s, 26.5 * s);
    p.drawPath(hill);
}

}  // namespace

QImage programIconImage(int side) {
    QImage image = canvas(side);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawMark(p, side, QColor(120, 190, 255));
    QPainterPath lens;  // a magnifier over the picture
    const qreal s = side / 32.0;
    p.setPen(QPen(QColor(60, 60, 60), 3 * s, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10 * s, 22 * s), QPointF(4 * s, 29 * s));
    p.setPen(QPen(QColor(60, 60, 60), 1.5 * s));
    p.setBrush(QColor(255, 255, 255, 110));
    p.drawEllipse(QRectF(9 * s, 11 * s, 11 * s, 11 * s));
    return image;
}

QIcon programIcon() {
    QIcon icon;
    for (int side : {16, 32, 48}) icon.addPixmap(QPixmap::fromImage(programIconImage(side)));
    return icon;
}

Picture programPicture() {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    programIconImage(32).save(&buffer, "PNG");
    return Picture::fromBytes(png).picture;
}

QImage splashIcon(int index) {
    QImage image = canvas(32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    switch (index) {
        case 0:
            drawMark(p, 32, QColor(120, 190, 255));
            break;
        case 1:  // a cursor arrow
            p.setPen(QPen(Qt::black, 1.5));
            p.setBrush(Qt::white);
            p.drawPolygon(
                QPolygonF({{8, 3}, {8, 27}, {14, 21}, {19, 30}, {23, 28}, {18, 19}, {26, 19}}));
            break;
        case 2:  // a metafile's shapes
            p.setPen(QPen(Qt::darkBlue, 2));
            p.setBrush(QColor(255, 120, 120));
            p.drawEllipse(QRectF(3, 3, 16, 16));
            p.setBrush(QColor(120, 220, 120));
            p.drawRect(QRectF(13, 13, 16, 16));
            break;
        default:  // a pencil
            p.translate(16, 16);
            p.rotate(-45);
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(QColor(250, 200, 40));
            p.drawRect(QRectF(-12, -4, 18, 8));
            p.setBrush(QColor(240, 200, 160));
            p.drawPolygon(QPolygonF({{6, -4}, {13, 0}, {6, 4}}));
            break;
    }
    return image;
}

QImage toolbarPicture(int number) {
    QImage image = canvas(16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    switch (number) {
        case 1:  // actual size: a small framed picture
            p.setBrush(QColor(120, 190, 255));
            p.drawRect(QRectF(3.5, 3.5, 9, 9));
            break;
        case 2:  // previous
            p.setBrush(QColor(0, 120, 0));
            p.drawPolygon(QPolygonF({{11, 2}, {4, 8}, {11, 14}}));
            break;
        case 3:  // next
            p.setBrush(QColor(0, 120, 0));
            p.drawPolygon(QPolygonF({{5, 2}, {12, 8}, {5, 14}}));
            break;
        case 4:  // slide show: a play sign in a frame
            p.setBrush(Qt::white);
            p.drawRect(QRectF(1.5, 2.5, 13, 11));
            p.setBrush(QColor(200, 0, 0));
            p.drawPolygon(QPolygonF({{6, 5}, {11, 8}, {6, 11}}));
            break;
        case 5:  // pen
            p.setPen(QPen(QColor(0, 0, 160), 2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(3, 13), QPointF(13, 3));
            break;
        default:  // clear: an eraser
            p.setBrush(QColor(250, 150, 170));
            p.drawPolygon(QPolygonF({{2, 10}, {9, 3}, {14, 8}, {7, 15}}));
            break;
    }
    return image;
}

QImage panelPicture(int panel) {
    QImage image = canvas(16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    switch (panel) {
        case 2:  // size: a ruler square
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(2.5, 2.5, 11, 11));
            p.drawLine(QPointF(2.5, 7.5), QPointF(6, 7.5));
            break;
        case 3:  // zoom: a magnifier
            p.drawEllipse(QRectF(2.5, 2.5, 8, 8));
            p.setPen(QPen(Qt::black, 2));
            p.drawLine(QPointF(10, 10), QPointF(14, 14));
            break;
        case 4:  // speed: a clock
            p.setBrush(Qt::white);
            p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
            p.drawLine(QPointF(8, 8), QPointF(8, 4));
            p.drawLine(QPointF(8, 8), QPointF(11, 8));
            break;
        default:  // position: stacked pages
            p.setBrush(Qt::white);
            p.drawRect(QRectF(4.5, 1.5, 9, 11));
            p.drawRect(QRectF(2.5, 3.5, 9, 11));
            break;
    }
    return image;
}

}  // namespace pictavo::artwork
