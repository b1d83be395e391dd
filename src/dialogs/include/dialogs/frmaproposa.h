// SPDX-License-Identifier: MIT
// FrmAproposA: the about box. It shows the program's icon and product line and the machine's
// physical memory as it was when the box was loaded; OK or the close box unload it, so the
// next showing takes fresh figures.
#pragma once

#include <QIcon>
#include <QtGlobal>
#include <array>
#include <functional>
#include <optional>

#include "dialogs/fixeddialog.h"

class QFrame;
class QLabel;
class QPushButton;

namespace pictavo {

struct MemoryStatus;

class FrmAproposA : public FixedDialog {
    Q_OBJECT
public:
    using ViewerIcon = std::function<QIcon()>;
    // The viewer's icon is asked for last in the load step.
    explicit FrmAproposA(ViewerIcon viewerIcon);

    QLabel *picIcon = nullptr;
    // 0 product, 1 credit, 2 contact, 3 to 8 the memory block: captions left, figures right.
    std::array<QLabel *, 9> lbltxt = {};
    QFrame *Label1 = nullptr;  // the rule
    QPushButton *cmdOk = nullptr;

private:
    void Load();
    ViewerIcon m_viewerIcon;
    void showFigure(int label, int caption, const std::optional<quint64> &bytes);
};

}  // namespace pictavo
