// SPDX-License-Identifier: MIT
// The drawing pen: strokes on the view, its colour and width, shown on the sample line.
#pragma once

#include <QColor>
#include <QObject>
#include <QPen>
#include <QPointF>
#include <optional>

#include "viewer/viewcontrols.h"

class QAction;

namespace pictavo {

class DrawingSurface;

// A stored colour &H00BBGGRR& (red in the low byte) as a QColor, and back.
QColor colourFromBgr(qint32 bgr);
qint32 bgrFromColour(const QColor &colour);

class PenControl : public QObject {
    Q_OBJECT
public:
    // Strokes go on the board; the sample shows the pen; the menu item and the button show
    // whether the pen is down.
    PenControl(DrawingSurface &board, DrawingSurface &sample, QAction &menuTick, QAction &button);

    void viewMouseDown(QPointF position);
    void viewMouseMove(QPointF position);
    void viewMouseUp();
    void penToggle();
    void Spin1Down();
    void Spin1Up();
    void MnuWidthClick(int index);
    void chooseColour(QWidget *parent);
    // Shows the pen's colour and width on the sample line and uses them for new strokes.
    void applyPen();

    qint32 colour() const { return m_colour; }
    qint16 width() const { return m_width; }
    // Values outside what the pen can be are ignored; applyPen shows them.
    void setColour(qint32 bgr);
    void setWidthValue(qint16 width);
    bool drawing() const { return m_down; }

    static constexpr int ThinnestPen = 1;
    static constexpr int FattestPen = 10;

private:
    void setWidth(int width);
    QPen pen() const;

    DrawingSurface &m_board;
    DrawingSurface &m_sample;
    QAction &m_menuTick;
    QAction &m_button;
    qint32 m_colour = 0;
    qint16 m_width = 3;
    bool m_down = false;
    std::optional<float> m_lastX;  // twips
    float m_lastY = 0;
    // The tick of "Drawing Pen". Kept here because a checkable menu item flips its own tick
    // before its handler runs, and the toggle must invert the tick it had before.
    bool m_penTicked = false;
};

}  // namespace pictavo
