// SPDX-License-Identifier: MIT
// The viewer's current picture and the size, in twips, at which the view paints it. The view
// and the windows that follow the picture listen to its signals; the zoom sets the size.
#pragma once

#include <QObject>

#include "picture/picture.h"

namespace pictavo {

class ShownPicture : public QObject {
    Q_OBJECT
public:
    explicit ShownPicture(const Picture &initialPicture = Picture(), QObject *parent = nullptr);

    const Picture &picture() const { return m_picture; }
    int width() const { return m_width; }
    int height() const { return m_height; }

    void setPicture(const Picture &picture);
    // Takes the picture without painting it: at start-up the restored zoom paints it, and with
    // none restored the view stays white.
    void hold(const Picture &picture) { m_picture = picture; }
    // Told even when the size stays: painting again is what clears the pen's strokes.
    void setPaintedSize(int width, int height);

    // The hidden image box's side, in twips, before any zoom is chosen.
    static constexpr int UnzoomedSide = 3840;

signals:
    void pictureChanged(const Picture &picture);
    void paintedSizeChanged();

private:
    Picture m_picture;
    int m_width = UnzoomedSide;
    int m_height = UnzoomedSide;
};

}  // namespace pictavo
