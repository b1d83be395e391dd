// SPDX-License-Identifier: MIT
#include "dialogs/fixeddialog.h"

#include <QKeyEvent>

#include "common/twips.h"

namespace pictavo {

FixedDialog::FixedDialog(const QRect &designTwips, Qt::WindowFlags extraFlags)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | extraFlags) {
    // The designed boxes are measured for the classic 8.25-point dialog font.
    QFont small = font();
    small.setPointSizeF(8.25);
    setFont(small);
    const QRect place =
        twipsRect(designTwips.left(), designTwips.top(), designTwips.width(), designTwips.height());
    setFixedSize(place.size());
    setGeometry(place);
}

void FixedDialog::keyPressEvent(QKeyEvent *event) {
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace pictavo
