// SPDX-License-Identifier: MIT
// A status bar of numbered panels, each with an optional picture, a minimum width, an
// alignment and a bevel; the spring panel takes the width the others leave.
#pragma once

#include <QFrame>
#include <QImage>
#include <QList>
#include <QTextLayout>

namespace pictavo {

class StatusPanel : public QFrame {
    Q_OBJECT
public:
    StatusPanel(int minimumWidth, Qt::Alignment alignment, bool inset, QWidget *parent);
    QString text() const { return m_text; }
    void setText(const QString &text);
    void setPicture(const QImage &picture);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Lays the text out once per change, for its width and for every paint: shaping it is
    // the dearest part of a panel, and a step through a folder changes two panels.
    void layOut();
    void fillOwnBackground();

    QString m_text;
    QTextLayout m_layout;
    qreal m_textAdvance = 0;
    int m_textWidth = 0;
    qreal m_textHeight = 0;
    QImage m_picture;
    int m_minimumWidth;
    Qt::Alignment m_alignment;
};

class PanelStatusBar : public QFrame {
    Q_OBJECT
public:
    explicit PanelStatusBar(QWidget *parent = nullptr);
    // Panels are numbered from 1, left to right.
    StatusPanel *addPanel(int minimumWidth, Qt::Alignment alignment, bool inset, bool spring);
    StatusPanel *panel(int number) const { return m_panels.value(number - 1); }
    int panelCount() const { return int(m_panels.size()); }

signals:
    void panelClicked(int number);

private:
    QList<StatusPanel *> m_panels;
};

}  // namespace pictavo
