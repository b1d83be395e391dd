// SPDX-License-Identifier: MIT
// FrmOption: the general options dialog. It sets the external icon editor's command and the
// windows that open at start-up; the store is read when it opens and written on OK only.
#pragma once

#include <array>

#include "dialogs/fixeddialog.h"

class QCheckBox;
class QFileInfo;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pictavo {

// What the "Program Files" filter of the browse dialog shows: folders, to move through, the
// files the user may run (a Linux program carries no ".exe"; its execute right marks it) and
// Windows programs named "*.exe".
bool isProgramFile(const QFileInfo &file);

class FrmOption : public FixedDialog {
    Q_OBJECT
public:
    FrmOption();

    // Lets the user pick the editor program and puts its full path into the text box.
    void Browse();
    void GetRegs();
    void SaveRegs();

    QLabel *Label1 = nullptr;
    QLineEdit *Text1 = nullptr;
    QPushButton *Cmd1 = nullptr;  // "..."
    QGroupBox *Frame1 = nullptr;
    std::array<QCheckBox *, 2> Check1 = {};  // 0 actual size, 1 favourite folders
    std::array<QPushButton *, 2> Cmd2 = {};  // 0 OK, 1 Cancel

private:
    void Cmd2Click(int index);
};

}  // namespace pictavo
