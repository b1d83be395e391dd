// SPDX-License-Identifier: MIT
#include "common/abovetoolwindows.h"

namespace pictavo {

void keepAboveToolWindows(QWidget &dialog) {
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

void showMessage(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                 const QString &text) {
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    keepAboveToolWindows(box);
    box.exec();
}

}  // namespace pictavo
