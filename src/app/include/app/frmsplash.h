// SPDX-License-Identifier: MIT
// The splash shown while the program loads: centred, top-most, without a title bar.
#pragma once

#include <QDialog>

class QLabel;

namespace pictavo {

class FrmSplash : public QDialog {
    Q_OBJECT
public:
    explicit FrmSplash(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Image1[4] = {};

protected:
    void changeEvent(QEvent *event) override;

private:
    void Load();
};

}  // namespace pictavo
