// SPDX-License-Identifier: MIT
// The slide show and its speed bar: twelve boxes lit like a level meter, the spin button
// beside them, the timer that steps round the file list and the pause while the mouse is held.
#pragma once

#include <QPointF>
#include <QString>

namespace pictavo {

class FrmView;

class SlideShowControl {
public:
    explicit SlideShowControl(FrmView &view) : m_view(view) {}

    // Index of the speed bar's last box.
    static constexpr qint16 LastBox = 11;

    void BoxSelected(qint16 boxIndex);
    // What choosing a box does once the show is known to run: bar, index, interval, panel 4.
    // An index outside the bar (only a hand-edited setting gives one) changes nothing.
    void applySpeed(qint16 boxIndex);
    void SetSpeedbar(const QString &state);
    // Mouse down or move on the bar.
    void speedBarMouse(Qt::MouseButtons buttons, QPointF position);
    void Spin2Down();
    void Spin2Up();
    // Starts or stops the show.
    void toggle();
    void SlideShowTimer();
    // The pause while the mouse is held on the view.
    void pause();
    void resume();

private:
    FrmView &m_view;
};

}  // namespace pictavo
