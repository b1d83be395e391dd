// SPDX-License-Identifier: MIT
#include "controls/toolbarkeys.h"

#include <QAction>
#include <QToolBar>

namespace pictavo {

void reachWithTab(QToolBar &toolbar) {
    for (QAction *action : toolbar.actions())
        if (QWidget *button = toolbar.widgetForAction(action); button && !action->isSeparator())
            button->setFocusPolicy(Qt::TabFocus);
}

}  // namespace pictavo
