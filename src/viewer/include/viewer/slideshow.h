// SPDX-License-Identifier: MIT
// The slide show and its speed bar: twelve boxes lit like a level meter, the spin button
// beside them, the timer that steps round the file list and the pause while the mouse is held.
#pragma once

#include <QObject>
#include <QPointF>
#include <QString>
#include <array>
#include <optional>

class QAction;
class QTimer;

namespace pictavo {

class DrawingSurface;
class Shape;

class SlideShowControl : public QObject {
    Q_OBJECT
public:
    // The speed bar and its boxes, the show's timer, and the menu item and button that show it
    // runs.
    SlideShowControl(DrawingSurface &bar, const std::array<Shape *, 12> &boxes, QTimer &timer,
                     QAction &menuTick, QAction &button);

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

    std::optional<qint16> speedIndex() const { return m_speedIndex; }
    int interval() const { return m_interval; }
    bool paused() const { return m_paused; }

signals:
    // The timer ran out: the next picture is due.
    void stepDue();
    void speedShown(const QString &text);  // panel 4, "60/Min"

private:
    DrawingSurface &m_bar;
    std::array<Shape *, 12> m_boxes;
    QTimer &m_timer;
    QAction &m_menuTick;
    QAction &m_button;
    std::optional<qint16> m_speedIndex;
    int m_interval = 0;
    bool m_paused = false;
};

}  // namespace pictavo
