// SPDX-License-Identifier: MIT
// Small files that ask for far more than they hold, made with the project's own writers: a
// font thousands of pixels high and wide, images that decode to hundreds of megabytes, a
// 1 KB bitmap of tens of millions of pixels. The memory tests, the converter's tests and the
// stepping benchmark use them.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QRgb>
#include <QSize>
#include <QString>

namespace pictavo::testsupport {

// An EMF of about 500 bytes: one text record in a font of height -63488 and width 33,554,432
// on a picture whose units make that font hundreds to thousands of pixels on the screen.
QByteArray hugeFontEmf();

// An EMF of about 250 bytes: an ellipse stroked with a wide dashed pen under a world
// transform that stretches one axis 12,000 times, so the pen's outline reaches hundreds of
// thousands of pixels past the surface the picture is drawn on.
QByteArray stretchedDashesEmf();

// A WMF of about 16 KB: one polyline of 4,000 points scattered over the picture, in a pen
// a fiftieth of the picture wide; its outline crosses each row of pixels thousands of times.
QByteArray scribbleWmf();

// A PNG of an opaque black image of the given size, a few kilobytes for millions of pixels.
QByteArray blankPng(QSize size);

// An EMF+ picture of `count` image objects, each a PNG of `side` decoded pixels, each drawn
// into its own stripe of a 100 x 100 picture, left to right; distinctSlots keeps every image
// in its own object slot (at most 64) instead of one slot for all.
QByteArray plusImagesEmf(int count, QSize side, bool distinctSlots);

// A bitmap of about 1 KB whose RLE8 bits end at once: it decodes to size pixels, every one
// left transparent.
QByteArray largeRleBitmap(QSize size);
// The same filled with one opaque colour, a run for every 255 pixels of each row.
QByteArray filledRleBitmap(QSize size, QRgb colour);

// The hostile files above (the raster and metafile ones at the sizes the memory report
// names), as (file name, bytes).
QList<QPair<QString, QByteArray>> hostilePictures();

}  // namespace pictavo::testsupport
