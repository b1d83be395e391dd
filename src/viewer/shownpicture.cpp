// SPDX-License-Identifier: MIT
#include "viewer/shownpicture.h"

namespace pictavo {

ShownPicture::ShownPicture(const Picture &initialPicture, QObject *parent)
    : QObject(parent), m_picture(initialPicture) {}

void ShownPicture::setPicture(const Picture &picture) {
    m_picture = picture;
    emit pictureChanged(m_picture);
}

void ShownPicture::setPaintedSize(int width, int height) {
    m_width = width;
    m_height = height;
    emit paintedSizeChanged();
}

}  // namespace pictavo
