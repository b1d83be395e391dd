// SPDX-License-Identifier: MIT
// A scroll bar that repaints only when what it shows changes, and then, while the slider
// moves within the groove, only around the slider. A list of thousands of entries moves its
// value on every step through it while the slider stays on the same pixel for dozens of
// steps; the plain scroll bar repaints whole (and its parent beneath it) each time.
#pragma once

#include <QRect>
#include <QScrollBar>

namespace pictavo {

class SteadyScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit SteadyScrollBar(Qt::Orientation orientation, QWidget *parent = nullptr);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // What a value change can alter on screen: where the slider is and whether an end is
    // reached (styles grey the arrow at an end).
    struct Look {
        QRect slider;
        bool atMinimum = false;
        bool atMaximum = false;
        bool operator==(const Look &) const = default;
    };
    Look look() const;

    Look m_painted;
    bool m_hasPainted = false;
};

}  // namespace pictavo
