// SPDX-License-Identifier: MIT
// What the viewer's tests show and read: folders of icons in colours told apart at a glance,
// the view's pixels once every rendering asked for has arrived, and renderers run out.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>

namespace pictavo {
class FrmView;
class ProgressiveRenderer;
}  // namespace pictavo

namespace pictavo::testsupport {

// The i-th of twelve colours, each far from the others (opaque, exact as an icon holds it).
QColor iconColour(int i);
// icon_00.ico, icon_01.ico... in those colours: sorting by name puts them in colour order.
void writeColourIcons(const QString &folder, int count);

// Clicks the file list's row, scrolled into sight, as a user picks a file.
void clickFile(FrmView &view, int row);

// Waits for the renderings the window's renderers are finishing and takes them in.
void finishRenderings(QObject &window);
// Lets the workers of every window's renderers run out and handles what they sent, wanted or
// not: whatever was going to arrive has arrived, so "nothing arrives" can be checked at once.
void drainRenderers();
// The view's image, or one of its pixels made opaque, with every rendering taken in.
const QImage &viewImage(FrmView &view);
QRgb viewPixel(FrmView &view, int x, int y);

// While it lives, the window's thread plays only a few records of a metafile before a worker
// takes over, so a small fixture shows what a very large file does.
class TinyWindowShare {
public:
    TinyWindowShare();
    ~TinyWindowShare();
    TinyWindowShare(const TinyWindowShare &) = delete;
    TinyWindowShare &operator=(const TinyWindowShare &) = delete;

    // Records the window's thread plays before it hands over.
    static constexpr qint64 Records = 50;

private:
    qint64 m_records;
    qint64 m_milliseconds;
};

}  // namespace pictavo::testsupport
