// SPDX-License-Identifier: MIT
#include "controls/unreadablemark.h"

#include <QPainter>
#include <QRect>
#include <algorithm>

namespace pictavo {

QString UnreadableMark::text(const QString &fileName) {
    return tr("Unreadable: %1").arg(fileName);
}

void UnreadableMark::paint(QPainter &painter, const QRect &box) {
    const int side = std::max(6, std::min(box.width(), box.height()) / 3);
    QRectF cross(0, 0, side, side);
    cross.moveCenter(QRectF(box).center());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(200, 0, 0), 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(cross.topLeft(), cross.bottomRight());
    painter.drawLine(cross.topRight(), cross.bottomLeft());
    painter.restore();
}

}  // namespace pictavo
