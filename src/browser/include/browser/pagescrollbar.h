// SPDX-License-Identifier: MIT
// The browser's page bar: a vertical scroll bar whose value is a page. Its track is a few
// pixels long, so its thumb is kept short enough to drag even over a thousand pages, and its
// tooltip and the value a screen reader reads say "Page n of m".
#pragma once

#include <QScrollBar>

namespace pictavo {

class PageScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit PageScrollBar(QWidget *parent = nullptr);

    // "Page n of m".
    QString pageText() const;
};

}  // namespace pictavo
