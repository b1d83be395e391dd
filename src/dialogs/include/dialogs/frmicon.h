// SPDX-License-Identifier: MIT
// FrmIcon: the small floating window that shows the viewer's current picture at its natural
// size. It has no title bar and no close box; the viewer shows, hides and feeds it, and it
// keeps its screen position between runs.
#pragma once

#include <QFrame>
#include <QImage>
#include <QSize>
#include <QWidget>

#include "picture/picture.h"

namespace pictavo {

class ProgressiveRenderer;

// Sizes, in twips, of the window around an image box of the given size: a border allowance
// on each side, a caption allowance (kept although the window shows no caption) and 60 twips.
QSize actualSizeWindowTwips(QSize imageBoxTwips, int borderPixels, int captionPixels);

// An image box that takes its picture's natural size, inside a one-pixel border.
class NaturalImageBox : public QFrame {
    Q_OBJECT
public:
    explicit NaturalImageBox(QWidget *parent = nullptr);

    // Resizes the box to the picture (plus its border); the empty picture keeps the size.
    void setPicture(const Picture &picture);
    const Picture &picture() const { return m_picture; }
    // What the box shows inside its border.
    const QImage &rendered() const { return m_rendered; }

    // The largest side shown, in pixels: the box clips a bigger picture rather than
    // allocate a window and an image of any size a file claims.
    static constexpr int MaxSide = 2048;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void render();

    Picture m_picture;
    QImage m_rendered;
    ProgressiveRenderer *m_renderer;
};

class FrmIcon : public QWidget {
    Q_OBJECT
public:
    explicit FrmIcon(QWidget *parent = nullptr);

    // Shows the picture at its natural size and fits the window around it, keeping the
    // window's top-left corner.
    void ShowImage(const Picture &picture);
    // The unload step: remembers where the window stands.
    void Unload();

    NaturalImageBox *Image1 = nullptr;

    // The style's border and caption metrics, in pixels, read anew on each call.
    int borderMetric() const;
    int captionMetric() const;

protected:
    // Only the viewer hides this window; a close request from the desktop is refused.
    void closeEvent(QCloseEvent *event) override;

private:
    void Load();
    void fitAroundImage();
};

}  // namespace pictavo
