// SPDX-License-Identifier: MIT
// The directory dialog's preview: sixteen image boxes, four rows of four, paged a row at a
// time by a scroll bar over a list of file names. Only the page shown is loaded.
#pragma once

#include <QGroupBox>
#include <QImage>
#include <QStringList>
#include <array>

#include "picture/picture.h"

class QScrollBar;

namespace pictavo {

class ProgressiveRenderer;

// An image box that stretches its picture to its own size; a screen reader reads it as a
// graphic named by the file's name. A metafile too slow to paint at once shows its first part
// and then the whole, so a page of pathological files cannot hold up the dialog. Only the
// box-sized rendering is kept: a small file can decode to hundreds of megabytes.
class PreviewBox : public QWidget {
    Q_OBJECT
public:
    explicit PreviewBox(QWidget *parent = nullptr);
    void setPicture(const Picture &picture, const QString &fileName);
    void clearPicture();
    // Empty, marked as a file that could not be read.
    void setUnreadable(const QString &fileName);
    bool isEmpty() const { return m_rendered.isNull(); }
    // What the box shows; null when it is empty.
    const QImage &rendered() const { return m_rendered; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setName(const QString &name, const QString &toolTip = {});

    QImage m_rendered;
    bool m_unreadable = false;
    ProgressiveRenderer *m_renderer;
};

class PreviewFrame : public QGroupBox {
    Q_OBJECT
public:
    explicit PreviewFrame(QWidget *parent = nullptr);

    static constexpr int Boxes = 16;

    // Empties the boxes and the list of names.
    void clear();
    // Takes the names of the folder's files and shows the first page.
    void setFiles(const QString &folder, const QStringList &names);
    // Shows the page that begins with the scroll bar's row.
    void VScroll1Change();

    const QStringList &iList1() const { return m_names; }

    QScrollBar *VScroll1 = nullptr;
    QWidget *Picture1 = nullptr;
    std::array<PreviewBox *, Boxes> Image1 = {};

private:
    void clearBoxes();

    QString m_folder;
    QStringList m_names;
};

}  // namespace pictavo
