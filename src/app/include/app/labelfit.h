// SPDX-License-Identifier: MIT
// Designed layouts give their labels sizes in twips that were measured against another
// platform's font; here every label shows its whole text at the platform's default font.
#pragma once

class QLabel;
class QWidget;

namespace pictavo {

// Whether the label's whole text fits inside it at its present size and font.
bool labelShowsWholeText(const QLabel &label);

// Makes every label of a window placed at designed positions show its whole text: a label
// whose text runs past its right edge grows wider (to both sides when centred) or, when it
// wraps or was designed for several lines, takes the room to its right and then more lines; a
// label that grows downwards moves what lies below it down as far, so no two texts meet; the
// window grows to hold them. Labels in a layout are the layout's to size and are left alone.
void fitLabelsToText(QWidget &window);

}  // namespace pictavo
