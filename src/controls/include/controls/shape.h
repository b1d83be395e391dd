// SPDX-License-Identifier: MIT
// A rectangle shape: a solid fill inside a border of a given colour and width.
#pragma once

#include <QWidget>

namespace pictavo {

class Shape : public QWidget {
    Q_OBJECT
public:
    explicit Shape(QWidget *parent = nullptr);
    QColor fillColor() const { return m_fill; }
    void setFillColor(const QColor &colour);
    QColor borderColor() const { return m_border; }
    void setBorder(const QColor &colour, int width);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill = Qt::white;
    QColor m_border = Qt::black;
    int m_borderWidth = 1;
};

}  // namespace pictavo
