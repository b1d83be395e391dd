// SPDX-License-Identifier: MIT
// FixedDialog: the frame the options dialog and the about box share: a fixed dialog border
// with a close box and no minimise or maximise button, laid out in twips, and an Escape key
// that presses nothing, as neither window has a cancel button.
#pragma once

#include <QDialog>

namespace pictavo {

class FixedDialog : public QDialog {
    Q_OBJECT
public:
    // The client area's designed place and size, in twips.
    FixedDialog(const QRect &designTwips, Qt::WindowFlags extraFlags = {});

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

}  // namespace pictavo
