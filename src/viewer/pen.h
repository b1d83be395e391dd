// SPDX-License-Identifier: MIT
// The drawing pen: strokes on the view, its colour and width, and the Edit menu's commands.
#pragma once

#include <QColor>
#include <QPointF>
#include <Qt>

namespace pictavo {

class FrmView;

// A stored colour &H00BBGGRR& (red in the low byte) as a QColor, and back.
QColor colourFromBgr(qint32 bgr);
qint32 bgrFromColour(const QColor &colour);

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
    void setWidth(int width);
    void editSource();

    FrmView &m_view;
    // The tick of "Drawing Pen". Kept here because a checkable menu item flips its own tick
    // before its handler runs, and the toggle must invert the tick it had before.
    bool m_penTicked = false;
};

}  // namespace pictavo
