// SPDX-License-Identifier: MIT
#include "guitest.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "encoders.h"

namespace pictavo::testsupport {

QByteArray solidIcon(QColor colour, int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(colour);
    return encodeIcon({{image, 32}});
}

QByteArray solidBitmap(QColor colour, int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return encodeBmp(image, 24);
}

void whenModalShown(std::function<void(QWidget &dialog)> handler) {
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, handler] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        handler(*dialog);
    });
    poll->start();
}

}  // namespace pictavo::testsupport
