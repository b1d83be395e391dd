// SPDX-License-Identifier: MIT
// The program's own pictures, drawn in code: its icon, the splash icons, the toolbar and
// status panel pictures.
#pragma once

#include <QIcon>
#include <QImage>

#include "picture/picture.h"

namespace pictavo::artwork {

QImage programIconImage(int side = 32);
QIcon programIcon();
// The program's icon as a picture, as the viewer holds it before anything is shown.
Picture programPicture();
// The four splash icons, 0 to 3, each 32 x 32.
QImage splashIcon(int index);
// The toolbar image list's pictures, 1 to 6, each 16 x 16.
QImage toolbarPicture(int number);
// The status panel pictures for panels 2 to 5, each 16 x 16.
QImage panelPicture(int panel);

}  // namespace pictavo::artwork
