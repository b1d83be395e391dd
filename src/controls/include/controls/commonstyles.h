// SPDX-License-Identifier: MIT
// The styles Qt ships on every platform (fusion, windows). The controls' shortcuts in painting
// (a row's text shaped once, a scroll bar repainted around its slider, a panel on its own
// background) are checked pixel for pixel against these; any other style may paint outside
// the areas they assume, and gets Qt's own painting.
#pragma once

class QStyle;

namespace pictavo {

bool isCommonStyle(const QStyle *style);

}  // namespace pictavo
