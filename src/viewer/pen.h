// SPDX-License-Identifier: MIT
// The drawing pen: strokes on the view, its colour and width, and the Edit menu's commands.
#pragma once

#include <QPointF>
#include <Qt>

namespace pictavo {

class FrmView;

class PenControl {
public:
    explicit PenControl(FrmView &view) : m_view(view) {}

    void viewMouseDown(QPointF position);
    void viewMouseMove(QPointF position);
    void viewMouseUp();
    void viewDoubleClick();
    void penToggle();
    void Spin1Down();
    void Spin1Up();
    void MnuWidthClick(int index);
    void chooseColour();
    // Shows the pen's colour and width on the sample line and uses them for new strokes.
    void applyPen();
    void MnuEditClick(int index);

private:
    FrmView &m_view;
};

}  // namespace pictavo
