// SPDX-License-Identifier: MIT
// One picture slot of the browser: an image control that stretches its picture to its own
// size and reports the mouse; a button named after its file to the keyboard and screen readers.
// It keeps its rendering and the file's path, not the picture: a small file can decode to
// hundreds of megabytes, and a page holds many.
#pragma once

#include <QImage>
#include <QWidget>

#include "picture/picture.h"

namespace pictavo {

class BrowserSlot : public QWidget {
    Q_OBJECT
public:
    explicit BrowserSlot(QWidget *parent = nullptr);

    bool isEmpty() const { return m_path.isEmpty(); }
    const QString &fileName() const { return m_fileName; }
    // The file the picture came from, to load it again when it is chosen.
    const QString &path() const { return m_path; }
    // The picture, the name it is shown by and the file it came from; the empty picture
    // clears the slot.
    void setPicture(const Picture &picture, const QString &fileName = {}, const QString &path = {});
    // Empty, marked as a file that could not be read.
    void setUnreadable(const QString &fileName);
    // What a screen reader reads as its name: the file's name, or that it is empty or unreadable.
    QString accessibleText() const;
    // What the slot shows: the picture stretched over the background, drawn once per picture
    // and size.
    const QImage &rendered();
    // A click as the mouse or a screen reader gives it.
    void click() { emit clicked(); }

signals:
    void mouseMoved(Qt::MouseButtons buttons);
    void mouseUp();
    void clicked();
    // The pointer left the slot, or the window with it.
    void left();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void render(const Picture &picture);

    QString m_fileName;
    QString m_unreadable;  // the file that could not be read, if any
    QString m_path;
    QImage m_rendered;
};

}  // namespace pictavo
