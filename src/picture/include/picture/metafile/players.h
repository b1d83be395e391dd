// SPDX-License-Identifier: MIT
// The record-to-drawing halves of the metafile player, one per format, and the frames the
// pictures are laid out in. They read records through Record and draw through Canvas.
#pragma once

#include <QByteArray>
#include <QPainter>
#include <QRectF>
#include <QString>

#include "picture/metafile/recordreader.h"

namespace pictavo::metafile {

// The window a WMF is drawn through: its placeable bounding box, else its first window
// origin and extent, else the extent of what it draws.
struct WmfFrame {
    QPointF windowOrg;
    QSizeF windowExt;  // may be negative: an axis that grows the other way
};
WmfFrame wmfFrame(const QByteArray &bytes, const WmfLayout &layout);

// The EMF frame in reference device pixels, and the device's pixels per millimetre; found
// once for a file, with whether its EMF+ records are played.
struct EmfFrame {
    QRectF frame;
    QSizeF pixelsPerMm;
    // A dual file whose EMF+ part holds what we cannot draw: its plain records draw it.
    bool plainRecordsOnly = false;
};
EmfFrame emfFrame(const QByteArray &bytes, const EmfLayout &layout);

class Canvas;

// Plays the records into the painter, stretched onto target; inside the playback of outer
// when one picture is drawn in another.
void playWmf(const QByteArray &bytes, const WmfLayout &layout, const WmfFrame &frame,
             QPainter &painter, const QRectF &target, Canvas *outer = nullptr);
void playEmf(const QByteArray &bytes, const EmfLayout &layout, const EmfFrame &frame,
             QPainter &painter, const QRectF &target, Canvas *outer = nullptr);

// Offers a record to a player's families in turn, each a member that plays the records of
// its family and says whether the record was one of them, until one takes it.
template <typename Player, typename... Family>
void playByFamily(Player &player, const Record &record, Family... families) {
    (void)((player.*families)(record) || ...);
}

// Text in a WMF or an EMF's ANSI records, decoded with the code page of the font's charset.
QString decodeAnsi(const QByteArray &bytes, quint8 charSet);

}  // namespace pictavo::metafile
