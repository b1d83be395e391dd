// SPDX-License-Identifier: MIT
// A spin button: two small arrow buttons stacked, raising down and up events.
#pragma once

#include <QWidget>

class QToolButton;

namespace pictavo {

class SpinButton : public QWidget {
    Q_OBJECT
public:
    explicit SpinButton(QWidget *parent = nullptr);
    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

signals:
    void spinUp();
    void spinDown();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QToolButton *m_up;
    QToolButton *m_down;
};

}  // namespace pictavo
