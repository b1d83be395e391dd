// SPDX-License-Identifier: MIT
// How a picture box shows a file it could not read, so it is not taken for the end of a list:
// a small mark, and a text naming the file for its tooltip and for screen readers.
#pragma once

#include <QCoreApplication>
#include <QString>

class QPainter;
class QRect;

namespace pictavo {

class UnreadableMark {
    Q_DECLARE_TR_FUNCTIONS(UnreadableMark)
public:
    static QString text(const QString &fileName);
    // A small red cross in the middle of the box.
    static void paint(QPainter &painter, const QRect &box);
};

}  // namespace pictavo
